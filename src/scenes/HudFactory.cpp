/*
 * Maps a name to a new widget and adds it to the shared HUD list; an unmatched name leaves widget
 * null and adds nothing.
 */
#include "scenes/HudFactory.h"

#include "app/GameContext.h"
#include "app/ZeroFilled.h"
#include "scenes/HintLine.h"
#include "scenes/LifeBar.h"
#include "scenes/SunNum.h"

void HudFactory::Create(std::string_view name) {
    UserInterfaceBase* widget = nullptr;
    if (name == "lifeBar") {
        widget = CreateZeroFilled<LifeBar>();
    } else if (name == "sunNum") {
        widget = CreateZeroFilled<SunNum>();
    } else if (name == "hintLine") {
        widget = CreateZeroFilled<HintLine>();
    }
    if (widget != nullptr) GameContext::Instance().hud->Add(widget);
}
