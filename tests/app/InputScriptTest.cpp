/*
 * Checks the text form of scripted input in both directions: InputScript parses lines into input
 * by frame, and InputRecorder writes frames to a file that a script can load again. Parse returns
 * false and fills error on bad text, so the tests query a script only after a successful Parse or
 * Load. Keys and mouse position come together from StateAt, while wheel, close, focus loss and
 * resize have queries of their own.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/InputRecorder.h"
#include "platform/InputScript.h"

TEST(InputScript, BadLinesAreNamed) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"10 press Return\nten press Up", "script line 2: bad frame or frame range 'ten'"},
        {"0 press Up", "script line 1: bad frame or frame range '0'"},
        {"20-10 hold Up", "script line 1: bad frame or frame range '20-10'"},
        {"# comment\n\n5 hold Shift", "script line 3: unknown key 'Shift'"},
        {"5-6 press Up", "script line 1: press takes one frame"},
        {"5 mouse 10", "script line 1: mouse takes two whole numbers"},
        {"5 wheel up", "script line 1: wheel takes one delta"},
        {"5 jump", "script line 1: unknown command 'jump'"},
        {"5", "script line 1: missing command"},
        {"5 pad", "script line 1: pad takes plug, unplug, press, hold or axis"},
        {"5-6 pad plug", "script line 1: pad plug takes one frame and nothing more"},
        {"5 pad unplug now", "script line 1: pad unplug takes one frame and nothing more"},
        {"5 pad press triangle", "script line 1: unknown pad button 'triangle'"},
        {"5-7 pad press a", "script line 1: press takes one frame"},
        {"5 pad hold", "script line 1: pad hold takes one button name"},
        {"5 pad axis leftx 40000", "script line 1: pad axis takes an axis name and a value from -32768 to 32767"},
        {"5 pad axis wheel 100", "script line 1: unknown pad axis 'wheel'"},
    };
    for (const auto& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(InputScript, StateWheelAndClose) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("300-360 hold Up  # walk\n400-420 mouse 640 360\n430 wheel -120\n900 close\n", error));
    InputFrame frame;
    script.StateAt(299, frame);
    EXPECT_EQ(frame.keys[0x26], 0);
    // Both ends of a range belong to it: 299 is just before the hold, and 360, its last frame,
    // still has the key down.
    script.StateAt(360, frame);
    EXPECT_EQ(frame.keys[0x26], 0x80);
    // None of the frames 400 to 420 has been asked for, so the position has to come from the
    // script and not from an earlier StateAt call.
    script.StateAt(500, frame);
    EXPECT_EQ(frame.mouseX, 640);  // the cursor stays where it was put
    EXPECT_EQ(script.WheelAt(430), std::vector<int>{-120});
    EXPECT_TRUE(script.WheelAt(431).empty());
    EXPECT_TRUE(script.CloseAt(900));
    EXPECT_FALSE(script.CloseAt(899));
}

TEST(InputRecorder, RecordingReplaysTheSameInput) {
    InputScript original;
    std::string error;
    ASSERT_TRUE(original.Parse("2-4 hold Left\n3 press Z\n5-7 mouse 10 20\n6 hold RButton\n", error));
    InputRecorder recorder;
    // Frames 1 and 8 lie outside every scripted range, so the recording must also show keys not
    // yet down and keys let go again. The wheel is passed beside the frame.
    for (int f = 1; f <= 8; ++f) {
        InputFrame input;
        original.StateAt(f, input);
        recorder.Record(f, input, f == 6 ? 240 : 0);
    }
    recorder.RecordClose(9);
    std::string path = ::testing::TempDir() + "recording.txt";
    ASSERT_TRUE(recorder.Write(path, 1234));
    InputScript replay;
    ASSERT_TRUE(replay.Load(path, error)) << error;
    for (int f = 1; f <= 8; ++f) {
        InputFrame a, b;
        original.StateAt(f, a);
        replay.StateAt(f, b);
        EXPECT_EQ(0, std::memcmp(a.keys, b.keys, 256)) << "frame " << f;
        EXPECT_EQ(a.mouseX, b.mouseX);
        EXPECT_EQ(a.mouseY, b.mouseY);
    }
    // The original script has no wheel line; the 240 was given only to Record, at frame 6.
    EXPECT_EQ(replay.WheelAt(6), std::vector<int>{240});
    EXPECT_TRUE(replay.CloseAt(9));
}

TEST(InputScript, AsksForThePauseTheBindingsAFocusLossAndASize) {
    InputScript plain;
    std::string error;
    ASSERT_TRUE(plain.Parse("10 press Escape\n", error)) << error;
    EXPECT_FALSE(plain.AsksForPause()) << "a script's Escape leaves the play at once, as it always did";
    EXPECT_FALSE(plain.AsksForBindings());

    InputScript script;
    ASSERT_TRUE(
        script.Parse("use pause\nuse bindings  # as a player has it\n300 focus lost\n40-41 resize 960 720\n", error))
        << error;
    EXPECT_TRUE(script.AsksForPause());
    EXPECT_TRUE(script.AsksForBindings());
    EXPECT_TRUE(script.FocusLostAt(300));
    EXPECT_FALSE(script.FocusLostAt(301));
    int width = 0;
    int height = 0;
    EXPECT_FALSE(script.ResizeAt(39, width, height));
    // 41 is the last frame of the range. The sizes are worth comparing only after a true result,
    // hence the assertion.
    ASSERT_TRUE(script.ResizeAt(41, width, height));
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 720);

    // Words left over are refused like missing ones, and resize 10 10 shows that two whole numbers
    // alone do not make a size valid.
    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"use", "script line 1: use takes pause or bindings"},
        {"use pause now", "script line 1: use takes pause or bindings"},
        {"use music", "script line 1: use takes pause or bindings"},
        {"5 focus", "script line 1: focus takes lost"},
        {"5 focus found", "script line 1: focus takes lost"},
        {"5 resize 960", "script line 1: resize takes a width and a height in pixels"},
        {"5 resize 10 10", "script line 1: resize takes a width and a height in pixels"},
        {"5 resize 960 wide", "script line 1: resize takes a width and a height in pixels"},
    };
    for (const auto& c : bad) {
        InputScript broken;
        EXPECT_FALSE(broken.Parse(c.text, error)) << c.text;
        // The cases share one error string, so a failing Parse must replace the old text and not
        // add to it.
        EXPECT_EQ(error, c.error);
    }
}
