/*
 * Turns the player's settings into menu lines and menu choices back into settings. Build makes
 * rows and the list's lines together, so a line's number is also its index in rows. Update passes
 * the list's choice to Take or Change, which hand rows over to each other, write the setting, put
 * it into effect and build the lines again. While waiting holds a line number, WaitForKey gets the
 * frames instead of the list. Open has to come first, since Update and Draw return at once on a
 * closed screen, and Close saves.
 */
#include "scenes/OptionsScreen.h"

#include <algorithm>
#include <string>

#include "app/GameApp.h"
#include "app/GraphicsDevice.h"
#include "app/KeyInput.h"
#include "app/PlayerSettings.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "scenes/ScreenPicture.h"
#include "sound/SoundManager.h"

namespace {

// The panel is centred in a picture 1280 by 720: 190 + 900 leaves 190 at the right, 34 + 652
// leaves 34 below.
constexpr int kPanelLeft = 190;
constexpr int kPanelTop = 34;
constexpr int kPanelWidth = 900;
constexpr int kPanelHeight = 652;
constexpr int kLineHeight = 38;
// Thirteen lines of 38 pixels take 494, from 120 down to 614, which leaves the hint at 644 free.
// More lines than this scroll.
constexpr int kShownLines = 13;
constexpr D3DCOLOR kHint = D3DCOLOR_ARGB(255, 170, 182, 204);
constexpr int kVolumeStep = 10;
// The picture qualities offered: the game's own choice, then fixed shares of the full size.
constexpr float kScales[] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.33f, 0.25f};
// Window sizes of the picture's shape; those that fit the screen are offered.
constexpr std::pair<int, int> kWindowSizes[] = {{640, 360},   {960, 540},   {1280, 720},  {1600, 900},
                                                {1920, 1080}, {2560, 1440}, {3200, 1800}, {3840, 2160}};
constexpr std::string_view kLanguages[] = {"auto", "en", "ja"};

// The rows above the key bindings, in the order shown. Their action stays empty, as it is read for
// Item::Key alone; Build appends the key rows, the default keys and Back.
const OptionsScreen::Row kRows[] = {
    {OptionsScreen::Item::Display, {}},       {OptionsScreen::Item::WindowSize, {}},
    {OptionsScreen::Item::Quality, {}},       {OptionsScreen::Item::MusicVolume, {}},
    {OptionsScreen::Item::EffectsVolume, {}}, {OptionsScreen::Item::CameraTurn, {}},
    {OptionsScreen::Item::CameraPitch, {}},   {OptionsScreen::Item::Steering, {}},
    {OptionsScreen::Item::Hints, {}},         {OptionsScreen::Item::Language, {}},
};

std::string Percent(int value) {
    return std::to_string(value) + "%";
}

// Both words come in untranslated and the chosen one is translated at each Build, so it follows a
// change of language.
const char* OnOff(bool on, const char* yes, const char* no) {
    return Translate(on ? yes : no);
}

const char* LanguageName(const std::string& language) {
    // Each language in its own words, so that a player finds his own whichever is in use.
    if (language == "en") return "English";
    if (language == "ja") return "日本語";
    return Translate("Automatic");
}

// A value that is not in the list counts as the first entry, so callers always get a usable index.
// The comparison is exact, for floats too.
template <typename T, std::size_t N>
int IndexOf(const T (&list)[N], const T& value) {
    for (std::size_t i = 0; i < N; ++i) {
        if (list[i] == value) return static_cast<int>(i);
    }
    return 0;
}

// Steps round a list in either direction. In C++ the remainder of a negative number is negative,
// hence the added count: Wrap(0, -1, 10) gives (-1 + 10) % 10 = 9. The count must not be 0.
int Wrap(int index, int step, int count) {
    return ((index + step) % count + count) % count;
}

}  // namespace

void OptionsScreen::Open() {
    open = true;
    waiting = -1;
    LoadScreenPicture(white, "Resources/Texture/fadeImage.png");
    list.Place(kPanelLeft + 20, kPanelTop + 86, kPanelWidth - 40, kLineHeight, kShownLines);
    list.Select(0);
    // The window sizes that fit the screen, and the window's own among them.
    windowSizes.clear();
    // These stand as the screen's room if ScreenRoom leaves them as they are.
    int roomWidth = 1920;
    int roomHeight = 1080;
    Window::ScreenRoom(roomWidth, roomHeight);
    for (auto size : kWindowSizes) {
        if (size.first <= roomWidth && size.second <= roomHeight) windowSizes.push_back(size);
    }
    std::pair<int, int> current;
    GameApp::Instance().WindowedSize(current.first, current.second);
    // A window dragged to a size of its own, say 1000 by 600, joins the list, even if it is larger
    // than the room. Sorting by width, then height, puts it between 960 by 540 and 1280 by 720, so
    // that a step goes to its neighbour. A width of 0 is left out.
    if (current.first > 0 && std::find(windowSizes.begin(), windowSizes.end(), current) == windowSizes.end()) {
        windowSizes.push_back(current);
        std::sort(windowSizes.begin(), windowSizes.end());
    }
    Build();
}

// Everything is made anew, as one change can touch many lines: another language alters all the
// labels, default keys all the bindings. It replaces the contents of rows, so a reference to a row
// is dead after this call.
void OptionsScreen::Build() {
    Settings& s = PlayerSettings::Instance().Current();
    GameApp& app = GameApp::Instance();
    rows.assign(std::begin(kRows), std::end(kRows));
    // Needs the actions to be numbered from 0 without gaps up to kActions.
    for (int i = 0; i < KeyBindings::kActions; ++i) rows.push_back(Row{Item::Key, static_cast<PlayAction>(i)});
    rows.push_back(Row{Item::DefaultKeys, {}});
    rows.push_back(Row{Item::Back, {}});

    std::vector<MenuLine> lines;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        MenuLine line;
        int width = 0;
        int height = 0;
        switch (row.item) {
        case Item::Display:
            line = {Translate("Display"), OnOff(app.IsFullScreen(), ToTranslate("Full screen"), ToTranslate("Window"))};
            break;
        case Item::WindowSize:
            app.WindowedSize(width, height);
            line = {Translate("Window size"), std::to_string(width) + " \u00D7 " + std::to_string(height)};
            break;
        case Item::Quality:
            // No value means that the game chooses. Adding 0.5 before the cast rounds to the
            // nearest percent: 0.33 becomes 33.5 and shows as 33%.
            line = {Translate("Picture quality"),
                    s.renderScale ? Percent(static_cast<int>(*s.renderScale * 100 + 0.5f)) : Translate("Automatic")};
            break;
        case Item::MusicVolume: line = {Translate("Music volume"), Percent(s.musicVolume)}; break;
        case Item::EffectsVolume: line = {Translate("Effects volume"), Percent(s.effectsVolume)}; break;
        case Item::CameraTurn:
            line = {Translate("Camera left and right"),
                    OnOff(s.invertTurn, ToTranslate("Inverted"), ToTranslate("Normal"))};
            break;
        case Item::CameraPitch:
            line = {Translate("Camera up and down"),
                    OnOff(s.invertPitch, ToTranslate("Inverted"), ToTranslate("Normal"))};
            break;
        case Item::Steering:
            line = {Translate("Steering"),
                    OnOff(s.cameraRelativeSteering, ToTranslate("Camera-relative"), ToTranslate("Classic"))};
            break;
        case Item::Hints: line = {Translate("Hints"), OnOff(s.hints, ToTranslate("On"), ToTranslate("Off"))}; break;
        case Item::Language: line = {Translate("Language"), LanguageName(s.language)}; break;
        case Item::Key: {
            // Compared by line number, so only the chosen action asks for a key, even if two
            // actions showed the same one.
            bool asked = static_cast<int>(i) == waiting;
            std::string key = asked ? Translate("Press a key") : KeyDisplayName(s.keys.KeyFor(row.action));
            line = {Translate(KeyBindings::Title(row.action)), key};
            break;
        }
        case Item::DefaultKeys: line = {Translate("Default keys"), ""}; break;
        case Item::Back: line = {Translate("Back"), "", true}; break;
        }
        lines.push_back(line);
    }
    list.SetLines(std::move(lines));
    // The glyphs of the heading and the hints go into the fonts' textures now, not while drawing.
    GraphicsDevice& graphics = GraphicsDevice::Instance();
    int width = 0;
    int height = 0;
    MeasureText(graphics.MenuFont(), Heading(), width, height);
    MeasureText(graphics.Font(), Hint(false), width, height);
    MeasureText(graphics.Font(), Hint(true), width, height);
}

const char* OptionsScreen::Heading() {
    return Translate("Options");
}

const char* OptionsScreen::Hint(bool waitingForKey) {
    return waitingForKey ? Translate("Press the new key; Escape keeps the old one.")
                         : Translate("Up, Down: choose    Left, Right: change    Enter: take    Escape: back");
}

// Moves a value by step, -1 or 1; settings with two states just flip, whichever way the step goes.
// The row usually lies in rows, which Build refills, so Build comes last and row is not used after
// it.
void OptionsScreen::Change(const Row& row, int step) {
    PlayerSettings& player = PlayerSettings::Instance();
    Settings& s = player.Current();
    GameApp& app = GameApp::Instance();
    switch (row.item) {
    case Item::Display:
        // Flips what the window really is, not the stored setting, which can be without a value.
        s.fullScreen = !app.IsFullScreen();
        app.SetFullScreen(*s.fullScreen);
        break;
    case Item::WindowSize: {
        // Wrap would divide by zero on an empty list.
        if (windowSizes.empty()) break;
        std::pair<int, int> current;
        app.WindowedSize(current.first, current.second);
        auto at = std::find(windowSizes.begin(), windowSizes.end(), current);
        // The window may have been resized since Open; a size not in the list counts as the first,
        // so a step of 1 leads to the second.
        int index = at == windowSizes.end() ? 0 : static_cast<int>(at - windowSizes.begin());
        auto [width, height] = windowSizes[Wrap(index, step, static_cast<int>(windowSizes.size()))];
        s.windowWidth = width;
        s.windowHeight = height;
        app.SetWindowSize(width, height);
        break;
    }
    case Item::Quality: {
        // Index 0 is the game's own choice, then the fixed scales.
        constexpr int count = static_cast<int>(std::size(kScales)) + 1;
        // Ten choices with the automatic one. Left from automatic wraps to index 9, kScales[8], a
        // quarter. A stored 0.75 is not in the table and counts as 1.0 at index 1, so Right leads
        // to 0.9.
        int index = s.renderScale ? 1 + IndexOf(kScales, *s.renderScale) : 0;
        index = Wrap(index, step, count);
        s.renderScale = index == 0 ? std::nullopt : std::optional<float>(kScales[index - 1]);
        app.UseRenderScale(s.renderScale);
        break;
    }
    case Item::MusicVolume:
        // Volumes stop at the ends instead of wrapping: 95 and a step up gives 100, and the next
        // step down 90.
        s.musicVolume = std::clamp(s.musicVolume + step * kVolumeStep, 0, 100);
        player.ApplyVolumes();
        break;
    case Item::EffectsVolume:
        s.effectsVolume = std::clamp(s.effectsVolume + step * kVolumeStep, 0, 100);
        player.ApplyVolumes();
        SoundManager::Instance().PlayEffect(SoundManager::Decide);  // heard at its new loudness
        break;
    case Item::CameraTurn: s.invertTurn = !s.invertTurn; break;
    case Item::CameraPitch: s.invertPitch = !s.invertPitch; break;
    case Item::Steering: s.cameraRelativeSteering = !s.cameraRelativeSteering; break;
    case Item::Hints: s.hints = !s.hints; break;
    case Item::Language: {
        int count = static_cast<int>(std::size(kLanguages));
        // An unknown language counts as "auto"; Left from there wraps to "ja". The string passed
        // on is built from the table, so it does not depend on s.language, which the call may
        // change.
        player.ChangeLanguage(
            std::string(kLanguages[Wrap(IndexOf(kLanguages, std::string_view(s.language)), step, count)]));
        break;
    }
    // These have no value to step through, so Left and Right act like Enter. Take does its own
    // Build where one is needed, hence the return.
    case Item::Key:
    case Item::DefaultKeys:
    case Item::Back: Take(row); return;
    }
    Build();
}

// Handles the rows that act; any other row takes one step forward through Change. The two call
// each other, so an item that Change sends here must have its own case, or they would never
// return.
void OptionsScreen::Take(const Row& row) {
    switch (row.item) {
    // Takes for granted that the row passed in is the list's selected line.
    case Item::Key: waiting = list.Selected(); break;
    case Item::DefaultKeys: PlayerSettings::Instance().Current().keys = KeyBindings(); break;
    case Item::Back: Close(); return;
    default: Change(row, 1); return;
    }
    Build();
}

// First runs in the Update after the one that chose the line, so that same frame's press is not
// taken as the new key.
void OptionsScreen::WaitForKey() {
    const KeyInput& keys = KeyInput::Instance();
    // A pad cannot bind a key; its B, like Escape, leaves the key as it was.
    bool padPressed = keys.IsPressed(VK_GAMEPAD_A) || keys.IsPressed(VK_GAMEPAD_B) || keys.IsPressed(VK_GAMEPAD_MENU);
    // Tested before the search below, so that Escape cancels and is not bound.
    if (keys.IsPressed(VK_ESCAPE) || keys.IsPressed(VK_GAMEPAD_B)) {
        waiting = -1;
        Build();
        return;
    }
    // The pad's buttons have key codes below 256 too, and the loop would come upon them. A and
    // Menu are passed over and the wait goes on.
    if (padPressed) return;
    for (int vk = 0; vk < 256; ++vk) {
        // Of several keys pressed in one frame the lowest code wins. A key that cannot be bound is
        // skipped, and the wait continues.
        if (!keys.IsPressed(vk) || !KeyBindings::CanBind(vk)) continue;
        PlayerSettings::Instance().Current().keys.Bind(rows[waiting].action, vk);
        // Cleared only after Bind has used it as an index, and before Build, so that the line
        // shows the new key and not the request.
        waiting = -1;
        Build();
        return;
    }
}

void OptionsScreen::Update() {
    if (!open) return;
    // The list gets no input meanwhile, so an arrow key or Enter can be pressed as the new key
    // without moving or taking a line.
    if (waiting >= 0) {
        WaitForKey();
        return;
    }
    MenuList::Result result = list.Update();
    switch (result.choice) {
    case MenuList::Choice::None: break;
    case MenuList::Choice::Back: Close(); break;
    case MenuList::Choice::Take:
        SoundManager::Instance().PlayEffect(SoundManager::Decide);
        Take(rows[result.line]);
        break;
    case MenuList::Choice::Previous: Change(rows[result.line], -1); break;
    case MenuList::Choice::Next: Change(rows[result.line], 1); break;
    }
}

// Both ways out, the list's Back and the Back row, end here, so the settings are saved on either.
void OptionsScreen::Close() {
    open = false;
    waiting = -1;
    GameApp::Instance().SaveSettings();
}

void OptionsScreen::Draw() const {
    if (!open) return;
    DrawMenuPanel(white, kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight, 150, Heading());
    list.Draw(white);
    GraphicsDevice& graphics = GraphicsDevice::Instance();
    int width = 0;
    int height = 0;
    const char* hint = Hint(waiting >= 0);
    MeasureText(graphics.Font(), hint, width, height);
    // Centred on 640: a hint 400 wide starts at 440. Its top is at 34 + 652 - 42 = 644, below the
    // last line.
    DrawShadowedText(graphics.Font(), hint, 640 - width / 2, kPanelTop + kPanelHeight - 42, kHint);
}
