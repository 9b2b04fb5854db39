#pragma once
// Compiles the two effect files once at start and keeps them for every model draw.
#include "velokit/ModelShader.h"
#include "velokit/ReflectionShader.h"

namespace Velokit {

class ShaderManager {
public:
    static ShaderManager& Instance();
    // The model shader first, then the reflection shader with its cube map.
    void Load();
    // Before the device goes: the effects, the cube map and the white textures.
    void Release();

    ModelShader model;
    ReflectionShader reflection;
};

}  // namespace Velokit
