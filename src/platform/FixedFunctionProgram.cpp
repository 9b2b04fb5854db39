/*
 * Draws Direct3D's fixed-function state with GLSL programs. Use takes the state of a draw, has
 * UniformsFor turn it into uniform values, has Find look up or build the program whose fragment
 * stage fits them, and uploads the values that differ from those last sent to that program. The
 * programs share one vertex shader, which reads the states as uniforms, while each fragment shader
 * has them compiled in as constants. Build has to succeed before the first Use, because it
 * compiles that vertex shader, and the GL calls need the same context current throughout.
 */
#include "platform/FixedFunctionProgram.h"

#include <cstdio>
#include <cstring>

#include "platform/D3D9.h"
#include "platform/GLInfoLog.h"
#include "platform/Messages.h"

namespace {

// These bits are written a second time as GLSL constants in kUniformSource; a value changed in one
// place has to change in the other, or the shaders test the wrong bit.
enum Flag : GLint {
    kLighting = 1,
    kLight0 = 2,
    kHasNormal = 4,
    kHasDiffuse = 8,
    kTextured = 32,
    kSpecular = 64,
    kNormalize = 128,
    kFlat = 256,
    kAlphaTest = 512,
    kFog = 1024,
};

// Shared by both stages. The macros give names to array slots, and UniformsFor fills the same
// slots by number, so a slot moved here has to move there too. The states array itself is not
// declared here, because each stage gets its own declaration from Compile's statesSource.
const char* const kUniformSource = R"(
uniform mat4 world;
uniform mat4 view;
uniform mat4 projection;
uniform vec4 colors[10];
uniform float scalars[4];
#define materialDiffuse colors[0]
#define materialAmbient colors[1]
#define materialSpecular colors[2]
#define materialEmissive colors[3]
#define lightDiffuse colors[4]
#define lightSpecular colors[5]
#define lightAmbient colors[6]
#define lightDirection colors[7]
#define globalAmbient colors[8]
#define fogColor colors[9]
#define flags states[0]
#define colorOp states[1]
#define colorArg1 states[2]
#define colorArg2 states[3]
#define alphaOp states[4]
#define alphaArg1 states[5]
#define alphaArg2 states[6]
#define alphaFunc states[7]
#define materialPower scalars[0]
#define alphaRef scalars[1]
#define fogStart scalars[2]
#define fogEnd scalars[3]
const int kLighting = 1, kLight0 = 2, kHasNormal = 4, kHasDiffuse = 8, kTextured = 32, kSpecular = 64,
          kNormalize = 128, kFlat = 256, kAlphaTest = 512, kFog = 1024;
)";

// Direct3D lights in camera space; directional light 0 only, with the local viewer's specular.
// A vertex colour, when the format has one, is the diffuse source (Direct3D's colour-vertex default).
const char* const kVertexSource = R"(
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec2 inTexCoord;
layout(location = 3) in vec4 inDiffuse;
out vec4 smoothDiffuse;
flat out vec4 flatDiffuse;
out vec3 smoothSpecular;
flat out vec3 flatSpecular;
out vec2 texCoord;
out float fogShare;

void main() {
    vec4 viewPosition = view * world * vec4(inPosition, 1.0);
    gl_Position = projection * viewPosition;
    texCoord = inTexCoord;
    // Linear fog by depth: the share of the vertex's own colour that comes through.
    fogShare = (flags & kFog) != 0 && fogEnd > fogStart ? clamp((fogEnd - viewPosition.z) / (fogEnd - fogStart), 0.0, 1.0)
                                                        : 1.0;
    vec4 vertexColor = (flags & kHasDiffuse) != 0 ? inDiffuse : vec4(1.0);
    vec4 diffuse = vertexColor;
    vec3 specular = vec3(0.0);
    if ((flags & kLighting) != 0) {
        vec4 md = (flags & kHasDiffuse) != 0 ? inDiffuse : materialDiffuse;
        vec3 n = (flags & kHasNormal) != 0 ? mat3(view) * (mat3(world) * inNormal) : vec3(0.0);
        if ((flags & kNormalize) != 0 && dot(n, n) > 0.0) n = normalize(n);
        vec3 color = materialEmissive.rgb + materialAmbient.rgb * globalAmbient.rgb;
        if ((flags & kLight0) != 0) {
            vec3 toLight = -(mat3(view) * lightDirection.xyz);
            if (dot(toLight, toLight) > 0.0) toLight = normalize(toLight);
            float lambert = max(dot(n, toLight), 0.0);
            color += materialAmbient.rgb * lightAmbient.rgb + md.rgb * lightDiffuse.rgb * lambert;
            if ((flags & kSpecular) != 0 && lambert > 0.0) {
                vec3 toEye = dot(viewPosition.xyz, viewPosition.xyz) > 0.0 ? normalize(-viewPosition.xyz) : vec3(0.0);
                vec3 halfway = toEye + toLight;
                halfway = dot(halfway, halfway) > 0.0 ? normalize(halfway) : halfway;
                float highlight = pow(max(dot(n, halfway), 0.0), materialPower);
                specular = clamp(materialSpecular.rgb * lightSpecular.rgb * highlight, 0.0, 1.0);
            }
        }
        diffuse = vec4(clamp(color, 0.0, 1.0), clamp(md.a, 0.0, 1.0));
    }
    smoothDiffuse = diffuse;
    flatDiffuse = diffuse;
    smoothSpecular = specular;
    flatSpecular = specular;
}
)";

// Argument picks its source from the low four bits (2 the texel, 3 white, otherwise the diffuse
// colour), then bit 0x10 inverts it and bit 0x20 spreads its alpha: 0x12 is one minus the texel.
// Operation clamps where a result can leave 0 to 1, so op 7 on 0.8 and 0.4 gives 1.0 and op 8
// gives 0.7; an op it does not list returns the diffuse colour. A colorOp of 1 skips the alpha
// operation as well. Specular is added after the stage, and fog comes last and leaves alpha alone.
const char* const kFragmentSource = R"(
layout(binding = 0) uniform sampler2D texture0;
in vec4 smoothDiffuse;
flat in vec4 flatDiffuse;
in vec3 smoothSpecular;
flat in vec3 flatSpecular;
in vec2 texCoord;
in float fogShare;
out vec4 fragColor;

vec4 Argument(int argument, vec4 diffuse, vec4 texel) {
    int source = argument & 0xF;
    vec4 value = source == 2 ? texel : source == 3 ? vec4(1.0) : diffuse;
    if ((argument & 0x10) != 0) value = vec4(1.0) - value;
    if ((argument & 0x20) != 0) value = vec4(value.a);
    return value;
}

vec4 Operation(int op, vec4 a, vec4 b, vec4 current) {
    switch (op) {
    case 2: return a;
    case 3: return b;
    case 4: return a * b;
    case 5: return min(a * b * 2.0, 1.0);
    case 6: return min(a * b * 4.0, 1.0);
    case 7: return min(a + b, 1.0);
    case 8: return clamp(a + b - 0.5, 0.0, 1.0);
    case 9: return clamp((a + b - 0.5) * 2.0, 0.0, 1.0);
    case 10: return max(a - b, 0.0);
    case 11: return min(a + b - a * b, 1.0);
    }
    return current;
}

bool Compare(int func, float value, float reference) {
    switch (func) {
    case 1: return false;
    case 2: return value < reference;
    case 3: return value == reference;
    case 4: return value <= reference;
    case 5: return value > reference;
    case 6: return value != reference;
    case 7: return value >= reference;
    }
    return true;
}

void main() {
    bool flatShade = (flags & kFlat) != 0;
    vec4 diffuse = flatShade ? flatDiffuse : smoothDiffuse;
    vec3 specular = flatShade ? flatSpecular : smoothSpecular;
    // A stage without a texture reads as opaque white, as in Direct3D's fixed-function stages.
    vec4 texel = (flags & kTextured) != 0 ? texture(texture0, texCoord) : vec4(1.0);
    vec4 color = diffuse;
    if (colorOp != 1) {
        color.rgb = Operation(colorOp, Argument(colorArg1, diffuse, texel), Argument(colorArg2, diffuse, texel),
                              diffuse).rgb;
        color.a = Operation(alphaOp, Argument(alphaArg1, diffuse, texel), Argument(alphaArg2, diffuse, texel),
                            diffuse).a;
    }
    color.rgb = min(color.rgb + specular, 1.0);
    if ((flags & kAlphaTest) != 0 && !Compare(alphaFunc, floor(color.a * 255.0 + 0.5), alphaRef)) discard;
    if ((flags & kFog) != 0) color.rgb = mix(fogColor.rgb, color.rgb, fogShare);
    fragColor = color;
}
)";

// statesSource declares states[8]: a uniform for the vertex stage, constants for a fragment variant.
GLuint Compile(GLenum type, const char* statesSource, const char* body) {
    // GLSL wants the version line first, and states has to be declared before the body, where
    // macros such as flags and colorOp expand to it.
    const char* sources[] = {"#version 450 core\n", statesSource, kUniformSource, body};
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 4, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        ReportLine(TranslateFormat("The fixed-function program does not compile:\n%s", {ShaderInfoLog(shader)}));
        glDeleteShader(shader);
        // Zero is no valid shader name, so callers test for it as failure.
        return 0;
    }
    return shader;
}

// The states a fragment variant is compiled for: texturing, flat shading, the alpha test and stage 0.
constexpr GLint kFragmentFlags = kTextured | kFlat | kAlphaTest | kFog;

// Packs the states into one number: the masked flags need 11 bits and the seven others 7 bits
// each, 60 in all. Flags of 33 (lit and textured) are masked to 32, and a first state of 4 makes
// the key 32 * 128 + 4 = 4100 before the next shift. Lighting bits are masked out because only the
// vertex stage reads them, so lit and unlit draws can share a variant.
std::uint64_t FragmentKey(const GLint (&states)[8]) {
    std::uint64_t key = static_cast<std::uint64_t>(states[0] & kFragmentFlags);
    for (int i = 1; i < 8; ++i) key = key << 7 | (static_cast<std::uint64_t>(states[i]) & 0x7F);
    return key;
}

// No transposing is needed. Direct3D stores rows for row vectors, with the translation in elements
// 12 to 14, and GLSL reads the same 16 floats as columns for column vectors, with the translation
// in the same place. That is why the shader multiplies in the opposite order, projection * view *
// world * position.
void CopyMatrix(float (&out)[16], const D3DMATRIX& m) { std::memcpy(out, m.m, sizeof out); }

void CopyColor(float (&out)[4], const D3DCOLORVALUE& c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

}  // namespace

FixedFunctionProgram::~FixedFunctionProgram() {
    // A variant that failed to build holds program 0, which glDeleteProgram ignores.
    for (auto& [key, variant] : variants) glDeleteProgram(variant.program);
    glDeleteShader(vertexShader);
}

bool FixedFunctionProgram::Build() {
    // Kept for the object's whole life, since Find attaches it to every variant it links later.
    vertexShader = Compile(GL_VERTEX_SHADER, "uniform int states[8];\n", kVertexSource);
    if (vertexShader == 0) return false;
    // The variants of boards, sprites and meshes with the usual stage states, ready before the first frame.
    for (GLint textured : {GLint{kTextured}, GLint{0}}) {
        GLint states[8] = {textured, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE,
                           D3DTA_DIFFUSE, D3DCMP_ALWAYS};
        // A failure here makes Build fail, whereas a combination that fails later only makes Use
        // return 0 for its draws.
        if (Find(states) == nullptr) return false;
    }
    return true;
}

// Returns the variant for these states, building it on first use, or null when it cannot be built.
// The pointer leads into the map, whose elements stay in place when others are added.
FixedFunctionProgram::Variant* FixedFunctionProgram::Find(const GLint (&states)[8]) {
    std::uint64_t key = FragmentKey(states);
    auto found = variants.find(key);
    // An entry with program 0 records an earlier failure, so a bad combination is compiled and
    // reported once and not again on each draw.
    if (found != variants.end()) return found->second.program != 0 ? &found->second : nullptr;
    // A new combination of stage states: compiled once, with the states as constants so the
    // fragment stage does no work for what it does not use.
    char constants[160];
    // The flags are masked as in FragmentKey, so that draws with the same key would produce the
    // same flags constant. Even eight values of 11 characters come to 134 characters, within the
    // buffer.
    std::snprintf(constants, sizeof constants, "const int states[8] = int[8](%d, %d, %d, %d, %d, %d, %d, %d);\n",
                  static_cast<int>(states[0] & kFragmentFlags), static_cast<int>(states[1]), static_cast<int>(states[2]),
                  static_cast<int>(states[3]), static_cast<int>(states[4]), static_cast<int>(states[5]),
                  static_cast<int>(states[6]), static_cast<int>(states[7]));
    // Added before compiling, so that each early return below leaves an entry with program 0
    // behind.
    Variant& variant = variants[key];
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, constants, kFragmentSource);
    if (fragment == 0) return nullptr;
    GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The linked program keeps its own code. The vertex shader is detached for reuse by other
    // variants; the fragment shader is still attached, so deleting it only marks it to go together
    // with the program.
    glDetachShader(program, vertexShader);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        ReportLine(TranslateFormat("The fixed-function program does not link:\n%s", {ProgramInfoLog(program)}));
        glDeleteProgram(program);
        return nullptr;
    }
    variant.program = program;
    // A uniform that the linker dropped as unused has location -1, and GL silently ignores uploads
    // to it, so Use need not check.
    variant.worldAt = glGetUniformLocation(program, "world");
    variant.viewAt = glGetUniformLocation(program, "view");
    variant.projectionAt = glGetUniformLocation(program, "projection");
    variant.colorsAt = glGetUniformLocation(program, "colors");
    variant.statesAt = glGetUniformLocation(program, "states");
    variant.scalarsAt = glGetUniformLocation(program, "scalars");
    return &variant;
}

// Works from the given state alone and makes no GL call. The order of the slots is the one
// kUniformSource names.
FixedFunctionProgram::Uniforms FixedFunctionProgram::UniformsFor(const DrawState& state) {
    const DWORD* rs = state.renderStates;
    const DWORD* ts = state.stageStates;
    // Zeroing matters for slots not set below, such as the fourth component of the light
    // direction: Use compares raw memory, and leftover values would look like changes.
    Uniforms u{};
    CopyMatrix(u.world, state.world);
    CopyMatrix(u.view, state.view);
    CopyMatrix(u.projection, state.projection);
    CopyColor(u.colors[0], state.material.Diffuse);
    CopyColor(u.colors[1], state.material.Ambient);
    CopyColor(u.colors[2], state.material.Specular);
    CopyColor(u.colors[3], state.material.Emissive);
    CopyColor(u.colors[4], state.light0.Diffuse);
    CopyColor(u.colors[5], state.light0.Specular);
    CopyColor(u.colors[6], state.light0.Ambient);
    u.colors[7][0] = state.light0.Direction.x;
    u.colors[7][1] = state.light0.Direction.y;
    u.colors[7][2] = state.light0.Direction.z;
    // A D3DCOLOR holds alpha, red, green and blue from the top byte down: 0x00336699 gives red
    // 0.2, green 0.4, blue 0.6 and alpha 0.
    D3DCOLOR ambient = rs[D3DRS_AMBIENT];
    u.colors[8][0] = static_cast<float>((ambient >> 16) & 0xFF) / 255.0f;
    u.colors[8][1] = static_cast<float>((ambient >> 8) & 0xFF) / 255.0f;
    u.colors[8][2] = static_cast<float>(ambient & 0xFF) / 255.0f;
    u.colors[8][3] = static_cast<float>(ambient >> 24) / 255.0f;
    D3DCOLOR fog = rs[D3DRS_FOGCOLOR];
    u.colors[9][0] = static_cast<float>((fog >> 16) & 0xFF) / 255.0f;
    u.colors[9][1] = static_cast<float>((fog >> 8) & 0xFF) / 255.0f;
    u.colors[9][2] = static_cast<float>(fog & 0xFF) / 255.0f;
    u.colors[9][3] = 1.0f;
    GLint flags = 0;
    if (rs[D3DRS_LIGHTING]) flags |= kLighting;
    // Only directional lights are emulated; light 0 of any other type adds nothing.
    if (state.light0Enabled && state.light0.Type == D3DLIGHT_DIRECTIONAL) flags |= kLight0;
    // Without a normal the shader uses a zero vector, so light 0 adds its ambient part but no
    // diffuse or specular.
    if (state.fvf & D3DFVF_NORMAL) flags |= kHasNormal;
    // With this bit the vertex colour takes the place of the material's diffuse colour, its alpha
    // included.
    if (state.fvf & D3DFVF_DIFFUSE) flags |= kHasDiffuse;
    if (state.texture != 0) flags |= kTextured;
    if (rs[D3DRS_SPECULARENABLE]) flags |= kSpecular;
    if (rs[D3DRS_NORMALIZENORMALS]) flags |= kNormalize;
    if (rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT) flags |= kFlat;
    if (rs[D3DRS_ALPHATESTENABLE]) flags |= kAlphaTest;
    // Linear table fog is the one mode emulated.
    if (rs[D3DRS_FOGENABLE] && rs[D3DRS_FOGTABLEMODE] == D3DFOG_LINEAR) flags |= kFog;
    // Listed in the order of states[1] to states[7] in the shader; slot 0 is taken by the flags.
    const DWORD stages[7] = {ts[D3DTSS_COLOROP], ts[D3DTSS_COLORARG1], ts[D3DTSS_COLORARG2], ts[D3DTSS_ALPHAOP],
                             ts[D3DTSS_ALPHAARG1], ts[D3DTSS_ALPHAARG2], rs[D3DRS_ALPHAFUNC]};
    u.states[0] = flags;
    for (int i = 0; i < 7; ++i) u.states[i + 1] = static_cast<GLint>(stages[i]);
    u.scalars[0] = state.material.Power;
    // The alpha test works on whole numbers from 0 to 255. The shader turns an alpha of 0.5 into
    // floor(127.5 + 0.5) = 128, so the tests for equal and not equal are exact.
    u.scalars[1] = static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF);
    // Direct3D passes these floats as the bits of a DWORD, so they are copied and not converted.
    // With a start of 10 and an end of 50, a vertex at depth 20 keeps (50 - 20) / 40 = 0.75 of its
    // own colour.
    std::memcpy(&u.scalars[2], &rs[D3DRS_FOGSTART], sizeof(float));
    std::memcpy(&u.scalars[3], &rs[D3DRS_FOGEND], sizeof(float));
    return u;
}

namespace {
template <typename T, std::size_t N>
bool Changed(const T (&now)[N], const T (&before)[N], bool valid) {
    return !valid || std::memcmp(now, before, sizeof now) != 0;
}
}  // namespace

GLuint FixedFunctionProgram::Use(const DrawState& state) {
    Uniforms u = UniformsFor(state);
    Variant* variant = Find(u.states);
    if (variant == nullptr) return 0;
    GLuint program = variant->program;
    // GL keeps uniform values per program, so each variant remembers what it was sent; one shared
    // record would be wrong after a switch of variant.
    const Uniforms& sent = variant->uploaded;
    bool valid = variant->uploadedValid;
    // The glProgramUniform calls name their program, so it need not be the current one.
    if (Changed(u.world, sent.world, valid)) glProgramUniformMatrix4fv(program, variant->worldAt, 1, GL_FALSE, u.world);
    if (Changed(u.view, sent.view, valid)) glProgramUniformMatrix4fv(program, variant->viewAt, 1, GL_FALSE, u.view);
    if (Changed(u.projection, sent.projection, valid)) {
        glProgramUniformMatrix4fv(program, variant->projectionAt, 1, GL_FALSE, u.projection);
    }
    if (Changed(u.colors, sent.colors, valid)) glProgramUniform4fv(program, variant->colorsAt, 10, &u.colors[0][0]);
    // Reaches the vertex stage only; the fragment stage has its states as constants.
    if (Changed(u.states, sent.states, valid)) glProgramUniform1iv(program, variant->statesAt, 8, u.states);
    if (Changed(u.scalars, sent.scalars, valid)) glProgramUniform1fv(program, variant->scalarsAt, 4, u.scalars);
    // Stored after all the comparisons, because sent refers to this same record.
    variant->uploaded = u;
    variant->uploadedValid = true;
    return program;
}
