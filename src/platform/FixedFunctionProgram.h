#pragma once
// The one GLSL program that stands in for Direct3D's fixed-function pipeline: transforms,
// per-vertex lighting with light 0 and the material, texture stage 0 and the alpha test,
// all driven by the device state of each draw. Only the GL backend includes this.
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include "platform/RenderBackend.h"

class FixedFunctionProgram {
public:
    FixedFunctionProgram() = default;
    ~FixedFunctionProgram();
    FixedFunctionProgram(const FixedFunctionProgram&) = delete;
    FixedFunctionProgram& operator=(const FixedFunctionProgram&) = delete;

    // False (with a message on standard error) when the driver rejects the program.
    bool Build();
    // The program for the state of this draw, its uniforms brought up to date (only what
    // changed is sent); the caller makes it current. 0 when no program could be built for it
    // (the draw is then left out).
    GLuint Use(const DrawState& state);

    // The program's uniforms as the device state gives them.
    struct Uniforms {
        float world[16];
        float view[16];
        float projection[16];
        // material diffuse, ambient, specular, emissive; light diffuse, specular, ambient,
        // direction; global ambient; fog
        float colors[10][4];
        // flags, colour op and arguments, alpha op and arguments, alpha function
        GLint states[8];
        // material power, alpha reference, fog start and end
        float scalars[4];
    };
    static Uniforms UniformsFor(const DrawState& state);

private:
    // One linked program per combination of the states the fragment stage depends on.
    struct Variant {
        GLuint program = 0;
        GLint worldAt = -1;
        GLint viewAt = -1;
        GLint projectionAt = -1;
        GLint colorsAt = -1;
        GLint statesAt = -1;
        GLint scalarsAt = -1;
        Uniforms uploaded{};
        bool uploadedValid = false;
    };
    Variant* Find(const GLint (&states)[8]);

    GLuint vertexShader = 0;
    std::unordered_map<std::uint64_t, Variant> variants;
};
