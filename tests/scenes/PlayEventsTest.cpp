/*
 * Drives the event manager frame by frame over a fake world and checks which event follows which,
 * when the player has control and when a scene is requested. A test sets world.touching or
 * world.state, runs frames, then reads the current event, slot.control and SceneRequest. Where
 * keys matter, they are sampled before the update, under the frame number that the key script
 * uses. Several tests build their own manager for each case, because an end event does not lead
 * back to free play by itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/GameContext.h"
#include "FakeWorld.h"
#include "ScriptedKeys.h"
#include "scenes/GameEventMgr.h"
#include "scenes/GameOverEvent.h"

namespace {

class PlayEvents : public ::testing::Test {
protected:
    void SetUp() override {
        // The events reach the slot through the context alone, so it is registered before
        // Initialize starts the opening.
        GameContext::Instance().player = &slot;
        events.Initialize();
    }
    // The slot dies with the fixture, so the context must not keep pointing at it.
    void TearDown() override { GameContext::Instance().player = nullptr; }

    std::string Current() const { return events.Current()->Name(); }
    // One frame of the play as the events see it: input sampled, then the event's update.
    void Frame() {
        // Incremented before use, so the first frame is 1 and the numbering runs on across calls
        // of Frames.
        SampleKeys(++frame);
        events.Update();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Leaves the opening and sits in free play.
    void ReachFreePlay() {
        Frames(50);
        ASSERT_EQ(Current(), "NoneGameEvent");
    }

    PlayerSlot slot;
    FakeWorld world;
    // Declared after world, which it goes on reading while the tests change it.
    GameEventMgr events{world};
    int frame = 0;
};

TEST_F(PlayEvents, OpeningFadesInFor50FramesThenHandsOverControl) {
    EXPECT_EQ(Current(), "GameStartEvent");
    EXPECT_EQ(slot.control, 0);
    Frames(49);
    EXPECT_EQ(Current(), "GameStartEvent");
    Frame();
    EXPECT_EQ(Current(), "NoneGameEvent");
    EXPECT_EQ(slot.control, 1);
    EXPECT_EQ(events.Current()->SceneRequest(), 0);
}

TEST_F(PlayEvents, FreePlayPicksTheFirstMatchingEndCondition) {
    const struct {
        bool touching;
        std::uint32_t state;
        // The rows fix the priority: a changer beats death, and death beats the goal, so Dead and
        // AtGoal together give GameOverEvent.
        const char* next;
    } cases[] = {
        {false, 0, "NoneGameEvent"},
        {false, 0xF00F, "NoneGameEvent"},  // other bits mean nothing here
        {true, 0, "ChangeAreaEvent"},
        {true, PlayWorld::Dead, "ChangeAreaEvent"},  // death and a changer in one frame: the change wins
        {true, PlayWorld::AtGoal, "ChangeAreaEvent"},
        {false, PlayWorld::Dead, "GameOverEvent"},
        {false, PlayWorld::Dead | PlayWorld::AtGoal, "GameOverEvent"},
        {false, PlayWorld::AtGoal, "GameClearEvent"},
    };
    for (const auto& c : cases) {
        // A fresh manager for each case, since the case before may have left its own in an end
        // event. The fixture's manager is not updated here.
        GameEventMgr manager(world);
        manager.Initialize();
        for (int i = 0; i < 50; ++i) manager.Update();
        ASSERT_STREQ(manager.Current()->Name(), "NoneGameEvent");
        world.touching = c.touching;
        world.state = c.state;
        manager.Update();
        EXPECT_STREQ(manager.Current()->Name(), c.next) << c.touching << " " << c.state;
        // Control is taken in the same frame that leaves free play, not one frame later.
        EXPECT_EQ(slot.control, std::string(c.next) == "NoneGameEvent" ? 1 : 0) << c.next;
        // The world is shared by the cases, so its flags are cleared before the next manager
        // starts.
        world.touching = false;
        world.state = 0;
    }
}

TEST_F(PlayEvents, AreaChangeSwitchesOnceOnBlackAndFadesBackIn) {
    ReachFreePlay();
    world.touching = true;
    Frame();
    // One frame of touching is enough: the change runs to its end with the touch gone.
    world.touching = false;
    ASSERT_EQ(Current(), "ChangeAreaEvent");
    EXPECT_EQ(slot.control, 0);
    // The frame that starts the event is not counted: 50 frames to black and 50 back make 100
    // after it.
    Frames(49);
    EXPECT_EQ(world.switches, 0);
    Frame();
    EXPECT_EQ(world.switches, 1) << "the switch happens in the 50th frame, with the screen black";
    Frames(49);
    EXPECT_EQ(Current(), "ChangeAreaEvent");
    EXPECT_EQ(slot.control, 0);
    Frame();
    EXPECT_EQ(Current(), "NoneGameEvent");
    EXPECT_EQ(slot.control, 1);
    EXPECT_EQ(world.switches, 1);
    EXPECT_EQ(events.Current()->SceneRequest(), 0);
}

TEST_F(PlayEvents, GameOverIgnoresEnterWhileDimmingAndBlacksOutToTheTitleAfter) {
    // The event begins in frame 51; its first 24 frames are 51 to 74.
    const struct {
        const char* script;
        // The key's own frame is the first of the blackout's 50, so Enter in 75 makes the request
        // in 75 + 49 = 124.
        int requestFrame;  // 0: never
    } cases[] = {
        {"", 0},
        {"74 press Return\n", 0},
        {"60 press Return\n74 press Return\n", 0},
        {"75 press Return\n", 75 + 49},
        {"75 press Return\n80 press Return\n90 press Return\n", 75 + 49},  // no faster for pressing again
        {"100 press Return\n", 100 + 49},
    };
    for (const auto& c : cases) {
        GameEventMgr manager(world);
        manager.Initialize();
        UseKeyScript(c.script);
        world.state = 0;
        int requestFrame = 0;
        // Ends at the first request or after 300 frames, so a script whose keys are all ignored
        // leaves requestFrame at 0.
        for (int f = 1; f <= 300 && requestFrame == 0; ++f) {
            // The opening ends in frame 50, so 51 is the first update of free play, and the event
            // begins in it.
            if (f == 51) world.state = PlayWorld::Dead;
            SampleKeys(f);
            manager.Update();
            if (f == 51) {
                ASSERT_STREQ(manager.Current()->Name(), "GameOverEvent");
            }
            if (manager.Current()->SceneRequest() != 0) {
                EXPECT_EQ(manager.Current()->SceneRequest(), 1);
                requestFrame = f;
            }
        }
        EXPECT_EQ(requestFrame, c.requestFrame) << c.script;
        EXPECT_EQ(slot.control, 0);
    }
}

// The dimming reaches 150 in 24 frames; once Enter is taken it darkens the rest of the way in
// step with the blackout, both full in the 50th frame counted from the one with the key.
TEST_F(PlayEvents, GameOverDarkensTheRestOfTheWayInTheFiftyFramesOfTheBlackout) {
    // Frames counted from the one in which the event begins (0).
    for (int enter : {24, 40, 150}) {
        SCOPED_TRACE(testing::Message() << "Enter in frame " << enter);
        GameEventMgr manager(world);
        manager.Initialize();
        for (int i = 0; i < 50; ++i) manager.Update();
        world.state = PlayWorld::Dead;
        manager.Update();
        world.state = 0;
        const auto* over = dynamic_cast<const GameOverEvent*>(manager.Current());
        ASSERT_NE(over, nullptr);
        // The script counts the frames passed to SampleKeys below, which start at 1 after the
        // event has begun, not the 51 updates already made.
        UseKeyScript(std::to_string(enter) + " press Return\n");
        for (int k = 1; k < enter; ++k) {
            SampleKeys(k);
            manager.Update();
            // 23 frames give 146.625; the 24th would give 153 and is held at 150.
            ASSERT_NEAR(over->dim.alpha, std::min(150.0f, 6.375f * k), 1e-3f) << "frame " << k;
            ASSERT_EQ(over->blackout.alpha, 0) << "frame " << k;
        }
        // Runs from the key's frame to the request, steps 0 to 49. The blackout gains 5.1 a frame
        // and is full at step 49.
        for (int k = enter; manager.Current()->SceneRequest() == 0; ++k) {
            // Also stops the loop if the request never comes.
            ASSERT_LT(k, enter + 50) << "the blackout lasts 50 frames";
            SampleKeys(k);
            manager.Update();
            int step = k - enter;  // the key's own frame dims no further: its dimming ran first
            EXPECT_NEAR(over->dim.alpha, 150 + 105.0f / 50 * step, 1e-3f) << "frame " << k;
            EXPECT_NEAR(over->blackout.alpha, std::min(255.0f, 5.1f * (step + 1)), 1e-3f) << "frame " << k;
        }
        EXPECT_EQ(manager.Current()->SceneRequest(), 1);
        // The dimming has made 49 of its 50 steps of 2.1 by then: 150 + 102.9 = 252.9.
        EXPECT_NEAR(over->dim.alpha, 255 - 105.0f / 50, 1e-3f) << "a frame short of full under the full blackout";
    }
}

TEST_F(PlayEvents, GoalFadesToWhiteThenAsksForTheResult) {
    ReachFreePlay();
    world.state = PlayWorld::AtGoal;
    Frame();
    ASSERT_EQ(Current(), "GameClearEvent");
    EXPECT_EQ(slot.control, 0);
    Frames(49);
    EXPECT_EQ(events.Current()->SceneRequest(), 0);
    Frame();
    EXPECT_EQ(events.Current()->SceneRequest(), 3);
}

TEST_F(PlayEvents, ChangeEventCarriesTheSceneRequestAndIgnoresUnknownNumbers) {
    ReachFreePlay();
    world.state = PlayWorld::AtGoal;
    // One frame to enter the event and 50 to fade.
    Frames(51);
    ASSERT_EQ(events.Current()->SceneRequest(), 3);
    // Kept to compare addresses: the name alone would not show whether a new event of the same
    // kind had been made.
    const EventBase* clear = events.Current();
    events.ChangeEvent(4);
    EXPECT_EQ(events.Current(), clear) << "an unknown number replaces nothing";
    EXPECT_EQ(Current(), "GameClearEvent");
    world.state = 0;
    events.ChangeEvent(0);
    EXPECT_EQ(Current(), "NoneGameEvent");
    EXPECT_EQ(events.Current()->SceneRequest(), 3) << "the new event starts with the old request";
}

TEST_F(PlayEvents, AnUnknownEventNumberRestartsTheCurrentEvent) {
    // The opening has 20 frames left here, but after the restart it takes a full 50 again.
    Frames(30);
    events.ChangeEvent(-1);
    EXPECT_EQ(Current(), "GameStartEvent");
    Frames(49);
    EXPECT_EQ(Current(), "GameStartEvent") << "the opening fade began again";
    Frame();
    EXPECT_EQ(Current(), "NoneGameEvent");
}

}  // namespace
