/*
 * Starts the game on a data folder in which one effect file is broken or absent, and checks that
 * the log names the file while the game still exits with 0 and draws. DataWithEffect builds that
 * folder, and the test runs the game once for each case.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "GameRun.h"

namespace {

namespace fs = std::filesystem;

// A data folder like the game's own, with one effect file replaced or taken away.
std::string DataWithEffect(const std::string& dir, const char* file, const char* text) {
    // The effects are copied because one of them is about to be changed; the other folders are
    // only linked, as writing through a link would alter the game's own data.
    fs::path data = fs::path(dir) / "data";
    fs::create_directories(data);
    fs::copy(fs::path(DRIZZLE_DATA_DIR) / "FxFiles", data / "FxFiles");
    for (const char* shared : {"Resources", "Stage"}) {
        if (fs::exists(fs::path(DRIZZLE_DATA_DIR) / shared)) {
            fs::create_directory_symlink(fs::path(DRIZZLE_DATA_DIR) / shared, data / shared);
        }
    }
    // A null text means the effect is to be missing, so its copy is removed.
    if (text != nullptr) {
        e2e::WriteText((data / "FxFiles" / file).string(), text);
    } else {
        fs::remove(data / "FxFiles" / file);
    }
    return data.string();
}

TEST(ShaderStartup, ABrokenOrMissingEffectIsShownAndTheGameRunsOn) {
    if (!e2e::HasDisplay()) GTEST_SKIP() << "no display";
    const struct {
        const char* name;
        const char* file;
        const char* text;
        const char* mention;
    } cases[] = {
        {"broken", "ModelShader.fx",
         "technique Tech\npass 0\n[vertex]\nvoid main() { gl_Position = vec4(0); }\n[fragment]\nvoid main() { x = 1; }\n",
         "FxFiles/ModelShader.fx [fragment]:"},
        {"missing", "ReflectionShader.fx", nullptr, "FxFiles/ReflectionShader.fx: the effect file cannot be opened"},
    };
    // A folder for each case, since copying the effects onto files already there would fail.
    for (const auto& c : cases) {
        std::string dir = e2e::ScratchDir(std::string("shader-startup-") + c.name);
        std::string data = DataWithEffect(dir, c.file, c.text);
        std::string log;
        ASSERT_EQ(e2e::RunGame({"--data", data, "--windowed", "--no-pace", "--frames", "30", "--capture",
                                "25:" + dir + "/f.png"},
                               &log),
                  0)
            << c.name << ": " << log;
        EXPECT_NE(log.find("[Shader compile error]"), std::string::npos) << c.name << ": " << log;
        EXPECT_NE(log.find(c.mention), std::string::npos) << c.name << ": " << log;
        // Frame 25 of 30 comes well after the effects' failure at the start, so a readable picture
        // shows that drawing continued.
        e2e::Picture picture;
        EXPECT_TRUE(e2e::LoadPicture(dir + "/f.png", picture)) << c.name << ": frames went on being drawn";
    }
}

}  // namespace
