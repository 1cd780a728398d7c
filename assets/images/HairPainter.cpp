/*
 * Hair is painted in two passes through the FigurePen: first the crown above the headband, then
 * whatever hangs below it, each choosing its shapes by hair style. Shapes are signed distances,
 * negative inside, over points whose x runs round the finger from the front and whose y grows
 * upward. Both passes take the hair's colour from at(), so strands and sheen carry on from the
 * crown into the locks. Parts that hang down start slightly above the band's lower edge, so no gap
 * shows at the join.
 */
#include "HairPainter.h"

#include "FigureHeights.h"
#include "FigurePainter.h"
#include "Sdf.h"
#include "SkinSurface.h"

#include <cmath>

namespace imagegen {

namespace {

using glm::vec2;
using H = FigureHeights;
constexpr float kPi = sdf::kPi;

// Bounds that cover the whole way round (the skin view) and the whole front (portraits).
constexpr float kAll = 3.3f;

// x measured from the back of the finger instead of the front.
float fromBack(float x) { return x >= 0.0f ? x - kPi : x + kPi; }

} // namespace

// Keeps references to look and pen, so both must outlive the painter. The noise seed comes from
// the look alone, so painters made from the same look start from the same seed.
HairPainter::HairPainter(const CharacterLook& look, FigurePen& pen) : _look(look), _pen(pen), _noise(look.seed * 104729u + 7u) {}

Color HairPainter::at(vec2 q) const
{
    // Strands run along the hair, so neighbouring rows are alike (which also keeps the PNG small).
    const float strands = _noise.fbm(SkinSurface::around(q, 56, 0.35f), 2, 56);
    // A strand value of 0 scales the base colour by 0.78, 0.5 by 0.97 and 1 by 1.16.
    Color c = _look.hair.scaled(0.78f + 0.38f * strands);
    // A sheen across the crown and near the top of the locks.
    const float sheen = std::exp(-std::pow((q.y - (H::kBandHigh + 0.45f)) / 0.18f, 2.0f)) +
                        0.6f * std::exp(-std::pow((q.y - (H::kBandLow - 0.35f)) / 0.2f, 2.0f));
    // Multiplying by strands breaks the gloss into streaks instead of a smooth stripe.
    c = c.lighter(0.22f * sheen * strands);
    // The hair darkens on its way down, by up to 0.25 at y 1.6.
    c = c.darker(0.25f * sdf::smoothstep(H::kBandLow - 0.5f, 1.6f, q.y));
    return c;
}

void HairPainter::paint()
{
    paintCrown();
    paintBelowBand();
}

void HairPainter::paintCrown()
{
    // The bounds reach a little past pi on either side, so the back seam is covered too.
    const vec2 lo(-kAll, H::kBandLow);
    const vec2 hi(kAll, H::kLength + 0.1f);
    auto paint = [this](vec2 q) { return at(q); };
    switch (_look.hairStyle) {
    case HairStyle::Bald:
        // Any other bald head gets nothing here; both cases return before the crown is drawn.
        if (_look.facialHair == FacialHair::Stubble) {
            // A shaved head: a shadow of stubble above the band.
            _pen.draw(lo, hi, [&](vec2 q) { return sdf::intersect(H::kBandLow + 0.2f - q.y, std::abs(q.x) - 2.0f); },
                      [&](vec2 q) {
                          // One random value per cell of 1/40 unit, giving alphas from 0.12 to
                          // 0.30. floor matters left of centre: a bare cast would round -0.3 to 0
                          // and merge two columns of cells there.
                          const float dot = _noise.hash(static_cast<int>(std::floor(q.x * 40.0f)), static_cast<int>(std::floor(q.y * 40.0f)));
                          return _look.hair.withAlpha(0.12f + 0.18f * dot);
                      });
        }
        return;
    default: break;
    }
    // The crown covers the front and sides above the band; the back is left for the nail.
    auto bottom = [&](vec2 q) {
        // With a bandage the hair's lower edge follows the bandage's slanting or curving centre
        // line instead of the straight band.
        return _look.trait == Trait::Bandage ? FigurePainter::bandageCentre(q.x) - q.y : H::kBandLow - q.y;
    };
    auto edge = [&](vec2 q) {
        // Hair reaches 2.05 to either side of the front; from there to pi, about 1.09 on each
        // side, the back stays bare.
        float side = std::abs(q.x) - 2.05f;
        if (_look.hairStyle == HairStyle::Spiky)
            side += 0.12f * std::abs(std::fmod(q.y * 3.0f + 20.0f, 2.0f) - 1.0f);
        if (_look.hairStyle == HairStyle::Curly)
            side += 0.07f * std::sin(q.y * 16.0f);
        return sdf::intersect(bottom(q), side);
    };
    // The ink shape is 0.03 larger and goes down first; the hair then covers all but that margin.
    _pen.fill(lo, hi, [&](vec2 q) { return edge(q) - 0.03f; }, colors::kInk.withAlpha(0.55f));
    _pen.draw(lo, hi, edge, paint);
    if (_look.hairStyle == HairStyle::Curly) {
        // Curls: rings of shade in a loose grid.
        _pen.draw(lo, hi, edge, [&](vec2 q) {
            const vec2 g = SkinSurface::around(q, 24, 3.6f);
            // The position inside the cell, measured from its centre, so every cell holds one ring
            // of radius 0.3.
            const vec2 f = g - glm::floor(g) - vec2(0.5f);
            const float ring = std::abs(glm::length(f) - 0.3f);
            return _look.hair.darker(0.35f).withAlpha(0.55f * sdf::smoothstep(0.12f, 0.02f, ring));
        });
    }
    if (_look.hairStyle == HairStyle::Braids) {
        // A thin dark parting along the middle of the front.
        _pen.fill(lo, hi, [&](vec2 q) { return sdf::intersect(std::abs(q.x) - 0.025f, H::kBandHigh - 0.1f - q.y); },
                  _look.hair.darker(0.45f));
    }
}

void HairPainter::paintBelowBand()
{
    auto paint = [this](vec2 q) { return at(q); };
    auto inked = [&](vec2 lo, vec2 hi, auto shape) { _pen.inked(lo, hi, shape, paint, 0.03f, colors::kInk.withAlpha(0.6f)); };
    const float low = H::kBandLow;
    switch (_look.hairStyle) {
    case HairStyle::Short:
        if (_look.trait == Trait::Bandage)
            break;   // the bandage leaves nothing for sideburns to hang from
        // s mirrors the shape to the left and right sides.
        for (float s : {-1.0f, 1.0f})
            inked(vec2(s * 1.15f - 0.3f, low - 0.7f), vec2(s * 1.15f + 0.3f, low + 0.1f),
                  [&](vec2 q) { return sdf::capsule(q, vec2(s * 1.1f, low + 0.05f), vec2(s * 1.16f, low - 0.42f), 0.1f); });
        break;
    case HairStyle::Spiky:
        // A spiky fringe falling onto the forehead.
        inked(vec2(-0.8f, low - 0.45f), vec2(0.8f, low + 0.05f), [&](vec2 q) {
            // A distance far outside any shape, so the first min replaces it.
            float d = 1e9f;
            for (int i = -2; i <= 2; ++i) {
                // Five triangles 0.22 apart with bases 0.28 wide, so they overlap into one fringe.
                // Lengths are 0.34 in the middle, then 0.29 and 0.24, and each tip leans 0.05 to
                // one side.
                const float x = 0.22f * static_cast<float>(i);
                const float len = 0.34f - 0.05f * std::abs(static_cast<float>(i));
                d = std::min(d, sdf::polygon(q, {vec2(x - 0.14f, low + 0.02f), vec2(x + 0.14f, low + 0.02f),
                                                 vec2(x + 0.05f, low - len)}));
            }
            return d;
        });
        break;
    case HairStyle::Curly:
        inked(vec2(-2.2f, low - 0.4f), vec2(2.2f, low + 0.1f), [&](vec2 q) {
            const float cell = 0.3f;
            // Only the nearest curl and its two neighbours are measured: at x 0.4, k is 1 and the
            // centres are 0, 0.3 and 0.6. Radius 0.17 exceeds half the spacing, so the curls join
            // up.
            const float k = std::round(q.x / cell);
            float d = 1e9f;
            for (float j = k - 1.0f; j <= k + 1.0f; j += 1.0f) {
                const float x = j * cell;
                // The last curls sit at x = -1.8 and 1.8. Where all three are skipped, d stays
                // huge and nothing is painted.
                if (std::abs(x) > 2.0f)
                    continue;
                d = std::min(d, sdf::circle(q, vec2(x, low - 0.02f - 0.04f * std::cos(j * 2.1f)), 0.17f));
            }
            return d;
        });
        break;
    case HairStyle::Long: {
        // Bangs swept to one side, and locks that fall round the back to the shoulders.
        inked(vec2(-1.0f, low - 0.5f), vec2(1.0f, low + 0.05f), [&](vec2 q) {
            // Apart from the scallops, the edge drops from low - 0.2 at x -0.9 to low - 0.34 at x
            // 0.9.
            const float bottom = low - 0.2f - 0.14f * (q.x + 0.9f) / 1.8f + 0.05f * std::abs(std::sin(q.x * 7.0f));
            return sdf::intersect(sdf::intersect(bottom - q.y, q.y - low - 0.02f), std::abs(q.x) - 0.95f);
        });
        const float bottom = 2.15f;
        inked(vec2(-kAll, bottom - 0.3f), vec2(kAll, low + 0.05f), [&](vec2 q) {
            // Negated below, the ellipse cuts an opening for the face out of hair that otherwise
            // goes all the way round.
            const float face = sdf::ellipse(q, vec2(0.0f, H::kFace + 0.25f), vec2(1.02f, 1.85f));
            // The whole number 6 makes the wavy hem meet itself at the back, where x jumps from pi
            // to -pi.
            const float hem = bottom + 0.1f * std::sin(q.x * 6.0f) - q.y;
            return sdf::intersect(sdf::intersect(-face, hem), q.y - low - 0.02f);
        });
        break;
    }
    case HairStyle::Ponytail: {
        for (float s : {-1.0f, 1.0f})
            inked(vec2(s * 1.0f - 0.3f, H::kFace - 0.6f), vec2(s * 1.0f + 0.3f, low + 0.1f), [&](vec2 q) {
                return sdf::stroke(q, vec2(s * 0.98f, low + 0.05f), vec2(s * 1.12f, H::kFace + 0.2f),
                                   vec2(s * 1.0f, H::kFace - 0.35f), 0.12f, 0.07f, 0.02f);
            });
        // The tail hangs at the back, so it is drawn only in a view that wraps right round.
        if (_pen.view().wraps()) {
            auto tail = [&](vec2 q) {
                // Measured from the back, the tail's centre is near x 0 and the seam at pi no
                // longer splits it.
                const vec2 b(fromBack(q.x), q.y);
                return sdf::stroke(b, vec2(0.0f, low + 0.1f), vec2(0.25f, 3.3f), vec2(-0.05f, 1.9f), 0.34f, 0.3f, 0.06f);
            };
            inked(vec2(kPi - 0.8f, 1.6f), vec2(kPi + 0.8f, low + 0.5f), tail);
            const vec2 tie(kPi, low - 0.05f);
            // Filled after the tail so that the tie lies on top of it.
            _pen.fill(tie - vec2(0.5f), tie + vec2(0.5f),
                      [&](vec2 q) { return sdf::roundBox(q, tie, vec2(0.3f, 0.08f), 0.05f); }, FigurePainter::headbandColour(_look).darker(0.1f));
        }
        break;
    }
    case HairStyle::Braids:
        for (float s : {-1.0f, 1.0f}) {
            auto braid = [&](vec2 q) {
                float d = 1e9f;
                for (int k = 0; k < 11; ++k) {
                    const float wob = (k % 2 ? 1.0f : -1.0f) * 0.035f;
                    // Links are 0.25 apart and 0.3 tall, so they overlap. They shift and tilt to
                    // alternate sides, which gives the plaited look; the last is at low - 2.62,
                    // just above the tie.
                    const vec2 c(s * 1.02f + wob, low - 0.12f - 0.25f * static_cast<float>(k));
                    d = std::min(d, sdf::ellipse(sdf::rotate(q - c, wob * 8.0f), vec2(0.0f), vec2(0.16f, 0.15f)));
                }
                return d;
            };
            inked(vec2(s * 1.02f - 0.3f, low - 3.0f), vec2(s * 1.02f + 0.3f, low + 0.1f), braid);
            const vec2 tie(s * 1.02f, low - 2.72f);
            _pen.fill(tie - vec2(0.3f), tie + vec2(0.3f), [&](vec2 q) { return sdf::roundBox(q, tie, vec2(0.14f, 0.06f), 0.04f); },
                      FigurePainter::headbandColour(_look).darker(0.15f));
            // The loose end below the tie, widening from 0.2 to 0.28.
            inked(tie - vec2(0.3f, 0.5f), tie + vec2(0.3f, 0.0f), [&](vec2 q) {
                return sdf::polygon(q, {vec2(tie.x - 0.1f, tie.y - 0.04f), vec2(tie.x + 0.1f, tie.y - 0.04f),
                                        vec2(tie.x + 0.14f, tie.y - 0.32f), vec2(tie.x - 0.14f, tie.y - 0.32f)});
            });
        }
        break;
    case HairStyle::Bald:
        if (_look.trait == Trait::Old) {
            // Fluffy grey tufts at the sides.
            for (float s : {-1.0f, 1.0f}) {
                const vec2 c(s * 1.18f, low - 0.12f);
                inked(c - vec2(0.45f), c + vec2(0.45f), [&](vec2 q) {
                    // Seven bumps ripple round the outline; a whole number keeps the ripple
                    // continuous where atan2 jumps from pi to -pi.
                    return sdf::ellipse(q, c, vec2(0.22f, 0.3f)) + 0.04f * std::sin(std::atan2(q.y - c.y, q.x - c.x) * 7.0f);
                });
            }
        }
        break;
    }
}

} // namespace imagegen
