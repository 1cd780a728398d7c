#pragma once
// An RGBA picture being painted. Shapes are given as signed distance functions in pixel
// units (negative inside), which makes every edge anti-aliased for free and lets the same
// shape be drawn hard, soft (shadows, glows) or grown (outlines). Pixels are kept
// premultiplied so that painting over transparent areas composes correctly; the output
// is straight alpha, with fully transparent pixels set to a matte colour so that texture
// filtering never bleeds black into the edges of a sprite.

#include "Color.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace imagegen {

// An axis-aligned rectangle in pixel units (x0, y0 inclusive corner; x1, y1 exclusive).
struct Box {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;

    static Box around(glm::vec2 centre, glm::vec2 half)
    {
        return {centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y};
    }
    Box grown(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
};

class Canvas {
public:
    Canvas(int width, int height, Color matte = Color{1, 1, 1, 0});

    int width() const { return _width; }
    int height() const { return _height; }
    Box bounds() const { return {0.0f, 0.0f, static_cast<float>(_width), static_cast<float>(_height)}; }

    // Replaces every pixel.
    void clear(Color c);

    // Composites paint(p) over every pixel of the box; p is the pixel centre.
    template <class Paint>
    void shade(const Box& box, Paint&& paint)
    {
        forEach(box, [&](int x, int y, glm::vec2 p) { blend(x, y, paint(p), 1.0f); });
    }

    // Composites paint(p) over the pixels where dist(p) < 0, with an edge ramp "soft" pixels
    // wide: 1 gives a crisp anti-aliased edge, larger values a blurred one (a shadow, a glow).
    template <class Dist, class Paint>
    void draw(const Box& box, Dist&& dist, Paint&& paint, float soft = 1.0f)
    {
        const float s = std::max(soft, 1e-3f);
        forEach(box.grown(s + 1.0f), [&](int x, int y, glm::vec2 p) {
            const float cov = coverage(dist(p), s);
            if (cov > 0.0f)
                blend(x, y, paint(p), cov);
        });
    }

    // Same as draw, for textures that wrap horizontally (a skin round the finger, the sky,
    // a tiling surface): the shape is also tried one picture width to the left and right.
    template <class Dist, class Paint>
    void drawWrapped(const Box& box, Dist&& dist, Paint&& paint, float soft = 1.0f)
    {
        const float w = static_cast<float>(_width);
        for (int k = -1; k <= 1; ++k) {
            const float off = static_cast<float>(k) * w;
            const Box shifted{box.x0 + off, box.y0, box.x1 + off, box.y1};
            if (shifted.x1 + soft + 1.0f < 0.0f || shifted.x0 - soft - 1.0f > w)
                continue;
            draw(shifted, [&](glm::vec2 p) { return dist(glm::vec2(p.x - off, p.y)); },
                 [&](glm::vec2 p) { return paint(glm::vec2(p.x - off, p.y)); }, soft);
        }
    }

    // Composites c over pixel (x, y) with the given coverage (0 .. 1).
    void blend(int x, int y, Color c, float cov)
    {
        float* px = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
        const float a = std::clamp(c.a * cov, 0.0f, 1.0f);
        const float keep = 1.0f - a;
        px[0] = c.r * a + px[0] * keep;
        px[1] = c.g * a + px[1] * keep;
        px[2] = c.b * a + px[2] * keep;
        px[3] = a + px[3] * keep;
    }

    // The straight-alpha colour of a pixel.
    Color at(int x, int y) const;

    // Multiplies the alpha of every pixel by mask(p) (0 .. 1): cut-outs such as rounded corners.
    template <class Mask>
    void mask(Mask&& m)
    {
        forEach(bounds(), [&](int x, int y, glm::vec2 p) {
            const float k = std::clamp(m(p), 0.0f, 1.0f);
            float* px = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
            for (int i = 0; i < 4; ++i)
                px[i] *= k;
        });
    }

    // 8-bit straight RGBA, rows from the top, rounded to nearest.
    std::vector<std::uint8_t> rgba8() const;

    // Anti-aliasing ramp: how much of a pixel whose centre is at distance d is inside.
    static float coverage(float d, float soft)
    {
        const float t = std::clamp(0.5f - d / soft, 0.0f, 1.0f);
        return soft <= 1.5f ? t : t * t * (3.0f - 2.0f * t);
    }

private:
    template <class Fn>
    void forEach(const Box& box, Fn&& fn)
    {
        const int x0 = std::max(0, static_cast<int>(std::floor(box.x0)));
        const int y0 = std::max(0, static_cast<int>(std::floor(box.y0)));
        const int x1 = std::min(_width, static_cast<int>(std::ceil(box.x1)));
        const int y1 = std::min(_height, static_cast<int>(std::ceil(box.y1)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                fn(x, y, glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
    }

    int _width;
    int _height;
    Color _matte;
    std::vector<float> _pixels;   // premultiplied RGBA
};

} // namespace imagegen
