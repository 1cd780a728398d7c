/*
 * Small interface pictures are built here as stacks of signed-distance shapes, painted from back
 * to front: as a rule a soft shadow, a dark edge, the coloured face and then a highlight. Apart
 * from the particle, each icon is laid out on a nominal grid, and a factor k turns its units into
 * pixels of the actual canvas. Because later layers cover earlier ones, an outline is simply a
 * larger copy of a shape drawn before it. Icons with an on flag keep the same body in both states
 * and change colours and extras.
 */
#include "IconPainter.h"

#include "Noise.h"
#include "Sdf.h"

#include <cmath>

namespace imagegen {

namespace {

using glm::vec2;

vec2 centreOf(const Canvas& c) { return {static_cast<float>(c.width()) * 0.5f, static_cast<float>(c.height()) * 0.5f}; }

// A vertical gradient between two colours over the height of a shape centred at c.
Color vertical(vec2 p, vec2 c, float half, Color top, Color bottom)
{
    // The share of bottom is 0 at c.y - half, 0.5 at c.y and 1 at c.y + half, so half must not be
    // zero.
    return top.mixed(bottom, (p.y - (c.y - half)) / (2.0f * half));
}

} // namespace

void IconPainter::led(Canvas& canvas, bool on)
{
    const vec2 c = centreOf(canvas);
    // Lengths below are for a canvas 64 wide; at 128, k is 2 and everything doubles.
    const float k = static_cast<float>(canvas.width()) / 64.0f;
    const float r = 17.0f * k;
    const Box all = canvas.bounds();
    if (on) {
        // The glow around a lit light.
        canvas.shade(all, [&](vec2 p) {
            // d is 1 at 31 units from the centre, one short of the canvas edge. The smoothstep
            // brings the glow to nothing there, as the exponential alone would still leave a faint
            // trace and show the square.
            const float d = glm::length(p - c) / (31.0f * k);
            return Color::hex(0x9BFF6A).withAlpha(0.95f * std::exp(-d * d * 2.2f) * sdf::smoothstep(1.0f, 0.6f, d));
        });
    }
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, c + vec2(0.0f, 1.5f * k), r + 2.5f * k); },
                [](vec2) { return colors::kBlack.withAlpha(0.35f); }, 3.0f * k);
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, c, r + 2.2f * k); },
                [&](vec2 p) { return vertical(p, c, r, Color::hex(0x5A6270), Color::hex(0x1E232B)); });
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, c, r); }, [&](vec2 p) {
        // Shading is measured from a point up and to the left of the centre, so the light seems to
        // come from there: d is about 0.75 at the nearest rim and 1.25 at the farthest.
        const float d = glm::length(p - (c + vec2(-3.0f, -3.0f) * k)) / r;
        if (on)
            return Color::hex(0xF4FFD8).mixed(Color::hex(0x6BE03A), d * 0.9f).mixed(Color::hex(0x2E9A1E), d * d * 0.5f);
        return Color::hex(0x47604A).mixed(Color::hex(0x1C2A1F), d);
    });
    // Glass highlight.
    canvas.draw(all, [&](vec2 p) { return sdf::ellipse(p, c + vec2(-4.0f, -7.0f) * k, vec2(9.0f, 5.5f) * k); },
                [&](vec2 p) { return colors::kWhite.withAlpha((on ? 0.7f : 0.35f) * sdf::smoothstep(c.y - 2.0f * k, c.y - 12.0f * k, p.y)); });
}

void IconPainter::star(Canvas& canvas, bool on)
{
    const vec2 c = centreOf(canvas) + vec2(0.0f, 4.0f);
    const float k = static_cast<float>(canvas.width()) / 128.0f;
    const Box all = canvas.bounds();
    // A plump star with rounded points (y is flipped: the star's point goes up).
    auto shape = [&](vec2 p) { return sdf::star(vec2(p.x, -p.y), vec2(c.x, -c.y), 50.0f * k, 5, 2.9f) - 6.0f * k; };
    const Color top = on ? Color::hex(0xFFEB70) : Color::hex(0xA7AFBF);
    const Color bottom = on ? Color::hex(0xF59A00) : Color::hex(0x5C6475);
    const Color edge = on ? Color::hex(0x9A4A06) : Color::hex(0x343A48);
    // Subtracting an offset from p moves a shape along that offset, so this shadow falls 4 units
    // lower; it is also 4 units larger, to show round the edge.
    canvas.draw(all, [&](vec2 p) { return shape(p - vec2(0.0f, 4.0f * k)) - 4.0f * k; },
                [](vec2) { return colors::kBlack.withAlpha(0.35f); }, 6.0f * k);
    canvas.draw(all, [&](vec2 p) { return shape(p) - 4.5f * k; }, [&](vec2) { return edge; });
    canvas.draw(all, shape, [&](vec2 p) { return vertical(p, c, 50.0f * k, top, bottom); });
    // A bevel: lighter inner star on the upper half.
    canvas.draw(all, [&](vec2 p) { return shape(p + vec2(0.0f, 4.0f * k)) + 9.0f * k; },
                [&](vec2 p) { return colors::kWhite.withAlpha((on ? 0.4f : 0.22f) * sdf::smoothstep(c.y + 10.0f * k, c.y - 40.0f * k, p.y)); },
                3.0f * k);
    if (on) {
        // A twinkle.
        const vec2 s = c + vec2(-17.0f, -12.0f) * k;
        // The soft glow comes first, so the sharp four-pointed star stays crisp on top.
        canvas.draw(all, [&](vec2 p) { return sdf::circle(p, s, 6.0f * k); },
                    [](vec2) { return colors::kWhite.withAlpha(0.6f); }, 8.0f * k);
        canvas.draw(all, [&](vec2 p) { return sdf::star(p, s, 12.0f * k, 4, 3.6f); },
                    [](vec2) { return colors::kWhite; });
    }
}

void IconPainter::soundButton(Canvas& canvas, bool on)
{
    const vec2 c = centreOf(canvas);
    const float k = static_cast<float>(canvas.width()) / 128.0f;
    const float r = 54.0f * k;
    const Box all = canvas.bounds();
    const Color top = on ? Color::hex(0x5EC2FF) : Color::hex(0xB1B8C6);
    const Color bottom = on ? Color::hex(0x1C63C8) : Color::hex(0x646C7E);
    const Color edge = on ? Color::hex(0x0E2F6B) : Color::hex(0x2C313C);
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, c + vec2(0.0f, 4.0f * k), r); },
                [](vec2) { return colors::kBlack.withAlpha(0.35f); }, 5.0f * k);
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, c, r); }, [&](vec2) { return edge; });
    // The face is 3.5 units smaller than the disc under it, which leaves that much of the edge
    // colour as a ring.
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, c, r - 3.5f * k); },
                [&](vec2 p) { return vertical(p, c, r, top, bottom); });
    canvas.draw(all, [&](vec2 p) { return sdf::ellipse(p, c + vec2(0.0f, -24.0f * k), vec2(36.0f, 20.0f) * k); },
                [&](vec2 p) { return colors::kWhite.withAlpha(0.35f * sdf::smoothstep(c.y - 5.0f * k, c.y - 40.0f * k, p.y)); });

    // The speaker: a box and its cone, then the waves (or a cross when off).
    const vec2 s = c + vec2(-14.0f, 0.0f) * k;
    auto speaker = [&](vec2 p) {
        // The box ends where s is and the cone starts 2 units before it, so the two overlap and
        // merge without a seam.
        const float box = sdf::roundBox(p, s + vec2(-8.0f, 0.0f) * k, vec2(8.0f, 10.0f) * k, 2.0f * k);
        const float cone = sdf::polygon(p, {s + vec2(-2.0f, -10.0f) * k, s + vec2(14.0f, -24.0f) * k,
                                            s + vec2(14.0f, 24.0f) * k, s + vec2(-2.0f, 10.0f) * k});
        return sdf::unite(box, cone) - 1.5f * k;
    };
    const Color ink = on ? Color::hex(0x0E2F6B) : Color::hex(0x2C313C);
    // The dark copy is 3 units larger and goes first, so the white speaker keeps an outline
    // against the button's face. The waves and the cross follow the same pattern.
    canvas.draw(all, [&](vec2 p) { return speaker(p) - 3.0f * k; }, [&](vec2) { return ink.withAlpha(0.8f); });
    canvas.draw(all, speaker, [](vec2) { return colors::kWhite; });
    if (on) {
        for (int i = 0; i < 2; ++i) {
            // The waves have radii 14 and 25. Their common centre is the mouth of the cone, which
            // falls on the button's centre.
            const float rr = (14.0f + 11.0f * static_cast<float>(i)) * k;
            const vec2 o = s + vec2(14.0f, 0.0f) * k;
            auto wave = [&](vec2 p) {
                return sdf::intersect(sdf::ring(sdf::circle(p, o, rr), 3.0f * k),
                                      std::abs(std::atan2(p.y - o.y, p.x - o.x)) * rr - 0.9f * rr);
            };
            canvas.draw(all, [&](vec2 p) { return wave(p) - 3.0f * k; }, [&](vec2) { return ink.withAlpha(0.8f); });
            canvas.draw(all, wave, [](vec2) { return colors::kWhite; });
        }
    } else {
        const vec2 x = c + vec2(24.0f, 0.0f) * k;
        auto cross = [&](vec2 p) {
            // Two diagonal strokes, each from 10 units on one side of x to 10 on the other, in the
            // space the waves take when sound is on.
            return sdf::unite(sdf::capsule(p, x + vec2(-10.0f, -10.0f) * k, x + vec2(10.0f, 10.0f) * k, 4.0f * k),
                              sdf::capsule(p, x + vec2(-10.0f, 10.0f) * k, x + vec2(10.0f, -10.0f) * k, 4.0f * k));
        };
        canvas.draw(all, [&](vec2 p) { return cross(p) - 3.0f * k; }, [&](vec2) { return ink.withAlpha(0.8f); });
        canvas.draw(all, cross, [](vec2) { return Color::hex(0xFF4D4D); });
    }
}

void IconPainter::panel(Canvas& canvas)
{
    const vec2 c = centreOf(canvas);
    const float k = static_cast<float>(canvas.width()) / 64.0f;
    // Half the canvas less a margin. On a 64 x 64 canvas half is (30, 29), and with the centre
    // moved up by 1 the panel spans y 2 to 60, leaving the extra room below for the shadow.
    const vec2 half = c - vec2(2.0f * k, 3.0f * k);
    const float r = 16.0f * k;
    const Box all = canvas.bounds();
    auto shape = [&](vec2 p) { return sdf::roundBox(p, c - vec2(0.0f, 1.0f * k), half, r); };
    canvas.draw(all, [&](vec2 p) { return shape(p - vec2(0.0f, 2.0f * k)); },
                [](vec2) { return colors::kBlack.withAlpha(0.3f); }, 2.0f * k);
    canvas.draw(all, shape, [](vec2) { return Color::hex(0x23324F); });
    // Border bands of fixed width; the gradient lives in the outer rows, so the stretched
    // centre stays one colour.
    canvas.draw(all, [&](vec2 p) { return shape(p) + 3.0f * k; }, [&](vec2 p) {
        const float fromTop = p.y - (c.y - half.y);
        const float fromBottom = (c.y + half.y) - p.y;
        const Color base = Color::hex(0xF7F9FC);
        // Both blends end within 12 units of the edges: on a 64 x 64 canvas the rows from y 13 to
        // 49 have the plain base colour. A stretched border must include the shaded rows, or the
        // gradient stretches too.
        return base.lighter(0.5f * sdf::smoothstep(10.0f * k, 3.0f * k, fromTop))
            .mixed(Color::hex(0xD9E1EE), sdf::smoothstep(12.0f * k, 3.0f * k, fromBottom));
    });
}

void IconPainter::button(Canvas& canvas)
{
    const vec2 c = centreOf(canvas);
    // Taken from the height, unlike in the other icons, so a wide button has the same corners, rim
    // and shadow as a narrow one of equal height.
    const float k = static_cast<float>(canvas.height()) / 64.0f;
    const vec2 half = c - vec2(3.0f * k, 5.0f * k);
    const float r = 24.0f * k;
    const Box all = canvas.bounds();
    auto shape = [&](vec2 p) { return sdf::roundBox(p, c - vec2(0.0f, 2.0f * k), half, r); };
    canvas.draw(all, [&](vec2 p) { return shape(p - vec2(0.0f, 3.0f * k)); },
                [](vec2) { return colors::kBlack.withAlpha(0.35f); }, 2.5f * k);
    canvas.draw(all, shape, [](vec2) { return Color::hex(0x8A3A05); });
    canvas.draw(all, [&](vec2 p) { return shape(p) + 3.0f * k; },
                [&](vec2 p) { return vertical(p, c, half.y, Color::hex(0xFFC45A), Color::hex(0xEE6A0C)); });
    // The gloss on the upper half.
    canvas.draw(all, [&](vec2 p) {
        // The radius equals the half height, so the gloss is a pill. Its half width is 10 units
        // less than the button's, so the button must be wider than that.
        return sdf::roundBox(p, c - vec2(0.0f, 12.0f * k), vec2(half.x - 10.0f * k, 9.0f * k), 9.0f * k);
    }, [&](vec2 p) { return colors::kWhite.withAlpha(0.4f * sdf::smoothstep(c.y - 2.0f * k, c.y - 20.0f * k, p.y)); });
}

void IconPainter::ball(Canvas& canvas)
{
    const vec2 c = centreOf(canvas);
    const float k = static_cast<float>(canvas.width()) / 64.0f;
    const float r = 27.0f * k;
    const Box all = canvas.bounds();
    // A fixed seed, so the fuzz does not vary from run to run.
    const Noise noise(77);
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, c + vec2(1.5f, 2.5f) * k, r); },
                [](vec2) { return colors::kBlack.withAlpha(0.3f); }, 3.0f * k);
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, c, r + 2.0f * k); }, [](vec2) { return Color::hex(0x3D4A0A); });
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, c, r); }, [&](vec2 p) {
        // Distance from a highlight up and to the left, about 0.25 at the ball's centre and 0.8 at
        // the far rim, where the dark green d * d term counts most.
        const float d = glm::length(p - (c + vec2(-8.0f, -9.0f) * k)) / (1.8f * r);
        // Dividing by k keeps the grain the same size relative to the ball at any resolution.
        const float fuzz = noise.value(p * (0.6f / k));
        return Color::hex(0xF2FF7A).mixed(Color::hex(0xC8E02C), d * 1.4f).mixed(Color::hex(0x7E9A12), d * d).scaled(0.96f + 0.08f * fuzz);
    });
    // The two seams, curving in from either side.
    for (float s : {-1.0f, 1.0f}) {
        // Each seam is part of a circle centred outside the ball, 1.55 r to the side with radius
        // 1.12 r, so it crosses the middle row 0.43 r from the ball's centre and bows inward.
        const vec2 o = c + vec2(s * 1.55f * r, 0.0f);
        canvas.draw(all, [&](vec2 p) {
            // The second circle clips the seam to half a unit inside the ball; without it the ring
            // would run on over the outline and background.
            return sdf::intersect(sdf::ring(sdf::circle(p, o, 1.12f * r), 2.2f * k), sdf::circle(p, c, r - 0.5f * k));
        }, [](vec2) { return Color::hex(0xFDFDF4); });
    }
    canvas.draw(all, [&](vec2 p) { return sdf::ellipse(p, c + vec2(-9.0f, -12.0f) * k, vec2(9.0f, 5.0f) * k); },
                [](vec2) { return colors::kWhite.withAlpha(0.45f); }, 3.0f * k);
}

void IconPainter::particle(Canvas& canvas)
{
    const vec2 c = centreOf(canvas);
    // Fades out a pixel inside the rim, so the outermost pixels are fully clear.
    const float r = static_cast<float>(canvas.width()) * 0.5f - 1.0f;
    canvas.shade(canvas.bounds(), [&](vec2 p) {
        const float d = glm::length(p - c) / r;
        // A gaussian that reaches exactly zero at the edge, so no square shows.
        const float a = (std::exp(-d * d * 4.0f) - std::exp(-4.0f)) / (1.0f - std::exp(-4.0f));
        // Alpha is 1 at the centre and about 0.36 halfway out. Past the rim the formula turns
        // negative, so it is replaced by 0. The colour is white throughout and only alpha varies.
        return colors::kWhite.withAlpha(d >= 1.0f ? 0.0f : a);
    });
}

} // namespace imagegen
