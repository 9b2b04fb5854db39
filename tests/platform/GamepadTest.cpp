#include <gtest/gtest.h>

#include <SDL_gamecontroller.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/KeyInput.h"
#include "platform/GamepadKeys.h"
#include "platform/Gamepads.h"
#include "platform/InputSource.h"

namespace {

std::vector<int> KeysOf(const GamepadState& pad) {
    BYTE keys[256] = {};
    AddGamepadKeys(pad, keys);
    std::vector<int> down;
    for (int vk = 0; vk < 256; ++vk) {
        if (keys[vk] & 0x80) down.push_back(vk);
    }
    return down;
}

GamepadState Buttons(std::initializer_list<int> held) {
    GamepadState pad{};
    for (int b : held) pad.buttons[b] = true;
    return pad;
}

GamepadState Axes(std::initializer_list<std::pair<int, int>> axes) {
    GamepadState pad{};
    for (auto [axis, value] : axes) pad.axes[axis] = static_cast<short>(value);
    return pad;
}

TEST(GamepadKeys, ButtonsAndSticksReadAsTheGamesKeys) {
    const struct {
        const char* name;
        GamepadState pad;
        std::vector<int> keys;
    } cases[] = {
        {"nothing held", GamepadState{}, {}},
        {"south jumps", Buttons({SDL_CONTROLLER_BUTTON_A}), {VK_SPACE}},
        {"west swings", Buttons({SDL_CONTROLLER_BUTTON_X}), {'Z'}},
        {"east opens the Skylid", Buttons({SDL_CONTROLLER_BUTTON_B}), {'X'}},
        {"start and back", Buttons({SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK}), {VK_RETURN, VK_ESCAPE}},
        {"shoulders", Buttons({SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}), {'E', 'Q'}},
        {"d-pad", Buttons({SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_UP}), {VK_LEFT, VK_UP}},
        {"d-pad right and down",
         Buttons({SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_DOWN}), {VK_RIGHT, VK_DOWN}},
        {"north, guide and stick clicks do nothing",
         Buttons({SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_BUTTON_LEFTSTICK}), {}},
        {"left stick inside the dead zone", Axes({{SDL_CONTROLLER_AXIS_LEFTX, kStickDeadZone}}), {}},
        {"left stick just past it", Axes({{SDL_CONTROLLER_AXIS_LEFTX, kStickDeadZone + 1}}), {VK_RIGHT}},
        {"left stick fully up", Axes({{SDL_CONTROLLER_AXIS_LEFTY, -32768}}), {VK_UP}},
        {"left stick diagonal down-left",
         Axes({{SDL_CONTROLLER_AXIS_LEFTX, -23000}, {SDL_CONTROLLER_AXIS_LEFTY, 23000}}), {VK_LEFT, VK_DOWN}},
        {"right stick turns the camera",
         Axes({{SDL_CONTROLLER_AXIS_RIGHTX, -30000}, {SDL_CONTROLLER_AXIS_RIGHTY, 30000}}), {'A', 'S'}},
        {"right stick up and right",
         Axes({{SDL_CONTROLLER_AXIS_RIGHTX, 30000}, {SDL_CONTROLLER_AXIS_RIGHTY, -30000}}), {'D', 'W'}},
        {"triggers do nothing",
         Axes({{SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767}, {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767}}), {}},
        {"pad and stick on the same key", [] {
             GamepadState pad = Buttons({SDL_CONTROLLER_BUTTON_DPAD_UP});
             pad.axes[SDL_CONTROLLER_AXIS_LEFTY] = -32768;
             return pad;
         }(), {VK_UP}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeysOf(c.pad), c.keys) << c.name;
    }
}

// Through SDL's virtual joystick and its controller layer, as a pad on the desk is read.
TEST(VirtualGamepad, PluggedPadHoldsKeysAndPullingItOutReleasesThem) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("1 pad plug\n"
                             "3-6 pad hold dpright\n"
                             "2-10 pad axis lefty -30000\n"
                             "2-10 hold Space\n"  // the keyboard plays on beside the pad
                             "6 pad unplug\n"
                             "8 pad plug\n",
                             error))
        << error;
    InputSource::Instance().UseScript(script);
    std::vector<std::uint32_t> right, up, space;
    for (int frame = 1; frame <= 10; ++frame) {
        InputSource::Instance().BeginFrame(frame, nullptr);
        KeyInput::Instance().UpdateKeyboard();
        right.push_back(KeyInput::Instance().KeyFlags(VK_RIGHT));
        up.push_back(KeyInput::Instance().KeyFlags(VK_UP));
        space.push_back(KeyInput::Instance().KeyFlags(VK_SPACE));
    }
    EXPECT_EQ(right, (std::vector<std::uint32_t>{0, 0, 3, 2, 2, 4, 0, 0, 0, 0}));
    EXPECT_EQ(up, (std::vector<std::uint32_t>{0, 3, 2, 2, 2, 4, 0, 3, 2, 2})) << "back when plugged in again";
    EXPECT_EQ(space, (std::vector<std::uint32_t>{0, 3, 2, 2, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(Gamepads::Instance().Count(), 1);
}

}  // namespace
