#pragma once
// D3DX effects over our GLSL effect files (EffectSource.h): one technique, pass 0, and
// parameters that are uniforms of the same names. On a device that draws nothing the file is
// still read and the parameters kept, so the game's logic runs the same way.
#include <memory>
#include <string>
#include <vector>

#include "platform/D3D9.h"
#include "platform/D3DXMath.h"
#include "platform/EffectSource.h"
#include "platform/ID3DXBuffer.h"

// A parameter or technique: its name, or what GetParameterByName / GetTechniqueByName gave.
using D3DXHANDLE = const char*;

// Macros, include handlers and effect pools are never used; only null is accepted.
struct D3DXMACRO;
class ID3DXInclude;
class ID3DXEffectPool;

class ID3DXEffect : public ComObject {
public:
    // Not D3DX: made by D3DXCreateEffectFromFile. program is 0 without a GL context.
    ID3DXEffect(IDirect3DDevice9* device, EffectSource source, unsigned program);
    ~ID3DXEffect() override;

    D3DXHANDLE GetTechniqueByName(const char* name) const;
    D3DXHANDLE GetParameterByName(D3DXHANDLE parent, const char* name) const;
    HRESULT SetTechnique(D3DXHANDLE technique);

    HRESULT SetFloat(D3DXHANDLE parameter, float value);
    HRESULT SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* value);
    HRESULT SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* value);
    // Up to the parameter's size in bytes (a float3 takes 12).
    HRESULT SetValue(D3DXHANDLE parameter, const void* data, UINT bytes);
    // The effect holds a reference to the texture until it is replaced or the effect is freed.
    HRESULT SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture);
    HRESULT GetValue(D3DXHANDLE parameter, void* data, UINT bytes) const;
    // The texture gets one more reference; null when none is set.
    HRESULT GetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9** texture) const;

    HRESULT Begin(UINT* passes, DWORD flags);
    // Later draws on the device go through the effect's program until EndPass.
    HRESULT BeginPass(UINT pass);
    // Hands the parameters changed since BeginPass to the program.
    HRESULT CommitChanges();
    HRESULT EndPass();
    HRESULT End();

private:
    struct Parameter {
        EffectParameterDecl decl;
        float value[16];
        IDirect3DBaseTexture9* texture;
        int location;  // -1 when the compiler dropped it or there is no program
        int unit;      // texture unit of a texture parameter
        bool dirty;
    };
    Parameter* Find(D3DXHANDLE name);
    const Parameter* Find(D3DXHANDLE name) const;
    void Upload(Parameter& parameter);

    IDirect3DDevice9* device;
    EffectSource source;
    std::vector<Parameter> parameters;
    unsigned program;
    unsigned samplers[2] = {0, 0};  // 2-D and cube
    bool techniqueSet = false;
    bool begun = false;
    bool inPass = false;
    unsigned previousProgram = 0;
};

// errors (may be null) gets the reader's or the compiler's message text, NUL-terminated, on
// failure; it is null on success.
HRESULT D3DXCreateEffectFromFile(IDirect3DDevice9* device, const char* path, const D3DXMACRO* defines,
                                 ID3DXInclude* include, DWORD flags, ID3DXEffectPool* pool, ID3DXEffect** effect,
                                 ID3DXBuffer** errors);
