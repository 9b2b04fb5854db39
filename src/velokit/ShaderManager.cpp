/*
 * Starts and releases both mesh effects together through one instance, created on first use and
 * not destroyed by its static reference.
 */
#include "velokit/ShaderManager.h"

#include "app/ZeroFilled.h"

namespace Velokit {

ShaderManager& ShaderManager::Instance() {
    static ShaderManager& manager = *CreateZeroFilled<ShaderManager>();
    return manager;
}

void ShaderManager::Load() {
    model.Init();
    reflection.Init();
}

void ShaderManager::Release() {
    model.Release();
    reflection.Release();
}

}  // namespace Velokit
