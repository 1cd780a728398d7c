/*
 * Paints the textures of the court's surroundings, each method on its own and sharing no state
 * with the others. Sizes follow mostly from the canvas, and noise comes from fixed seeds, so a
 * given canvas size yields the same picture each time. The opaque surfaces are first shaded pixel
 * by pixel, with seats and knots then drawn on top, while the net paints only its cords. Where
 * noise runs across the width, its period equals the number of cells that fit there, so the left
 * and right edges join.
 */
#include "SceneryPainter.h"

#include "Noise.h"
#include "Sdf.h"

#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace imagegen {

namespace {

using glm::vec2;
using glm::vec3;
constexpr float kPi = sdf::kPi;

// The shorter way round between two positions on a loop: with a period of 32, positions 31 and 0
// are 1 apart, not 31.
float wrapDistance(float a, float b, float period)
{
    const float d = std::fmod(std::abs(a - b), period);
    return std::min(d, period - d);
}

} // namespace

// Cords run along the left and top borders, so half of each lies on the neighbouring tile. The
// cell size comes from the width for both directions; the pattern therefore repeats vertically if
// the height is a whole number of cells.
void SceneryPainter::net(Canvas& canvas)
{
    constexpr int kCells = 8;
    const float cell = static_cast<float>(canvas.width()) / kCells;
    // Half the cord's thickness: 2.4 pixels for a 256-pixel canvas with its 32-pixel cells.
    const float cord = cell * 0.075f;
    canvas.draw(canvas.bounds(), [&](vec2 p) {
        // Distance to the nearest cord of the grid, which passes through the cell corners.
        const float dx = wrapDistance(p.x, 0.0f, cell);
        const float dy = wrapDistance(p.y, 0.0f, cell);
        // A disc 1.7 times as wide as the cord thickens each crossing.
        const float knot = glm::length(vec2(dx, dy)) - cord * 1.7f;
        return std::min(std::min(dx, dy) - cord, knot);
    }, [&](vec2 p) {
        // Cords are round: lighter along their middle.
        const float dx = wrapDistance(p.x, 0.0f, cell);
        const float dy = wrapDistance(p.y, 0.0f, cell);
        // Zero in the middle of a cord and about 0.59 at its edge, so the blend stays short of the
        // full dark colour.
        const float d = std::min(dx, dy) / (cord * 1.7f);
        return Color::hex(0x3A3D45).mixed(Color::hex(0x15161A), d);
    });
}

// The canvas is a map of the sphere: longitude runs once around across the width and latitude from
// pole to pole down the height.
void SceneryPainter::tennisBall(Canvas& canvas)
{
    const float w = static_cast<float>(canvas.width());
    const float h = static_cast<float>(canvas.height());
    const Noise noise(5);
    // The seam: the classic curve of two interlocking lobes on the unit sphere.
    constexpr int kSamples = 240;
    std::array<vec3, kSamples> seam{};
    const float a = 0.75f;
    const float b = 1.0f - a;
    // This factor puts the curve on the unit sphere: x² + y² is a² + b² + 2ab cos 4t and z² is
    // 2ab(1 - cos 4t), which add up to (a + b)² = 1. Changing a reshapes the lobes, but b and cz
    // must stay derived from it.
    const float cz = 2.0f * std::sqrt(a * b);
    for (int i = 0; i < kSamples; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / kSamples;
        seam[static_cast<std::size_t>(i)] =
            glm::normalize(vec3(a * std::cos(t) + b * std::cos(3.0f * t), a * std::sin(t) - b * std::sin(3.0f * t),
                                cz * std::sin(2.0f * t)));
    }
    const float pxPerRadian = h / kPi;
    canvas.shade(canvas.bounds(), [&](vec2 p) {
        const float lon = p.x / w * 2.0f * kPi;
        const float lat = (0.5f - p.y / h) * kPi;
        const vec3 d(std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat));
        // The largest squared distance between two points of a unit sphere, so the first sample
        // can only lower or equal it. Comparing squares leaves a single square root for after the
        // loop.
        float best = 4.0f;
        for (const vec3& s : seam)
            best = std::min(best, glm::dot(d - s, d - s));
        // Turns the straight chord into the angle between the two directions. The cap at 1 keeps
        // rounding from pushing asin out of its domain.
        const float angle = 2.0f * std::asin(std::min(1.0f, std::sqrt(best) * 0.5f));
        // Felt, fuzzy; the seam a white groove with a faint shadow beside it.
        const float fuzz = noise.fbm(vec2(p.x / w * 32.0f, p.y / h * 16.0f), 2, 32, 0);
        Color c = Color::hex(0xD6EE3A).scaled(0.93f + 0.12f * fuzz);
        // Measuring on the sphere rather than on the map keeps the seam equally wide on the ball,
        // although the map stretches towards the poles.
        const float dpx = angle * pxPerRadian;
        // The shadow fades out between 1.5 and 3.5 pixels from the seam's centre, and the white
        // line then covers its inner part.
        c = c.darker(0.25f * sdf::smoothstep(3.5f, 1.5f, dpx));
        return c.mixed(Color::hex(0xF7F7EE), Canvas::coverage(dpx - 1.3f, 1.0f));
    });
}

void SceneryPainter::sky(Canvas& canvas)
{
    const float w = static_cast<float>(canvas.width());
    const float h = static_cast<float>(canvas.height());
    const Noise noise(42);
    canvas.shade(canvas.bounds(), [&](vec2 p) {
        const float t = p.y / h;   // 0 at the zenith, 1 at the horizon
        Color c = Color::hex(0x2F78D6).mixed(Color::hex(0x8CC4F2), sdf::smoothstep(0.0f, 0.8f, t));
        c = c.mixed(Color::hex(0xDDEFFC), sdf::smoothstep(0.75f, 1.0f, t));
        // Soft clouds, thicker in a band above the horizon, flattened by perspective.
        const vec2 q(p.x / w * 6.0f, p.y / h * 5.0f);
        const float n = noise.fbm(q, 4, 6, 0);
        // Rises from 0.15 to 0.55 of the height, holds until 0.8 and is back to zero at the
        // horizon, where the haze stays clear of extra cloud.
        const float band = sdf::smoothstep(0.15f, 0.55f, t) * sdf::smoothstep(1.0f, 0.8f, t);
        // The band lowers the noise needed for cloud to appear: about 0.67 outside it, since 0.5 /
        // 0.75, but 0.43 at its strongest, since 0.5 / 1.15.
        const float cover = sdf::smoothstep(0.5f, 0.72f, n * (0.75f + 0.4f * band));
        // Looks at the noise slightly further down the picture; where it is dense there, the cloud
        // turns greyer, up to half way.
        const float under = noise.fbm(q + vec2(0.0f, 0.12f), 3, 6, 0);
        const Color cloud = colors::kWhite.mixed(Color::hex(0xB8C8DC), sdf::smoothstep(0.55f, 0.75f, under) * 0.5f);
        return c.mixed(cloud, cover * 0.9f);
    });
}

void SceneryPainter::stands(Canvas& canvas)
{
    // Rows of tip-up seats on concrete steps, four rows of four seats per tile.
    constexpr int kRows = 4;
    constexpr int kSeats = 4;
    const float rowH = static_cast<float>(canvas.height()) / kRows;
    const float seatW = static_cast<float>(canvas.width()) / kSeats;
    const Noise noise(8);
    canvas.shade(canvas.bounds(), [&](vec2 p) {
        const float y = std::fmod(p.y, rowH) / rowH;   // 0 top of the step, 1 its front edge
        Color c = Color::hex(0xA3A7AE).mixed(Color::hex(0x7F848C), y);
        if (y > 0.9f)
            c = Color::hex(0x5E636B);   // the step's front face in shadow
        // Worn concrete: twenty noise cells across, so the tile repeats without a seam.
        const float cells = 20.0f / static_cast<float>(canvas.width());
        // The cells are square, so the vertical period follows the canvas shape: 20 for a square,
        // 10 when it is half as high as wide. The rows join vertically when that value is whole.
        return c.scaled(0.96f + 0.06f * noise.value(p * cells, 20, static_cast<int>(20.0f * canvas.height() / canvas.width())));
    });
    for (int r = 0; r < kRows; ++r) {
        for (int s = 0; s < kSeats; ++s) {
            const vec2 o(seatW * (static_cast<float>(s) + 0.5f), rowH * static_cast<float>(r));
            // Measured from the top of the step, the back spans 0.10 to 0.62 of the row and the
            // pan 0.58 to 0.82. The small overlap fuses them into one outline.
            const vec2 back = o + vec2(0.0f, rowH * 0.36f);
            const vec2 pan = o + vec2(0.0f, rowH * 0.7f);
            const vec2 backHalf(seatW * 0.36f, rowH * 0.26f);
            const vec2 panHalf(seatW * 0.38f, rowH * 0.12f);
            auto seat = [&](vec2 p) {
                return sdf::unite(sdf::roundBox(p, back, backHalf, rowH * 0.1f), sdf::roundBox(p, pan, panHalf, rowH * 0.06f));
            };
            const Box box = Box::around(o + vec2(0.0f, rowH * 0.5f), vec2(seatW * 0.5f, rowH * 0.55f));
            // Shadow, dark rim and seat go down in this order, each partly covering the last; the
            // rim is the seat grown by 1.2 pixels.
            canvas.draw(box, [&](vec2 p) { return seat(p - vec2(2.0f, 5.0f)); },
                        [](vec2) { return colors::kBlack.withAlpha(0.35f); }, 4.0f);
            canvas.draw(box, [&](vec2 p) { return seat(p) - 1.2f; }, [](vec2) { return Color::hex(0x10304F); });
            canvas.draw(box, seat, [&](vec2 p) {
                // The back's lower edge decides the colour, so the overlap belongs to the back and
                // the pan's own gradient starts a little way in.
                const bool onBack = p.y < back.y + backHalf.y;
                const Color top = onBack ? Color::hex(0x2C86D4) : Color::hex(0x3F9BE6);
                const Color bottom = onBack ? Color::hex(0x1A5C9E) : Color::hex(0x2470B8);
                const float t = onBack ? (p.y - (back.y - backHalf.y)) / (2.0f * backHalf.y)
                                       : (p.y - (pan.y - panHalf.y)) / (2.0f * panHalf.y);
                return top.mixed(bottom, t);
            });
            // A shine on the moulded back.
            canvas.draw(box, [&](vec2 p) {
                return sdf::roundBox(p, back + vec2(-seatW * 0.12f, -rowH * 0.08f), vec2(seatW * 0.08f, rowH * 0.12f), rowH * 0.06f);
            }, [](vec2) { return colors::kWhite.withAlpha(0.25f); }, 2.0f);
        }
    }
}

void SceneryPainter::wood(Canvas& canvas)
{
    // Four planks, each with its own tone and grain; gaps between them.
    constexpr int kPlanks = 4;
    const float w = static_cast<float>(canvas.width());
    const float plankH = static_cast<float>(canvas.height()) / kPlanks;
    const Noise noise(31);
    canvas.shade(canvas.bounds(), [&](vec2 p) {
        const int plank = static_cast<int>(p.y / plankH);
        const float y = std::fmod(p.y, plankH) / plankH;
        // One fixed value per plank, used both for its colour and to shift its rings, so that
        // neighbouring planks differ.
        const float tone = noise.hash(plank, 9);
        const Color base = Color::hex(0xB9824A).mixed(Color::hex(0x9A6534), tone);
        // Growth rings run along the plank, gently bent; fine fibres between them.
        const float bend = noise.fbm(vec2(p.x / w * 3.0f, static_cast<float>(plank) * 5.0f), 2, 3, 0);
        // Four rings cross each plank. The bend moves them by up to 1.6 rings and depends only on
        // x and the plank, so the rings of one plank curve together.
        const float rings = 0.5f + 0.5f * std::sin((y * 4.0f + bend * 1.6f + tone * 3.0f) * 2.0f * kPi);
        // Cells are an eighth of the width long but only about 1.1 pixels high, which draws the
        // noise out into thin fibres.
        const float fibres = noise.value(vec2(p.x / w * 8.0f, p.y * 0.9f), 8, 0);
        Color c = base.darker(0.2f * sdf::smoothstep(0.55f, 0.95f, rings) + 0.06f * fibres);
        // Rounded plank edges and the dark gap.
        c = c.darker(0.25f * sdf::smoothstep(0.85f, 1.0f, y) + 0.15f * sdf::smoothstep(0.12f, 0.0f, y));
        // Replaces the wood colour entirely for the last 3.5% of the plank, about 2 pixels of a
        // 64-pixel one.
        if (y > 0.965f)
            c = Color::hex(0x3A2412);
        return c;
    });
    // A knot in two of the planks.
    for (int i = 0; i < 2; ++i) {
        // The centres fall in the middle of planks 0 and 2, at 0.3 and 0.75 of the width, away
        // from the gaps and the side edges.
        const vec2 k(w * (0.3f + 0.45f * static_cast<float>(i)), plankH * (0.5f + 2.0f * static_cast<float>(i)));
        canvas.draw(Box::around(k, vec2(14.0f)), [&](vec2 p) { return sdf::ellipse(p, k, vec2(7.0f, 3.5f)); },
                    [&](vec2 p) { return Color::hex(0x5A3518).mixed(Color::hex(0x8A5A2E), glm::length((p - k) / vec2(7.0f, 3.5f))); }, 1.5f);
    }
}

} // namespace imagegen
