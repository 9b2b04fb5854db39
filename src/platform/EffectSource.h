#pragma once
// Our effect file format: a short header naming the technique, its pass and the effect
// parameters, then the GLSL of the two stages.
//
//   // comment
//   technique Tech
//   pass 0
//   parameter float4x4 mW          (float, float3, float4, float4x4, texture, textureCUBE)
//   [vertex]
//   ... GLSL ...                    attributes: location 0 position, 1 normal, 2 texcoord0
//   [fragment]
//   ... GLSL ...
//
// The parameters become uniforms of the same names in both stages; the stages must not
// declare them again, nor a #version line.
#include <string>
#include <vector>

enum class EffectParameterType { Float, Float3, Float4, Float4x4, Texture, TextureCube };

struct EffectParameterDecl {
    EffectParameterType type;
    std::string name;
};

struct EffectSource {
    std::string technique;
    std::vector<EffectParameterDecl> parameters;
    std::string vertex;
    std::string fragment;
    int vertexLine = 0;  // the file's line number of each stage's first line
    int fragmentLine = 0;
};

// Floats in a parameter's value; 0 for textures.
int FloatCount(EffectParameterType type);
bool IsTexture(EffectParameterType type);

// False with a message naming the file and line when the text is not an effect.
bool ParseEffectSource(const std::string& text, const std::string& fileName, EffectSource& out, std::string& error);
// The GLSL given to the compiler for one stage: version, the parameters as uniforms,
// then the stage itself numbered as in the file.
std::string StageText(const EffectSource& source, bool fragment);
