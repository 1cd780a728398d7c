/*
 * Compiles and links a vertex and fragment shader pair into one program, with a set of defines
 * spliced into both sources. Failures are logged with the driver's message and leave the object
 * without a program, a state in which uniform lookups and sampler settings do nothing harmful.
 */
#include "engine/render/gl/GlShader.h"

#include "engine/core/Log.h"

#include <string>
#include <vector>

namespace engine::gl {

namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating zero. The buffer holds at least one character,
    // and the trailing zeros and line breaks are then trimmed, so "a\nb\n" is logged as "a b".
    std::string text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (program) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

GLuint compile(const char* name, GLenum stage, const char* source, const std::string& defines) {
    // The version line must come first; the variant's defines follow it.
    std::string text = source;
    const std::size_t eol = text.find('\n');
    // After "#version 300 es" the line break is at 15 and the defines go in at 16. They need a
    // line break of their own at the end, or the last would run into the next source line.
    text.insert(eol == std::string::npos ? text.size() : eol + 1, defines);
    const GLuint shader = glCreateShader(stage);
    const char* sources[] = {text.c_str()};
    glShaderSource(shader, 1, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::error(std::string("renderer: shader \"") + name + "\" (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   ") does not compile: " + infoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlShader::~GlShader() {
    if (_program) glDeleteProgram(_program);
}

bool GlShader::build(const char* name, const char* vertexSource, const char* fragmentSource, const std::string& defines) {
    // The old program goes first, so a failed rebuild leaves none, and uniform locations fetched
    // earlier no longer apply.
    if (_program) glDeleteProgram(_program);
    _program = 0;
    const GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource, defines);
    // The fragment stage is skipped when the vertex stage fails, so only the vertex shader can
    // need deleting below.
    const GLuint fs = vs ? compile(name, GL_FRAGMENT_SHADER, fragmentSource, defines) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute slots are fixed for every program so that one vertex layout serves them all.
    glBindAttribLocation(program, 0, "aPosition");
    glBindAttribLocation(program, 1, "aNormal");
    glBindAttribLocation(program, 2, "aUv");
    glBindAttribLocation(program, 3, "aColor");
    // Attribute bindings take effect at linking, so they must all be made before this.
    glLinkProgram(program);
    // GL keeps attached shaders alive until the program itself is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::error(std::string("renderer: shader \"") + name + "\" does not link: " + infoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    _program = program;
    return true;
}

// GL silently ignores a value set at location -1, so callers need not check for a missing uniform.
GLint GlShader::uniform(const char* name) const { return _program ? glGetUniformLocation(_program, name) : -1; }

void GlShader::setSampler(const char* name, int unit) const {
    if (!_program) return;
    // glUniform1i acts on the current program, so this one is made current and stays so. The unit
    // is a plain index: 2 means GL_TEXTURE2.
    glUseProgram(_program);
    glUniform1i(glGetUniformLocation(_program, name), unit);
}

} // namespace engine::gl
