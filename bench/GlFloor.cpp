// quobble-gl-floor: the resident memory that the GL driver costs before the game draws
// anything of its own. Opens the window exactly as the game does (GLFW, OpenGL ES 3, no
// depth or stencil in the window), draws one triangle with one shader for a number of frames
// and prints the peak resident set with the same breakdown quobble-frame prints. Under Xvfb
// this is Mesa's llvmpipe: LLVM's libraries, the shader JIT and the rasteriser's threads,
// which the match's figure contains and no change of ours can remove.
//
//   quobble-gl-floor [--size WxH] [--frames N]
#include "bench/MemoryReport.h"
#include "engine/platform/glfw/GlfwWindow.h"

#include <GLES3/gl3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

GLuint compile(GLenum kind, const char* source) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

} // namespace

int main(int argc, char** argv) {
    engine::GlfwWindow::Options options;
    options.width = 1136;
    options.height = 640;
    int frames = 60;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--size" && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &options.width, &options.height) == 2) {
            ++i;
        } else if (a == "--frames" && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            frames = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: quobble-gl-floor [--size WxH] [--frames N]\n");
            return 2;
        }
    }
    std::string error;
    auto window = engine::GlfwWindow::open(options, error);
    if (!window) {
        std::fprintf(stderr, "quobble-gl-floor: no window: %s\n", error.c_str());
        return 1;
    }
    window->setVsync(false);
    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, "#version 300 es\n"
                                                      "layout(location = 0) in vec2 p;\n"
                                                      "void main() { gl_Position = vec4(p, 0.0, 1.0); }\n"));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, "#version 300 es\n"
                                                        "precision mediump float;\n"
                                                        "out vec4 c;\n"
                                                        "void main() { c = vec4(1.0, 0.5, 0.2, 1.0); }\n"));
    glLinkProgram(program);
    const float triangle[] = {-0.8f, -0.8f, 0.8f, -0.8f, 0.0f, 0.8f};
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    const glm::ivec2 size = window->framebufferSize();
    glViewport(0, 0, size.x, size.y);
    for (int i = 0; i < frames; ++i) {
        glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        window->swapBuffers();
        window->pollEvents();
    }
    glFinish();
    const char* lp = std::getenv("LP_NUM_THREADS");
    std::printf("window %dx%d, one triangle, LP_NUM_THREADS=%s, %d frames\n", size.x, size.y, lp ? lp : "(unset)", frames);
    bench::printMemoryReport(stdout);
    return 0;
}
