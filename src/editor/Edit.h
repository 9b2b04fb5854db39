#pragma once
#include "editor/ObjectEditor.h"
#include "editor/StageEditor.h"
#include "scenes/SceneBase.h"

// Scene 4: the level editor. The camera flies freely through the area, nothing moves by itself,
// and F switches between the object editor and the stage editor.
class Edit : public SceneBase {
public:
    enum Mode : int { ObjectMode = 1, StageMode = 2 };

    explicit Edit(ISceneChanger* sceneChanger) : SceneBase(4, sceneChanger) {}
    ~Edit() override;
    void Initialize() override;
    void Update() override;
    void Draw() override;

    // The whole text of the current mode, as drawn.
    std::string Text() const;

    ObjectEditor objectEditor;
    StageEditor stageEditor;
    int mode = ObjectMode;
};
