/*
 * Loads effect files and runs them as GL programs behind the D3DX effect interface. Creation
 * reads, parses and, when a GL context is current, compiles the file; without one the effect still
 * works as a store of values with program 0. Setters only record values and mark them dirty, and
 * CommitChanges sends the dirty ones. The calls nest as SetTechnique, Begin, BeginPass, draws,
 * EndPass, End, and changes made inside a pass need CommitChanges before the next draw.
 */
#include "platform/D3DXEffect.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstring>

#include "platform/GLInfoLog.h"
#include "platform/Messages.h"
#include "platform/TextureImage.h"

namespace {

// Texture units from 1 up: the device's fixed-function program keeps unit 0.
constexpr int kFirstTextureUnit = 1;
constexpr std::size_t kMaxEffectFileBytes = 1 << 20;

bool HasGLContext() { return SDL_GL_GetCurrentContext() != nullptr; }

void SetMessage(ID3DXBuffer** errors, const std::string& text) {
    if (errors == nullptr) return;
    // The extra byte is for the terminating zero, so callers can read the buffer as a C string.
    D3DXCreateBuffer(static_cast<DWORD>(text.size() + 1), errors);
    std::memcpy((*errors)->GetBufferPointer(), text.c_str(), text.size() + 1);
}

// 0 with the compiler's text in log when a stage does not compile or the two do not link.
GLuint CompileProgram(const EffectSource& source, const std::string& fileName, std::string& log) {
    std::string vertex = StageText(source, false);
    std::string fragment = StageText(source, true);
    return BuildProgram(vertex.c_str(), fragment.c_str(), fileName, log);
}

// A sampler object overrides the filtering and wrapping stored in the bound texture, so effects
// sample alike whatever the texture was set to. Cube maps clamp so that lookups do not wrap around
// at a face's edge.
GLuint MakeSampler(bool cube) {
    GLuint sampler = 0;
    glCreateSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = cube ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, wrap);
    return sampler;
}

}  // namespace

ID3DXEffect::ID3DXEffect(IDirect3DDevice9* owner, EffectSource effectSource, unsigned glProgram)
    : device(owner), source(std::move(effectSource)), program(glProgram) {
    device->AddRef();
    int unit = kFirstTextureUnit;
    for (const EffectParameterDecl& decl : source.parameters) {
        Parameter p{decl, {}, nullptr, -1, 0, false};
        // Units follow declaration order, so a second texture gets unit 2. Unit 0 therefore marks
        // a parameter that is not a texture, which BeginPass and Upload rely on.
        if (IsTexture(decl.type)) p.unit = unit++;
        parameters.push_back(p);
    }
    // Without a program there are no locations or samplers to set up, and no GL function may be
    // called.
    if (program == 0) return;
    for (Parameter& p : parameters) {
        p.location = glGetUniformLocation(program, p.decl.name.c_str());
        // The location is -1 when the linker dropped an unused uniform or the shader lacks it.
        if (p.unit != 0 && p.location >= 0) glProgramUniform1i(program, p.location, p.unit);
    }
    samplers[0] = MakeSampler(false);
    samplers[1] = MakeSampler(true);
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
}

ID3DXEffect::~ID3DXEffect() {
    // An effect destroyed inside a pass must give the device its former program back, or the
    // device would go on using the one deleted below.
    if (inPass) device->UseEffectProgram(previousProgram);
    for (Parameter& p : parameters) {
        if (p.texture != nullptr) p.texture->Release();
    }
    if (program != 0) {
        glDeleteSamplers(2, samplers);
        glDeleteProgram(program);
    }
    device->Release();
}

ID3DXEffect::Parameter* ID3DXEffect::Find(D3DXHANDLE name) {
    return const_cast<Parameter*>(static_cast<const ID3DXEffect*>(this)->Find(name));
}

// Handles are names compared as text, so a literal name works as well as a handle from
// GetParameterByName.
const ID3DXEffect::Parameter* ID3DXEffect::Find(D3DXHANDLE name) const {
    if (name == nullptr) return nullptr;
    for (const Parameter& p : parameters) {
        if (p.decl.name == name) return &p;
    }
    return nullptr;
}

// The returned pointer belongs to the effect and lasts only as long as it does.
D3DXHANDLE ID3DXEffect::GetTechniqueByName(const char* name) const {
    return name != nullptr && source.technique == name ? source.technique.c_str() : nullptr;
}

D3DXHANDLE ID3DXEffect::GetParameterByName(D3DXHANDLE parent, const char* name) const {
    // Parameters have no children here, so a lookup under a parent finds nothing.
    const Parameter* p = parent == nullptr ? Find(name) : nullptr;
    return p != nullptr ? p->decl.name.c_str() : nullptr;
}

HRESULT ID3DXEffect::SetTechnique(D3DXHANDLE technique) {
    if (GetTechniqueByName(technique) == nullptr) return D3DERR_INVALIDCALL;
    techniqueSet = true;
    return S_OK;
}

HRESULT ID3DXEffect::SetFloat(D3DXHANDLE parameter, float value) { return SetValue(parameter, &value, sizeof value); }

HRESULT ID3DXEffect::SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* value) {
    return value == nullptr ? D3DERR_INVALIDCALL : SetValue(parameter, value, sizeof *value);
}

HRESULT ID3DXEffect::SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* value) {
    return value == nullptr ? D3DERR_INVALIDCALL : SetValue(parameter, value->m, sizeof value->m);
}

// Data shorter than the parameter is accepted and replaces just the leading bytes: SetFloat on a
// Float4 changes its first component. Longer data is refused, as it would overrun the stored
// value.
HRESULT ID3DXEffect::SetValue(D3DXHANDLE parameter, const void* data, UINT bytes) {
    Parameter* p = Find(parameter);
    if (p == nullptr || data == nullptr || IsTexture(p->decl.type) ||
        bytes > static_cast<UINT>(FloatCount(p->decl.type)) * sizeof(float)) {
        return D3DERR_INVALIDCALL;
    }
    // Every object sets the same camera and light: the program has them already.
    if (!p->dirty && std::memcmp(p->value, data, bytes) == 0) return S_OK;
    std::memcpy(p->value, data, bytes);
    p->dirty = true;
    return S_OK;
}

HRESULT ID3DXEffect::SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture) {
    Parameter* p = Find(parameter);
    if (p == nullptr || !IsTexture(p->decl.type)) return D3DERR_INVALIDCALL;
    D3DRESOURCETYPE wanted = p->decl.type == EffectParameterType::TextureCube ? D3DRTYPE_CUBETEXTURE : D3DRTYPE_TEXTURE;
    if (texture != nullptr && texture->GetType() != wanted) return D3DERR_INVALIDCALL;
    // The new reference is taken before the old one is dropped. Setting the same texture again
    // could otherwise destroy it in between.
    if (texture != nullptr) texture->AddRef();
    if (p->texture != nullptr) p->texture->Release();
    p->texture = texture;
    p->dirty = true;
    return S_OK;
}

HRESULT ID3DXEffect::GetValue(D3DXHANDLE parameter, void* data, UINT bytes) const {
    const Parameter* p = Find(parameter);
    if (p == nullptr || data == nullptr || IsTexture(p->decl.type) ||
        bytes > static_cast<UINT>(FloatCount(p->decl.type)) * sizeof(float)) {
        return D3DERR_INVALIDCALL;
    }
    std::memcpy(data, p->value, bytes);
    return S_OK;
}

HRESULT ID3DXEffect::GetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9** texture) const {
    const Parameter* p = Find(parameter);
    if (p == nullptr || texture == nullptr || !IsTexture(p->decl.type)) return D3DERR_INVALIDCALL;
    *texture = p->texture;
    if (p->texture != nullptr) p->texture->AddRef();
    return S_OK;
}

// Needs a successful SetTechnique and cannot be nested; there is one pass, numbered 0.
HRESULT ID3DXEffect::Begin(UINT* passes, DWORD) {
    if (!techniqueSet || begun) return D3DERR_INVALIDCALL;
    if (passes != nullptr) *passes = 1;
    begun = true;
    return S_OK;
}

HRESULT ID3DXEffect::BeginPass(UINT pass) {
    if (!begun || inPass || pass != 0) return D3DERR_INVALIDCALL;
    inPass = true;
    // Remembered so that EndPass can return the device to whatever it was using, be it another
    // effect or the fixed-function program.
    previousProgram = device->EffectProgram();
    device->UseEffectProgram(program);
    // Uniforms stay in the program, but another effect may have used the same texture units
    // since: every texture is bound again.
    for (Parameter& p : parameters) {
        if (p.unit == 0) continue;
        p.dirty = true;
        if (program != 0) {
            // The comparison serves as the index: false picks the 2-D sampler at 0 and true the
            // cube sampler at 1.
            glBindSampler(static_cast<GLuint>(p.unit), samplers[p.decl.type == EffectParameterType::TextureCube]);
        }
    }
    // Sends the textures marked above along with values set since the last commit, so a draw may
    // follow at once.
    return CommitChanges();
}

HRESULT ID3DXEffect::CommitChanges() {
    if (!inPass) return D3DERR_INVALIDCALL;
    for (Parameter& p : parameters) {
        if (p.dirty) Upload(p);
    }
    return S_OK;
}

void ID3DXEffect::Upload(Parameter& p) {
    p.dirty = false;
    // The dirty mark is cleared even without a program, so values behave the same with no GL
    // context.
    if (program == 0) return;
    if (p.unit != 0) {
        // A texture parameter left null binds 0, which clears what another effect may have left on
        // the unit.
        glBindTextureUnit(static_cast<GLuint>(p.unit), p.texture != nullptr ? p.texture->GLName() : 0);
        return;
    }
    if (p.location < 0) return;
    switch (p.decl.type) {
    case EffectParameterType::Float: glProgramUniform1fv(program, p.location, 1, p.value); break;
    case EffectParameterType::Float3: glProgramUniform3fv(program, p.location, 1, p.value); break;
    case EffectParameterType::Float4: glProgramUniform4fv(program, p.location, 1, p.value); break;
    // Row-major D3DX data read column by column is the transpose: the shader writes M * v.
    case EffectParameterType::Float4x4: glProgramUniformMatrix4fv(program, p.location, 1, GL_FALSE, p.value); break;
    case EffectParameterType::Texture:
    case EffectParameterType::TextureCube: break;
    }
}

HRESULT ID3DXEffect::EndPass() {
    if (!inPass) return D3DERR_INVALIDCALL;
    inPass = false;
    device->UseEffectProgram(previousProgram);
    return S_OK;
}

HRESULT ID3DXEffect::End() {
    // The open pass has to be ended first, since EndPass is what restores the device's program.
    if (!begun || inPass) return D3DERR_INVALIDCALL;
    begun = false;
    return S_OK;
}

HRESULT D3DXCreateEffectFromFile(IDirect3DDevice9* device, const char* path, const D3DXMACRO* defines,
                                 ID3DXInclude* include, DWORD, ID3DXEffectPool* pool, ID3DXEffect** effect,
                                 ID3DXBuffer** errors) {
    if (errors != nullptr) *errors = nullptr;
    // Macros, include handlers and pools are not supported, so passing one is an error rather than
    // being quietly ignored.
    if (device == nullptr || path == nullptr || effect == nullptr || defines != nullptr || include != nullptr ||
        pool != nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *effect = nullptr;
    std::vector<std::uint8_t> bytes;
    // From here on failures return E_FAIL with a message, and the effect pointer stays null.
    if (!ReadWholeFile(path, bytes)) {
        SetMessage(errors, TranslateFormat("%s: the effect file cannot be opened", {path}));
        return E_FAIL;
    }
    if (bytes.size() > kMaxEffectFileBytes) {
        SetMessage(errors, std::string(path) + ": the effect file is too large");
        return E_FAIL;
    }
    EffectSource source;
    std::string message;
    if (!ParseEffectSource(std::string(bytes.begin(), bytes.end()), path, source, message)) {
        SetMessage(errors, message);
        return E_FAIL;
    }
    unsigned program = 0;
    if (HasGLContext()) {
        program = CompileProgram(source, path, message);
        if (program == 0) {
            SetMessage(errors, message);
            return E_FAIL;
        }
    }
    *effect = new ID3DXEffect(device, std::move(source), program);
    return S_OK;
}
