/*
 * Runs the game from its title into play on a scratch data folder where two test tones stand for
 * the music, then listens to the recording. The title is a 500 Hz tone and the rain a 1500 Hz one,
 * so a right run reads as low, then high. The sounds, the key script and the output settings must
 * all be in place before the game starts.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "GameRun.h"
#include "SoundFixtures.h"
#include "sound/SoundManager.h"

using namespace soundtest;
namespace fs = std::filesystem;

namespace {

// The game's data folder with our own sounds in place of its sound folder.
std::string DataWithSounds(const std::string& dir) {
    fs::path data = fs::path(dir) / "data";
    // Resources has to be a real folder: if it were a link like its siblings, the WAV files
    // written later would land in the game's own data.
    fs::create_directories(data / "Resources");
    for (const auto& entry : fs::directory_iterator(DRIZZLE_DATA_DIR)) {
        if (entry.path().filename() != "Resources") {
            fs::create_directory_symlink(entry.path(), data / entry.path().filename());
        }
    }
    fs::path resources = fs::path(DRIZZLE_DATA_DIR) / "Resources";
    if (fs::exists(resources)) {
        for (const auto& entry : fs::directory_iterator(resources)) {
            if (entry.path().filename() != "Sound") {
                fs::create_directory_symlink(entry.path(), data / "Resources" / entry.path().filename());
            }
        }
    }
    return data.string();
}

TEST(GameSound, TitleMusicGivesWayToTheRainMusicWhenThePlayStarts) {
    if (!e2e::HasDisplay()) GTEST_SKIP() << "no display";
    std::string dir = e2e::ScratchDir("GameSound");
    std::string data = DataWithSounds(dir);
    WriteFile(data + "/" + SoundManager::kMusicFolder + "title.wav", PcmWave(1, 44100, 16, ToneSamples({{500, 1000}})));
    WriteFile(data + "/" + SoundManager::kMusicFolder + "hearing_rain2.wav",
              PcmWave(1, 44100, 16, ToneSamples({{1500, 1000}})));
    e2e::WriteText(dir + "/in.txt", "10 press Return\n");
    std::string output = CaptureOutputTo(dir);  // the game inherits the wave-file output

    std::string log;
    int status = -1;
    auto hear = [&] {
        status = e2e::RunGame({"--windowed", "--data", data, "--script", dir + "/in.txt", "--frames", "260"}, &log);
        return Listen(output);
    };
    // 190 frames of 16 ms are 3040 ms, or 304 windows of 10 ms, so 250 leaves room for a late
    // start. A title tone that did not loop would end after 100.
    auto judge = [](const std::vector<Stretch>& heard) -> std::string {
        std::string shape = Shape(heard);
        if (shape != "LH" && shape != "LSH") return "heard " + shape;
        // The title lasts about 190 frames of 16 ms, and its music loops all along.
        return heard[heard.front().kind == 'S' ? 1 : 0].windows >= 250 ? "" : "the title music stopped early";
    };
    EXPECT_EQ(HearUntilRight(hear, judge), "");
    EXPECT_EQ(status, 0) << log;
}

}  // namespace
