#pragma once
// The weather a sky brings over its area: the fog that hides the distance in its colour, how
// thick and fast the rain falls, and the light. A sky without a weather file has the plain
// weather below: no fog, the usual rain, light from straight above.
#include "platform/D3DXMath.h"

struct Weather {
    bool fog = false;
    D3DCOLORVALUE fogColor{0, 0, 0, 1};
    // Linear fog by distance from the eye: none before start, all colour gone at end.
    float fogStart = 0;
    float fogEnd = 0;
    // The rain curtains' opacity, 0 to 1, and their fall against the usual one.
    float rainOpacity = 1.0f;
    float rainSpeed = 1.0f;
    D3DXVECTOR3 lightDirection{0, -1, 0};
    D3DCOLORVALUE lightDiffuse{0.5f, 0.5f, 0.5f, 1.0f};
    D3DCOLORVALUE lightAmbient{0.65f, 0.65f, 0.65f, 0.85f};
    D3DCOLORVALUE lightSpecular{0.5f, 0.5f, 0.5f, 0.5f};
};
