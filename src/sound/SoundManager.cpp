#include "sound/SoundManager.h"

SoundManager& SoundManager::Instance() {
    static SoundManager manager;
    return manager;
}

void SoundManager::Initialize(HWND) {}

void SoundManager::Release() {}
