/*
 * Compiles and links shader programs and turns GL's info logs into strings; shaders and programs
 * share one log reader, which is handed the matching pair of GL query functions.
 */
#include "platform/GLInfoLog.h"

namespace {

std::string InfoLog(GLuint object, void (*getLength)(GLuint, GLenum, GLint*),
                    void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*)) {
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing null and is 0 when there is no log, so at least one byte is
    // kept: "error" reports 6.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    getLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    // Going through the C string drops that null: 6 bytes give 5 characters.
    return log.c_str();
}

}  // namespace

std::string ShaderInfoLog(GLuint shader) {
    return InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
}

std::string ProgramInfoLog(GLuint program) {
    return InfoLog(program, glGetProgramiv, glGetProgramInfoLog);
}

GLuint BuildProgram(const char* vertex, const char* fragment, const std::string& name, std::string& log) {
    GLuint program = glCreateProgram();
    bool ok = true;
    for (bool isFragment : {false, true}) {
        const char* text = isFragment ? fragment : vertex;
        GLuint shader = glCreateShader(isFragment ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint compiled = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        // A failed stage does not end the loop, so one call reports the errors of both.
        if (compiled != GL_TRUE) {
            log += name + (isFragment ? " [fragment]:\n" : " [vertex]:\n") + ShaderInfoLog(shader);
            ok = false;
        }
        glAttachShader(program, shader);
        // Must follow the attach, which keeps the shader alive until then.
        glDeleteShader(shader);  // freed with the program
    }
    if (ok) {
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            log += name + " (link):\n" + ProgramInfoLog(program);
            ok = false;
        }
    }
    // Deleting the program also releases its attached shaders.
    if (!ok) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}
