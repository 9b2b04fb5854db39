#pragma once

namespace Velokit {

// Compiles the two effect files once and hands them to every model draw.
class ShaderManager {
public:
    static ShaderManager& Instance();
    void Load();
    void Release();
};

}  // namespace Velokit
