/*
 * Checks how KeyInput turns scripted keys and mouse moves into one flag word per key and frame,
 * and into mouse position and movement. A script goes into InputSource, and each frame is begun
 * there before KeyInput is updated from it. Both are reached through Instance(), so the cases
 * share them.
 */
#include <gtest/gtest.h>

#include "app/KeyInput.h"
#include "platform/InputSource.h"

namespace {

// Drives KeyInput from a script and returns the flag word of one key for frames 1..n.
std::vector<std::uint32_t> FlagsOver(const std::string& script, int key, int frames) {
    InputScript parsed;
    std::string error;
    EXPECT_TRUE(parsed.Parse(script, error)) << error;
    InputSource::Instance().UseScript(parsed);
    std::vector<std::uint32_t> flags;
    for (int frame = 1; frame <= frames; ++frame) {
        InputSource::Instance().BeginFrame(frame, nullptr);
        KeyInput::Instance().UpdateKeyboard();
        KeyInput::Instance().UpdateMouse(nullptr);
        // A negative key names a mouse button: -1 is button 0 and -2 is button 1.
        flags.push_back(key < 0 ? KeyInput::Instance().ButtonFlags(-key - 1) : KeyInput::Instance().KeyFlags(key));
    }
    return flags;
}

struct FlagCase {
    const char* name;
    const char* script;
    int key;  // negative: mouse button -key-1
    // 3 on the frame a key goes down, 2 while it stays down, 4 on the frame it comes up, else 0;
    // the length also sets how many frames are run.
    std::vector<std::uint32_t> expected;
};

TEST(KeyInput, FlagWordsFollowTheSampledState) {
    const FlagCase cases[] = {
        {"held three frames", "2-4 hold Z", 'Z', {0, 3, 2, 2, 4, 0}},
        {"one-frame press", "3 press Return", 0x0D, {0, 0, 3, 4, 0}},
        {"down at start", "1-2 hold Space", 0x20, {3, 2, 4, 0}},
        {"pressed again at once", "1 press X\n3 press X", 'X', {3, 4, 3, 4}},
        {"right button", "2-3 hold RButton", -2, {0, 3, 2, 4, 0}},
        {"untouched key", "1-4 hold A", 'B', {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FlagsOver(c.script, c.key, static_cast<int>(c.expected.size())), c.expected) << c.name;
    }
}

TEST(KeyInput, MouseDeltaAndButtonDownPosition) {
    FlagsOver("1 mouse 100 50\n2-3 mouse -20 800\n3 hold LButton", -1, 3);
    const KeyInput& input = KeyInput::Instance();
    // Nothing is clamped to the client area.
    EXPECT_EQ(input.MousePosition().x, -20);
    EXPECT_EQ(input.MousePosition().y, 800);
    // The mouse jumped in frame 2; frame 3 repeats -20 800, so its movement is 0.
    EXPECT_EQ(input.MouseDelta().x, 0);
    EXPECT_EQ(input.ButtonDownPosition(0).x, -20);
    EXPECT_EQ(input.ButtonDownPosition(0).y, 800);
    EXPECT_TRUE(input.IsButtonPressed(0));
}

}  // namespace
