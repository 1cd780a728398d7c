/*
 * Builds a character's card in layers on one canvas, from back to front: a blurred flag with light
 * and rays, the hair behind the head, a shadow, the skin with its face, hair and clothes, the
 * shading and ink outline, hair that sticks out past the head, and last the cut edge, frame and
 * gloss. Three pens share one front view of the figure and differ in their clip, and a Layout
 * hands the same geometry to both hair helpers. Shapes are signed distances, negative inside, in
 * figure units through a pen and in pixels directly on the canvas.
 */
#include "PortraitPainter.h"

#include "FacePainter.h"
#include "FigureHeights.h"
#include "FigurePainter.h"
#include "HairPainter.h"
#include "FigurePen.h"
#include "FlagPainter.h"
#include "Sdf.h"
#include "SkinSurface.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace imagegen {

namespace {

using glm::vec2;
using H = FigureHeights;
using Clip = FigurePen::Clip;

// The figure's half width on the card, wider than its true radius: a cartoon's licence.
constexpr float kHalfWidth = 1.3f;
// A point x units off the centre line is shifted by kBend times x squared, which at the half width
// of 1.3 comes to about 0.2 units. The side tufts of fur add the same term, so they must change
// together with the view.
constexpr float kBend = 0.12f;
// Above the headband the card shows the head squashed, so that its top fits.
constexpr float kSquash = 2.5f;

// Where the figure sits on a 256-pixel card.
struct Layout {
    // Converts between card pixels and figure units; figure y points up, while pixel rows grow
    // downwards.
    FigureView view;
    glm::vec2 capCentre;   // pixels: the centre of the head's round top
    float radius;          // pixels: the figure's half width
    float scale;           // pixels per figure unit (below the squash)

    // A point on the head's outline at an angle from straight up, "out" units beyond it.
    vec2 onCap(float angle, float out) const
    {
        // The circle is laid out in pixels and converted last, so it stays round on the card
        // although the view squashes the head above the headband. Angle 0 is the top of the head
        // and pi/2 its right side.
        const float r = radius + out * scale;
        return view.toFigure(capCentre + vec2(r * std::sin(angle), -r * std::cos(angle)));
    }
};

// Takes the pen clipped to the outside of the silhouette, so shapes may be rooted inside the head
// and only their protruding parts show. Styles without a case here add nothing, and fur is tested
// separately, so it can come on top of a style.
void paintHairOutside(FigurePen& out, const HairPainter& hairPainter, const CharacterLook& look, const Layout& at)
{
    auto inked = [&](vec2 lo, vec2 hi, auto shape, auto paint) { out.inked(lo, hi, shape, paint, 0.04f); };
    const vec2 lo(-2.2f, H::kBandLow);
    const vec2 hi(2.2f, H::kLength + 2.0f);
    auto hair = [&](vec2 q) { return hairPainter.at(q); };
    switch (look.hairStyle) {
    case HairStyle::Spiky:
        inked(lo, hi, [&](vec2 q) {
            float d = 1e9f;
            for (int i = -3; i <= 3; ++i) {
                // Seven spikes from -1.03 to 1.13 radians. Each base spans 0.4 radians against a
                // step of 0.36, so neighbours overlap and leave no gap at the root.
                const float a = 0.36f * static_cast<float>(i) + 0.05f;
                const vec2 base0 = at.onCap(a - 0.2f, -0.1f);
                const vec2 base1 = at.onCap(a + 0.2f, -0.1f);
                // The tip leans 0.12 radians past the middle of its base, and its height falls
                // from 0.5 units at the centre to 0.32 for the outermost spikes.
                const vec2 tip = at.onCap(a + 0.12f, 0.5f - 0.06f * std::abs(static_cast<float>(i)));
                d = std::min(d, sdf::polygon(q, {base0, base1, tip}));
            }
            return d;
        }, hair);
        break;
    case HairStyle::Curly:
        inked(lo, hi, [&](vec2 q) {
            float d = 1e9f;
            for (int i = -5; i <= 5; ++i)
                d = std::min(d, sdf::circle(q, at.onCap(0.3f * static_cast<float>(i), 0.02f), 0.26f));
            return d;
        }, hair);
        break;
    default:
        break;
    }
    if (look.trait == Trait::Fur) {
        SkinSurface fur(look);
        const vec2 flo(-2.0f, 1.0f);
        const vec2 fhi(2.0f, H::kLength + 0.6f);
        inked(flo, fhi, [&](vec2 q) {
            float d = 1e9f;
            for (int i = -7; i <= 7; ++i) {
                const float a = 0.24f * static_cast<float>(i);
                d = std::min(d, sdf::polygon(q, {at.onCap(a - 0.1f, -0.1f), at.onCap(a + 0.1f, -0.1f), at.onCap(a + 0.05f, 0.22f)}));
            }
            // Tufts down both sides too.
            for (float s : {-1.0f, 1.0f})
                for (int i = 1; i < 14; ++i) {
                    // The thirteen tufts on each side step down by 0.35 units, starting 0.15 below
                    // the top of the headband.
                    const float y = H::kBandHigh + 0.2f - 0.35f * static_cast<float>(i);
                    const float x = s * kHalfWidth;
                    // Follows the view's bend at the figure's edge. Each triangle has its base 0.1
                    // units inside that edge and its tip 0.2 outside and 0.2 lower, so the fur
                    // hangs downwards.
                    const float drop = kBend * x * x;
                    d = std::min(d, sdf::polygon(q, {vec2(x - s * 0.1f, y + drop + 0.14f), vec2(x - s * 0.1f, y + drop - 0.14f),
                                                     vec2(x + s * 0.2f, y + drop - 0.2f)}));
                }
            return d;
        }, [&](vec2 q) { return look.skin.scaled(0.62f + 0.75f * fur.fur(q)); });
    }
}

// Must run before the figure is painted, which then covers the inner part of these shapes. The
// hair painter is used only for its colour here, darkened so that the hair reads as lying further
// back.
void paintHairBehind(FigurePen& behind, const HairPainter& hairPainter, const CharacterLook& look, const Layout& at)
{
    auto hair = [&](vec2 q) { return hairPainter.at(q).darker(0.15f); };
    auto inked = [&](vec2 lo, vec2 hi, auto shape) { behind.inked(lo, hi, shape, hair, 0.04f); };
    switch (look.hairStyle) {
    case HairStyle::Long: {
        // A mane a little wider than the head, from above it down to the shoulders; simplest
        // described on the card itself.
        const float bottom = at.view.pixelBox(vec2(0.0f, 2.1f), vec2(0.0f, 2.1f)).y0;
        const float wide = at.radius + 0.45f * at.scale;
        // A circle around the head joined to a column of the same half width, which starts at the
        // cap's centre and ends in a wavy hem, 6 pixels up or down about every 52 pixels across.
        auto mane = [&](vec2 p) {
            const float head = glm::length(p - at.capCentre) - wide;
            const float body = sdf::intersect(std::abs(p.x - at.capCentre.x) - wide,
                                              sdf::intersect(p.y - bottom - 6.0f * std::sin(p.x * 0.12f), at.capCentre.y - p.y));
            return sdf::unite(head, body);
        };
        Canvas& canvas = behind.canvas();
        // The ink goes first, grown by 2 pixels; the mane drawn over it leaves just that rim
        // visible.
        canvas.draw(canvas.bounds(), [&](vec2 p) { return mane(p) - 2.0f; }, [](vec2) { return colors::kInk; });
        // The shape works in pixels but the hair colour in figure units, hence the conversion for
        // each point.
        canvas.draw(canvas.bounds(), mane, [&](vec2 p) { return hair(at.view.toFigure(p)); });
        break;
    }
    case HairStyle::Ponytail: {
        // The tail swings out to one side behind the head.
        const vec2 a = at.onCap(0.9f, -0.3f);
        const vec2 c = at.onCap(1.5f, 0.9f);
        const vec2 b(1.95f, H::kFace - 0.7f);
        inked(vec2(0.0f, b.y - 0.5f), vec2(2.8f, a.y + 0.8f), [&](vec2 q) { return sdf::stroke(q, a, c, b, 0.42f, 0.34f, 0.06f); });
        // The band sits close to the root and is painted after the tail, ink first and then a
        // slightly smaller ellipse in the headband's colour, so it appears to wrap the hair.
        const vec2 tie = at.onCap(1.0f, 0.05f);
        behind.fill(tie - vec2(0.5f), tie + vec2(0.5f), [&](vec2 q) { return sdf::ellipse(q, tie, vec2(0.14f, 0.28f)) - 0.03f; },
                    colors::kInk);
        behind.fill(tie - vec2(0.5f), tie + vec2(0.5f), [&](vec2 q) { return sdf::ellipse(q, tie, vec2(0.14f, 0.28f)); },
                    FigurePainter::headbandColour(look));
        break;
    }
    default:
        break;
    }
}

} // namespace

// Expects a square canvas, since the width sets the size in both directions. Lengths multiplied by
// k are given for a 256-pixel card; at 512 pixels k is 2 and a figure unit covers 112 pixels
// instead of 56.
void PortraitPainter::paint(Canvas& canvas, const CharacterLook& look)
{
    const float size = static_cast<float>(canvas.width());
    const float k = size / 256.0f;
    const float scale = 56.0f * k;
    const vec2 anchor(size * 0.5f, 147.0f * k);
    const FigureView view = FigureView::front(anchor, H::kFace, scale, kBend, H::kBandHigh, kSquash);
    const float radius = kHalfWidth * scale;
    // The head's top is where the squashed figure ends.
    const float topY = H::kBandHigh + (H::kLength - H::kBandHigh) / kSquash;
    // One half width below the top of the head, so that a circle of that radius around this centre
    // just touches the top.
    const float capTop = anchor.y - (topY - kHalfWidth - H::kFace) * scale;
    const Layout layout{view, vec2(anchor.x, capTop), radius, scale};
    const vec2 cardCentre(size * 0.5f, size * 0.5f);
    const vec2 cardHalf(size * 0.5f - 4.0f * k);
    const float cardRadius = 30.0f * k;
    // Negative inside the card. The background, the edge shading, the final cut, the frame and the
    // gloss all measure from this one shape.
    auto card = [&](vec2 p) { return sdf::roundBox(p, cardCentre, cardHalf, cardRadius); };

    // The country's flag, blurred and deepened, lit from behind the head. The blur is a
    // coarse grid of flag samples, smoothly interpolated.
    const FlagPainter::Design flag = FlagPainter::designOf(look.country);
    constexpr int kGridW = 20;
    constexpr int kGridH = 15;
    // The flag is sampled once at the centre of each of the 300 cells, so the cost of the blur
    // does not grow with the design.
    std::array<Color, kGridW * kGridH> grid{};
    for (int j = 0; j < kGridH; ++j)
        for (int i = 0; i < kGridW; ++i)
            grid[static_cast<std::size_t>(j * kGridW + i)] =
                FlagPainter::sample(flag, vec2((static_cast<float>(i) + 0.5f) / kGridW * FlagPainter::kAspect,
                                               (static_cast<float>(j) + 0.5f) / kGridH),
                                    1.0f / kGridH);
    auto blurred = [&](vec2 f) {
        // Samples sit at cell centres, hence the half-cell shift. The upper limit of 18.999 keeps
        // ix at 18 or less, so that ix + 1 stays within the 20 columns; the rows work alike.
        const float gx = std::clamp(f.x * kGridW - 0.5f, 0.0f, kGridW - 1.001f);
        const float gy = std::clamp(f.y * kGridH - 0.5f, 0.0f, kGridH - 1.001f);
        const int ix = static_cast<int>(gx);
        const int iy = static_cast<int>(gy);
        // Easing the fraction flattens the slope at each sample, which hides the creases plain
        // linear blending would show along the grid.
        const float tx = sdf::smoothstep(0.0f, 1.0f, gx - static_cast<float>(ix));
        const float ty = sdf::smoothstep(0.0f, 1.0f, gy - static_cast<float>(iy));
        auto at = [&](int x, int y) { return grid[static_cast<std::size_t>(y * kGridW + x)]; };
        return at(ix, iy).mixed(at(ix + 1, iy), tx).mixed(at(ix, iy + 1).mixed(at(ix + 1, iy + 1), tx), ty);
    };
    canvas.draw(canvas.bounds(), card, [&](vec2 p) {
        const vec2 f = (p - (cardCentre - cardHalf)) / (2.0f * cardHalf);
        Color c = blurred(f);
        // Full strength 40 pixels above the anchor, fading to nothing 125 pixels away on a
        // 256-pixel card.
        const float glow = sdf::smoothstep(1.0f, 0.0f, glm::length((p - vec2(anchor.x, anchor.y - 40.0f * k)) / (125.0f * k)));
        c = c.darker(0.25f).lighter(0.35f * glow);
        // Broad rays fanning out from behind the head, as on a sports card.
        const float ray = std::sin(std::atan2(p.y - anchor.y, p.x - anchor.x) * 9.0f);
        // Nine whole waves fit the circle, so the rays join without a break where atan2 jumps from
        // pi to -pi. Values below 0.2 add no light, which leaves gaps between the rays.
        c = c.lighter(0.07f * sdf::smoothstep(0.2f, 0.9f, ray));
        // Darkens the last 40 pixels towards the border, by up to 0.3 at the edge itself.
        return c.darker(0.3f * sdf::smoothstep(-40.0f * k, 0.0f, card(p)));
    });

    // This pen has no clip, so the mane and ponytail can spread past the head. The figure and hair
    // painters below are bound to the inside pen instead.
    FigurePen behind(canvas, view);
    FigurePen pen(canvas, view);
    pen.clipToSilhouette(Clip::Inside, anchor.x, capTop, radius);
    FigurePen outside(canvas, view);
    outside.clipToSilhouette(Clip::Outside, anchor.x, capTop, radius, 2.0f * k);
    FigurePainter figure(look, pen);
    HairPainter hair(look, pen);

    paintHairBehind(behind, hair, look, layout);

    // The figure's shadow on the card, then the figure.
    auto silhouette = [&](vec2 p) { return pen.silhouette(p); };
    // Subtracting the offset moves the shape right and down, away from the light. Drawn after the
    // hair behind, so the shadow falls on that hair as well as on the card.
    canvas.draw(canvas.bounds(), [&](vec2 p) { return silhouette(p - vec2(7.0f, 5.0f) * k); },
                [](vec2) { return colors::kBlack.withAlpha(0.35f); }, 12.0f * k);
    const SkinSurface skin(look);
    const vec2 lo(-kHalfWidth - 0.1f, -1.0f);
    const vec2 hi(kHalfWidth + 0.1f, H::kLength + 0.5f);
    // A constant negative distance counts as inside everywhere, which leaves the limits to the
    // pen's clip and the box. The shading passes below use the same device.
    pen.draw(lo, hi, [](vec2) { return -1.0f; }, [&](vec2 q) { return skin.at(q); });

    // Order matters from here on: each layer covers the ones before it, so the headband lies over
    // the hair and the shirt over the skin.
    FacePainter(look, pen).paint();
    hair.paint();
    figure.paintHeadband();
    figure.paintShirt();

    // Round shading over everything on the figure: lit from the upper left, a cool rim on
    // the right.
    pen.draw(lo, hi, [](vec2) { return -1.0f; }, [](vec2 q) {
        // Runs from -1 at the left edge to 1 at the right. The right side darkens from just past
        // the middle up to 0.36, the left only near its edge and half as much.
        const float nx = q.x / kHalfWidth;
        const float shade = 0.36f * sdf::smoothstep(0.05f, 1.05f, nx) + 0.18f * sdf::smoothstep(-0.55f, -1.05f, nx);
        return Color::hex(0x201030).withAlpha(shade);
    });
    // A soft vertical highlight centred at nx -0.45; 0.22 away from there its alpha has dropped
    // from 0.14 to about 0.05.
    pen.draw(lo, hi, [](vec2) { return -1.0f; }, [](vec2 q) {
        const float nx = q.x / kHalfWidth;
        return colors::kWhite.withAlpha(0.14f * std::exp(-std::pow((nx + 0.45f) / 0.22f, 2.0f)));
    });
    pen.draw(lo, hi, [](vec2) { return -1.0f; }, [](vec2 q) {
        const float nx = q.x / kHalfWidth;
        return Color::hex(0xBFE4FF).withAlpha(0.4f * sdf::smoothstep(0.86f, 0.97f, nx));
    });
    // Goes straight to the canvas because the line straddles the silhouette, and the inside pen
    // would cut off its outer half. Following the shading keeps the ink untinted.
    canvas.draw(canvas.bounds(), [&](vec2 p) { return sdf::ring(silhouette(p), 1.3f * k); },
                [](vec2) { return colors::kInk; });

    // Has to precede the mask, so that hair reaching beyond the card is trimmed with everything
    // else.
    paintHairOutside(outside, hair, look, layout);

    // Cut to the card, then its frame and a gloss across the top.
    canvas.mask([&](vec2 p) { return Canvas::coverage(card(p), 1.0f); });
    // The frame follows the cut, with both rings centred slightly inside the card's edge.
    canvas.draw(canvas.bounds(), [&](vec2 p) { return sdf::ring(card(p) + 3.0f * k, 2.2f * k); },
                [](vec2) { return colors::kWhite.withAlpha(0.9f); });
    canvas.draw(canvas.bounds(), [&](vec2 p) { return sdf::ring(card(p) + 0.6f * k, 0.9f * k); },
                [](vec2) { return colors::kInk; });
    // The gloss covers the corner above a slanting line, which on a 256-pixel card runs from x 150
    // at the top to about y 94 at the left. The 5.5-pixel inset keeps it off the white frame.
    canvas.draw(canvas.bounds(), [&](vec2 p) {
        return sdf::intersect(card(p) + 5.5f * k, (p.x + p.y * 1.6f) - 150.0f * k);
    }, [](vec2 p) { return colors::kWhite.withAlpha(0.1f * sdf::smoothstep(200.0f, 0.0f, p.x + p.y)); });
}

} // namespace imagegen
