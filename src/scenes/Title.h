#pragma once
#include "scenes/OptionsScreen.h"
#include "scenes/SceneBase.h"
#include "scenes/ScreenFade.h"
#include "scenes/TitleLogo.h"
#include "scenes/TitleStartPrompt.h"

// Scene 1: the title in the rain. Enter starts a play once the logo and a fade to black are
// through; F2 opens the level editor; Escape ends the program. Below "Press Enter to start" a
// second line opens the options screen: Up and Down (the pad's too) or the mouse choose
// between them.
class Title : public SceneBase {
public:
    explicit Title(ISceneChanger* sceneChanger) : SceneBase(1, sceneChanger) {}
    ~Title() override;
    void Initialize() override;
    void Update() override;
    void Draw() override;
    const char* MenuShown() const override { return options.IsOpen() ? "options" : nullptr; }

private:
    // The lines a player can choose: the prompt, and the options line below it.
    enum Line { StartLine, OptionsLine };
    // Up, Down and the mouse over the lines; true when the chosen line is taken this frame.
    bool ChooseLine();
    RECT OptionsLineArea() const;

    TitleStartPrompt prompt;
    TitleLogo logo;
    ScreenFade fade;
    OptionsScreen options;
    int chosen = StartLine;
};
