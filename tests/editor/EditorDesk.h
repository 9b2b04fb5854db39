/*
 * Every test gets fresh files in a scratch directory that is made the current one, so relative
 * stage paths lead there. SetUp hands the fixture's own objects, stage, camera and hud to the
 * GameContext singleton and only then makes the editor. Tests call Run, Press or Hold to pass
 * frames and look at the results through the accessors and members. TearDown ends the editor
 * first, then takes back the pointers and the files.
 */
#pragma once
// The Edit scene on a scratch copy of an area: the real Resources, stage files of the test's
// own, a headless device, and keys from a script, frame by frame as the frame loop runs them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../meshes/HeadlessDevice.h"
#include "../scenes/ScriptedKeys.h"
#include "app/GameContext.h"
#include "editor/Edit.h"
#include "velokit/ResourceCache.h"

namespace editor_test {

inline const std::string kIdentity = "1,0,0,0,0,1,0,0,0,0,1,0";

// A placement row of 16 values: unrotated, of the given scale, at (x, y, z).
inline std::string Placement(float scale, float x, float y, float z) {
    // The scale stands at values 1, 6 and 11 and the position at 13 to 15. std::to_string writes
    // six decimals, so 30 becomes 30.000000, which matters where a test compares whole file text.
    std::string s = std::to_string(scale), zero = "0";
    return s + ",0,0,0,0," + s + ",0,0,0,0," + s + ",0," + std::to_string(x) + "," + std::to_string(y) + "," +
           std::to_string(z) + ",1";
}

// Notes the scene numbers asked for, in order, and changes nothing, so the editor lives on and can
// be examined after its request.
class SceneRequests : public ISceneChanger {
public:
    void ChangeScene(int sceneNumber) override { requests.push_back(sceneNumber); }
    std::vector<int> requests;
};

class EditorDesk : public HeadlessDeviceTest {
protected:
    void SetUp() override {
        HeadlessDeviceTest::SetUp();
        namespace fs = std::filesystem;
        previous = fs::current_path();
        // The process id keeps test processes running side by side apart. Tests within one process
        // share the name, so leftovers are removed first.
        directory = fs::temp_directory_path() / ("editor-" + std::to_string(::getpid()));
        fs::remove_all(directory);
        fs::create_directories(directory / "Stage/Area");
        fs::create_directories(directory / "Stage/Objects");
        fs::create_directory_symlink(std::string(DRIZZLE_DATA_DIR) + "/Resources", directory / "Resources");
        fs::current_path(directory);
        // With its name, the changer row has 19 fields and the entrance row 18.
        Write("Stage/Area/area0.txt", "sphere,1\nchanger," + Placement(4, 0, 0, 50) + ",1,0\nentrance," +
                                          Placement(1, 0, 0, -50) + ",0\n");
        Write("Stage/Objects/objects0.txt", "mobHouse," + Placement(1, 30, 0, 0) + "\n");
        Write("Stage/Area/area1.txt", "sphere,2\n");
        Write("Stage/Area/area2.txt", "sphere,0\nentrance," + Placement(1, 5, 5, 5) + ",3\n");
        GameContext& context = GameContext::Instance();
        // Edit is given only the requests, so the context must be filled before it is made.
        context.objects = &objects;
        context.stage = &stage;
        context.camera = &camera;
        context.hud = &hud;
        edit = std::make_unique<Edit>(&requests);
        edit->Initialize();
    }
    void TearDown() override {
        // The editor empties the world as it ends, so it must go while the context still points to
        // it.
        edit.reset();
        GameContext& context = GameContext::Instance();
        context.objects = nullptr;
        context.stage = nullptr;
        context.camera = nullptr;
        context.hud = nullptr;
        objects.ClearAll();
        stage.ClearAreaObjects();
        Velokit::ResourceCache::Instance().Clear();
        // Step out of the scratch directory before deleting it. The Resources link is removed as a
        // link, and the real files stay.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(directory);
        HeadlessDeviceTest::TearDown();
    }

    // Runs the script's frames and one quiet frame after them, as the frame loop does.
    void Run(const std::string& script, int frames) {
        UseKeyScript(script);
        // Frames count from 1 again in every call, so a script's numbers are relative to its own
        // Run. With 0 frames, one quiet frame still runs.
        for (int frame = 1; frame <= frames + 1; ++frame) {
            SampleKeys(frame);
            edit->Update();
            // Objects killed during the update leave the lists here, so a test sees them gone once
            // Run returns.
            objects.FlushKills();
        }
    }
    // One press of each key in turn, a frame apart.
    void Press(const std::vector<std::string>& keys) {
        std::string script;
        // Keys go down on odd frames: three keys use 1, 3 and 5. The frame between lets a key come
        // up, so the same key twice is two presses.
        for (std::size_t i = 0; i < keys.size(); ++i) script += std::to_string(2 * i + 1) + " press " + keys[i] + "\n";
        Run(script, static_cast<int>(2 * keys.size()));
    }
    void Hold(const std::string& key, int frames) {
        Run("1-" + std::to_string(frames) + " hold " + key + "\n", frames);
    }

    static void Write(const std::string& path, const std::string& text) {
        // The stream is a temporary and closes at the end of the statement, so the text is on file
        // before the next read.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const std::string& path) {
        // A file that can't be opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string Absolute(const std::string& path) const { return (directory / path).lexically_normal().string(); }

    // These accessors need a live editor and must not be called after edit.reset().
    ObjectEditor& Objects() { return edit->objectEditor; }
    const PlacedObjects& Placed() { return edit->objectEditor.Placed(); }
    StageEditor& Markers() { return edit->stageEditor; }

    ObjectManager objects;
    Stage stage;
    Velokit::Camera camera;
    HudList hud;
    SceneRequests requests;
    // Declared after the objects and requests it uses, so it would be destroyed before them.
    std::unique_ptr<Edit> edit;
    std::filesystem::path directory;
    std::filesystem::path previous;
};

}  // namespace editor_test
