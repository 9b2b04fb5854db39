/*
 * Tests the D3DX effect interface from loading a file to the pixels it draws. The first tests load
 * effects, both the game's own and deliberately broken ones, and check parameter sizes, texture
 * kinds and error texts. The EffectDraw tests then load a small probe effect and draw a square
 * with it, reading the picture back to see which values reached the program. A draw needs Begin
 * and BeginPass before it and EndPass and End after it, and values changed inside a pass need
 * CommitChanges.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "GraphicsFixture.h"
#include "platform/D3DXEffect.h"
#include "platform/D3DXTexture.h"

namespace graphics_test {
namespace {

std::string WriteEffect(const std::string& name, const std::string& text) {
    std::string path = ScratchDir() + "/" + name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // effect loader can therefore read the complete file as soon as the path is returned.
    std::ofstream(path) << text;
    return path;
}

std::string BufferText(ID3DXBuffer* buffer) {
    // A load without messages may leave the buffer null, which becomes an empty string. Otherwise
    // the contents are read up to the terminating zero.
    return buffer == nullptr ? "" : static_cast<const char*>(buffer->GetBufferPointer());
}

// The outcome of one load. The effect is a plain pointer, so whoever receives this has to release
// it, whereas the messages are already copied.
struct Loaded {
    HRESULT result;
    ID3DXEffect* effect;
    std::string errors;
};

Loaded Load(IDirect3DDevice9* device, const std::string& path) {
    // Starting from failure and a null effect gives the tests defined values to compare, whatever
    // the call writes.
    Loaded loaded{E_FAIL, nullptr, ""};
    ID3DXBuffer* errors = nullptr;
    loaded.result = D3DXCreateEffectFromFile(device, path.c_str(), nullptr, nullptr, 0, nullptr, &loaded.effect, &errors);
    // The text has to be copied before the buffer is released on the next line.
    loaded.errors = BufferText(errors);
    if (errors != nullptr) errors->Release();
    return loaded;
}

// The parameters every draw of the game sets, with their sizes in floats (0: a 2-D texture,
// -1: a cube texture).
struct Expected {
    const char* file;
    const char* technique;
    std::vector<std::pair<const char*, int>> parameters;
};

const Expected kGameEffects[] = {
    {"ModelShader.fx",
     "Tech",
     {{"mW", 16}, {"mV", 16}, {"mP", 16}, {"LightDir", 4}, {"LightColor", 4}, {"LightAmbient", 4},
      {"MateDiffuse", 4}, {"MateDiffuseTex", 0}}},
    {"ReflectionShader.fx",
     "techReflection",
     {{"mWorld", 16}, {"refPower", 1}, {"lightDir", 4}, {"lightColor", 4}, {"lightAmbient", 4},
      {"lightSpecular", 4}, {"camPos", 3}, {"mView", 16}, {"mProj", 16}, {"diffuseTex", 0}, {"cubeTex", -1},
      {"mateDiffuseCol", 4}, {"mateSpecularCol", 4}, {"mateSpecularPow", 1}}},
};

// Runs the same checks on whatever device it is given, so a drawing device and one that draws
// nothing are held to the same rules. For each parameter it tries a value that must be taken and
// at least one that must be refused.
void CheckGameEffects(IDirect3DDevice9* device) {
    IDirect3DTexture9* flat = nullptr;
    ASSERT_EQ(D3DXCreateTexture(device, 1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &flat), S_OK);
    // One pixel for each of the six cube faces; only the kind of texture matters here, not its
    // contents.
    const std::vector<std::uint32_t> faces[6] = {{0}, {0}, {0}, {0}, {0}, {0}};
    IDirect3DCubeTexture9* cube = IDirect3DCubeTexture9::Create(device, 1, faces, D3DFMT_A8R8G8B8);
    for (const Expected& e : kGameEffects) {
        SCOPED_TRACE(e.file);
        Loaded loaded = Load(device, std::string(DRIZZLE_DATA_DIR) + "/FxFiles/" + e.file);
        ASSERT_EQ(loaded.result, S_OK) << loaded.errors;
        ID3DXEffect* effect = loaded.effect;
        EXPECT_NE(effect->GetTechniqueByName(e.technique), nullptr);
        EXPECT_EQ(effect->SetTechnique(e.technique), S_OK);
        // The largest parameter has 16 floats, and the oversize check below passes one more: 16 *
        // 4 + 4 = 68 bytes, exactly 17 floats. A smaller array would let that call read past its
        // end.
        float values[17] = {};
        for (const auto& [name, floats] : e.parameters) {
            ASSERT_NE(effect->GetParameterByName(nullptr, name), nullptr) << name;
            if (floats > 0) {
                EXPECT_EQ(effect->SetValue(name, values, floats * 4), S_OK) << name;
                EXPECT_NE(effect->SetValue(name, values, floats * 4 + 4), S_OK) << name << " is larger than declared";
            } else {
                // Flat and cube textures are sibling types, so the conditional operator finds no
                // common type by itself. Casting one side to the base pointer lets the other side
                // convert to it.
                IDirect3DBaseTexture9* right = floats == 0 ? static_cast<IDirect3DBaseTexture9*>(flat) : cube;
                IDirect3DBaseTexture9* wrong = floats == 0 ? static_cast<IDirect3DBaseTexture9*>(cube) : flat;
                EXPECT_EQ(effect->SetTexture(name, right), S_OK) << name;
                EXPECT_NE(effect->SetTexture(name, wrong), S_OK) << name;
                // A texture parameter takes no plain data, not even a single float.
                EXPECT_NE(effect->SetValue(name, values, 4), S_OK) << name;
            }
        }
        EXPECT_EQ(effect->GetParameterByName(nullptr, "mw"), nullptr) << "names are case-sensitive";
        effect->Release();
    }
    cube->Release();
    flat->Release();
}

using Effect = DeviceTest;

TEST_F(Effect, GameEffectsCompileWithEveryParameter) { CheckGameEffects(Device()); }

TEST_F(Effect, GameEffectsLoadOnADeviceThatDrawsNothing) {
    // SetUp has already opened the normal device, which has to be closed before the one that draws
    // nothing is opened.
    TearDown();
    OpenDevice(true);
    CheckGameEffects(Device());
}

TEST_F(Effect, FailuresComeBackAsMessageText) {
    const std::string header = "technique T\npass 0\nparameter float4 tint\n[vertex]\n"
                               "layout(location = 0) in vec3 p;\nvoid main() { gl_Position = vec4(p, 1.0); }\n";
    const struct {
        const char* name;
        std::string text;  // empty: no such file
        // Only pieces of the message are compared, because the GLSL compiler's wording differs
        // between drivers. In the last case the clash comes from the parameter line, which already
        // gives the stage a uniform named tint.
        std::vector<std::string> mentions;
    } cases[] = {
        {"Missing.fx", "", {"Missing.fx: the effect file cannot be opened"}},
        {"Header.fx", "technique T\nparameter float7 x\n", {"Header.fx(2): unknown parameter type 'float7'"}},
        // The error is on line 9 of the file.
        {"Fragment.fx", header + "[fragment]\nout vec4 c;\nvoid main() { c = tint * undefinedThing; }\n",
         {"Fragment.fx [fragment]:", ":9(", "undefinedThing"}},
        {"Vertex.fx", "technique T\npass 0\n[vertex]\nvoid main() { gl_Position = 1; }\n[fragment]\nvoid main() {}\n",
         {"Vertex.fx [vertex]:", ":4("}},
        {"Redeclared.fx", header + "[fragment]\nuniform vec4 tint;\nout vec4 c;\nvoid main() { c = tint; }\n",
         {"Redeclared.fx [fragment]:", "tint"}},
    };
    for (const auto& c : cases) {
        // A case without text is never written, so its path leads to no file.
        std::string path = c.text.empty() ? ScratchDir() + "/" + c.name : WriteEffect(c.name, c.text);
        Loaded loaded = Load(Device(), path);
        EXPECT_EQ(loaded.result, E_FAIL) << c.name;
        EXPECT_EQ(loaded.effect, nullptr) << c.name;
        for (const std::string& mention : c.mentions) {
            EXPECT_NE(loaded.errors.find(mention), std::string::npos) << c.name << ": " << loaded.errors;
        }
    }
}

// A square in clip space moved by mW, coloured tint * texture + bias.
const char* const kProbe = R"(technique Probe
pass 0
parameter float4x4 mW
parameter float4 tint
parameter float bias
parameter texture tex
[vertex]
layout(location = 0) in vec3 inPosition;
layout(location = 2) in vec2 inTexCoord;
out vec2 uv;
void main() { gl_Position = mW * vec4(inPosition, 1.0); uv = inTexCoord; }
[fragment]
in vec2 uv;
out vec4 color;
void main() { color = vec4(tint.rgb * texture(tex, uv).rgb + vec3(bias), 1.0); }
)";

// The corners run round the square, which lets a fan of two triangles cover it. With an identity
// matrix it fills the whole picture.
const MeshVertex kSquare[4] = {{-1, 1, 0.5f, 0, 0, -1, 0, 0}, {1, 1, 0.5f, 0, 0, -1, 1, 0},
                               {1, -1, 0.5f, 0, 0, -1, 1, 1}, {-1, -1, 0.5f, 0, 0, -1, 0, 1}};

// Makes a one-pixel texture, so every texture coordinate yields the same colour. The caller gets a
// reference of its own and has to release it, even after handing the texture to an effect.
IDirect3DTexture9* SolidTexture(IDirect3DDevice9* device, D3DCOLOR argb) {
    IDirect3DTexture9* texture = nullptr;
    D3DXCreateTexture(device, 1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture);
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, 0);
    *static_cast<D3DCOLOR*>(locked.pBits) = argb;
    texture->UnlockRect(0);
    return texture;
}

class EffectDraw : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // A skip inside the base SetUp only returns from that function, so without this check the
        // code below would go on without a usable device.
        if (IsSkipped()) return;
        Device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        // With blending off the shader's output replaces the background, and the expected colours
        // need no mixing with blue.
        Device()->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        Device()->SetFVF(0x112);
        Loaded loaded = Load(Device(), WriteEffect("Probe.fx", kProbe));
        ASSERT_EQ(loaded.result, S_OK) << loaded.errors;
        effect = loaded.effect;
        effect->SetTechnique("Probe");
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        effect->SetMatrix("mW", &identity);
    }
    void TearDown() override {
        // Null when the test was skipped or the load failed. The effect is released before the
        // base class closes the device it was made on.
        if (effect != nullptr) effect->Release();
        DeviceTest::TearDown();
    }
    void DrawSquare() { Device()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, kSquare, sizeof(MeshVertex)); }

    ID3DXEffect* effect = nullptr;
};

TEST_F(EffectDraw, ParametersReachTheProgramAndCommitChangesUpdatesThem) {
    IDirect3DTexture9* green = SolidTexture(Device(), 0xFF00FF00u);
    effect->SetTexture("tex", green);
    green->Release();  // the effect keeps its own reference
    D3DXVECTOR4 white(1, 1, 1, 1);
    effect->SetVector("tint", &white);
    effect->SetFloat("bias", 0);
    // Row-major: the translation row moves the square right, the scale shrinks it.
    D3DXMATRIX placed(0.25f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, 1);
    effect->SetMatrix("mW", &placed);

    ClearBlue();
    UINT passes = 0;
    ASSERT_EQ(effect->Begin(&passes, 0), S_OK);
    EXPECT_EQ(passes, 1u);
    ASSERT_EQ(effect->BeginPass(0), S_OK);
    DrawSquare();
    ReadBack();
    RECT box;
    ASSERT_TRUE(BoundsOf(Rgba{0, 255, 0, 255}, box));
    // Half the square's width is 0.25 * 640 = 160 pixels, and its centre moves by 0.5 * 640 = 320
    // to x = 960, which gives 800 to 1120. Vertically it stays centred on 360 with a half height
    // of 0.25 * 360 = 90, so it spans 270 to 450.
    EXPECT_NEAR(box.left, 800, 2);
    EXPECT_NEAR(box.right, 1120, 2);
    EXPECT_NEAR(box.top, 270, 2);
    EXPECT_NEAR(box.bottom, 450, 2);

    D3DXVECTOR4 half(0.5f, 0.5f, 0.5f, 1);
    effect->SetVector("tint", &half);
    effect->SetFloat("bias", 0.25f);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    effect->SetMatrix("mW", &identity);
    ClearBlue();
    DrawSquare();
    ReadBack();
    // Until the commit the program still has the old matrix, which puts the square to the right of
    // x = 800. The middle of the picture therefore keeps its blue background.
    EXPECT_TRUE(Near(At(640, 360), Rgba{0, 0, 255, 255})) << "not committed yet: " << ToString(At(640, 360));
    EXPECT_EQ(effect->CommitChanges(), S_OK);
    ClearBlue();
    DrawSquare();
    ReadBack();
    // Red and blue are 0.5 * 0 + 0.25, about 64, and green is 0.5 * 1 + 0.25, about 191. A point
    // this close to the corner is covered only if the new matrix was committed along with the
    // colours.
    EXPECT_TRUE(Near(At(10, 10), Rgba{64, 191, 64, 255})) << ToString(At(10, 10));
    EXPECT_EQ(effect->EndPass(), S_OK);
    EXPECT_EQ(effect->End(), S_OK);
    EXPECT_EQ(Device()->EffectProgram(), 0u) << "the fixed-function program is back";
}

// Guards against losing a change back to an earlier value. If setting a value equal to the
// program's current one were simply skipped, the second step would leave half waiting and commit
// that instead of white.
TEST_F(EffectDraw, TheLastValueSetIsTheOneCommittedEvenWhenItIsTheOneTheProgramHas) {
    IDirect3DTexture9* green = SolidTexture(Device(), 0xFF00FF00u);
    effect->SetTexture("tex", green);
    green->Release();
    D3DXVECTOR4 white(1, 1, 1, 1), half(0.5f, 0.5f, 0.5f, 1);
    effect->SetVector("tint", &white);
    effect->SetFloat("bias", 0);
    // The pass count is optional, so null is accepted.
    ASSERT_EQ(effect->Begin(nullptr, 0), S_OK);
    ASSERT_EQ(effect->BeginPass(0), S_OK);
    const struct {
        const char* what;
        const D3DXVECTOR4* first;
        const D3DXVECTOR4* then;
        Rgba shown;
    } steps[] = {
        {"the same value again", &white, &white, {0, 255, 0, 255}},
        {"changed and changed back before the commit", &half, &white, {0, 255, 0, 255}},
        {"changed", &half, &half, {0, 128, 0, 255}},
        {"back to the first", &white, &white, {0, 255, 0, 255}},
    };
    for (const auto& step : steps) {
        effect->SetVector("tint", step.first);
        effect->SetVector("tint", step.then);
        effect->CommitChanges();
        ClearBlue();
        DrawSquare();
        ReadBack();
        EXPECT_TRUE(Near(At(640, 360), step.shown)) << step.what << ": " << ToString(At(640, 360));
    }
    effect->EndPass();
    effect->End();
}

// Both effects come from the same source and differ only in their texture, so the colour tells
// whose texture was bound. The third draw goes back to the first effect: if it relied on its
// earlier binding, the green of the second draw would remain.
TEST_F(EffectDraw, EachPassBindsItsOwnTexturesAgain) {
    Loaded other = Load(Device(), WriteEffect("Other.fx", kProbe));
    ASSERT_EQ(other.result, S_OK) << other.errors;
    IDirect3DTexture9* red = SolidTexture(Device(), 0xFFFF0000u);
    IDirect3DTexture9* green = SolidTexture(Device(), 0xFF00FF00u);
    D3DXVECTOR4 white(1, 1, 1, 1);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    other.effect->SetTechnique("Probe");
    other.effect->SetMatrix("mW", &identity);
    for (ID3DXEffect* e : {effect, other.effect}) {
        e->SetVector("tint", &white);
        e->SetFloat("bias", 0);
    }
    effect->SetTexture("tex", red);
    other.effect->SetTexture("tex", green);

    const Rgba expected[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}};
    ID3DXEffect* order[] = {effect, other.effect, effect};
    for (int i = 0; i < 3; ++i) {
        ClearBlue();
        order[i]->Begin(nullptr, 0);
        order[i]->BeginPass(0);
        DrawSquare();
        order[i]->EndPass();
        order[i]->End();
        ReadBack();
        EXPECT_TRUE(Near(At(640, 360), expected[i])) << "draw " << i << ": " << ToString(At(640, 360));
    }
    other.effect->Release();
    // Release returns the references that are left. One means the effect is the only holder, so
    // the finished passes have left no reference behind.
    EXPECT_EQ(red->Release(), 1u) << "the effect still holds the texture";
    // This drops the effect's reference, the last one to the red texture.
    effect->SetTexture("tex", nullptr);
    green->Release();
}

// Walks through the states before Begin, between Begin and BeginPass, inside the pass and after
// it, trying calls that do not fit. A refused call must leave the state as it was: BeginPass(0)
// still succeeds after the second Begin and the wrong pass number are rejected, and EndPass still
// succeeds after the early End.
TEST_F(EffectDraw, CallsOutOfOrderAreRefused) {
    EXPECT_NE(effect->BeginPass(0), S_OK) << "before Begin";
    EXPECT_NE(effect->CommitChanges(), S_OK) << "outside a pass";
    EXPECT_NE(effect->SetTechnique("Other"), S_OK);
    EXPECT_EQ(effect->Begin(nullptr, 0), S_OK);
    EXPECT_NE(effect->Begin(nullptr, 0), S_OK) << "twice";
    EXPECT_NE(effect->BeginPass(1), S_OK) << "only pass 0";
    EXPECT_EQ(effect->BeginPass(0), S_OK);
    EXPECT_NE(effect->End(), S_OK) << "inside a pass";
    EXPECT_EQ(effect->EndPass(), S_OK);
    EXPECT_NE(effect->EndPass(), S_OK);
    EXPECT_EQ(effect->End(), S_OK);
    EXPECT_NE(effect->SetFloat("nothing", 1), S_OK);
    EXPECT_NE(effect->SetMatrix("tint", nullptr), S_OK);
    float back[4] = {};
    D3DXVECTOR4 v(1, 2, 3, 4);
    // Values can be set and read back with no pass open, so the effect keeps them itself. Index 2
    // is the third component, 3.
    effect->SetVector("tint", &v);
    ASSERT_EQ(effect->GetValue("tint", back, sizeof back), S_OK);
    EXPECT_EQ(back[2], 3);
}

}  // namespace
}  // namespace graphics_test
