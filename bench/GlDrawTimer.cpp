// libquobble-gl-timer.so: times every GL draw, blit, clear, shader compile and link, and
// texture upload of a process it is preloaded into, and prints each call slower than a
// threshold with what decides which compiled shader variant the driver needs for it: the
// program (named by the last uniform its shaders declare and their defines), blending, the
// depth test, the colour mask, the target framebuffer and whether it has a depth buffer,
// and the textures on the first units with their sizes (whether each side is a power of
// two), formats and mipmaps. On a first launch under Mesa's llvmpipe a slow draw is a
// variant being compiled; two slow draws of one program differ in one of these. Totals per
// kind of call are printed at exit.
//
//   LD_PRELOAD=build/release/bench/libquobble-gl-timer.so [QT_GL_TIMER_MS=3] PROGRAM ...
//
// For example, the menu's first frame with the driver's own shader cache off, as on a first
// launch (MESA_SHADER_CACHE_DISABLE=true), and the preload given as here:
//   LD_PRELOAD=build/release/bench/libquobble-gl-timer.so build/release/bench/quobble-frame --startup
#include <GLES3/gl3.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

#ifndef GL_TEXTURE_WIDTH
#define GL_TEXTURE_WIDTH 0x1000
#define GL_TEXTURE_HEIGHT 0x1001
#define GL_TEXTURE_INTERNAL_FORMAT 0x1003
#endif

enum Kind { kDrawElements, kDrawArrays, kLink, kCompile, kClear, kBlit, kUpload, kMipmaps, kKinds };
const char* const kNames[kKinds] = {"glDrawElements", "glDrawArrays", "glLinkProgram", "glCompileShader",
                                    "glClear", "glBlitFramebuffer", "texture upload", "glGenerateMipmap"};

// Names by GL object name; objects past the table go unnamed.
constexpr unsigned kNamed = 4096;
constexpr std::size_t kNameLength = 96;
char shaderNames[kNamed][kNameLength];
char programNames[kNamed][kNameLength];

struct Totals {
    double seconds = 0;
    int calls = 0, slow = 0;
};
Totals totals[kKinds];
double start = 0;
double threshold = 0.003;

double now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <class F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

__attribute__((constructor)) void begin() {
    start = now();
    if (const char* ms = std::getenv("QT_GL_TIMER_MS")) threshold = std::atof(ms) / 1000;
}

__attribute__((destructor)) void end() {
    for (int k = 0; k < kKinds; ++k)
        if (totals[k].calls)
            std::fprintf(stderr, "gl-timer %-18s %6d calls, %4d slow, %9.1f ms\n", kNames[k], totals[k].calls, totals[k].slow,
                         totals[k].seconds * 1e3);
}

// The last uniform the shader declares, then its defines: "uFog LIT SHADOWS" for a shader
// with "#define LIT" and "#define SHADOWS" lines.
void nameShader(GLuint shader, const char* source) {
    if (shader >= kNamed) return;
    char* out = shaderNames[shader];
    std::size_t used = 0;
    out[0] = '\0';
    const char* last = nullptr;
    for (const char* p = source; (p = std::strstr(p, "\nuniform ")) != nullptr; ++p) last = p;
    if (last) {
        const char* type = last + 9;
        const char* name = type + std::strcspn(type, " ");
        name += std::strspn(name, " ");
        used = std::min(std::strcspn(name, " ;[\n"), kNameLength - 1);
        std::memcpy(out, name, used);
        out[used] = '\0';
    }
    for (const char* p = source; (p = std::strstr(p, "#define ")) != nullptr;) {
        p += 8;
        const std::size_t length = std::strcspn(p, " \n");
        if (used + length + 2 >= kNameLength) break;
        if (used) out[used++] = ' ';
        std::memcpy(out + used, p, length);
        used += length;
        out[used] = '\0';
    }
}

void describeTexture(int unit, char* out, std::size_t size) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    GLint texture = 0, sampler = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
    if (!texture) {
        std::snprintf(out, size, " u%d -", unit);
        return;
    }
    using LevelQuery = void (*)(GLenum, GLint, GLenum, GLint*);
    static const auto level = real<LevelQuery>("glGetTexLevelParameteriv");
    GLint w = 0, h = 0, format = 0, below = 0, minFilter = 0;
    if (level) {
        level(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        level(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        level(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        level(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &below);
    }
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    const auto pow2 = [](GLint v) { return v > 0 && (v & (v - 1)) == 0 ? 'p' : 'n'; };
    std::snprintf(out, size, " u%d tex %d %dx%d (%c%c) format 0x%x%s min 0x%x%s", unit, texture, w, h, pow2(w), pow2(h), format,
                  below > 0 ? " mipmapped" : "", minFilter, sampler ? " sampler" : "");
}

void note(Kind kind, double seconds) {
    Totals& t = totals[kind];
    ++t.calls;
    t.seconds += seconds;
    if (seconds <= threshold) return;
    ++t.slow;
    GLint program = 0, framebuffer = 0, source = 0, destination = 0, depthType = GL_NONE, mask[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    glGetIntegerv(GL_COLOR_WRITEMASK, mask);
    if (framebuffer)
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depthType);
    GLint depthFunc = 0, depthWrites = 0, active = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glGetIntegerv(GL_DEPTH_WRITEMASK, &depthWrites);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    char units[2][192];
    for (int u = 0; u < 2; ++u) describeTexture(u, units[u], sizeof units[u]);
    glActiveTexture(static_cast<GLenum>(active));
    char blend[32] = "off", depth[32] = "off";
    if (glIsEnabled(GL_BLEND)) std::snprintf(blend, sizeof blend, "0x%x/0x%x", source, destination);
    if (glIsEnabled(GL_DEPTH_TEST)) std::snprintf(depth, sizeof depth, "0x%x%s", depthFunc, depthWrites ? " writes" : "");
    const char* name = program > 0 && static_cast<unsigned>(program) < kNamed ? programNames[program] : "";
    std::fprintf(stderr,
                 "gl-timer %8.3f s %-18s %7.1f ms  program %d [%s] blend %s depth %s colour %d%d%d%d framebuffer %d%s%s%s\n",
                 now() - start, kNames[kind], seconds * 1e3, program, name, blend, depth, mask[0], mask[1], mask[2], mask[3],
                 framebuffer, framebuffer && depthType != GL_NONE ? " with depth" : "", units[0], units[1]);
}

} // namespace

#define QT_TIMED(kind, name, params, args)                                                                               \
    extern "C" void name params {                                                                                        \
        using Function = void(*) params;                                                                                 \
        static const auto call = real<Function>(#name);                                                                  \
        const double before = now();                                                                                     \
        call args;                                                                                                       \
        note(kind, now() - before);                                                                                      \
    }

QT_TIMED(kDrawElements, glDrawElements, (GLenum m, GLsizei c, GLenum t, const void* i), (m, c, t, i))
QT_TIMED(kDrawElements, glDrawElementsInstanced, (GLenum m, GLsizei c, GLenum t, const void* i, GLsizei n), (m, c, t, i, n))
QT_TIMED(kDrawArrays, glDrawArrays, (GLenum m, GLint f, GLsizei c), (m, f, c))
QT_TIMED(kLink, glLinkProgram, (GLuint p), (p))
QT_TIMED(kCompile, glCompileShader, (GLuint s), (s))
QT_TIMED(kClear, glClear, (GLbitfield b), (b))
QT_TIMED(kBlit, glBlitFramebuffer,
         (GLint a, GLint b, GLint c, GLint d, GLint e, GLint f, GLint g, GLint h, GLbitfield m, GLenum filter),
         (a, b, c, d, e, f, g, h, m, filter))
QT_TIMED(kUpload, glTexImage2D,
         (GLenum t, GLint l, GLint i, GLsizei w, GLsizei h, GLint b, GLenum f, GLenum y, const void* p), (t, l, i, w, h, b, f, y, p))
QT_TIMED(kUpload, glTexSubImage2D,
         (GLenum t, GLint l, GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum k, const void* p), (t, l, x, y, w, h, f, k, p))
QT_TIMED(kMipmaps, glGenerateMipmap, (GLenum t), (t))

extern "C" void glShaderSource(GLuint shader, GLsizei count, const GLchar* const* sources, const GLint* lengths) {
    using Function = void (*)(GLuint, GLsizei, const GLchar* const*, const GLint*);
    static const auto call = real<Function>("glShaderSource");
    if (count > 0 && sources && sources[0]) nameShader(shader, sources[0]);
    call(shader, count, sources, lengths);
}

// A program takes the name of the last shader attached, the fragment shader in this game.
extern "C" void glAttachShader(GLuint program, GLuint shader) {
    using Function = void (*)(GLuint, GLuint);
    static const auto call = real<Function>("glAttachShader");
    if (program < kNamed && shader < kNamed) std::memcpy(programNames[program], shaderNames[shader], kNameLength);
    call(program, shader);
}
