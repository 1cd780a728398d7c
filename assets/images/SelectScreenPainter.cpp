/*
 * Paints the pictures of the selection screens straight onto a canvas the caller supplies, keeping
 * nothing between calls. A picture is built back to front: a signed distance lambda gives a
 * layer's shape, a second lambda gives its colour at a point, and later layers cover earlier ones,
 * so the order of the calls is part of the drawing. The y axis runs down, so a negative offset
 * lifts a shape. Sizes are mostly design units times a factor taken from the canvas's width or
 * height. The round buttons share one base and put a glyph on top, while the backdrop, frame,
 * ribbon, plates and floor are composed on their own.
 */
#include "SelectScreenPainter.h"

#include "Noise.h"
#include "Sdf.h"

#include <cmath>

namespace imagegen {

namespace {

using glm::vec2;

vec2 centreOf(const Canvas& c) { return {static_cast<float>(c.width()) * 0.5f, static_cast<float>(c.height()) * 0.5f}; }

// A vertical gradient over [y0, y1] (y runs down the picture).
Color vertical(float y, float y0, float y1, Color top, Color bottom) { return top.mixed(bottom, (y - y0) / (y1 - y0)); }

// A round, glossy push button: drop shadow, dark rim, gradient face, gloss on the upper half.
void roundButton(Canvas& canvas, Color top, Color bottom, Color rim)
{
    // The design is 192 units wide, so the centre is at 96 and the radius of 84 leaves 12 units of
    // margin. The shadow sits 6 units lower and uses up half of that margin below the button.
    const vec2 c = centreOf(canvas);
    const float k = static_cast<float>(canvas.width()) / 192.0f;
    const float r = 84.0f * k;
    const Box all = canvas.bounds();
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, c + vec2(0.0f, 6.0f * k), r); },
                [](vec2) { return colors::kBlack.withAlpha(0.4f); }, 8.0f * k);
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, c, r); }, [&](vec2) { return rim; });
    // The face is 6 units smaller than the rim disc already painted, and that difference is what
    // shows as the rim.
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, c, r - 6.0f * k); },
                [&](vec2 p) { return vertical(p.y, c.y - r, c.y + r, top, bottom); });
    // A soft inner ring, lighter at the top, that makes the face look domed.
    canvas.draw(all, [&](vec2 p) { return sdf::ring(sdf::circle(p, c, r - 12.0f * k), 3.0f * k); },
                [&](vec2 p) { return colors::kWhite.withAlpha(0.25f * sdf::smoothstep(c.y + r, c.y - r, p.y)); }, 3.0f * k);
    // The ellipse spans from 62 to 6 units above the centre. The smoothstep edges are given in
    // descending order, which makes the gloss grow upwards: it is zero at 6 units above the
    // centre, exactly where the ellipse ends, so no lower edge shows.
    canvas.draw(all, [&](vec2 p) { return sdf::ellipse(p, c + vec2(0.0f, -34.0f * k), vec2(52.0f, 28.0f) * k); },
                [&](vec2 p) { return colors::kWhite.withAlpha(0.42f * sdf::smoothstep(c.y - 6.0f * k, c.y - 60.0f * k, p.y)); });
}

// A white glyph with a dark outline and a small shadow below it.
template <class Dist>
void glyph(Canvas& canvas, Dist&& shape, Color ink, float k)
{
    // Shifting the sample point down-moves the shape, and subtracting from a distance grows it.
    // The shadow reaches 4 + 4 = 8 units below the shape and the outline painted next covers 5, so
    // about 3 units of shadow remain visible underneath and none at the sides.
    const Box all = canvas.bounds();
    canvas.draw(all, [&](vec2 p) { return shape(p - vec2(0.0f, 4.0f * k)) - 4.0f * k; },
                [](vec2) { return colors::kBlack.withAlpha(0.3f); }, 4.0f * k);
    canvas.draw(all, [&](vec2 p) { return shape(p) - 5.0f * k; }, [&](vec2) { return ink; });
    canvas.draw(all, shape, [](vec2 p) { return colors::kWhite.mixed(Color::hex(0xE4ECF6), p.y / 192.0f); });
}

} // namespace

// The stage fills the whole canvas first, and the floor, court lines, lights and specks are laid
// over it. The vignette has to come last because it darkens all of them together.
void SelectScreenPainter::background(Canvas& canvas)
{
    const float w = static_cast<float>(canvas.width());
    const float h = static_cast<float>(canvas.height());
    const Box all = canvas.bounds();
    const Color light = Color::hex(0xF0F2F6);
    const Color deep = Color::hex(0x1E2438);
    const Color floorTop = Color::hex(0x5C7090);
    const Color floorBottom = Color::hex(0x262E46);
    // The sunburst radiates from this point, and the floodlights take their aim from it too, so
    // moving it moves both.
    const vec2 glow(w * 0.5f, h * 0.4f);
    const float horizon = h * 0.7f;
    const Noise noise(41u);

    // The stage: bright behind the window, darker to the corners, with a slow sunburst.
    canvas.shade(all, [&](vec2 p) {
        // Dividing by two different radii makes r an elliptical distance. An upper corner gives
        // (0.81, 0.47), so r is about 0.93 and not yet fully dark. A lower corner gives (0.81,
        // 0.71), so r is about 1.07, past the 1.05 where the deep colour is reached.
        const vec2 d = (p - glow) / vec2(w * 0.62f, h * 0.85f);
        const float r = glm::length(d);
        Color c = light.mixed(deep, sdf::smoothstep(0.0f, 1.05f, r));
        // The factor gives fourteen rays in a full turn. It must stay a whole number, or a seam
        // appears on the left where atan2 jumps from pi to -pi.
        const float ray = std::sin(std::atan2(p.y - glow.y, p.x - glow.x) * 14.0f);
        return c.lighter(0.06f * sdf::smoothstep(0.2f, 1.0f, ray) * (1.0f - sdf::smoothstep(0.0f, 1.2f, r)));
    });
    // The floor: a court in perspective, fading into the stage at the horizon.
    canvas.draw(all, [&](vec2 p) { return horizon - p.y; }, [&](vec2 p) {
        // t is 0 at the horizon and 1 at the bottom edge. The floor starts at 35% opacity and is
        // solid from t = 0.35, which is 0.805 of the picture's height.
        const float t = (p.y - horizon) / (h - horizon);
        return vertical(p.y, horizon, h, floorTop, floorBottom).withAlpha(0.35f + 0.65f * sdf::smoothstep(0.0f, 0.35f, t));
    });
    // Both coordinates are linear in v, so a line of constant u stays straight and two end points
    // are enough to draw it. For u = 1 the x runs from about 0.61 w at the horizon to 1.12 w at
    // the bottom, so the outermost lines leave through the sides of the picture.
    auto toFloor = [&](float u, float v) {
        // u across (-1 .. 1 at the near edge), v from the horizon (0) to the bottom (1).
        const float depth = 0.18f + 0.82f * v;
        return vec2(w * 0.5f + u * w * 0.62f * depth, horizon + v * (h - horizon));
    };
    // This is a half-width, because it is subtracted from the distance to a segment: 2.2 pixels on
    // each side at a width of 1136.
    const float line = 2.2f * w / 1136.0f;
    const Color lineColour = colors::kWhite.withAlpha(0.28f);
    // The lines run on to v = 1.2 so that their ends fall below the picture, and they fade in over
    // the first 12% of the height under the horizon.
    for (float u : {-1.0f, -0.74f, 0.74f, 1.0f})
        canvas.draw(all, [&](vec2 p) { return sdf::segment(p, toFloor(u, 0.0f), toFloor(u, 1.2f)) - line; },
                    [&](vec2 p) { return lineColour.withAlpha(lineColour.a * sdf::smoothstep(horizon, horizon + h * 0.12f, p.y)); });
    // The nearer cross line is drawn thicker to keep the perspective: 0.88 of the base width at v
    // = 0.28 against 1.35 at v = 0.75.
    for (float v : {0.28f, 0.75f})
        canvas.draw(all, [&](vec2 p) { return sdf::segment(p, toFloor(-1.0f, v), toFloor(1.0f, v)) - line * (0.6f + v); },
                    [&](vec2) { return lineColour; });
    canvas.draw(all, [&](vec2 p) { return sdf::segment(p, toFloor(0.0f, 0.28f), toFloor(0.0f, 0.75f)) - line; },
                [&](vec2) { return lineColour; });
    // Floodlights high on either side: a soft beam towards the middle, the glow, the
    // housing and its lamps.
    for (float side : {-1.0f, 1.0f}) {
        const vec2 f(w * 0.5f + side * w * 0.44f, h * 0.28f);
        // The aim point lies at 0.65 of the height. The vector must have unit length, since the
        // products below are used as distances in pixels.
        const vec2 aim = glm::normalize(glow + vec2(0.0f, h * 0.25f) - f);
        canvas.shade(all, [&](vec2 p) {
            const vec2 q = p - f;
            const float along = glm::dot(q, aim);
            // The size of the 2-D cross product with a unit vector is the distance from the beam's
            // axis.
            const float across = std::abs(q.x * aim.y - q.y * aim.x);
            const float spread = 0.05f * h + along * 0.32f;
            // The beam is full within 30% of its half-width and gone at the full half-width. The
            // test on along is needed: further than about 0.16 h behind the lamp spread turns
            // negative, the smoothstep edges swap and the whole area there would light up.
            const float beam = along > 0.0f ? sdf::smoothstep(spread, spread * 0.3f, across) * sdf::smoothstep(h * 0.9f, 0.0f, along) : 0.0f;
            return colors::kWhite.withAlpha(0.09f * beam);
        });
        canvas.draw(all, [&](vec2 p) { return sdf::circle(p, f, h * 0.07f); },
                    [&](vec2 p) { return Color::hex(0xFFF6D8).withAlpha(0.3f * (1.0f - glm::length(p - f) / (h * 0.16f))); }, h * 0.14f);
        // The mast down to the stands, behind the lamp head.
        canvas.draw(all, [&](vec2 p) { return sdf::segment(p, f, vec2(f.x + side * h * 0.02f, horizon)) - h * 0.007f; },
                    [&](vec2 p) { return Color::hex(0x2A3550).withAlpha(0.9f * sdf::smoothstep(horizon, f.y, p.y)); });
        // The head: a panel tilted towards the middle, four lamps by two.
        const float tilt = side * 0.25f;
        // Points are turned into the panel's own frame, so the housing and lamps can be laid out
        // upright. A rotation keeps lengths, so the distances stay true.
        auto local = [&](vec2 p) { return sdf::rotate(p - f, tilt); };
        const vec2 half(h * 0.06f, h * 0.03f);
        canvas.draw(all, [&](vec2 p) { return sdf::roundBox(local(p), vec2(0.0f), half, h * 0.008f); },
                    [](vec2) { return Color::hex(0x1B2433); }, 1.5f);
        canvas.draw(all, [&](vec2 p) { return sdf::ring(sdf::roundBox(local(p), vec2(0.0f), half, h * 0.008f), h * 0.002f); },
                    [](vec2) { return Color::hex(0x5B6B8C); });
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 4; ++col) {
                // Subtracting 1.5 and 0.5 centres the grid on the panel. The outer lamps sit at
                // 0.042 h and 0.014 h and, with their radius of 0.011 h, end at 0.053 h and 0.025
                // h, inside the panel's 0.06 h by 0.03 h.
                const vec2 lamp((static_cast<float>(col) - 1.5f) * h * 0.028f, (static_cast<float>(row) - 0.5f) * h * 0.028f);
                canvas.draw(all, [&](vec2 p) { return sdf::circle(local(p), lamp, h * 0.011f); },
                            [&](vec2 p) { return Color::hex(0xFFFFFF).mixed(Color::hex(0xFFE3A0), glm::length(local(p) - lamp) / (h * 0.011f)); });
            }
    }
    // Specks of light drifting in the air.
    for (int i = 0; i < 28; ++i) {
        // Position, size and brightness each read their own hash channel, 1 to 4, so they do not
        // vary in step. The factor 0.95 holds the specks above the horizon.
        const vec2 at(noise.hash(i, 1) * w, noise.hash(i, 2) * horizon * 0.95f);
        const float r = (1.0f + 2.5f * noise.hash(i, 3)) * w / 1136.0f;
        canvas.draw(all, [&](vec2 p) { return sdf::circle(p, at, r); },
                    [&](vec2) { return colors::kWhite.withAlpha(0.15f + 0.35f * noise.hash(i, 4)); }, 1.5f * r);
    }
    // A vignette that holds the eye on the middle.
    canvas.shade(all, [&](vec2 p) {
        // The scaling puts the middle of each edge at distance 1 and the corners at about 1.41.
        // Black is therefore about 12% opaque at the middle of an edge and nearly the full 35% in
        // the corners.
        const vec2 d = (p - vec2(w, h) * 0.5f) / vec2(w, h) * 2.0f;
        return colors::kBlack.withAlpha(0.35f * sdf::smoothstep(0.7f, 1.45f, glm::length(d)));
    });
}

// The border must be greater than zero, as the rim's shading divides by it. The canvas must also
// be large enough for half a side, less its one-pixel margin, to hold 1.7 borders, or the inner
// corners no longer fit.
void SelectScreenPainter::windowFrame(Canvas& canvas, float border)
{
    const vec2 c = centreOf(canvas);
    const Box all = canvas.bounds();
    const vec2 half = c - vec2(1.0f);
    // With radii of 1.6 and 0.7 borders the rim keeps almost the same thickness round the corners,
    // about 1.04 borders on the diagonal.
    const float outerRadius = border * 1.6f;
    const float innerRadius = border * 0.7f;
    auto outer = [&](vec2 p) { return sdf::roundBox(p, c, half, outerRadius); };
    auto inner = [&](vec2 p) { return sdf::roundBox(p, c, half - vec2(border), innerRadius); };
    // Inside the outer box and outside the inner one; the rim's fill therefore leaves the window
    // area untouched.
    auto band = [&](vec2 p) { return sdf::subtract(outer(p), inner(p)); };
    // The rim: gold, darker along its edges, with a bright bevel line along its middle.
    canvas.draw(all, band, [&](vec2 p) {
        // Runs from 0 at the outer edge to 1 at the inner edge, so the darkening takes up the
        // outer and inner 35% of the rim and leaves the middle plain.
        const float across = std::clamp(-outer(p) / border, 0.0f, 1.0f);
        const Color base = Color::hex(0xFFD34D).mixed(Color::hex(0xC77A12), p.y / static_cast<float>(canvas.height()));
        return base.darker(0.35f * sdf::smoothstep(0.35f, 0.0f, across)).darker(0.3f * sdf::smoothstep(0.65f, 1.0f, across));
    });
    // Covers the strip from 0.35 to 0.49 of the border's width, measured from the outer edge.
    canvas.draw(all, [&](vec2 p) { return sdf::ring(outer(p) + border * 0.42f, border * 0.07f); },
                [](vec2) { return Color::hex(0xFFF3B8).withAlpha(0.85f); });
    // A thin dark line where the rim meets the picture, and a soft shade thrown inwards.
    canvas.draw(all, [&](vec2 p) { return sdf::ring(inner(p), 1.4f); }, [](vec2) { return Color::hex(0x4A2A06); });
    canvas.draw(all, [&](vec2 p) { return sdf::intersect(-inner(p) - 1.0f, inner(p) + border * 0.5f); },
                [&](vec2 p) { return colors::kBlack.withAlpha(0.35f * sdf::smoothstep(-border * 0.5f, 0.0f, inner(p))); });
}

void SelectScreenPainter::arrow(Canvas& canvas, bool next)
{
    roundButton(canvas, Color::hex(0xFFCF5C), Color::hex(0xEE6A0C), Color::hex(0x7A3204));
    const vec2 c = centreOf(canvas) + vec2(next ? 6.0f : -6.0f, -2.0f) * (static_cast<float>(canvas.width()) / 192.0f);
    const float k = static_cast<float>(canvas.width()) / 192.0f;
    // Mirrors the chevron's x offsets, so one shape serves both directions.
    const float s = next ? 1.0f : -1.0f;
    // Both arms end at the same tip, and their round caps merge there into a rounded joint.
    auto chevron = [&](vec2 p) {
        const vec2 tip = c + vec2(s * 26.0f, 0.0f) * k;
        return sdf::unite(sdf::capsule(p, c + vec2(-s * 18.0f, -38.0f) * k, tip, 13.0f * k),
                          sdf::capsule(p, c + vec2(-s * 18.0f, 38.0f) * k, tip, 13.0f * k));
    };
    // The glyph's outline uses the same colour as the button's rim, so change the two together.
    glyph(canvas, chevron, Color::hex(0x7A3204), k);
}

void SelectScreenPainter::selectButton(Canvas& canvas)
{
    const vec2 c = centreOf(canvas);
    // The scale comes from the height, so a wider canvas lengthens the button without distorting
    // its ends.
    const float k = static_cast<float>(canvas.height()) / 128.0f;
    const vec2 half = c - vec2(6.0f * k, 10.0f * k);
    // A corner radius equal to the half-height of 54 units makes the ends half circles. This needs
    // a canvas at least 120 units wide for 128 high.
    const float r = half.y;
    const Box all = canvas.bounds();
    auto shape = [&](vec2 p) { return sdf::roundBox(p, c - vec2(0.0f, 3.0f * k), half, r); };
    canvas.draw(all, [&](vec2 p) { return shape(p - vec2(0.0f, 6.0f * k)); },
                [](vec2) { return colors::kBlack.withAlpha(0.4f); }, 6.0f * k);
    canvas.draw(all, shape, [](vec2) { return Color::hex(0x1D5E12); });
    canvas.draw(all, [&](vec2 p) { return shape(p) + 6.0f * k; },
                [&](vec2 p) { return vertical(p.y, c.y - half.y, c.y + half.y, Color::hex(0x9BEF5E), Color::hex(0x2F9E24)); });
    // The lower lip, darker, so the button reads as raised.
    canvas.draw(all, [&](vec2 p) { return sdf::intersect(shape(p) + 6.0f * k, c.y + half.y * 0.55f - p.y); },
                [](vec2) { return Color::hex(0x23801A).withAlpha(0.55f); }, 6.0f * k);
    canvas.draw(all, [&](vec2 p) {
        return sdf::roundBox(p, c - vec2(0.0f, 24.0f * k), vec2(half.x - 26.0f * k, 18.0f * k), 18.0f * k);
    }, [&](vec2 p) { return colors::kWhite.withAlpha(0.45f * sdf::smoothstep(c.y - 4.0f * k, c.y - 44.0f * k, p.y)); });
}

void SelectScreenPainter::backButton(Canvas& canvas)
{
    roundButton(canvas, Color::hex(0x6FC8FF), Color::hex(0x1A5FC4), Color::hex(0x0B2A66));
    const vec2 c = centreOf(canvas);
    const float k = static_cast<float>(canvas.width()) / 192.0f;
    // A return arrow: a hook bending round to the left, with its head.
    const vec2 o = c + vec2(6.0f, 4.0f) * k;
    const float rr = 30.0f * k;
    auto hook = [&](vec2 p) {
        const vec2 q = p - o;
        // The ring is cut to the half where q.x is positive, which leaves an arc open to the left.
        const float arc = sdf::intersect(sdf::ring(glm::length(q) - rr, 9.0f * k), -q.x);
        // Both straight pieces start at an end of the arc with the same 9-unit half-width, so the
        // stroke runs on without a step. This one ends inside the arrowhead, hiding its round cap.
        const float top = sdf::capsule(p, o + vec2(0.0f, -rr), o + vec2(-14.0f * k, -rr), 9.0f * k);
        const float bottom = sdf::capsule(p, o + vec2(0.0f, rr), o + vec2(-26.0f * k, rr), 9.0f * k);
        const vec2 tip = o + vec2(-50.0f * k, -rr);
        const float head = sdf::polygon(p, {tip, o + vec2(-16.0f * k, -rr - 26.0f * k), o + vec2(-16.0f * k, -rr + 26.0f * k)}) - 3.0f * k;
        return sdf::unite(sdf::unite(arc, top), sdf::unite(bottom, head));
    };
    glyph(canvas, hook, Color::hex(0x0B2A66), k);
}

void SelectScreenPainter::ribbon(Canvas& canvas)
{
    const float w = static_cast<float>(canvas.width());
    const float h = static_cast<float>(canvas.height());
    const float k = h / 160.0f;
    const Box all = canvas.bounds();
    // At the design height of 160 the band lies between 26 and 120, and the tails hang 22 lower,
    // down to 142.
    const float top = 26.0f * k, bottom = h - 40.0f * k, fold = 22.0f * k;
    const float tail = 78.0f * k;
    const Color ink = Color::hex(0x5A0F12);
    // The two tails, behind, lower and darker, each with a notch.
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = side < 0 ? 0.0f : w;
        // The tail reaches 30 units past the band's end, so the band painted later covers its
        // inner part and no gap can open between them.
        const float x1 = x0 - side * (tail + 30.0f * k);
        auto tailShape = [&](vec2 p) {
            return sdf::polygon(p, {vec2(x0, top + fold), vec2(x1, top + fold), vec2(x1, bottom + fold), vec2(x0, bottom + fold),
                                    vec2(x0 - side * 26.0f * k, (top + bottom) * 0.5f + fold)});
        };
        canvas.draw(all, [&](vec2 p) { return tailShape(p - vec2(0.0f, 5.0f * k)); },
                    [](vec2) { return colors::kBlack.withAlpha(0.35f); }, 6.0f * k);
        canvas.draw(all, [&](vec2 p) { return tailShape(p) - 3.0f * k; }, [&](vec2) { return ink; });
        canvas.draw(all, tailShape, [&](vec2 p) { return vertical(p.y, top, bottom + fold, Color::hex(0xC7282C), Color::hex(0x8A1418)); });
        // The fold where the band turns behind.
        auto foldShape = [&](vec2 p) {
            const float xa = side < 0 ? tail : w - tail;
            return sdf::polygon(p, {vec2(xa, bottom), vec2(xa - side * 30.0f * k, bottom), vec2(xa - side * 30.0f * k, bottom + fold)});
        };
        // The triangle runs from the band's lower end corner to the tail's lower inner corner, so
        // tail, fold and arch ends must be changed together.
        canvas.draw(all, foldShape, [](vec2) { return Color::hex(0x5E0C10); });
    }
    // The band, slightly arched.
    auto band = [&](vec2 p) {
        const float u = (p.x - w * 0.5f) / (w * 0.5f - tail);
        // A parabola that lifts the middle by 10 units and is zero at the ends, where u is -1 or
        // 1. The band thus spans 16 to 110 in the middle and 26 to 120 at its ends.
        const float arch = -10.0f * k * (1.0f - u * u);
        return std::max(std::max(top + arch - p.y, p.y - (bottom + arch)), std::abs(p.x - w * 0.5f) - (w * 0.5f - tail));
    };
    canvas.draw(all, [&](vec2 p) { return band(p - vec2(0.0f, 6.0f * k)); },
                [](vec2) { return colors::kBlack.withAlpha(0.35f); }, 8.0f * k);
    canvas.draw(all, [&](vec2 p) { return band(p) - 3.5f * k; }, [&](vec2) { return ink; });
    canvas.draw(all, band, [&](vec2 p) {
        return vertical(p.y, top - 10.0f * k, bottom, Color::hex(0xFF5A4E), Color::hex(0xC21F25));
    });
    // Stitching along both edges and a shine along the top.
    canvas.draw(all, [&](vec2 p) {
        const float u = (p.x - w * 0.5f) / (w * 0.5f - tail);
        const float arch = -10.0f * k * (1.0f - u * u);
        // Stitches are 10 units long with gaps of 8. Within a gap the added 10 pushes the distance
        // above zero, so nothing is painted there.
        const float dash = std::fmod(p.x, 18.0f * k) < 10.0f * k ? 0.0f : 10.0f;
        const float inside = std::abs(p.x - w * 0.5f) - (w * 0.5f - tail - 14.0f * k);
        return std::max(std::min(std::abs(p.y - (top + arch + 11.0f * k)), std::abs(p.y - (bottom + arch - 11.0f * k))) - 1.6f * k + dash,
                        inside);
    }, [](vec2) { return Color::hex(0xFFD0C8).withAlpha(0.8f); });
    canvas.draw(all, [&](vec2 p) {
        const float u = (p.x - w * 0.5f) / (w * 0.5f - tail);
        const float arch = -10.0f * k * (1.0f - u * u);
        // The shine lies 14 to 34 units below the arched top edge, clear of the stitching, which
        // ends at 12.6.
        return std::max(std::abs(p.y - (top + arch + 24.0f * k)) - 10.0f * k, std::abs(p.x - w * 0.5f) - (w * 0.5f - tail - 30.0f * k));
    }, [](vec2) { return colors::kWhite.withAlpha(0.16f); }, 8.0f * k);
}

void SelectScreenPainter::namePlate(Canvas& canvas)
{
    const vec2 c = centreOf(canvas);
    const float k = static_cast<float>(canvas.height()) / 128.0f;
    const Box all = canvas.bounds();
    const vec2 half = c - vec2(4.0f * k, 8.0f * k);
    auto shape = [&](vec2 p) { return sdf::roundBox(p, c - vec2(0.0f, 2.0f * k), half, 30.0f * k); };
    canvas.draw(all, [&](vec2 p) { return shape(p - vec2(0.0f, 5.0f * k)); },
                [](vec2) { return colors::kBlack.withAlpha(0.35f); }, 6.0f * k);
    canvas.draw(all, shape, [](vec2) { return Color::hex(0xE7A92A); });
    // Shrinking by 4 units leaves the gold showing as a border. The gold lies under the whole
    // plate, so at 92% opacity a little of it also tints the blue.
    canvas.draw(all, [&](vec2 p) { return shape(p) + 4.0f * k; }, [&](vec2 p) {
        return vertical(p.y, c.y - half.y, c.y + half.y, Color::hex(0x1E3A78), Color::hex(0x0C1A40)).withAlpha(0.92f);
    });
    canvas.draw(all, [&](vec2 p) { return sdf::roundBox(p, c - vec2(0.0f, 28.0f * k), vec2(half.x - 24.0f * k, 16.0f * k), 16.0f * k); },
                [&](vec2 p) { return colors::kWhite.withAlpha(0.12f * sdf::smoothstep(c.y, c.y - 44.0f * k, p.y)); });
}

void SelectScreenPainter::stageFloor(Canvas& canvas)
{
    const vec2 c = centreOf(canvas);
    // Distances are measured in half widths, so on a square canvas d is 1 at the middle of each
    // edge and about 1.41 in the corners, which are fully dark.
    const float r = static_cast<float>(canvas.width()) * 0.5f;
    const Color lit = Color::hex(0xF4F6FA);
    const Color mid = Color::hex(0x8A94AA);
    const Color dark = Color::hex(0x343A4C);
    canvas.shade(canvas.bounds(), [&](vec2 p) {
        const float d = glm::length(p - c) / r;
        Color col = lit.mixed(mid, sdf::smoothstep(0.0f, 0.35f, d)).mixed(dark, sdf::smoothstep(0.3f, 0.95f, d));
        // Rings of the stage's boards, fading out with the light.
        const float ring = std::abs(std::fmod(d * 9.0f, 1.0f) - 0.5f);
        // The radius is divided into ninths. Each board is lightened except close to its
        // boundaries, so the rings appear as thin darker lines: at d = 0.5 the term is 0.04, at d
        // = 4/9 it is 0. Beyond d = 0.8 no rings show.
        return col.lighter(0.08f * sdf::smoothstep(0.06f, 0.0f, ring - 0.44f) * (1.0f - sdf::smoothstep(0.2f, 0.8f, d)));
    });
}

} // namespace imagegen
