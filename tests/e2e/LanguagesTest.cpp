#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "GameRun.h"

namespace {

int Count(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

// Runs with a frame limit have nobody at the keyboard: the full-screen question is printed,
// in the player's language, and answered with its default.
TEST(Languages, TheQuestionAndTheErrorsSpeakThePlayersLanguage) {
    if (!e2e::HasDisplay()) GTEST_SKIP() << "no display";
    const std::string english = "[Confirm] Play in full screen?";
    const std::string japanese = "[確認] フルスクリーンにしますか？";
    const struct {
        const char* name;
        std::string environment;
        std::string settings;  // the settings file's text, or none
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {"no locale", "", "", {}, english},
        {"Japanese", "LANG=ja_JP.UTF-8", "", {}, japanese},
        {"the messages' own variable", "LANG=en_GB.UTF-8 LC_MESSAGES=ja_JP.UTF-8", "", {}, japanese},
        {"LC_ALL above the rest", "LANG=ja_JP.UTF-8 LC_ALL=C", "", {}, english},
        {"the first language that has a catalogue", "LANG=de_DE.UTF-8 LANGUAGE=fr:ja", "", {}, japanese},
        {"the settings' choice", "LANG=ja_JP.UTF-8", "language = en\n", {}, english},
        {"the settings' choice, the other way", "", "language = ja\n", {}, japanese},
        {"the command line for this run", "LANG=ja_JP.UTF-8", "language = ja\n", {"--language", "en"}, english},
    };
    for (const auto& c : cases) {
        e2e::ResetConfig();
        if (!c.settings.empty()) {
            std::filesystem::create_directories(e2e::ConfigHome() + "/drizzleborne");
            e2e::WriteText(e2e::SettingsFile(), c.settings);
        }
        std::vector<std::string> args = {"--no-pace", "--frames", "3"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string log;
        EXPECT_EQ(e2e::RunGame(args, &log, c.environment.empty() ? "" : "env " + c.environment), 0) << c.name;
        EXPECT_EQ(Count(log, c.said), 1) << c.name << ": " << log;
    }

    // An error line is the player's language too.
    std::string log;
    EXPECT_EQ(e2e::RunGame({"--frames", "zero"}, &log, "env LANG=ja_JP.UTF-8"), 2);
    EXPECT_NE(log.find("drizzleborne: --frames には正の数を指定してください（'zero' は使えません）"), std::string::npos)
        << log;
}

// Without OpenGL 4.5 the device fails: in Japanese its two boxes say the game's own words.
TEST(Languages, TheGraphicsFailureInJapaneseIsTheGamesOwnText) {
    if (!e2e::HasDisplay()) GTEST_SKIP() << "no display";
    std::string log;
    EXPECT_EQ(e2e::RunGame({"--windowed", "--frames", "5"}, &log, "env LANG=ja_JP.UTF-8 MESA_GL_VERSION_OVERRIDE=3.3"),
              1);
    std::size_t device = log.find("[Direct3D初期化] Direct3Dの初期化に失敗");
    std::size_t startup = log.find("[] Direct3D初期化ミス");
    ASSERT_NE(device, std::string::npos) << log;
    ASSERT_NE(startup, std::string::npos) << log;
    EXPECT_LT(device, startup);
}

// A player at the window is asked once: the box is the game's own, titled in his language, and
// his answer is kept in the settings, so that the next start goes straight to the title.
TEST(Languages, TheFullScreenAnswerIsKeptAndNotAskedAgain) {
    if (!e2e::HasDisplay()) GTEST_SKIP() << "no display";
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "no xdotool";
    e2e::ResetConfig();
    std::string dir = e2e::ScratchDir("FullScreenAnswer");
    // The player answers the box with Enter (its default, No), then leaves the title with Escape.
    // xdotool looks windows up by their exact title.
    std::string play = dir + "/play.sh";
    e2e::WriteText(play, R"script(#!/bin/sh
find_window() {
  for try in $(seq 100); do
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
      [ "$(xdotool getwindowname "$w")" = "$1" ] && echo "$w" && return 0
    done
    sleep 0.1
  done
  return 1
}
"$@" &
game=$!
if [ "$ASKED" = yes ]; then
  box=$(find_window "確認") || { kill $game; exit 90; }
  sleep 0.3
  xdotool key --window "$box" Return
else
  sleep 1
  find_window "確認" >/dev/null && { kill $game; exit 91; }
fi
window=$(find_window Drizzleborne) || { kill $game; exit 92; }
sleep 1
xdotool key --window "$window" Escape
wait $game
)script");
    // On an X screen of its own, where no other test's window bears the same title.
    const std::string screen = std::string(DRIZZLE_SOURCE_DIR) + "/tests/on-screen 1280x800 timeout 120 sh " + play;
    std::string log;
    EXPECT_EQ(e2e::RunGame({"--no-pace"}, &log, "env LANG=ja_JP.UTF-8 ASKED=yes " + screen), 0) << log;
    std::string settings = e2e::ReadText(e2e::SettingsFile());
    EXPECT_NE(settings.find("fullscreen = no\n"), std::string::npos) << settings;
    EXPECT_EQ(e2e::RunGame({"--no-pace"}, &log, "env LANG=ja_JP.UTF-8 ASKED=no " + screen), 0)
        << "not asked again: " << log;
}

}  // namespace
