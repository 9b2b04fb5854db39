#pragma once
// The GL compiler's or linker's text, for the messages that report a shader that fails, and
// the build of a program from its two stages that reports with it.
#include <epoxy/gl.h>

#include <string>

std::string ShaderInfoLog(GLuint shader);
std::string ProgramInfoLog(GLuint program);

// A program of a vertex and a fragment stage named name in the messages; 0, with what the
// compiler or the linker said added to log, when a stage does not compile or the two do not link.
GLuint BuildProgram(const char* vertex, const char* fragment, const std::string& name, std::string& log);
