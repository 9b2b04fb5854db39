/*
 * Each random value comes from Next, which steps one shared 32-bit state. Results thus depend on
 * the number and order of draws, and one draw more or less shifts those that follow.
 */
#include "app/GameRandom.h"

#include <algorithm>
#include <cmath>

void GameRandom::Seed(std::uint32_t seed) {
    state = seed;
    seedUsed = seed;
}

int GameRandom::Next() {
    // Wraps modulo 2^32. The low 16 bits repeat after short periods and are dropped: seed 0 gives
    // 2531011, and the draw is 38.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

// Integer parts are taken toward minus infinity, so the fractions of negative bounds lie in
// [0, 10000) like the others and the result never leaves [a, b].
float GameRandom::RandomRange(float a, float b) {
    float hi = std::max(a, b);
    float lo = std::min(a, b);
    int iHi = static_cast<int>(std::floor(hi));
    int iLo = static_cast<int>(std::floor(lo));
    // For 1.5 and 3.25, k is 1, 2 or 3; 1 takes fractions from 5000 to 10000, 3 from 0 to 2500.
    int k = iLo + Next() % (iHi - iLo + 1);
    int fHi = static_cast<int>((hi - static_cast<float>(iHi)) * 10000.0f);
    int fLo = static_cast<int>((lo - static_cast<float>(iLo)) * 10000.0f);
    int low = 0;
    int high = 10000;
    if (iHi == iLo) {
        low = std::min(fLo, fHi);
        high = std::max(fLo, fHi);
    } else if (k == iHi) {
        high = fHi;
    } else if (k == iLo) {
        low = fLo;
    }
    int f = low + Next() % (high - low + 1);
    return static_cast<float>(k) + static_cast<float>(f) * 0.0001f;
}

float GameRandom::RandomComponent(float range) {
    if (range == 0) return 0;
    return static_cast<float>(Next() % 20001 - 10000) * (range * 0.0001f);
}

D3DXVECTOR3 GameRandom::RandomVector(float range) {
    // Separate locals fix the order x, y, z; constructor arguments could be evaluated in another
    // order.
    float x = RandomComponent(range);
    float y = RandomComponent(range);
    float z = RandomComponent(range);
    return D3DXVECTOR3(x, y, z);
}

D3DXVECTOR3 GameRandom::RandomDirection(float rx, float ry, float rz) {
    float x = RandomComponent(rx);
    float y = RandomComponent(ry);
    float z = RandomComponent(rz);
    D3DXVECTOR3 v(x, y, z);
    D3DXVec3Normalize(&v, &v);
    return v;
}
