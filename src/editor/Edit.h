#pragma once
#include <iosfwd>
#include <optional>
#include <string>

#include "editor/EditReport.h"
#include "editor/EditRequest.h"
#include "editor/EditScreen.h"
#include "editor/ObjectEditor.h"
#include "editor/PlacementKeys.h"
#include "editor/StageEditor.h"
#include "scenes/SceneBase.h"

// Scene 4: the level editor. The camera flies freely through the area, nothing moves by itself,
// and F switches between the object editor and the stage editor. Nothing unsaved is dropped
// without a question: leaving, another area or reading a file again first asks to save.
class Edit : public SceneBase {
public:
    enum Mode : int { ObjectMode = 1, StageMode = 2 };

    explicit Edit(ISceneChanger* sceneChanger);
    ~Edit() override;
    void Initialize() override;
    void Update() override;
    void Draw() override;

    // The whole text of the current mode, as drawn at the left.
    std::string Text() const;
    // The question on screen; empty when there is none.
    std::string Question() const;
    // The key help of the current mode, as F1 shows it.
    std::string Help() const;
    // The editor's part of a state file: a JSON member, with its leading comma.
    void WriteState(std::ostream& out) const;

    EditReport report;
    PlacementKeys placement;
    ObjectEditor objectEditor;
    StageEditor stageEditor;
    int mode = ObjectMode;
    bool helpShown = false;
    // What waits for an answer to the question.
    std::optional<EditRequest> asking;

private:
    // Whether what the request would drop holds unsaved changes: both files for leaving or
    // another area, the current mode's file for reading it again.
    bool WouldLoseWork(const EditRequest& request) const;
    void Ask(const EditRequest& request);
    void Answer();
    // Carries the request out; after Leave the scene is gone.
    void Perform(const EditRequest& request);
    void LoadArea(std::int32_t area);
    void DrawHelp() const;

    EditScreen screen;
};
