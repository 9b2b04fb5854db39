#include "velokit/ShaderManager.h"

namespace Velokit {

ShaderManager& ShaderManager::Instance() {
    static ShaderManager manager;
    return manager;
}

void ShaderManager::Load() {}

void ShaderManager::Release() {}

}  // namespace Velokit
