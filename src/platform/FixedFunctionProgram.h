#pragma once
// The one GLSL program that stands in for Direct3D's fixed-function pipeline: transforms,
// per-vertex lighting with light 0 and the material, texture stage 0 and the alpha test,
// all driven by the device state of each draw. Only the GL backend includes this.
#include <epoxy/gl.h>

#include "platform/RenderBackend.h"

class FixedFunctionProgram {
public:
    FixedFunctionProgram() = default;
    ~FixedFunctionProgram();
    FixedFunctionProgram(const FixedFunctionProgram&) = delete;
    FixedFunctionProgram& operator=(const FixedFunctionProgram&) = delete;

    // False (with a message on standard error) when the driver rejects the program.
    bool Build();
    // Makes the program current with the state of this draw; uploads only what changed.
    void Use(const DrawState& state);

    // The uniform block, laid out as std140.
    struct Block {
        float world[16];
        float view[16];
        float projection[16];
        float materialDiffuse[4];
        float materialAmbient[4];
        float materialSpecular[4];
        float materialEmissive[4];
        float lightDiffuse[4];
        float lightSpecular[4];
        float lightAmbient[4];
        float lightDirection[4];
        float globalAmbient[4];
        float materialPower;
        GLint flags;
        GLint colorOp;
        GLint colorArg1;
        GLint colorArg2;
        GLint alphaOp;
        GLint alphaArg1;
        GLint alphaArg2;
        GLint alphaFunc;
        float alphaRef;
        float padding[2];
    };
    static Block BlockFor(const DrawState& state);

private:
    GLuint program = 0;
    GLuint uniformBuffer = 0;
    Block uploaded{};
    bool uploadedValid = false;
};
