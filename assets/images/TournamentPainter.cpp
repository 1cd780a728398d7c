/*
 * Builds each picture as a stack of layers on the caller's canvas, back to front: a shape is a
 * signed distance function, negative inside, and a second function gives the colour at a point.
 * The methods share no state and can run in any order, but the calls within one are order-bound,
 * since later layers cover earlier ones. Most objects follow one recipe: a soft shadow, then the
 * shape grown by a few units in ink, then the shape itself, so that only a rim of ink stays
 * visible. Sizes are written in design units and multiplied by k, with y growing downwards.
 */
#include "TournamentPainter.h"

#include "Noise.h"
#include "Sdf.h"

#include <cmath>

namespace imagegen {

namespace {

using glm::vec2;

// The middle is kept in floats, so an odd width such as 255 gives 127.5 and the shapes stay
// symmetric.
vec2 centreOf(const Canvas& c) { return {static_cast<float>(c.width()) * 0.5f, static_cast<float>(c.height()) * 0.5f}; }

// A gold surface: light at the top, deep at the bottom, with a soft sheen band.
Color gold(float t)
{
    // The first mix is complete at t = 0.625 (1.6 * 0.625 = 1) and the second starts at 0.55, so
    // the two ramps overlap slightly and show no seam. Both factors are clamped, so a t outside 0
    // to 1, as on a grown or rounded edge, just holds the end colour.
    const Color c = Color::hex(0xFFF1A8).mixed(Color::hex(0xF2B51C), std::clamp(t * 1.6f, 0.0f, 1.0f));
    return c.mixed(Color::hex(0xA8660A), std::clamp((t - 0.55f) * 2.2f, 0.0f, 1.0f));
}

} // namespace

void TournamentPainter::backdrop(Canvas& canvas)
{
    const float w = static_cast<float>(canvas.width());
    const float h = static_cast<float>(canvas.height());
    // One design unit is 1/512 of the height, so a canvas 1024 high has k = 2. Widths given as a
    // share of w stretch with the canvas, while those in k follow its height alone.
    const float k = h / 512.0f;
    const Box all = canvas.bounds();
    const Noise noise(913);
    const float horizon = h * 0.58f;

    // Night sky over the arena: deep navy to a violet haze at the rim of the stands.
    canvas.shade(all, [&](vec2 p) {
        // The sky is painted over the whole canvas and t stays at 1 below the horizon, so there is
        // a colour behind every later layer. The violet grows with the square of t and stops at
        // 0.6, which keeps it near the horizon.
        const float t = std::clamp(p.y / horizon, 0.0f, 1.0f);
        return Color::hex(0x050A22).mixed(Color::hex(0x1B2466), t).mixed(Color::hex(0x4A2F7A), t * t * 0.6f);
    });
    // Distant stars.
    for (int i = 0; i < 90; ++i) {
        // The second argument of hash picks a separate value for x, y, size and brightness, so
        // these don't move together from star to star. Stars reaching down behind the stands are
        // covered when the tiers are drawn.
        const vec2 s(noise.hash(i, 1) * w, noise.hash(i, 2) * horizon * 0.55f);
        const float r = (0.6f + 1.2f * noise.hash(i, 3)) * k;
        // A small box round the star, two pixels wider than its radius, spares the 90 stars a pass
        // over the whole canvas each. The functions capture s and r by reference, so they are
        // valid only during this call.
        canvas.draw(Box::around(s, vec2(r + 2.0f)), [&](vec2 p) { return sdf::circle(p, s, r); },
                    [&](vec2) { return colors::kWhite.withAlpha(0.35f + 0.5f * noise.hash(i, 4)); });
    }
    // The stands: two tiers curving round the court, full of tiny spectators and camera flashes.
    auto tier = [&](float top, float bottom, Color base) {
        canvas.draw(all, [&](vec2 p) {
            // The bow is 0 in the middle and 40 units at both side edges. It is taken off the top
            // edge only: at h = 512 the upper tier starts at y = 153.6 in the middle and 113.6 at
            // the sides, while its bottom stays straight.
            const float bow = std::pow((p.x - w * 0.5f) / (w * 0.5f), 2.0f) * 40.0f * k;
            // The larger of the two distances is negative only where the point is both below the
            // bowed top and above the bottom.
            return std::max(top - bow - p.y, p.y - bottom);
        }, [&](vec2 p) {
            // Rows of spectators: a round head over shoulders in every seat.
            const vec2 seat(3.2f * k, 4.2f * k);
            // The cell index serves twice: it gives the offset from the seat's own centre and
            // seeds the hash, so all pixels of one seat agree on its shade. A head reaches from
            // 1.7 units above that centre to 0.5 below, inside the 2.1 units a cell has each way,
            // so it isn't cut off.
            const vec2 cell(std::floor(p.x / seat.x), std::floor(p.y / seat.y));
            const vec2 inCell = p - (cell + vec2(0.5f)) * seat;
            const float n = noise.hash(static_cast<int>(cell.x), static_cast<int>(cell.y));
            const float head = sdf::circle(inCell, vec2(0.0f, -0.6f * k), 1.1f * k);
            Color c = base;
            // Two shades of spectator only: the stands stay light to download.
            if (head < 0.0f) c = base.mixed(Color::hex(0x9C8BE6), n > 0.5f ? 0.55f : 0.3f);
            // This comes after the head colour on purpose: a flash fills its whole cell, head or
            // not.
            if (n > 0.992f) c = Color::hex(0xFFFBE8);
            // The floor cuts the tier into six flat bands. The top band is darkened by 0.35 and
            // the last by about 0.06. In the bowed part above top the value turns negative, so the
            // corners get darker still.
            const float shade = std::floor((p.y - top) / (bottom - top) * 6.0f) / 6.0f;
            return c.darker(0.35f * (1.0f - shade));
        });
    };
    // The upper tier must come first: the lower one bows up by 40 units at the sides and covers
    // the foot of the upper tier there.
    tier(h * 0.30f, h * 0.45f, Color::hex(0x2A2358));
    tier(h * 0.45f, horizon, Color::hex(0x3B2E6E));
    // The rim between tiers and the advertising boards at the court's edge.
    canvas.draw(all, [&](vec2 p) { return std::abs(p.y - h * 0.45f) - 2.5f * k; }, [](vec2) { return Color::hex(0x1A1540); });
    canvas.draw(all, [&](vec2 p) { return std::max(horizon - p.y, p.y - horizon - 22.0f * k); }, [&](vec2 p) {
        // panel runs from 0 to 1 across each board of 160 units, and the whole-number part of the
        // same quotient picks the colour. With k = 1, x = 200 lies in board 1, a quarter of the
        // way along.
        const float panel = std::fmod(p.x, 160.0f * k) / (160.0f * k);
        const Color a = Color::hex(0x0D4FA8), b = Color::hex(0x0A8F6E);
        Color c = static_cast<int>(p.x / (160.0f * k)) % 2 ? a : b;
        // The product of a rising and a falling ramp leaves a bright stripe that peaks in the
        // middle of the board and is gone 0.05 of its width to either side. It relies on
        // smoothstep accepting its edges in reverse order.
        return c.lighter(0.25f * sdf::smoothstep(0.45f, 0.5f, panel) * sdf::smoothstep(0.55f, 0.5f, panel));
    });
    // The court: blue hard court seen from the umpire's height, with its white lines.
    const float floorTop = horizon + 22.0f * k;
    // floorTop is where the boards end, so the court joins them without a gap. The divisor h -
    // floorTop is about 193 at h = 512 and scales with h.
    canvas.shade({0.0f, floorTop, w, h}, [&](vec2 p) {
        const float t = (p.y - floorTop) / (h - floorTop);
        return Color::hex(0x1E6FC4).mixed(Color::hex(0x0E3E86), t);
    });
    // The end points come in already scaled, but width is in design units and is multiplied by k
    // here. Scaling it at the call as well would apply k twice.
    auto line = [&](vec2 a, vec2 b, float width) {
        canvas.draw(all, [&](vec2 p) { return sdf::capsule(p, a, b, width * k); },
                    [](vec2) { return colors::kWhite.withAlpha(0.85f); });
    };
    const float base = h * 0.98f;
    // The court is a trapezium that fakes perspective: half as wide as 330 units at the far line
    // and 520 at the base. The cross line at 0.8 h has to fit between: at h = 512 the side lines
    // are about 415 units out at that height, and it reaches 420. Change one of these and the
    // others need recomputing.
    line({w * 0.5f - 330.0f * k, floorTop + 16.0f * k}, {w * 0.5f + 330.0f * k, floorTop + 16.0f * k}, 2.0f);
    line({w * 0.5f - 330.0f * k, floorTop + 16.0f * k}, {w * 0.5f - 520.0f * k, base}, 2.5f);
    line({w * 0.5f + 330.0f * k, floorTop + 16.0f * k}, {w * 0.5f + 520.0f * k, base}, 2.5f);
    line({w * 0.5f, floorTop + 16.0f * k}, {w * 0.5f, base}, 2.0f);
    line({w * 0.5f - 420.0f * k, h * 0.8f}, {w * 0.5f + 420.0f * k, h * 0.8f}, 2.0f);
    // Spotlight beams from the roof, crossing over the stage, and their pools of light.
    for (float side : {-1.0f, 1.0f}) {
        // Each lamp hangs outside the canvas, above the top edge, and aims past the middle to the
        // other side: the left one stands at 0.14 w and points at 0.56 w, which makes the beams
        // cross.
        const vec2 lamp(w * 0.5f + side * w * 0.36f, -10.0f * k);
        const vec2 target(w * 0.5f - side * w * 0.06f, h * 0.9f);
        const vec2 dir = glm::normalize(target - lamp);
        canvas.shade(all, [&](vec2 p) {
            const vec2 d = p - lamp;
            const float along = glm::dot(d, dir);
            // With dir of unit length, the dot product is the distance down the beam and the cross
            // product the distance from its axis. The beam widens by 0.16 for each unit travelled,
            // so 400 units down spread is 18 + 64 = 82.
            const float across = std::abs(d.x * dir.y - d.y * dir.x);
            const float spread = 18.0f * k + along * 0.16f;
            // Points behind the lamp get no light. The test also keeps spread positive, as it
            // would reach zero 112.5 units behind the lamp and the division would fail there.
            const float a = along > 0 ? 0.22f * std::exp(-std::pow(across / spread, 2.0f) * 2.0f) : 0.0f;
            return Color::hex(0xFFF4D0).withAlpha(a * sdf::smoothstep(0.0f, 80.0f * k, along));
        });
        canvas.draw(all, [&](vec2 p) { return sdf::ellipse(p, target, vec2(190.0f, 40.0f) * k); },
                    [](vec2) { return Color::hex(0xFFF4D0).withAlpha(0.22f); }, 60.0f * k);
        canvas.draw(all, [&](vec2 p) { return sdf::circle(p, lamp + vec2(0.0f, 18.0f * k), 14.0f * k); },
                    [](vec2) { return Color::hex(0xFFFBEA); }, 6.0f * k);
    }
    // A vignette that keeps the eye on the middle.
    canvas.shade(all, [&](vec2 p) {
        // Dividing by different width and height shares makes the vignette an ellipse. The top
        // corners lie at a length of about 1.09, short of the 1.25 where the ramp ends, so even
        // they don't reach the full 0.55. It has to stay last to darken the beams too.
        const vec2 q = (p - vec2(w * 0.5f, h * 0.55f)) / vec2(w * 0.62f, h * 0.75f);
        return colors::kBlack.withAlpha(0.55f * sdf::smoothstep(0.55f, 1.25f, glm::length(q)));
    });
}

void TournamentPainter::banner(Canvas& canvas)
{
    const float w = static_cast<float>(canvas.width());
    const float h = static_cast<float>(canvas.height());
    const float k = h / 192.0f;
    const Box all = canvas.bounds();
    const vec2 c = centreOf(canvas);
    // The ribbon: a gold plate with folded tails behind it on both sides.
    for (float side : {-1.0f, 1.0f}) {
        auto tail = [&](vec2 p) {
            // Multiplying by side mirrors the point, so one polygon, written for the right, serves
            // both tails. Its inner edge at 0.30 w is hidden by the plate, which reaches 0.34 w
            // and is drawn afterwards.
            const vec2 q(side * (p.x - c.x), p.y - c.y);
            return sdf::polygon(q, {{w * 0.30f, -26.0f * k}, {w * 0.49f, -26.0f * k}, {w * 0.43f, 10.0f * k},
                                    {w * 0.49f, 46.0f * k}, {w * 0.30f, 46.0f * k}});
        };
        canvas.draw(all, [&](vec2 p) { return tail(p) - 3.0f * k; }, [](vec2) { return colors::kInk; });
        canvas.draw(all, tail, [&](vec2 p) { return Color::hex(0xC0392B).mixed(Color::hex(0x7B1A12), (p.y - c.y + 26.0f * k) / (72.0f * k)); });
    }
    // The plate spans from 58 units above the canvas centre to 46 below. The gold fill's offset of
    // 58 and height of 104 come from these numbers and must change with them.
    auto plate = [&](vec2 p) { return sdf::roundBox(p, c + vec2(0.0f, -6.0f * k), vec2(w * 0.34f, 52.0f * k), 18.0f * k); };
    canvas.draw(all, [&](vec2 p) { return plate(p - vec2(0.0f, 6.0f * k)); }, [](vec2) { return colors::kBlack.withAlpha(0.35f); }, 8.0f * k);
    canvas.draw(all, [&](vec2 p) { return plate(p) - 4.0f * k; }, [](vec2) { return colors::kInk; });
    canvas.draw(all, plate, [&](vec2 p) { return gold((p.y - (c.y - 58.0f * k)) / (104.0f * k)); });
    // Adding 8 units to the distance moves the zero line inwards, so the thin light line runs
    // parallel to the plate's edge, 8 units inside it.
    canvas.draw(all, [&](vec2 p) { return sdf::ring(plate(p) + 8.0f * k, 1.6f * k); },
                [](vec2) { return Color::hex(0xFFF8D0).withAlpha(0.8f); });
    // The laurel stars along the top and the trophy cup hanging below.
    for (int i = -2; i <= 2; ++i) {
        // The heights are -76 for the middle star, -70 for its neighbours and -64 for the outer
        // pair, which makes the row an arch.
        const vec2 s = c + vec2(static_cast<float>(i) * 38.0f * k, -76.0f * k + std::abs(static_cast<float>(i)) * 6.0f * k);
        const float r = (i == 0 ? 20.0f : 14.0f) * k;
        // Negating y in both the point and the centre flips the star about its own centre without
        // moving it. Taking off 1.5 units rounds its tips.
        auto star = [&](vec2 p) { return sdf::star(vec2(p.x, -p.y), vec2(s.x, -s.y), r, 5, 2.6f) - 1.5f * k; };
        canvas.draw(all, [&](vec2 p) { return star(p) - 2.5f * k; }, [](vec2) { return colors::kInk; });
        canvas.draw(all, star, [&](vec2 p) { return gold((p.y - s.y + r) / (2.0f * r)); });
    }
    const vec2 cup = c + vec2(0.0f, 66.0f * k);
    auto cupShape = [&](vec2 p) {
        // The second distance cuts the circle off flat 6 units below the cup's origin. The stem
        // starts at 4 and ends at 24, and the foot at 22, so the parts overlap by 2 units and
        // leave no gap. United into one shape, they get a single ink line round the outside.
        const float bowl = sdf::intersect(sdf::circle(p, cup + vec2(0.0f, -6.0f * k), 22.0f * k), p.y - (cup.y + 6.0f * k));
        const float stem = sdf::box(p, cup + vec2(0.0f, 14.0f * k), vec2(4.0f, 10.0f) * k);
        const float foot = sdf::roundBox(p, cup + vec2(0.0f, 26.0f * k), vec2(14.0f, 4.0f) * k, 2.0f * k);
        const float handles = sdf::unite(sdf::ring(sdf::circle(p, cup + vec2(-22.0f, -6.0f) * k, 9.0f * k), 3.0f * k),
                                         sdf::ring(sdf::circle(p, cup + vec2(22.0f, -6.0f) * k, 9.0f * k), 3.0f * k));
        return sdf::unite(sdf::unite(bowl, stem), sdf::unite(foot, handles));
    };
    canvas.draw(all, [&](vec2 p) { return cupShape(p) - 3.0f * k; }, [](vec2) { return colors::kInk; });
    // The cup reaches from -28 at the rim to 30 at the foot, hence the height of 58.
    canvas.draw(all, cupShape, [&](vec2 p) { return gold((p.y - cup.y + 28.0f * k) / (58.0f * k)); });
}

void TournamentPainter::glow(Canvas& canvas)
{
    const vec2 c = centreOf(canvas);
    const float s = static_cast<float>(canvas.height());
    canvas.shade(canvas.bounds(), [&](vec2 p) {
        // Distances are measured in half widths and half heights, so r is 1 at the middle of each
        // side and the glow becomes an ellipse on an oblong canvas.
        const vec2 d = (p - c) / vec2(static_cast<float>(canvas.width()) * 0.5f, s * 0.5f);
        const float r = glm::length(d);
        // The factor 14 must stay a whole number: the angle jumps from pi to -pi on the left, and
        // only a whole number of waves joins up there.
        const float rays = 0.5f + 0.5f * std::sin(std::atan2(d.y, d.x) * 14.0f);
        // The last factor takes both the core and the rays to zero at r = 1, so nothing is cut off
        // at the canvas border and the corners stay clear.
        const float a = (0.55f * std::exp(-r * r * 3.0f) + 0.35f * rays * sdf::smoothstep(1.0f, 0.2f, r)) * sdf::smoothstep(1.0f, 0.7f, r);
        return Color::hex(0xFFE27A).withAlpha(a);
    });
}

void TournamentPainter::medalRing(Canvas& canvas)
{
    const vec2 c = centreOf(canvas);
    // The scale comes from the width alone, so the canvas has to be about square. With ink the
    // ring reaches 127 of the 128 units available on each side.
    const float k = static_cast<float>(canvas.width()) / 256.0f;
    const Box all = canvas.bounds();
    const float outer = 124.0f * k, inner = 102.0f * k;
    auto ring = [&](vec2 p) { return sdf::subtract(sdf::circle(p, c, outer), sdf::circle(p, c, inner)); };
    canvas.draw(all, [&](vec2 p) { return sdf::ring(sdf::circle(p, c, inner + 2.0f * k), 5.0f * k); },
                [](vec2) { return colors::kBlack.withAlpha(0.35f); }, 6.0f * k);
    // Growing the ring moves both of its edges, so the ink shows outside at 127 units and inside
    // the opening at 99.
    canvas.draw(all, [&](vec2 p) { return ring(p) - 3.0f * k; }, [](vec2) { return colors::kInk; });
    canvas.draw(all, ring, [&](vec2 p) {
        const float t = (p.y - (c.y - outer)) / (2.0f * outer);
        // 24 whole waves round the circle close without a seam, as in glow.
        const float facet = 0.5f + 0.5f * std::sin(std::atan2(p.y - c.y, p.x - c.x) * 24.0f);
        return gold(t).lighter(0.12f * facet);
    });
    canvas.draw(all, [&](vec2 p) { return sdf::ring(sdf::circle(p, c, (outer + inner) * 0.5f), 1.2f * k); },
                [](vec2) { return Color::hex(0xFFF8D0).withAlpha(0.7f); });
}

void TournamentPainter::photoCard(Canvas& canvas)
{
    const float w = static_cast<float>(canvas.width());
    const float h = static_cast<float>(canvas.height());
    // All sizes follow the width, while the height may vary. The window is tied to the top and
    // ends at 148 units, the strip to the bottom and starts 48 above it, so they stay apart only
    // if the height is over 196 units for a width of 190.
    const float k = w / 190.0f;
    const Box all = canvas.bounds();
    // The margin of 6 units leaves room for the ink and for the shadow's offset.
    auto card = [&](vec2 p) { return sdf::roundBox(p, vec2(w, h) * 0.5f, vec2(w, h) * 0.5f - vec2(6.0f * k), 16.0f * k); };
    canvas.draw(all, [&](vec2 p) { return card(p - vec2(0.0f, 3.0f * k)); }, [](vec2) { return colors::kBlack.withAlpha(0.4f); }, 5.0f * k);
    canvas.draw(all, [&](vec2 p) { return card(p) - 3.0f * k; }, [](vec2) { return colors::kInk; });
    canvas.draw(all, card, [&](vec2 p) { return Color::hex(0xFDFBF3).mixed(Color::hex(0xD9DCE6), p.y / h); });
    // The photo's window, framed in the card's upper part.
    canvas.draw(all, [&](vec2 p) { return sdf::roundBox(p, vec2(w * 0.5f, 78.0f * k), vec2(70.0f * k), 10.0f * k); },
                [&](vec2 p) { return Color::hex(0x3E7BD8).mixed(Color::hex(0x1D3F8C), p.y / (150.0f * k)); });
    // The name strip along the bottom.
    canvas.draw(all, [&](vec2 p) { return sdf::roundBox(p, vec2(w * 0.5f, h - 30.0f * k), vec2(w * 0.5f - 14.0f * k, 18.0f * k), 8.0f * k); },
                [](vec2) { return Color::hex(0xFFD34D); });
}

void TournamentPainter::versusBadge(Canvas& canvas)
{
    const vec2 c = centreOf(canvas);
    const float k = static_cast<float>(canvas.width()) / 128.0f;
    const Box all = canvas.bounds();
    // The point and the centre are flipped as for the banner's stars. The radius of 58 plus 2 for
    // rounding and 3 for ink comes to about 63 of the 64 units to the edge.
    auto burst = [&](vec2 p) { return sdf::star(vec2(p.x, -p.y), vec2(c.x, -c.y), 58.0f * k, 12, 1.5f) - 2.0f * k; };
    canvas.draw(all, [&](vec2 p) { return burst(p - vec2(0.0f, 3.0f * k)); }, [](vec2) { return colors::kBlack.withAlpha(0.4f); }, 5.0f * k);
    canvas.draw(all, [&](vec2 p) { return burst(p) - 3.0f * k; }, [](vec2) { return colors::kInk; });
    canvas.draw(all, burst, [&](vec2 p) { return Color::hex(0xFF6A3D).mixed(Color::hex(0xC2185B), (p.y - c.y + 58.0f * k) / (116.0f * k)); });
    // "V" and "S" drawn with strokes, white with an ink outline.
    auto letters = [&](vec2 p) {
        // Both strokes end at the same point, (-22, 20), so the foot of the V closes without a
        // notch.
        const float v = sdf::unite(sdf::capsule(p, c + vec2(-36.0f, -20.0f) * k, c + vec2(-22.0f, 20.0f) * k, 6.0f * k),
                                   sdf::capsule(p, c + vec2(-22.0f, 20.0f) * k, c + vec2(-8.0f, -20.0f) * k, 6.0f * k));
        const vec2 sC = c + vec2(22.0f * k, 0.0f);
        // The S is two rings stacked to touch at sC. Intersecting with a negated box cuts that box
        // away: the upper ring loses its lower right, the lower one its upper left, and what is
        // left joins into one curve.
        const float top = sdf::intersect(sdf::ring(sdf::circle(p, sC + vec2(0.0f, -10.0f * k), 10.0f * k), 5.5f * k),
                                         -sdf::box(p, sC + vec2(9.0f, -2.0f) * k, vec2(7.0f, 6.0f) * k));
        const float bottom = sdf::intersect(sdf::ring(sdf::circle(p, sC + vec2(0.0f, 10.0f * k), 10.0f * k), 5.5f * k),
                                            -sdf::box(p, sC + vec2(-9.0f, 2.0f) * k, vec2(7.0f, 6.0f) * k));
        return sdf::unite(v, sdf::unite(top, bottom));
    };
    canvas.draw(all, [&](vec2 p) { return letters(p) - 3.0f * k; }, [](vec2) { return colors::kInk; });
    canvas.draw(all, letters, [](vec2) { return colors::kWhite; });
}

void TournamentPainter::shareButton(Canvas& canvas, bool bird)
{
    const vec2 c = centreOf(canvas);
    const float k = static_cast<float>(canvas.width()) / 128.0f;
    const Box all = canvas.bounds();
    const float r = 56.0f * k;
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, c + vec2(0.0f, 3.0f * k), r); }, [](vec2) { return colors::kBlack.withAlpha(0.4f); }, 5.0f * k);
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, c, r + 3.0f * k); }, [](vec2) { return colors::kInk; });
    const Color top = bird ? Color::hex(0x6FD0FF) : Color::hex(0x6C8FE6);
    const Color bottom = bird ? Color::hex(0x1D8FD6) : Color::hex(0x2D4FA8);
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, c, r); }, [&](vec2 p) { return top.mixed(bottom, (p.y - c.y + r) / (2.0f * r)); });
    // The gloss goes on before the glyph, so it tints the disc and leaves the glyph pure white.
    canvas.draw(all, [&](vec2 p) { return sdf::ellipse(p, c + vec2(0.0f, -30.0f * k), vec2(36.0f, 16.0f) * k); },
                [](vec2) { return colors::kWhite.withAlpha(0.25f); }, 6.0f * k);
    if (bird) {
        // A small round bird in flight.
        auto shape = [&](vec2 p) {
            const float body = sdf::ellipse(p, c + vec2(2.0f, 8.0f) * k, vec2(26.0f, 18.0f) * k);
            const float head = sdf::circle(p, c + vec2(20.0f, -10.0f) * k, 12.0f * k);
            const float wing = sdf::polygon(p, {c + vec2(-10.0f, 0.0f) * k, c + vec2(-34.0f, -26.0f) * k, c + vec2(6.0f, -4.0f) * k});
            const float tail = sdf::polygon(p, {c + vec2(-20.0f, 10.0f) * k, c + vec2(-38.0f, 4.0f) * k, c + vec2(-30.0f, 20.0f) * k});
            const float beak = sdf::polygon(p, {c + vec2(30.0f, -14.0f) * k, c + vec2(42.0f, -10.0f) * k, c + vec2(30.0f, -6.0f) * k});
            // Body, head and wing melt into each other with rounded joints, while the tail and the
            // beak are joined plainly to keep their corners sharp.
            return sdf::unite(sdf::smoothUnite(sdf::smoothUnite(body, head, 8.0f * k), wing, 4.0f * k), sdf::unite(tail, beak));
        };
        canvas.draw(all, shape, [](vec2) { return colors::kWhite; });
    } else {
        // A bold "f": a stem with a hooked top and a cross bar.
        auto shape = [&](vec2 p) {
            const float stem = sdf::capsule(p, c + vec2(-2.0f, 36.0f) * k, c + vec2(-2.0f, -14.0f) * k, 8.0f * k);
            // The ring's centre is 16 units right of the stem's axis, the same as its radius, so
            // it meets the stem exactly at its top end. Only the half above the centre is kept.
            const float hook = sdf::intersect(sdf::ring(sdf::circle(p, c + vec2(14.0f, -14.0f) * k, 16.0f * k), 8.0f * k),
                                              p.y - (c.y - 14.0f * k));
            const float bar = sdf::capsule(p, c + vec2(-18.0f, 2.0f) * k, c + vec2(16.0f, 2.0f) * k, 7.0f * k);
            // The negated x distance drops the part of the hook left of the stem's axis, where the
            // stem's own round end forms the outline.
            return sdf::unite(sdf::unite(stem, sdf::intersect(hook, -(p.x - (c.x - 2.0f * k)))), bar);
        };
        canvas.draw(all, shape, [](vec2) { return colors::kWhite; });
    }
}

} // namespace imagegen
