#include "app/GameRandom.h"

void GameRandom::Seed(std::uint32_t seed) {
    state = seed;
    seedUsed = seed;
}

int GameRandom::Next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}
