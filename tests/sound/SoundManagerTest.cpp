/*
 * Plays the sound manager for real, in real time, and checks both what it reports and what comes
 * out of the mixer. A test writes tones under the file names the manager loads, then gives
 * PlayAndJudge a scenario and a judge; the judge gets the stretches heard and returns "" or a
 * fault. Each attempt goes through Initialize, the scenario and Release in that order, on the one
 * shared instance. The sleeps set the lengths of the stretches, so changing a tone or a sleep
 * means working out the judge's limits anew. The allocation test alone skips the recording and
 * uses the null driver.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "AllocationCount.h"
#include "GameRun.h"
#include "SoundFixtures.h"
#include "sound/SoundManager.h"

using namespace soundtest;
using namespace std::chrono_literals;


namespace {

// A data folder of its own, with the game's sound files as the test writes them.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = e2e::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The manager names its files by relative paths such as Resources/Sound/SE/decide.wav, so
        // the scratch folder has to become the working directory.
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void Effect(const std::string& name, const std::vector<Tone>& tone) {
        WriteFile(dir + "/" + SoundManager::kEffectFolder + name, PcmWave(1, 44100, 16, ToneSamples(tone)));
    }
    void Music(const std::string& name, const std::vector<Tone>& tone) {
        WriteFile(dir + "/" + SoundManager::kMusicFolder + name, PcmWave(1, 44100, 16, ToneSamples(tone)));
    }
    // Loads, plays through the wave-file output and gives judge's word on what came out.
    std::string PlayAndJudge(const std::function<void(SoundManager&)>& play,
                             const std::function<std::string(const std::vector<Stretch>&)>& judge) {
        std::string output = CaptureOutputTo(dir);
        // This can run up to three times, hence the full Initialize and Release inside it. Each
        // run replaces log, which ends up with the messages of the last one.
        auto hear = [&] {
            SoundManager& sound = SoundManager::Instance();
            ::testing::internal::CaptureStderr();
            sound.Initialize(nullptr);
            log = ::testing::internal::GetCapturedStderr();
            play(sound);
            sound.Release();  // closing the device completes the file
            return Listen(output);
        };
        return HearUntilRight(hear, judge);
    }
    // The expected text is captured by value, as the returned function outlives this call.
    static std::function<std::string(const std::vector<Stretch>&)> ShapeIs(const std::string& expected) {
        return [expected](const std::vector<Stretch>& heard) {
            return Shape(heard) == expected ? "" : "heard " + Shape(heard) + " instead of " + expected;
        };
    }
    std::string dir;
    std::string log;  // what Initialize said
};

struct RepeatCase {
    const char* name;
    // A pointer to the method under test, so that one test body can serve both ways of playing.
    void (SoundManager::*play)(int);
    const char* shape;
};
// GoogleTest finds this by argument type and prints the name for a case instead of its raw bytes.
void PrintTo(const RepeatCase& c, std::ostream* out) { *out << c.name; }

class RepeatedPlay : public SoundManagerTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatedPlay, WhileTheEffectIsStillPlaying) {
    Effect("decide.wav", {{500, 400}, {1500, 800}});
    auto play = GetParam().play;
    auto twice = [&](SoundManager& sound) {
        (sound.*play)(0);
        std::this_thread::sleep_for(600ms);  // in the middle of the high part
        (sound.*play)(0);
        // Starting over at 600 ms gives low 400, high 200, low 400, high 800, and ends at 1800 of
        // 2200 ms. Going on ends at 1200 ms. Both leave enough silence for the closing S.
        std::this_thread::sleep_for(1600ms);
    };
    EXPECT_EQ(PlayAndJudge(twice, ShapeIs(GetParam().shape)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Calls, RepeatedPlay,
    ::testing::Values(RepeatCase{"PlayEffectStartsOver", &SoundManager::PlayEffect, "LHLHS"},
                      RepeatCase{"StartEffectLetsItGoOn", &SoundManager::StartEffect, "LHS"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, StopAllSilencesEffectsAndMusic) {
    // Both tones are 500 Hz, so effect and music blend into one low stretch. The effect's 1500 ms
    // outlast the 1000 ms scenario and the music loops, so either one would spoil the closing
    // silence if StopAll missed it.
    Effect("resultDrum.wav", {{500, 1500}});
    Music("hearing_rain2.wav", {{500, 300}});
    // Both flags start at the value the test rejects, so a scenario that never ran cannot pass.
    bool playingBefore = false;
    bool playingAfter = true;
    auto play = [&](SoundManager& sound) {
        sound.PlayEffect(25);
        sound.PlayMusic(1);
        std::this_thread::sleep_for(400ms);
        playingBefore = sound.IsMusicPlaying(1);
        sound.StopAll();
        playingAfter = sound.IsMusicPlaying(1);
        std::this_thread::sleep_for(600ms);
    };
    // The 600 ms after StopAll are 60 windows; 45 allow for some delay while still demanding a
    // lasting silence.
    auto judge = [](const std::vector<Stretch>& heard) -> std::string {
        if (Shape(heard) != "LS") return "heard " + Shape(heard);
        return heard.back().windows >= 45 ? "" : "not silent from StopAll to the end";
    };
    EXPECT_EQ(PlayAndJudge(play, judge), "");
    EXPECT_TRUE(playingBefore);
    EXPECT_FALSE(playingAfter);
}

TEST_F(SoundManagerTest, MusicLoopsAndStartsFromItsBeginningAgain) {
    Music("hearing_rain2.wav", {{500, 300}, {1500, 300}});
    bool playing = false;
    bool stopped = true;
    auto play = [&](SoundManager& sound) {
        sound.PlayMusic(1);
        // A round lasts 600 ms, so the stop comes 150 ms into the third low part. Resuming there
        // would leave 150 ms of low tone, or 15 windows, where a fresh start gives 30; the limit
        // of 26 tells them apart.
        std::this_thread::sleep_for(1350ms);  // two rounds and part of the third
        playing = sound.IsMusicPlaying(1);
        sound.StopMusic(1);
        stopped = !sound.IsMusicPlaying(1);
        std::this_thread::sleep_for(300ms);
        sound.PlayMusic(1);
        std::this_thread::sleep_for(450ms);
    };
    auto judge = [](const std::vector<Stretch>& heard) -> std::string {
        std::string shape = Shape(heard);
        // The position counts letters of the shape, which lacks the leading silence that heard may
        // still hold. That is why the index into heard below shifts by one more when its first
        // stretch is silent.
        std::size_t pause = shape.find('S');
        if (shape.substr(0, 4) != "LHLH" || pause == std::string::npos || shape.substr(pause) != "SLH") {
            return "heard " + shape + ": no loop, pause and new start";
        }
        // The low part after the pause is whole (the stretches begin with the leading silence, if any).
        const Stretch& restart = heard[heard.front().kind == 'S' ? pause + 2 : pause + 1];
        return restart.windows >= 26 ? "" : "played on from where it stopped, not from the beginning";
    };
    EXPECT_EQ(PlayAndJudge(play, judge), "");
    EXPECT_TRUE(playing);
    EXPECT_TRUE(stopped);
}

TEST_F(SoundManagerTest, MissingAndBrokenFilesKeepTheirIndex) {
    WriteFile(dir + "/" + SoundManager::kEffectFolder + "decide.wav", "RIFF but not really");
    Effect("jump.wav", {{1500, 300}});
    Music("atmosphere.wav", {{500, 2000}});
    bool musicPlaying[SoundManager::kMusicCount] = {};
    auto play = [&](SoundManager& sound) {
        for (int i = 0; i < SoundManager::kMusicCount; ++i) {
            sound.PlayMusic(i);
            musicPlaying[i] = sound.IsMusicPlaying(i);
            sound.StopMusic(i);
        }
        // Indexes below, just past and far beyond the effects must be ignored by all these calls.
        // They come before the audible part, so a sound wrongly started here would show up in the
        // shape.
        for (int outside : {-1, SoundManager::kEffectCount, 1000}) {
            sound.PlayEffect(outside);
            sound.StartEffect(outside);
            sound.LoopEffect(outside);
            sound.StopEffect(outside);
            sound.PlayMusic(outside);
            sound.StopMusic(outside);
            EXPECT_FALSE(sound.IsMusicPlaying(outside));
        }
        sound.PlayEffect(0);
        sound.LoopEffect(3);
        // These 400 ms should be silent, as effect 0 is broken and effect 3 has no file. If the
        // good files moved up to fill the gaps, jump.wav could answer to index 0 and sound too
        // early.
        std::this_thread::sleep_for(400ms);
        sound.PlayEffect(4);
        std::this_thread::sleep_for(500ms);
    };
    // Shape drops the leading silence, but front() still has it: about 40 windows before the 300
    // ms tone. A tone heard at once would put its own 30 windows in front and miss the 35.
    auto judge = [](const std::vector<Stretch>& heard) -> std::string {
        if (Shape(heard) != "HS") return "heard " + Shape(heard);
        return heard.front().windows >= 35 ? "" : "effects 0 and 3 played something";
    };
    EXPECT_EQ(PlayAndJudge(play, judge), "");
    EXPECT_FALSE(musicPlaying[0]);
    EXPECT_FALSE(musicPlaying[1]);
    EXPECT_TRUE(musicPlaying[2]);
    EXPECT_FALSE(musicPlaying[3]);

    EXPECT_NE(log.find("Cannot play the sound Resources/Sound/SE/decide.wav"), std::string::npos) << log;
    EXPECT_NE(log.find("Resources/Sound/BGM/title.wav"), std::string::npos) << log;
    EXPECT_EQ(log.find("jump.wav"), std::string::npos) << log;
    // One line for each file that failed to load, which is all but jump.wav and atmosphere.wav.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), SoundManager::kEffectCount + SoundManager::kMusicCount - 2);
}

TEST_F(SoundManagerTest, PlayingAllocatesNothingAndLoadingHappensOnce) {
    // Nothing is listened to here, and an earlier test in the same process may have left the wave
    // driver set.
    setenv("ALSOFT_DRIVERS", "null", 1);
    Effect("decide.wav", {{500, 50}});
    Effect("airSkylid.wav", {{500, 50}});
    Music("hearing_rain2.wav", {{500, 50}});
    SoundManager& sound = SoundManager::Instance();
    sound.Initialize(nullptr);
    ::testing::internal::CaptureStderr();
    sound.Initialize(nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "nothing is loaded twice";

    // Counted after loading, which may allocate. Inside the loop the result goes into a bool,
    // because an assertion there could allocate memory of its own and spoil the count.
    long before = AllocationCount();
    bool playing = true;
    for (int frame = 0; frame < 100; ++frame) {
        sound.PlayEffect(0);
        sound.StartEffect(0);
        sound.PlayEffect(7);  // an empty entry
        sound.LoopEffect(5);
        sound.StopEffect(5);
        sound.PlayMusic(1);
        playing = playing && sound.IsMusicPlaying(1);
        sound.StopMusic(1);
        sound.StopAll();
    }
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_TRUE(playing);
    // The instance outlives the test. Still loaded, it would make the next Initialize load
    // nothing, as checked above.
    sound.Release();
}

}  // namespace
