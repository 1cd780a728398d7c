/*
 * Turns particles, trails and 3-D texts into textured quads on the CPU and draws them over the
 * scene. draw() collects them in one batch, with ranges that record the texture and blending of
 * each run of quads, and submits everything at the end. Texts are laid out before the font texture
 * is updated, because layout can bake new glyphs. The batch and its lists are refilled on each
 * call, so nothing carries over between cameras.
 */
#include "engine/render/gl/EffectRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/gl/FontTexture.h"
#include "engine/render/gl/GpuTextureCache.h"
#include "engine/render/gl/RenderList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::gl {

namespace {
constexpr int kDotSize = 64;
// 3-D text is laid out at this many units per em, then scaled to the world.
constexpr float kLayoutEm = 100.0f;

// White everywhere with the shape in alpha, so the vertex colour tints it. Alpha is (1 - r * r)
// squared, which fades smoothly to 0 at the rim: at r = 0.5 it is 0.5625, stored as 143.
GLuint makeSoftDot() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kDotSize * kDotSize * 4));
    for (int y = 0; y < kDotSize; ++y)
        for (int x = 0; x < kDotSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kDotSize * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / kDotSize * 2 - 1;
            // The clamp keeps the corners clear: without it r reaches about 1.39 there and the
            // formula rises again to about 0.88.
            const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            const float a = (1 - r * r) * (1 - r * r);
            std::uint8_t* p = &pixels[static_cast<std::size_t>((y * kDotSize + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
    return createTexture(kDotSize, kDotSize, pixels.data(), false, 1);
}
} // namespace

// Creates a GL texture, so a context must be current here and in the destructor.
EffectRenderer::EffectRenderer(QuadPrograms& programs, GpuTextureCache& textures, FontAtlas& fonts, FontTexture& fontTexture)
    : _programs(programs), _textures(textures), _fonts(fonts), _fontTexture(fontTexture), _softDot(makeSoftDot()) {
    _ranges.reserve(64);
    _sorted.reserve(32);
}

EffectRenderer::~EffectRenderer() { glDeleteTextures(1, &_softDot); }

void EffectRenderer::draw(const RenderList& list, const CameraView& camera, bool trailsOnly) {
    _batch.clear();
    _ranges.clear();
    if (!trailsOnly) {
        _sorted.clear();
        for (const ParticleSystem* p : list.particles)
            _sorted.push_back({glm::distance(p->transform().position(), camera.position), p});
        // Farthest system first, so that nearer ones blend over it. The order is per system, by
        // its object's position; the particles inside one are not sorted.
        std::sort(_sorted.begin(), _sorted.end());
        for (const Sorted& s : _sorted) addParticles(*s.system, camera);
    }
    for (const TrailRenderer* t : list.trails) addTrail(*t, camera);
    if (!trailsOnly && _fonts.ready()) {
        const std::size_t batched = _batch.size(), ranges = _ranges.size();
        const int atlasRows = _fonts.height();
        for (const TextMesh* t : list.texts) addText(*t);
        // The atlas grew for a new glyph, which moves every glyph's coordinates: the texts
        // are laid out again.
        if (_fonts.height() != atlasRows) {
            // One repeat is enough: the first pass already baked the glyphs these texts need, so
            // the second cannot grow the atlas. Particles and trails lie before the marks and
            // stay.
            _batch.truncate(batched);
            _ranges.resize(ranges);
            for (const TextMesh* t : list.texts) addText(*t);
        }
    }
    if (_ranges.empty()) return;
    // Comes after all layout and before the draw: new glyphs must reach the GPU, and the shadow
    // offset depends on the atlas height.
    _fontTexture.update();
    _programs.setGlyphShadow(_fonts.glyphShadowOffset());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Solid geometry still hides effects, but effects write no depth, or a translucent quad would
    // cut out whatever is drawn behind it later. Writing is turned on again below because a depth
    // clear obeys this mask too.
    glDepthMask(GL_FALSE);
    _programs.draw(_batch, _ranges, camera.viewProjection);
    glDepthMask(GL_TRUE);
}

void EffectRenderer::addParticles(const ParticleSystem& s, const CameraView& c) {
    const std::size_t first = _batch.size();
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (std::size_t i = 0; i < s.particleCount(); ++i) {
        const Particle& p = s.particle(i);
        // A lifetime of 0 counts as ended, which avoids the division and gives the end colour.
        const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        const glm::vec4 color = glm::mix(s.startColor, s.endColor, t);
        if (color.w <= 0 || p.size <= 0) continue;
        const glm::vec3 r = c.right * (p.size * 0.5f), u = c.up * (p.size * 0.5f);
        const glm::vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u};
        _batch.add(corners, uv, color);
    }
    const GLuint texture = s.texture ? _textures.get(s.texture.get()) : _softDot;
    QuadPrograms::extend(_ranges, texture, false, s.additive ? QuadPrograms::Blend::Additive : QuadPrograms::Blend::Alpha, first,
                         _batch.size() - first);
}

void EffectRenderer::addTrail(const TrailRenderer& t, const CameraView& c) {
    const std::size_t n = t.pointCount();
    if (n < 2) return;
    const std::size_t first = _batch.size();
    auto sideAt = [&](std::size_t i, glm::vec3& side, float& halfWidth, glm::vec4& color) {
        const TrailRenderer::Point& p = t.point(i);
        const glm::vec3 tangent = t.point(std::min(i + 1, n - 1)).position - t.point(i > 0 ? i - 1 : 0).position;
        // Perpendicular to both the trail and the line to the camera, which turns the ribbon's
        // flat side to the viewer. It vanishes when points coincide or the trail runs straight at
        // the camera; the camera's right axis then stands in.
        glm::vec3 s = glm::cross(tangent, c.position - p.position);
        const float len = glm::length(s);
        side = len > 1e-8f ? s / len : c.right;
        // Newest point (age 0) at the start width and colour, the tail at the end ones.
        const float k = t.time > 0 ? std::clamp(p.age / t.time, 0.0f, 1.0f) : 1.0f;
        // With the default widths and time, a point aged 0.125 s has k = 0.5: width 0.04, so 0.02
        // to each side.
        halfWidth = 0.5f * glm::mix(t.startWidth, t.endWidth, k);
        color = glm::mix(t.startColor, t.endColor, k);
    };
    glm::vec3 sideA, sideB;
    float wA, wB;
    glm::vec4 cA, cB;
    sideAt(0, sideA, wA, cA);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        sideAt(i + 1, sideB, wB, cB);
        const glm::vec3 a = t.point(i).position, b = t.point(i + 1).position;
        const glm::vec3 corners[4] = {a - sideA * wA, b - sideB * wB, b + sideB * wB, a + sideA * wA};
        // Across the ribbon the soft dot's middle row: opaque in the middle, soft at the edges.
        const glm::vec2 uv[4] = {{0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0.5f, 1}};
        const glm::vec4 colors[4] = {cA, cB, cB, cA};
        _batch.add(corners, uv, colors);
        // The next quad starts with this one's end values, so neighbours share an edge without
        // cracks.
        sideA = sideB;
        wA = wB;
        cA = cB;
    }
    QuadPrograms::extend(_ranges, _softDot, false, QuadPrograms::Blend::Alpha, first, _batch.size() - first);
}

void EffectRenderer::addText(const TextMesh& t) {
    FontFace& face = _fonts.face(false);
    // Cap height is a divisor in the scale below. At 0.7 em a capital is 70 layout units tall, so
    // a characterSize of 0.35 gives a scale of 0.005.
    if (face.capHeight() <= 0 || t.characterSize <= 0 || t.color.w <= 0) return;
    TextLayout::Request r;
    r.text = t.text;
    r.fontSize = r.minFontSize = kLayoutEm;
    r.alignment = t.anchor == TextMesh::Anchor::Left    ? TextAlignment::MiddleLeft
                  : t.anchor == TextMesh::Anchor::Right ? TextAlignment::MiddleRight
                                                        : TextAlignment::MiddleCenter;
    _layout.layout(face, r);
    // Capitals are characterSize tall; the text runs along the object's -X, so that it
    // reads left to right for a viewer on its +Z side looking along -Z.
    const float scale = t.characterSize / (face.capHeight() * kLayoutEm);
    const glm::mat4 model = t.transform().localToWorldMatrix();
    const std::size_t first = _batch.size();
    for (const GlyphQuad& g : _layout.quads()) {
        auto at = [&](float x, float y) { return glm::vec3(model * glm::vec4(-x * scale, y * scale, 0, 1)); };
        const glm::vec3 corners[4] = {at(g.min.x, g.min.y), at(g.max.x, g.min.y), at(g.max.x, g.max.y), at(g.min.x, g.max.y)};
        const glm::vec2 uv[4] = {g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}};
        _batch.add(corners, uv, t.color);
    }
    QuadPrograms::extend(_ranges, _fontTexture.id(), true, QuadPrograms::Blend::Alpha, first, _batch.size() - first);
}

} // namespace engine::gl
