#pragma once
// One linked GLSL ES 3.00 program and the locations of the uniforms its callers set. A
// program that fails to compile or link logs the driver's message once and stays unusable
// (valid() is false), so the renderer skips what it would have drawn instead of stopping.

#include <GLES3/gl3.h>

#include <string>

namespace engine::gl {

class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // `defines` is inserted after the version line ("#define SHADOWS\n"), so one source
    // serves several variants.
    bool build(const char* name, const char* vertexSource, const char* fragmentSource, const std::string& defines = {});
    bool valid() const { return _program != 0; }
    GLuint program() const { return _program; }
    void use() const { glUseProgram(_program); }
    // -1 when the program has no such active uniform (GL ignores writes to -1).
    GLint uniform(const char* name) const;
    // Binds a sampler uniform to a texture unit, once, at set-up.
    void setSampler(const char* name, int unit) const;

private:
    GLuint _program = 0;
};

} // namespace engine::gl
