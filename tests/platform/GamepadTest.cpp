/*
 * Checks how game controllers become the virtual keys the game reads, at three depths. First a
 * controller state built by hand goes straight through the key mapping. Then a script drives a
 * virtual pad through InputSource and KeyInput frame by frame, with the keyboard beside it. Last,
 * two joysticks unknown to SDL are attached, and layout files must make them usable. The later
 * tests work on process-wide objects and on SDL's own state, so the order of setting up, sampling
 * and restoring matters there.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../ScopedEnvironment.h"
#include "app/KeyInput.h"
#include "platform/GamepadKeys.h"
#include "platform/Gamepads.h"
#include "platform/InputSource.h"

namespace {

std::vector<int> KeysOf(const GamepadState& pad) {
    // The mapping only has to mark keys, so the array starts cleared. The high bit 0x80 means
    // held, as in a Windows keyboard state. Codes are collected from 0 to 255, so the expected
    // lists have to be in ascending order of key code, not in the order of the buttons.
    BYTE keys[256] = {};
    AddGamepadKeys(pad, keys);
    std::vector<int> down;
    for (int vk = 0; vk < 256; ++vk) {
        if (keys[vk] & 0x80) down.push_back(vk);
    }
    return down;
}

GamepadState Buttons(std::initializer_list<int> held) {
    // The braces clear the whole state, so a case holds nothing but the buttons it names, with the
    // axes at rest.
    GamepadState pad{};
    for (int b : held) pad.buttons[b] = true;
    return pad;
}

GamepadState Axes(std::initializer_list<std::pair<int, int>> axes) {
    GamepadState pad{};
    // Values have to fit a signed 16-bit axis, -32768 to 32767; the two ends are not mirror
    // images.
    for (auto [axis, value] : axes) pad.axes[axis] = static_cast<short>(value);
    return pad;
}

TEST(GamepadKeys, ButtonsAndSticksReadAsTheGamesKeys) {
    // On both sticks a negative Y is up. The dead zone's edge belongs to the zone: a value of
    // exactly kStickDeadZone presses nothing and one more presses the key. A diagonal presses two
    // keys at once, as -23000 across and 23000 down give left and down.
    const struct {
        const char* name;
        GamepadState pad;
        std::vector<int> keys;
    } cases[] = {
        {"nothing held", GamepadState{}, {}},
        {"south jumps and confirms", Buttons({SDL_CONTROLLER_BUTTON_A}), {VK_SPACE, VK_GAMEPAD_A}},
        {"west swings", Buttons({SDL_CONTROLLER_BUTTON_X}), {'Z'}},
        {"east opens the Skylid and goes back", Buttons({SDL_CONTROLLER_BUTTON_B}), {'X', VK_GAMEPAD_B}},
        {"start and back",
         Buttons({SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK}),
         {VK_RETURN, VK_ESCAPE, VK_GAMEPAD_MENU}},
        {"shoulders", Buttons({SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}), {'E', 'Q'}},
        {"d-pad", Buttons({SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_UP}), {VK_LEFT, VK_UP}},
        {"d-pad right and down",
         Buttons({SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_DOWN}),
         {VK_RIGHT, VK_DOWN}},
        {"north, guide and stick clicks do nothing",
         Buttons({SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_BUTTON_LEFTSTICK}),
         {}},
        {"left stick inside the dead zone", Axes({{SDL_CONTROLLER_AXIS_LEFTX, kStickDeadZone}}), {}},
        {"left stick just past it", Axes({{SDL_CONTROLLER_AXIS_LEFTX, kStickDeadZone + 1}}), {VK_RIGHT}},
        {"left stick fully up", Axes({{SDL_CONTROLLER_AXIS_LEFTY, -32768}}), {VK_UP}},
        {"left stick diagonal down-left",
         Axes({{SDL_CONTROLLER_AXIS_LEFTX, -23000}, {SDL_CONTROLLER_AXIS_LEFTY, 23000}}),
         {VK_LEFT, VK_DOWN}},
        {"right stick turns the camera",
         Axes({{SDL_CONTROLLER_AXIS_RIGHTX, -30000}, {SDL_CONTROLLER_AXIS_RIGHTY, 30000}}),
         {'A', 'S'}},
        {"right stick up and right",
         Axes({{SDL_CONTROLLER_AXIS_RIGHTX, 30000}, {SDL_CONTROLLER_AXIS_RIGHTY, -30000}}),
         {'D', 'W'}},
        {"triggers do nothing",
         Axes({{SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767}, {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767}}),
         {}},
        {"pad and stick on the same key",
         [] {
             // Two sources hold the same key here. The mark must be set and not added: 0x80 + 0x80
             // would wrap to 0 in a byte and the key would read as up.
             GamepadState pad = Buttons({SDL_CONTROLLER_BUTTON_DPAD_UP});
             pad.axes[SDL_CONTROLLER_AXIS_LEFTY] = -32768;
             return pad;
         }(),
         {VK_UP}},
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
        // Frames count from 1 to match the numbers in the script. BeginFrame comes first because
        // UpdateKeyboard then samples the state of that frame; no window is needed for scripted
        // input.
        InputSource::Instance().BeginFrame(frame, nullptr);
        KeyInput::Instance().UpdateKeyboard();
        right.push_back(KeyInput::Instance().KeyFlags(VK_RIGHT));
        up.push_back(KeyInput::Instance().KeyFlags(VK_UP));
        space.push_back(KeyInput::Instance().KeyFlags(VK_SPACE));
    }
    // The flags are 3 for pressed and held, 2 for still held and 4 for released. The script holds
    // right over frames 3 to 6, but the pad is pulled out on frame 6, so that frame already reads
    // 4. The pad's return on frame 8 comes after the hold has ended, so right stays 0, while the
    // stick's range runs to frame 10 and gives a fresh press.
    EXPECT_EQ(right, (std::vector<std::uint32_t>{0, 0, 3, 2, 2, 4, 0, 0, 0, 0}));
    EXPECT_EQ(up, (std::vector<std::uint32_t>{0, 3, 2, 2, 2, 4, 0, 3, 2, 2})) << "back when plugged in again";
    EXPECT_EQ(space, (std::vector<std::uint32_t>{0, 3, 2, 2, 2, 2, 2, 2, 2, 2}));
    // The pad that was pulled out no longer counts, only the one plugged in on frame 8.
    EXPECT_EQ(Gamepads::Instance().Count(), 1);
}

// A pad SDL has no layout for is known once gamecontrollerdb.txt describes it, in the data folder
// (the working folder) or in the player's own folder, as for other SDL games.
TEST(GamepadLayouts, ComeFromTheDataFolderAndThePlayersFolder) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("drizzle-layouts-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "data");
    fs::create_directories(root / "user/drizzleborne");
    ScopedEnvironment environment;
    environment.Set("XDG_DATA_HOME", (root / "user").c_str());
    SDL_Quit();  // the layouts are read as the pads start, and another test may have started them
    // Virtual joysticks can be attached only while the joystick subsystem runs, and they have to
    // be there before the pads are sampled below.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    // Two joysticks of no known kind, told apart by their product number.
    std::vector<std::string> guids;
    for (Uint16 product : {0x1234, 0x5678}) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        // Enough for the layouts below, which name axes a0 and a1 and buttons b0 to b2.
        desc.naxes = 2;
        desc.nbuttons = 4;
        desc.vendor_id = 0x2222;
        desc.product_id = product;
        desc.name = "desk pad";
        int device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        // SDL writes a GUID as 32 hexadecimal digits and a closing null, so 64 bytes leave room.
        char guid[64];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device), guid, sizeof guid);
        guids.push_back(guid);
    }
    ASSERT_NE(guids[0], guids[1]);
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before Sample looks for it.
    std::ofstream(root / "data" / Gamepads::kMappingFile)
        << guids[0] << ",Desk pad,a:b0,b:b1,start:b2,leftx:a0,lefty:a1,platform:Linux,\n";
    std::ofstream(root / "user/drizzleborne" / Gamepads::kMappingFile)
        << "# the player's own\n"
        << guids[1] << ",Other desk pad,a:b0,b:b1,start:b2,leftx:a0,lefty:a1,platform:Linux,\n";
    fs::path previous = fs::current_path();
    // The data folder is found as the working folder, so the change has to surround the call that
    // reads the layouts. It is undone at once, for the tests that follow and because the folder is
    // removed below.
    fs::current_path(root / "data");
    Gamepads::Instance().Sample(true);
    fs::current_path(previous);
    // Each file describes one of the two pads, so a count of 2 needs both files to be read.
    EXPECT_EQ(Gamepads::Instance().Count(), 2) << "both pads are known and open";
    fs::remove_all(root);
}

}  // namespace
