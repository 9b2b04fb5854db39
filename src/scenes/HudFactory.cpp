#include "scenes/HudFactory.h"

#include "app/GameContext.h"
#include "app/ZeroFilled.h"
#include "scenes/LifeBar.h"
#include "scenes/SunNum.h"

void HudFactory::Create(std::string_view name) {
    UserInterfaceBase* widget = nullptr;
    if (name == "lifeBar") {
        widget = CreateZeroFilled<LifeBar>();
    } else if (name == "sunNum") {
        widget = CreateZeroFilled<SunNum>();
    }
    if (widget != nullptr) GameContext::Instance().hud->Add(widget);
}
