#pragma once
#include "scenes/SceneBase.h"
#include "scenes/ScreenFade.h"
#include "scenes/TitleLogo.h"
#include "scenes/TitleStartPrompt.h"

// Scene 1: the title in the rain. Enter starts a play once the logo and a fade to black are
// through; F2 opens the level editor; Escape ends the program.
class Title : public SceneBase {
public:
    explicit Title(ISceneChanger* sceneChanger) : SceneBase(1, sceneChanger) {}
    ~Title() override;
    void Initialize() override;
    void Update() override;
    void Draw() override;

private:
    TitleStartPrompt prompt;
    TitleLogo logo;
    ScreenFade fade;
};
