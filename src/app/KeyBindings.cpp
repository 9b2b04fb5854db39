/*
 * Keeps one key for each action and turns the choices into a 256-entry map from usual key to
 * chosen key. A single table supplies the usual keys, setting names and titles; the constructor
 * copies the usual keys from it, Bind changes the copy by swapping, and FillKeyMap writes the
 * result out.
 */
#include "app/KeyBindings.h"

#include "platform/Messages.h"
#include "platform/VirtualKeys.h"

namespace {

struct ActionInfo {
    int usualKey;
    const char* settingName;
    const char* title;
};

// Indexed by the value of PlayAction, so the rows must keep the order of the enum.
const ActionInfo kActionInfo[KeyBindings::kActions] = {
    {VK_UP, "walk_forward", ToTranslate("Walk forward")},
    {VK_DOWN, "walk_back", ToTranslate("Walk back")},
    {VK_LEFT, "walk_left", ToTranslate("Walk left")},
    {VK_RIGHT, "walk_right", ToTranslate("Walk right")},
    {VK_SPACE, "jump", ToTranslate("Jump")},
    {'Z', "swing", ToTranslate("Swing or guard")},
    {'X', "skylid", ToTranslate("Open or close the Skylid")},
    {'W', "camera_up", ToTranslate("Camera up")},
    {'S', "camera_down", ToTranslate("Camera down")},
    {'A', "camera_left", ToTranslate("Camera left")},
    {'D', "camera_right", ToTranslate("Camera right")},
};

const ActionInfo& Info(PlayAction action) {
    return kActionInfo[static_cast<int>(action)];
}

}  // namespace

KeyBindings::KeyBindings() {
    for (int i = 0; i < kActions; ++i) keys[i] = kActionInfo[i].usualKey;
}

bool KeyBindings::Bind(PlayAction action, int vk) {
    if (!CanBind(vk)) return false;
    int& key = keys[static_cast<int>(action)];
    // With Jump on Space and Swing on Z, binding Jump to Z first gives Swing Space, then Jump Z.
    for (int& other : keys) {
        if (other == vk) other = key;
    }
    key = vk;
    return true;
}

void KeyBindings::FillKeyMap(BYTE map[256]) const {
    // Every key starts as itself, then only the usual keys are redirected: Jump bound to J sets
    // the entry of Space to J, and J's own entry stays J.
    for (int k = 0; k < 256; ++k) map[k] = static_cast<BYTE>(k);
    for (int i = 0; i < kActions; ++i) map[kActionInfo[i].usualKey] = static_cast<BYTE>(keys[i]);
}

int KeyBindings::UsualKey(PlayAction action) {
    return Info(action).usualKey;
}

bool KeyBindings::CanBind(int vk) {
    if (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON) return false;
    if (vk == VK_GAMEPAD_A || vk == VK_GAMEPAD_B || vk == VK_GAMEPAD_MENU) return false;
    return !VirtualKeyName(vk).empty();
}

const char* KeyBindings::SettingName(PlayAction action) {
    return Info(action).settingName;
}

const char* KeyBindings::Title(PlayAction action) {
    return Info(action).title;
}

std::string KeyDisplayName(int vk) {
    return VirtualKeyLabel(vk);
}
