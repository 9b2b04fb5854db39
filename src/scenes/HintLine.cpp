#include "scenes/HintLine.h"

#include <algorithm>
#include <functional>

#include "app/ActionKeys.h"
#include "app/GameContext.h"
#include "app/GraphicsDevice.h"
#include "app/PlaySettings.h"
#include "enemies/RainCloud.h"
#include "enemies/RainyMan.h"
#include "player/PlayerBoy.h"
#include "player/Skylid.h"
#include "world/ObjectId.h"

namespace {

constexpr int kFontHeight = 30;
// The moments: the Skylid lying this near, a rain cloud this low and near over him, a rain-man
// this near.
constexpr float kSkylidNear = 45.0f;
constexpr float kCloudAcross = 22.0f;
constexpr float kCloudAbove = 14.0f;
constexpr float kRainManNear = 60.0f;
// Warm white letters in a dark blue halo, as the title's prompts are painted.
constexpr D3DCOLOR kLetters = 0x00FFF6DCu;
constexpr D3DCOLOR kHalo = 0x0014203Au;
constexpr int kHaloAlpha = 200;

// Puts the player's key for each action where the text names it.
std::string WithKeys(std::string text) {
    const struct {
        const char* mark;
        Action action;
    } keys[] = {{"{walk}", Action::Walk}, {"{jump}", Action::Jump}, {"{swing}", Action::Swing}, {"{open}", Action::OpenSkylid}};
    for (const auto& key : keys) {
        for (auto at = text.find(key.mark); at != std::string::npos; at = text.find(key.mark)) {
            text.replace(at, std::char_traits<char>::length(key.mark), KeyName(key.action));
        }
    }
    return text;
}

float FlatDistance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    D3DXVECTOR2 across(a.x - b.x, a.z - b.z);
    return D3DXVec2Length(&across);
}

bool Any(std::uint32_t group, std::uint32_t id, const std::function<bool(ObjectBase&)>& test) {
    for (ObjectBase* object : GameContext::Instance().objects->GroupFor(group)) {
        if (object->id == id && test(*object)) return true;
    }
    return false;
}

}  // namespace

HintLine::HintLine() {
    D3DXCreateFontA(GraphicsDevice::Instance().Device(), kFontHeight, 0, FW_BOLD, 1, 0, DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "DejaVu Sans", &font);
}

HintLine::~HintLine() {
    if (font != nullptr) font->Release();
}

const char* HintLine::Name(Hint hint) {
    static const char* const names[kHints] = {"pickUp", "open", "swing", "guard", "glide"};
    return hint >= 0 && hint < kHints ? names[hint] : "";
}

std::string HintLine::Text(Hint hint) {
    static const char* const texts[kHints] = {
        "Walk onto the Skylid with {walk} to pick it up",
        "Soaked! Press {open} to open the Skylid: it keeps the rain off",
        "A rain cloud hangs low: swing the closed Skylid at it with {swing}",
        "A rain-man! Swing at it with {swing}, or guard: {open} opens, then hold {swing}",
        "The open Skylid glides: jump with {jump}, steer with {walk}",
    };
    return hint >= 0 && hint < kHints ? WithKeys(texts[hint]) : std::string();
}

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

void HintLine::Show(Hint hint) {
    current = hint;
    shown[hint] = true;
    waiting[hint] = false;
    text = Text(hint);
    age = 0;
    ending = 0;
}

void HintLine::Update() {
    if (!PlaySettings::Instance().hints) return;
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
        if (ending == 0 && (age >= kMost || (done && age >= (anyWaiting ? kRead : kLeast)))) ending = 1;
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

int HintLine::Alpha() const {
    float in = std::min(1.0f, static_cast<float>(age + 1) / kFadeIn);
    float out = ending > 0 ? 1.0f - static_cast<float>(ending) / kFadeOut : 1.0f;
    return static_cast<int>(255.0f * std::clamp(std::min(in, out), 0.0f, 1.0f));
}

void HintLine::Draw() {
    if (current == None || font == nullptr) return;
    ID3DXSprite* sprite = GraphicsDevice::Instance().Sprite();
    // The widgets before it leave their own placement on the batch.
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    sprite->SetTransform(&identity);
    int alpha = Alpha();
    auto argb = [](D3DCOLOR rgb, int a) { return static_cast<D3DCOLOR>(a) << 24 | rgb; };
    const int top = kTop + (kHeight - kFontHeight) / 2;
    for (int dy = -2; dy <= 2; dy += 2) {
        for (int dx = -2; dx <= 2; dx += 2) {
            if (dx == 0 && dy == 0) continue;
            RECT halo{dx, top + dy, 1280 + dx, top + kFontHeight + dy};
            font->DrawTextA(sprite, text.c_str(), -1, &halo, DT_CENTER | DT_NOCLIP, argb(kHalo, alpha * kHaloAlpha / 255));
        }
    }
    RECT line{0, top, 1280, top + kFontHeight};
    font->DrawTextA(sprite, text.c_str(), -1, &line, DT_CENTER | DT_NOCLIP, argb(kLetters, alpha));
}
