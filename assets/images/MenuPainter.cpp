/*
 * Paints the menu's logo, vignette, buttons, round icons and achievement badges. Shapes are
 * functions from a pixel position to a signed distance, negative inside, so adding to the distance
 * shrinks a shape and subtracting from it grows it; rims and outlines are made that way. Pictures
 * are built in layers, each draw covering the earlier ones, which makes the order of the calls
 * matter: shadow, dark edge, gradient face, gloss, sign. Most sizes are written for one reference
 * canvas and multiplied by k, the ratio of the real canvas to it.
 */
#include "MenuPainter.h"

#include "Noise.h"
#include "Sdf.h"

#include <cmath>
#include <functional>

namespace imagegen {

namespace {

using glm::vec2;

vec2 centreOf(const Canvas& c) { return {static_cast<float>(c.width()) * 0.5f, static_cast<float>(c.height()) * 0.5f}; }

// A vertical gradient over a shape of half height `half` centred at c (y grows downwards).
Color vertical(vec2 p, vec2 c, float half, Color top, Color bottom)
{
    // The share is 0 at c.y - half, 0.5 at the centre and 1 at c.y + half. `half` must not be 0.
    return top.mixed(bottom, (p.y - (c.y - half)) / (2.0f * half));
}

// A pill button in two colours, with the same borders as the other buttons so that it
// slices the same way.
void pill(Canvas& canvas, Color top, Color bottom, Color edge)
{
    const vec2 c = centreOf(canvas);
    // The scale comes from the height alone, so a wider canvas lengthens the pill without changing
    // its rim or corners.
    const float k = static_cast<float>(canvas.height()) / 64.0f;
    // At 128x64 the half size is 61 by 27. With the centre raised by 2, the body covers y 3 to 57,
    // which leaves room below for the shadow, moved down by 3 and blurred.
    const vec2 half = c - vec2(3.0f * k, 5.0f * k);
    const float r = 24.0f * k;
    const Box all = canvas.bounds();
    auto shape = [&](vec2 p) { return sdf::roundBox(p, c - vec2(0.0f, 2.0f * k), half, r); };
    canvas.draw(all, [&](vec2 p) { return shape(p - vec2(0.0f, 3.0f * k)); },
                [](vec2) { return colors::kBlack.withAlpha(0.35f); }, 2.5f * k);
    canvas.draw(all, shape, [&](vec2) { return edge; });
    // Adding 3 units to the distance pulls the face in from the outline, and the edge colour
    // painted before it remains visible as a rim of that width.
    canvas.draw(all, [&](vec2 p) { return shape(p) + 3.0f * k; }, [&](vec2 p) { return vertical(p, c, half.y, top, bottom); });
    canvas.draw(all, [&](vec2 p) {
        // The gloss covers y 11 to 29 at the reference height, and its radius equals its half
        // height, so its ends are fully round. Its limits run from high to low: the alpha is 0 at
        // y 30 and reaches 0.4 at y 12.
        return sdf::roundBox(p, c - vec2(0.0f, 12.0f * k), vec2(half.x - 10.0f * k, 9.0f * k), 9.0f * k);
    }, [&](vec2 p) { return colors::kWhite.withAlpha(0.4f * sdf::smoothstep(c.y - 2.0f * k, c.y - 20.0f * k, p.y)); });
}

// A round control like the sound button: a glossy disc; `glyph` is the white sign on it,
// given as a distance function in the disc's units (centre at 0, radius 54, y down).
void disc(Canvas& canvas, Color top, Color bottom, Color edge, const std::function<float(vec2)>& glyph)
{
    const vec2 c = centreOf(canvas);
    // The reference is 128 units wide, so the radius of 54 leaves 10 units on each side for the
    // shadow.
    const float k = static_cast<float>(canvas.width()) / 128.0f;
    const float r = 54.0f * k;
    const Box all = canvas.bounds();
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, c + vec2(0.0f, 4.0f * k), r); },
                [](vec2) { return colors::kBlack.withAlpha(0.35f); }, 5.0f * k);
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, c, r); }, [&](vec2) { return edge; });
    // The gradient spans the full radius although the face is 3.5 units smaller, so the face
    // begins slightly past the pure top colour.
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, c, r - 3.5f * k); }, [&](vec2 p) { return vertical(p, c, r, top, bottom); });
    canvas.draw(all, [&](vec2 p) { return sdf::ellipse(p, c + vec2(0.0f, -24.0f * k), vec2(36.0f, 20.0f) * k); },
                [&](vec2 p) { return colors::kWhite.withAlpha(0.35f * sdf::smoothstep(c.y - 5.0f * k, c.y - 40.0f * k, p.y)); });
    // The position is divided by k to reach the glyph's units, and the distance is multiplied by k
    // to return to pixels. Without the second step the outline and the edge blending would change
    // with the canvas size.
    auto sign = [&](vec2 p) { return glyph((p - c) / k) * k; };
    // The sign is first drawn 3 units fatter in the edge colour, which gives the white one above
    // it an outline against the gloss.
    canvas.draw(all, [&](vec2 p) { return sign(p) - 3.0f * k; }, [&](vec2) { return edge.withAlpha(0.8f); });
    canvas.draw(all, sign, [](vec2) { return colors::kWhite; });
}

// Shared by the blue button and the credits icon, which therefore change colour together.
const Color kBlueTop = Color::hex(0x5EC2FF), kBlueBottom = Color::hex(0x1C63C8), kBlueEdge = Color::hex(0x0E2F6B);

} // namespace

void MenuPainter::logo(Canvas& canvas)
{
    const float w = static_cast<float>(canvas.width());
    const float h = static_cast<float>(canvas.height());
    const float k = h / 360.0f;
    const Box all = canvas.bounds();
    const vec2 plateC(w * 0.56f, h * 0.52f);
    const vec2 plateHalf(w * 0.41f, h * 0.36f);
    auto plate = [&](vec2 p) {
        // Slanted a little, like a sports badge.
        const vec2 q(p.x + (p.y - plateC.y) * 0.12f, p.y);
        // Shifting x by 0.12 of the height above or below the centre leans the plate to the right:
        // on a 1024x360 canvas its top edge moves about 16 pixels right and its bottom edge as far
        // left. The shadow, border and face all use this function and so keep the same slant.
        return sdf::roundBox(q, plateC, plateHalf, 40.0f * k);
    };
    // Speed streaks behind the plate, trailing from the ball.
    for (int i = 0; i < 3; ++i) {
        // The three streaks lie at 0.36, 0.5 and 0.64 of the height and get thinner downwards,
        // with radii of 9, 7 and 5 units.
        const float y = h * (0.36f + 0.14f * static_cast<float>(i));
        canvas.draw(all, [&](vec2 p) { return sdf::capsule(p, {w * 0.02f, y + 10.0f * k}, {w * 0.3f, y}, (9.0f - 2.0f * static_cast<float>(i)) * k); },
                    [&](vec2 p) { return Color::hex(0xFFE36A).withAlpha(0.85f * sdf::smoothstep(w * 0.0f, w * 0.3f, p.x)); });
    }
    canvas.draw(all, [&](vec2 p) { return plate(p - vec2(0.0f, 10.0f * k)); }, [](vec2) { return colors::kBlack.withAlpha(0.45f); },
                16.0f * k);
    // The gold layer is the plate grown by 10 units; the blue face drawn next leaves just that
    // border showing.
    canvas.draw(all, [&](vec2 p) { return plate(p) - 10.0f * k; }, [&](vec2 p) {
        return vertical(p, plateC, plateHalf.y, Color::hex(0xFFE07A), Color::hex(0xE98A12));
    });
    canvas.draw(all, plate, [&](vec2 p) { return vertical(p, plateC, plateHalf.y, Color::hex(0x1D4FA8), Color::hex(0x0A1D4A)); });
    // A court's lines across the plate, faint.
    canvas.draw(all, [&](vec2 p) {
        // ring() turns the distance to a straight line into a band around it, and the intersection
        // holds both bands 14 units inside the plate's edge. The sloping line's distance is not
        // normalised, so its band comes out about 14% thinner than the level one.
        return sdf::intersect(plate(p) + 14.0f * k, sdf::unite(sdf::ring(p.y - plateC.y - plateHalf.y * 0.55f, 2.5f * k),
                                                           sdf::ring(p.x - plateC.x - (p.y - plateC.y) * 0.6f, 2.5f * k)));
    }, [](vec2) { return colors::kWhite.withAlpha(0.12f); });
    // Gloss on the upper half.
    canvas.draw(all, [&](vec2 p) { return sdf::intersect(plate(p) + 16.0f * k, p.y - plateC.y + 8.0f * k); },
                [&](vec2 p) { return colors::kWhite.withAlpha(0.16f * sdf::smoothstep(plateC.y, plateC.y - plateHalf.y, p.y)); });

    // The ball, overlapping the plate's left end.
    const vec2 bc(w * 0.15f, h * 0.5f);
    const float br = 118.0f * k;
    // The fixed seed gives the same fuzz on each run, which the repeatable output depends on.
    const Noise noise(31);
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, bc + vec2(6.0f, 12.0f) * k, br); }, [](vec2) { return colors::kBlack.withAlpha(0.4f); },
                14.0f * k);
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, bc, br + 7.0f * k); }, [](vec2) { return Color::hex(0x2F3A08); });
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, bc, br); }, [&](vec2 p) {
        // Measured from a point up and to the left of the centre, so the ball looks lit from
        // there: d is 0 at that point and about 0.8 at the opposite rim, where the darker greens
        // take over.
        const float d = glm::length(p - (bc + vec2(-34.0f, -40.0f) * k)) / (1.8f * br);
        // Dividing by k ties the grain to the ball and not to the pixels, so it looks the same at
        // any canvas size.
        const float fuzz = noise.value(p * (0.15f / k));
        return Color::hex(0xF2FF7A).mixed(Color::hex(0xC8E02C), d * 1.4f).mixed(Color::hex(0x7E9A12), d * d).scaled(0.95f + 0.1f * fuzz);
    });
    for (float s : {-1.0f, 1.0f}) {
        // Each seam is part of a circle centred outside the ball. With its centre 1.55 radii away
        // and a radius of 1.12, it passes 0.43 radii from the ball's centre. The cut at br - 2
        // units keeps it off the dark outline.
        const vec2 o = bc + vec2(s * 1.55f * br, 0.0f);
        canvas.draw(all, [&](vec2 p) {
            return sdf::intersect(sdf::ring(sdf::circle(p, o, 1.12f * br), 8.0f * k), sdf::circle(p, bc, br - 2.0f * k));
        }, [](vec2) { return Color::hex(0xFDFDF4); });
    }
    canvas.draw(all, [&](vec2 p) { return sdf::ellipse(p, bc + vec2(-38.0f, -50.0f) * k, vec2(38.0f, 20.0f) * k); },
                [](vec2) { return colors::kWhite.withAlpha(0.45f); }, 12.0f * k);
}

void MenuPainter::vignette(Canvas& canvas)
{
    const vec2 c = centreOf(canvas);
    const float h = static_cast<float>(canvas.height());
    canvas.shade(canvas.bounds(), [&](vec2 p) {
        // Maps the canvas to -1 to 1 on both axes. Weighting x by 0.8 makes the sides darken later
        // than the top and bottom.
        const vec2 q = (p - c) / c;
        const float edge = sdf::smoothstep(0.55f, 1.45f, glm::length(q * vec2(0.8f, 1.0f)));
        // Darker towards the bottom, where the controls sit, and a little at the top, under the title.
        const float bottom = sdf::smoothstep(h * 0.55f, h, p.y);
        const float top = sdf::smoothstep(h * 0.3f, 0.0f, p.y);
        // The three parts can add up to more than 1: a bottom corner gives about 0.5 + 0.6, and
        // the cap holds it at 0.85 so that the scene still shows through. At the centre all three
        // are 0.
        const float a = std::min(0.85f, 0.55f * edge + 0.6f * bottom + 0.25f * top);
        return Color::hex(0x040B1E).withAlpha(a);
    });
}

void MenuPainter::greenButton(Canvas& canvas)
{
    pill(canvas, Color::hex(0xB4F56A), Color::hex(0x2E9A1E), Color::hex(0x1C4A0C));
}

void MenuPainter::blueButton(Canvas& canvas) { pill(canvas, kBlueTop, kBlueBottom, kBlueEdge); }

void MenuPainter::creditsIcon(Canvas& canvas)
{
    disc(canvas, kBlueTop, kBlueBottom, kBlueEdge, [](vec2 p) {
        // The letter i: a dot from y -29.5 to -14.5 and a stem from -9 to 29.
        return sdf::unite(sdf::circle(p, {0.0f, -22.0f}, 7.5f), sdf::roundBox(p, {0.0f, 10.0f}, {6.5f, 19.0f}, 3.0f));
    });
}

void MenuPainter::rankingIcon(Canvas& canvas)
{
    // A podium of three steps.
    disc(canvas, Color::hex(0xC79BFF), Color::hex(0x6A2FC8), Color::hex(0x2E0E6B), [](vec2 p) {
        // All three steps stand on y 24. Each box is centred its own half height above that line,
        // so the tops lie at -8 in the middle, 4 on the left and 12 on the right.
        const float base = 24.0f;
        float d = sdf::box(p, {0.0f, base - 16.0f}, {9.0f, 16.0f});
        d = sdf::unite(d, sdf::box(p, {-20.0f, base - 10.0f}, {9.0f, 10.0f}));
        d = sdf::unite(d, sdf::box(p, {20.0f, base - 6.0f}, {9.0f, 6.0f}));
        // The y axis is mirrored for the star, so its centre is mirrored as well: 22 here means y
        // -22 on the disc, above the middle step.
        return sdf::unite(d, sdf::star(vec2(p.x, -p.y), {0.0f, 22.0f}, 11.0f, 5, 2.6f));
    });
}

void MenuPainter::achievementsIcon(Canvas& canvas)
{
    // A trophy: cup, handles, stem and foot.
    disc(canvas, Color::hex(0xFFD86A), Color::hex(0xE0870A), Color::hex(0x6B3A06), [](vec2 p) {
        float cup = sdf::intersect(sdf::circle(p, {0.0f, -14.0f}, 20.0f), p.y - (-14.0f + 20.0f));
        cup = sdf::unite(cup, sdf::box(p, {0.0f, -20.0f}, {20.0f, 8.0f}));
        cup = sdf::subtract(cup, p.y - (-28.0f) < 0.0f ? 1.0f : -1.0f);
        // The handles are two rings centred on the cup's sides; the test on |x| below removes the
        // parts within 18 units of the middle.
        const float handles = sdf::unite(sdf::ring(sdf::circle(p, {-20.0f, -14.0f}, 8.0f), 3.0f),
                                         sdf::ring(sdf::circle(p, {20.0f, -14.0f}, 8.0f), 3.0f));
        float d = sdf::unite(cup, sdf::intersect(handles, std::abs(p.x) - 18.0f < 0.0f ? 1.0f : -1.0f));
        d = sdf::unite(d, sdf::box(p, {0.0f, 12.0f}, {4.0f, 7.0f}));
        d = sdf::unite(d, sdf::roundBox(p, {0.0f, 23.0f}, {14.0f, 5.0f}, 2.0f));
        return d;
    });
}

void MenuPainter::closeIcon(Canvas& canvas)
{
    disc(canvas, Color::hex(0xFF8A7A), Color::hex(0xC8281C), Color::hex(0x5A0E08), [](vec2 p) {
        // Two round-ended strokes along the diagonals of a square form the cross.
        return sdf::unite(sdf::capsule(p, {-17.0f, -17.0f}, {17.0f, 17.0f}, 6.0f), sdf::capsule(p, {-17.0f, 17.0f}, {17.0f, -17.0f}, 6.0f));
    });
}

void MenuPainter::achievementBadge(Canvas& canvas, bool unlocked)
{
    const vec2 c = centreOf(canvas);
    const float k = static_cast<float>(canvas.width()) / 128.0f;
    const Box all = canvas.bounds();
    if (unlocked) {
        // A medal on a ribbon, with a star.
        const Color ribbon = Color::hex(0xD8343A);
        for (float s : {-1.0f, 1.0f}) {
            canvas.draw(all, [&](vec2 p) {
                // Each tail runs from the top towards the middle and passes it by 4 units, so the
                // two cross there. The right one is drawn second and darker, which makes it look
                // folded over the left.
                return sdf::polygon(p, {c + vec2(s * 8.0f, -60.0f) * k, c + vec2(s * 30.0f, -60.0f) * k, c + vec2(s * 14.0f, -6.0f) * k,
                                        c + vec2(s * -4.0f, -6.0f) * k});
            }, [&](vec2) { return s < 0 ? ribbon : ribbon.darker(0.2f); });
        }
        // The medal lies 16 units below the centre and reaches up to y -24, so it hides the
        // ribbon's lower ends at -6.
        const vec2 m = c + vec2(0.0f, 16.0f) * k;
        const float r = 40.0f * k;
        canvas.draw(all, [&](vec2 p) { return sdf::circle(p, m + vec2(0.0f, 4.0f * k), r); }, [](vec2) { return colors::kBlack.withAlpha(0.35f); },
                    5.0f * k);
        canvas.draw(all, [&](vec2 p) { return sdf::circle(p, m, r); }, [](vec2) { return Color::hex(0x8A4A06); });
        canvas.draw(all, [&](vec2 p) { return sdf::circle(p, m, r - 4.0f * k); },
                    [&](vec2 p) { return vertical(p, m, r, Color::hex(0xFFF09A), Color::hex(0xF09A10)); });
        canvas.draw(all, [&](vec2 p) { return sdf::ring(sdf::circle(p, m, r - 12.0f * k), 1.5f * k); },
                    [](vec2) { return Color::hex(0xB86A08).withAlpha(0.7f); });
        // Point and centre are both mirrored in y, which turns the star over without moving it.
        // The 1.5 units taken off the distance grow it and soften its points.
        canvas.draw(all, [&](vec2 p) { return sdf::star(vec2(p.x, -p.y), vec2(m.x, -m.y), 20.0f * k, 5, 2.8f) - 1.5f * k; },
                    [](vec2) { return colors::kWhite; });
        // The rest of the method paints only the locked badge.
        return;
    }
    // A padlock on a grey disc.
    const float r = 52.0f * k;
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, c + vec2(0.0f, 4.0f * k), r); }, [](vec2) { return colors::kBlack.withAlpha(0.3f); },
                5.0f * k);
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, c, r); }, [](vec2) { return Color::hex(0x2C313C); });
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, c, r - 4.0f * k); },
                [&](vec2 p) { return vertical(p, c, r, Color::hex(0x7C8494), Color::hex(0x454C5A)); });
    const Color metal = Color::hex(0xD6DAE2);
    canvas.draw(all, [&](vec2 p) {
        // The shackle is a ring cut off below y 2. The body starts at -4 and is drawn afterwards,
        // so it covers the cut ends.
        return sdf::intersect(sdf::ring(sdf::circle(p, c + vec2(0.0f, -8.0f) * k, 15.0f * k), 4.5f * k), p.y - (c.y + 2.0f * k));
    }, [&](vec2) { return metal; });
    canvas.draw(all, [&](vec2 p) { return sdf::roundBox(p, c + vec2(0.0f, 14.0f) * k, vec2(24.0f, 18.0f) * k, 5.0f * k); },
                [&](vec2 p) { return vertical(p, c + vec2(0.0f, 14.0f) * k, 18.0f * k, metal, Color::hex(0x8E95A3)); });
    canvas.draw(all, [&](vec2 p) {
        // The keyhole's slot begins at y 11, inside the round hole that reaches down to 15, so the
        // two join without a gap.
        return sdf::unite(sdf::circle(p, c + vec2(0.0f, 10.0f) * k, 5.0f * k), sdf::box(p, c + vec2(0.0f, 18.0f) * k, vec2(2.2f, 7.0f) * k));
    }, [](vec2) { return Color::hex(0x2C313C); });
}

} // namespace imagegen
