/*
 * Tests the parser that splits an effect file into a header (technique, pass, parameters) and its
 * two GLSL stages, without needing a graphics device. ParseEffectSource fills an EffectSource or
 * returns false with one message; StageText then turns the parsed result into the text of one
 * stage. Line numbers run through all the tests, because both header errors and later GLSL errors
 * have to point into the original file.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/EffectSource.h"

namespace {

const char* const kGood = R"(// a comment
technique Tech
pass 0

parameter float4x4 mW
parameter float refPower
parameter float3 camPos
parameter texture diffuseTex
parameter textureCUBE cubeTex
[vertex]
void main() { gl_Position = mW * vec4(camPos, refPower); }
[fragment]
out vec4 color;
void main() { color = texture(diffuseTex, vec2(0)) + texture(cubeTex, vec3(1)); }
)";

TEST(EffectSource, ReadsTheHeaderAndBothStages) {
    EffectSource source;
    std::string error;
    ASSERT_TRUE(ParseEffectSource(kGood, "Good.fx", source, error)) << error;
    EXPECT_EQ(source.technique, "Tech");
    ASSERT_EQ(source.parameters.size(), 5u);
    const struct {
        EffectParameterType type;
        const char* name;
    } expected[] = {{EffectParameterType::Float4x4, "mW"},
                    {EffectParameterType::Float, "refPower"},
                    {EffectParameterType::Float3, "camPos"},
                    {EffectParameterType::Texture, "diffuseTex"},
                    {EffectParameterType::TextureCube, "cubeTex"}};
    // Parameters keep the order in which the file declares them.
    for (std::size_t i = 0; i < source.parameters.size(); ++i) {
        EXPECT_EQ(source.parameters[i].type, expected[i].type) << i;
        EXPECT_EQ(source.parameters[i].name, expected[i].name) << i;
    }
    EXPECT_EQ(source.vertex, "void main() { gl_Position = mW * vec4(camPos, refPower); }\n");
    // The stored line is that of the first line after the marker, not of the marker itself.
    EXPECT_EQ(source.vertexLine, 11);
    EXPECT_EQ(source.fragmentLine, 13);
}

TEST(EffectSource, StagesGetTheParametersAsUniformsAndTheFilesLineNumbers) {
    EffectSource source;
    std::string error;
    ASSERT_TRUE(ParseEffectSource(kGood, "Good.fx", source, error)) << error;
    // The flag picks the stage: true gives the fragment text, false the vertex text.
    std::string fragment = StageText(source, true);
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test. GLSL allows nothing but comments and white space before the version
    // directive.
    EXPECT_EQ(fragment.rfind("#version 450 core\n", 0), 0u);
    for (const char* declaration : {"uniform mat4 mW;\n", "uniform float refPower;\n", "uniform vec3 camPos;\n",
                                    "uniform sampler2D diffuseTex;\n", "uniform samplerCube cubeTex;\n"}) {
        EXPECT_NE(fragment.find(declaration), std::string::npos) << declaration;
    }
    EXPECT_NE(fragment.find("#line 13\nout vec4 color;"), std::string::npos);
    EXPECT_NE(StageText(source, false).find("#line 11\nvoid main() { gl_Position"), std::string::npos);
}

TEST(EffectSource, BrokenHeadersAreReportedWithFileAndLine) {
    const std::string stages = "[vertex]\nvoid main() {}\n[fragment]\nvoid main() {}\n";
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"empty file", "", "Bad.fx: no technique is named"},
        {"no technique", "pass 0\n" + stages, "Bad.fx: no technique is named"},
        {"no pass", "technique T\n" + stages, "Bad.fx: no pass 0 is declared"},
        {"pass 1", "technique T\npass 1\n" + stages, "Bad.fx(2): only pass 0 is supported"},
        {"two techniques", "technique A\ntechnique B\n", "Bad.fx(2): only one technique is allowed"},
        {"technique without name", "technique\n", "Bad.fx(1): technique takes one name"},
        {"unknown type", "technique T\npass 0\nparameter float5 x\n" + stages,
         "Bad.fx(3): unknown parameter type 'float5'"},
        {"bad name", "technique T\nparameter float 2x\n", "Bad.fx(2): '2x' is not a parameter name"},
        {"reserved name", "technique T\nparameter float gl_x\n", "Bad.fx(2): 'gl_x' is not a parameter name"},
        {"name missing", "technique T\nparameter float\n", "Bad.fx(2): parameter takes a type and a name"},
        {"twice", "technique T\nparameter float a\nparameter float4 a\n", "Bad.fx(3): parameter 'a' is declared twice"},
        {"stray text", "technique T\nfloat4 x;\n", "Bad.fx(2): unknown line 'float4 x;' before the stages"},
        {"no fragment", "technique T\npass 0\n[vertex]\nvoid main() {}\n", "Bad.fx: no [fragment] stage"},
        {"no vertex", "technique T\npass 0\n[fragment]\nvoid main() {}\n", "Bad.fx: no [vertex] stage"},
        {"stage twice", "technique T\npass 0\n" + stages + "[vertex]\n", "Bad.fx(7): [vertex] appears twice"},
    };
    for (const auto& c : cases) {
        EffectSource source;
        std::string error;
        EXPECT_FALSE(ParseEffectSource(c.text, "Bad.fx", source, error)) << c.name;
        EXPECT_EQ(error, c.message) << c.name;
    }
}

TEST(EffectSource, WindowsLineEndsAndIndentedMarkersAreAccepted) {
    EffectSource source;
    std::string error;
    ASSERT_TRUE(ParseEffectSource("technique T\r\n  pass 0\r\n  [vertex]  \r\nA\r\n[fragment]\r\nB\r\n", "W.fx", source,
                                  error))
        << error;
    EXPECT_EQ(source.technique, "T");
    EXPECT_EQ(source.vertexLine, 4);
}

TEST(EffectSource, TooManyParametersAreRefused) {
    std::string text = "technique T\n";
    for (int i = 0; i < 65; ++i) text += "parameter float p" + std::to_string(i) + "\n";
    EffectSource source;
    std::string error;
    EXPECT_FALSE(ParseEffectSource(text, "Many.fx", source, error));
    EXPECT_EQ(error, "Many.fx(66): too many parameters");
}

}  // namespace
