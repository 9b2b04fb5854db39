/*
 * Checks that a GL program handed to the device takes over its drawing and receives position,
 * normal, uv and diffuse at locations 0 to 3. The test draws one quad in each of the two vertex
 * formats, so that the pixel colour reveals what arrived. It then gives the device program 0 and
 * expects the fixed-function camera to be in charge again.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "GraphicsFixture.h"

namespace graphics_test {
namespace {

GLuint Stage(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Shows which attribute arrives at which location: colour = diffuse, or (u, v, normal z).
GLuint AttributeProgram() {
    GLuint program = glCreateProgram();
    GLuint vs = Stage(GL_VERTEX_SHADER, R"(#version 450 core
        layout(location = 0) in vec3 position;
        layout(location = 1) in vec3 normal;
        layout(location = 2) in vec2 uv;
        layout(location = 3) in vec4 diffuse;
        uniform int showDiffuse;
        out vec4 color;
        void main() {
            gl_Position = vec4(position.xy * 0.1, 0.5, 1.0);
            color = showDiffuse != 0 ? diffuse : vec4(uv, normal.z, 1.0);
        })");
    GLuint fs = Stage(GL_FRAGMENT_SHADER, R"(#version 450 core
        in vec4 color;
        out vec4 fragColor;
        void main() { fragColor = color; })");
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    // A failed compile shows up here as well, because a shader that did not compile makes the link
    // fail.
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    EXPECT_EQ(ok, GL_TRUE);
    return program;
}

using EffectProgram = DeviceTest;

TEST_F(EffectProgram, OverrideGetsAttributesAtTheFixedLocations) {
    GLuint program = AttributeProgram();
    Device()->SetRenderState(D3DRS_LIGHTING, 0);
    Device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // The whole screen, clockwise.
    BoardVertex board[4] = {{-10, 10, 0, 0xFF20A060u, 0, 0}, {10, 10, 0, 0xFF20A060u, 1, 0},
                            {10, -10, 0, 0xFF20A060u, 1, 1}, {-10, -10, 0, 0xFF20A060u, 0, 1}};
    MeshVertex mesh[4] = {{-10, 10, 0, 0, 0, 0.25f, 0.5f, 0.75f}, {10, 10, 0, 0, 0, 0.25f, 0.5f, 0.75f},
                          {10, -10, 0, 0, 0, 0.25f, 0.5f, 0.75f}, {-10, -10, 0, 0, 0, 0.25f, 0.5f, 0.75f}};

    Device()->UseEffectProgram(program);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "showDiffuse"), 1);
    ClearBlue();
    // 0x142 is position, diffuse and one texture coordinate pair, the layout of BoardVertex; the
    // 0x112 below has a normal in place of diffuse, as MeshVertex does.
    Device()->SetFVF(0x142);
    Device()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, board, sizeof(BoardVertex));
    ReadBack();
    EXPECT_TRUE(Near(At(100, 100), Rgba{0x20, 0xA0, 0x60, 255})) << ToString(At(100, 100));

    // glUniform1i writes to the program in use, so bind ours again rather than rely on what the
    // draw left bound.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "showDiffuse"), 0);
    ClearBlue();
    Device()->SetFVF(0x112);
    Device()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, mesh, sizeof(MeshVertex));
    ReadBack();
    // (u, v, normal z) = (0.5, 0.75, 0.25) times 255 gives 128, 191 and 64.
    EXPECT_TRUE(Near(At(100, 100), Rgba{128, 191, 64, 255})) << ToString(At(100, 100));

    // Back to the fixed-function program: the world is drawn through the device transforms again.
    Device()->UseEffectProgram(0);
    SetCamera();
    ClearBlue();
    Device()->SetFVF(0x142);
    Device()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, board, sizeof(BoardVertex));
    ReadBack();
    EXPECT_TRUE(Near(At(640, 360), Rgba{0x20, 0xA0, 0x60, 255})) << ToString(At(640, 360));
    // At 36 pixels a unit the 20-unit board spans x 280 to 1000, so this corner stays blue; the
    // override program would have covered it.
    EXPECT_TRUE(Near(At(5, 5), Rgba{0, 0, 255, 255})) << "the camera sees only the middle";
    glDeleteProgram(program);
}

}  // namespace
}  // namespace graphics_test
