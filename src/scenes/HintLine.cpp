/*
 * Picks, times and draws one line of advice at a time. Each Update first notes in waiting the
 * hints whose moment has come while the player has control, and a noted hint stays noted after the
 * moment has passed. A line on the screen is then aged and, at its end, faded out. With none on
 * the screen, Show puts up the first waiting one in enum order and marks it as shown, so that Due
 * is not asked about it again. Draw only reads the result.
 */
#include "scenes/HintLine.h"

#include <algorithm>
#include <functional>

#include "app/GameContext.h"
#include "app/GraphicsDevice.h"
#include "app/PlayerSettings.h"
#include "enemies/RainCloud.h"
#include "enemies/RainyMan.h"
#include "platform/Messages.h"
#include "player/PlayerBoy.h"
#include "player/Skylid.h"
#include "scenes/ScreenPicture.h"
#include "world/ObjectId.h"

namespace {

// The moments: the Skylid lying this near, a rain cloud this low and near over him, a rain-man
// this near.
constexpr float kSkylidNear = 45.0f;
constexpr float kCloudAcross = 22.0f;
constexpr float kCloudAbove = 14.0f;
constexpr float kRainManNear = 60.0f;
// Warm white, as the menus write.
constexpr D3DCOLOR kLetters = 0x00FFF6DCu;

std::string KeyOf(PlayAction action) {
    return KeyDisplayName(PlayerSettings::Instance().Current().keys.KeyFor(action));
}

// The four walking keys by name, or "the arrow keys" while they are the arrows.
std::string WalkingKeys() {
    const PlayAction walks[] = {PlayAction::WalkForward, PlayAction::WalkBack, PlayAction::WalkLeft, PlayAction::WalkRight};
    const KeyBindings& keys = PlayerSettings::Instance().Current().keys;
    // One rebound key is enough to have all four named.
    bool arrows = std::all_of(std::begin(walks), std::end(walks),
                              [&](PlayAction a) { return keys.KeyFor(a) == KeyBindings::UsualKey(a); });
    if (arrows) return Translate("the arrow keys");
    return TranslateFormat("%s, %s, %s and %s", {KeyOf(walks[0]), KeyOf(walks[1]), KeyOf(walks[2]), KeyOf(walks[3])});
}

// Distance on the ground plane; height is left out since the cloud test checks it separately with
// kCloudAbove.
float FlatDistance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    D3DXVECTOR2 across(a.x - b.x, a.z - b.z);
    return D3DXVec2Length(&across);
}

// Tests only objects of the given id, which is what lets a caller cast to that id's class.
bool Any(std::uint32_t group, std::uint32_t id, const std::function<bool(ObjectBase&)>& test) {
    for (ObjectBase* object : GameContext::Instance().objects->GroupFor(group)) {
        if (object->id == id && test(*object)) return true;
    }
    return false;
}

}  // namespace

const char* HintLine::Name(Hint hint) {
    static const char* const names[kHints] = {"pickUp", "open", "swing", "guard", "glide"};
    return hint >= 0 && hint < kHints ? names[hint] : "";
}

std::string HintLine::Text(Hint hint) {
    switch (hint) {
    case PickUp:
        return TranslateFormat("Walk onto the Skylid with %s to pick it up", {WalkingKeys()});
    case Open:
        return TranslateFormat("Soaked! Press %s to open the Skylid: it keeps the rain off", {KeyOf(PlayAction::Skylid)});
    case Swing:
        return TranslateFormat("A rain cloud hangs low: swing the closed Skylid at it with %s", {KeyOf(PlayAction::Swing)});
    case Guard:
        // The numbered places let the swing key stand twice from one argument.
        return TranslateFormat("A rain-man! Swing at it with %1$s, or guard: %2$s opens, then hold %1$s",
                               {KeyOf(PlayAction::Swing), KeyOf(PlayAction::Skylid)});
    case Glide:
        return TranslateFormat("The open Skylid glides: jump with %s, steer with %s", {KeyOf(PlayAction::Jump), WalkingKeys()});
    default:
        return std::string();
    }
}

// Open, Swing and Guard need the Skylid in hand, as their advice cannot be followed without it.
bool HintLine::Due(Hint hint, const PlayerBoy& boy) {
    const D3DXVECTOR3 at = boy.bodyCenter;
    bool holds = (boy.state & PlayerBoy::HoldsSkylid) != 0;
    switch (hint) {
    case PickUp:
        return !holds && Any(ObjectId::ItemGroup, Skylid::kId, [&](ObjectBase& item) {
            D3DXVECTOR3 between = *item.GetPosition() - at;
            return D3DXVec3Length(&between) < kSkylidNear;
        });
    case Open:
        return holds && (boy.state & PlayerBoy::Drenched) && !(boy.state & PlayerBoy::SkylidOpen);
    case Swing:
        return holds && Any(ObjectId::CharacterGroup, RainCloud::kId, [&](ObjectBase& object) {
            auto& cloud = static_cast<RainCloud&>(object);
            const D3DXVECTOR3& c = *cloud.GetPosition();
            // The height test has no lower bound: a cloud level with the boy or below him counts
            // too.
            return !(cloud.state & RainCloud::Dispersing) && FlatDistance(c, at) < kCloudAcross && c.y - at.y < kCloudAbove;
        });
    case Guard:
        return holds && Any(ObjectId::CharacterGroup, RainyMan::kId, [&](ObjectBase& man) {
            D3DXVECTOR3 between = *man.GetPosition() - at;
            return D3DXVec3Length(&between) < kRainManNear;
        });
    case Glide:
        return (boy.state & PlayerBoy::Airborne) && (boy.state & PlayerBoy::SkylidOpen) && boy.skylid != nullptr &&
               boy.skylid->openState == Skylid::Open && boy.fallSpeed > 0;
    default:
        return false;
    }
}

bool HintLine::Done(Hint hint, const PlayerBoy& boy) {
    switch (hint) {
    case PickUp:
        return (boy.state & PlayerBoy::HoldsSkylid) != 0;
    case Open:
        return (boy.state & PlayerBoy::SkylidOpen) != 0;
    case Swing:
    case Guard:
        return (boy.state & PlayerBoy::Acting) != 0;
    case Glide:
        return !(boy.state & PlayerBoy::Airborne);
    default:
        return true;
    }
}

// hint indexes the arrays, so it must be a real hint, never None or kHints.
void HintLine::Show(Hint hint) {
    current = hint;
    shown[hint] = true;
    waiting[hint] = false;
    text = Text(hint);
    age = 0;
    ending = 0;
}

void HintLine::Update() {
    // Leaves before the moments are noted, so none pile up while hints are off.
    if (!PlayerSettings::Instance().Hints()) return;
    const PlayerSlot* slot = GameContext::Instance().player;
    const PlayerBoy* boy = slot != nullptr ? slot->boy : nullptr;
    bool playing = boy != nullptr && slot->control == 1;
    bool anyWaiting = false;
    for (int i = 0; i < kHints; ++i) {
        auto hint = static_cast<Hint>(i);
        if (playing && !shown[hint] && !waiting[hint] && hint != current) waiting[hint] = Due(hint, *boy);
        anyWaiting |= waiting[hint];
    }
    if (current != None) {
        ++age;
        // Once read, doing what it says lets it go, sooner when another is waiting; so does its time.
        bool done = boy != nullptr && Done(current, *boy);
        // A line whose advice is done at age 80 goes at once if another waits (kRead is 60), else
        // at 150; one not acted on goes at 420.
        if (ending == 0 && (age >= kMost || (done && age >= (anyWaiting ? kRead : kLeast)))) ending = 1;
        // ending steps from 1 to 2 in the same update, and the line is gone when it reaches 21.
        if (ending > 0 && ++ending > kFadeOut) current = None;
        return;
    }
    for (int i = 0; i < kHints; ++i) {
        if (waiting[i]) {
            Show(static_cast<Hint>(i));
            return;
        }
    }
}

// The lower of the two ramps counts. At age 0 the ramp in gives 1/12, or 21 of 255, and it is full
// at age 11; with ending at 10 the ramp out gives a half, or 127.
int HintLine::Alpha() const {
    float in = std::min(1.0f, static_cast<float>(age + 1) / kFadeIn);
    float out = ending > 0 ? 1.0f - static_cast<float>(ending) / kFadeOut : 1.0f;
    return static_cast<int>(255.0f * std::clamp(std::min(in, out), 0.0f, 1.0f));
}

// Centred in its band in the menus' letters and shadow, which the HUD's widgets before it leave
// alone.
void HintLine::Draw() {
    if (current == None) return;
    ID3DXFont* font = GraphicsDevice::Instance().MenuFont();
    int width = 0;
    int height = 0;
    MeasureText(font, text.c_str(), width, height);
    // A text 36 high starts at 572 + 4 = 576.
    int top = kTop + (kHeight - height) / 2;
    // kLetters keeps its alpha byte empty for this. The cast to unsigned comes before the shift,
    // as 255 << 24 does not fit an int.
    DrawShadowedText(font, text.c_str(), 640 - width / 2, top, static_cast<D3DCOLOR>(Alpha()) << 24 | kLetters);
}
