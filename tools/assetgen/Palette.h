#pragma once
// The one palette of the game: cool, soft greys and blues for the rainy world, warm yellows
// and ambers for light, the boy and everything he is glad to find.
#include "MeshData.h"

namespace Palette {
// warm
constexpr Rgba kCoat{0.98f, 0.80f, 0.24f, 1};
constexpr Rgba kCoatTrim{0.90f, 0.58f, 0.16f, 1};
constexpr Rgba kSkin{1.00f, 0.83f, 0.70f, 1};
constexpr Rgba kBoots{0.80f, 0.28f, 0.20f, 1};
constexpr Rgba kSun{1.00f, 0.86f, 0.42f, 1};
constexpr Rgba kSunCore{1.00f, 0.96f, 0.80f, 1};
constexpr Rgba kLamp{1.00f, 0.78f, 0.45f, 1};
// neutral
constexpr Rgba kInk{0.12f, 0.12f, 0.18f, 1};
constexpr Rgba kHair{0.32f, 0.22f, 0.16f, 1};
constexpr Rgba kTrousers{0.26f, 0.32f, 0.48f, 1};
constexpr Rgba kWood{0.55f, 0.42f, 0.32f, 1};
constexpr Rgba kRoof{0.42f, 0.30f, 0.30f, 1};
constexpr Rgba kPlaster{0.82f, 0.80f, 0.76f, 1};
constexpr Rgba kStone{0.56f, 0.58f, 0.60f, 1};
// cool
constexpr Rgba kGrass{0.40f, 0.55f, 0.45f, 1};
constexpr Rgba kFir{0.22f, 0.40f, 0.38f, 1};
constexpr Rgba kPath{0.62f, 0.60f, 0.56f, 1};
// Each area's own ground: the meadow's fresh grass, the village's lawns and cobbles, the
// storm hills' heather and wet slate under dark firs and dead wood.
constexpr Rgba kMeadow{0.55f, 0.68f, 0.42f, 1};
constexpr Rgba kLeaves{0.38f, 0.55f, 0.33f, 1};
constexpr Rgba kLawn{0.34f, 0.50f, 0.38f, 1};
constexpr Rgba kCobble{0.60f, 0.58f, 0.56f, 1};
constexpr Rgba kHeather{0.47f, 0.42f, 0.36f, 1};
constexpr Rgba kHillPath{0.50f, 0.47f, 0.45f, 1};
constexpr Rgba kWetRock{0.34f, 0.36f, 0.42f, 1};
constexpr Rgba kDuskFir{0.16f, 0.27f, 0.29f, 1};
constexpr Rgba kDeadWood{0.38f, 0.33f, 0.30f, 1};
// The Skylid's cloth takes its sky blue and warm rim from its texture.
constexpr Rgba kCanopyCloth{0.95f, 0.95f, 0.95f, 1};
constexpr Rgba kRainBody{0.50f, 0.60f, 0.74f, 1};
constexpr Rgba kRainDark{0.30f, 0.36f, 0.48f, 1};
constexpr Rgba kWater{0.55f, 0.75f, 0.95f, 0.75f};
constexpr Rgba kInsect{0.30f, 0.38f, 0.36f, 1};
constexpr Rgba kWing{0.80f, 0.88f, 0.95f, 0.6f};
constexpr Rgba kMetal{0.80f, 0.82f, 0.86f, 1};
constexpr Rgba kSkyTop{0.48f, 0.55f, 0.66f, 1};
constexpr Rgba kSkyHorizon{0.72f, 0.76f, 0.82f, 1};
}  // namespace Palette

inline Material Mat(Rgba diffuse, const char* texture = "", float power = 8.0f,
                    Vec3 emissive = {0, 0, 0}) {
    Material m;
    m.diffuse = diffuse;
    m.texture = texture;
    m.power = power;
    m.emissive = emissive;
    return m;
}
