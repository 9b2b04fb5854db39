#pragma once
// The GL compiler's or linker's text, for the messages that report a shader that fails.
#include <epoxy/gl.h>

#include <string>

std::string ShaderInfoLog(GLuint shader);
std::string ProgramInfoLog(GLuint program);
