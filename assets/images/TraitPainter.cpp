/*
 * Adds the marks of one character trait to a face, working in figure space, where y grows upwards
 * and each position is an offset from the face centre. The trait in the look selects the branch in
 * two separate passes, one before and one after the ordinary features; Zombie, Angry and Bandage
 * have a part in both. The smudged face ignores the trait and uses the noise instead. Shapes are
 * distance functions given to the pen with a bounding box, which has to be large enough for the
 * shape and its soft edge. Painting order decides what covers what.
 */
#include "TraitPainter.h"

#include "FaceMetrics.h"
#include "FigureHeights.h"
#include "Sdf.h"
#include "SkinSurface.h"

#include <array>
#include <cmath>

namespace imagegen {

namespace {

using glm::vec2;

// Taken from the shared face measurements, so sockets, bruises and the smeared mouth move along
// when the features are moved.
constexpr float kEyeX = FaceMetrics::kEyeX;
constexpr float kEyeY = FaceMetrics::kEyeY;
constexpr float kMouthY = FaceMetrics::kMouthY;

} // namespace

// The look and the pen are held by reference and must outlive this object. The large multiplier
// sets neighbouring seeds far apart: 1 gives 15485866 and 2 gives 30971729.
TraitPainter::TraitPainter(const CharacterLook& look, FigurePen& pen)
    : _look(look), _pen(pen), _noise(look.seed * 15485863u + 3u), _face(0.0f, FigureHeights::kFace)
{
}

void TraitPainter::paintUnderlay()
{
    // A common box for the marks that span much of the face. Small marks use a tighter one round
    // their own centre.
    const vec2 lo = _face - vec2(1.4f, 1.2f);
    const vec2 hi = _face + vec2(1.4f, 1.3f);
    switch (_look.trait) {
    case Trait::Zombie:
        for (float s : {-1.0f, 1.0f}) {
            // The shadow sits 0.08 below the eye line, so it shows mostly under the eye. The box
            // of 0.5 each way holds the radius of 0.27 and the soft edge of 0.1.
            const vec2 c = _face + vec2(s * kEyeX, kEyeY - 0.08f);
            _pen.fill(c - vec2(0.5f), c + vec2(0.5f), [&](vec2 q) { return sdf::ellipse(q, c, vec2(0.27f, 0.26f)); },
                      Color::hex(0x4E3C5E).withAlpha(0.55f), 0.1f);
        }
        break;
    case Trait::Bandage: {
        // Only the eye on the negative side is blackened.
        const vec2 c = _face + vec2(-kEyeX, kEyeY - 0.03f);
        _pen.fill(c - vec2(0.5f), c + vec2(0.5f), [&](vec2 q) { return sdf::ellipse(q, c, vec2(0.28f, 0.3f)); },
                  Color::hex(0x5B3470).withAlpha(0.7f), 0.1f);
        break;
    }
    case Trait::Angry:
        _pen.fill(lo, hi, [&](vec2 q) { return sdf::ellipse(q, _face + vec2(0.0f, 0.5f), vec2(0.95f, 0.55f)); },
                  Color::hex(0xE0302A).withAlpha(0.22f), 0.35f);
        break;
    case Trait::Fur: {
        // A paler muzzle with a furry edge.
        SkinSurface fur(_look);
        const vec2 c = _face + vec2(0.0f, -0.28f);
        // Taking 0.5 off the fur value lets the edge move both ways: for values from 0 to 1 it
        // shifts by up to 0.035 outwards or inwards. The colour uses the same value, from 0.85 to
        // 1.15 times the base, so tufts and shading line up.
        _pen.draw(c - vec2(0.8f), c + vec2(0.8f),
                  [&](vec2 q) { return sdf::ellipse(q, c, vec2(0.52f, 0.4f)) + 0.07f * (fur.fur(q) - 0.5f); },
                  [&](vec2 q) { return _look.skin.lighter(0.35f).scaled(0.85f + 0.3f * fur.fur(q)); }, 0.03f);
        break;
    }
    // The mask goes here and not in the overlay because it would otherwise cover the eyes and the
    // mouth.
    case Trait::Catrina:
        paintCatrinaMask();
        break;
    case Trait::Old:
        // Forehead wrinkles, crow's feet and the folds beside the mouth.
        for (int i = 0; i < 3; ++i) {
            // The lines stand at 0.8, 0.89 and 0.98 with half widths of 0.42, 0.36 and 0.30, so
            // they get shorter towards the hairline. The middle control point is higher than the
            // ends, which arches them, and the three radii make them thin out at both ends.
            const float y = 0.8f + 0.09f * static_cast<float>(i);
            const float w = 0.42f - 0.06f * static_cast<float>(i);
            _pen.fill(lo, hi, [&](vec2 q) {
                return sdf::stroke(q, _face + vec2(-w, y - 0.02f), _face + vec2(0.0f, y + 0.05f), _face + vec2(w, y - 0.02f),
                                   0.006f, 0.018f, 0.006f);
            }, _look.skin.darker(0.3f).withAlpha(0.7f));
        }
        for (float s : {-1.0f, 1.0f}) {
            for (int i = -1; i <= 1; ++i) {
                const vec2 a = _face + vec2(s * 0.56f, kEyeY + 0.05f * static_cast<float>(i));
                // The end moves by a further 0.06 per step, so the three lines fan out: the upper
                // one starts 0.05 above the eye line and ends 0.11 above it, and the middle one
                // stays level.
                const vec2 b = a + vec2(s * 0.14f, 0.06f * static_cast<float>(i));
                _pen.fill(a - vec2(0.3f), a + vec2(0.3f), [&](vec2 q) { return sdf::capsule(q, a, b, 0.01f); },
                          _look.skin.darker(0.3f).withAlpha(0.6f));
            }
            _pen.fill(lo, hi, [&](vec2 q) {
                return sdf::stroke(q, _face + vec2(s * 0.2f, -0.08f), _face + vec2(s * 0.38f, -0.25f),
                                   _face + vec2(s * 0.32f, -0.48f), 0.008f, 0.018f, 0.006f);
            }, _look.skin.darker(0.28f).withAlpha(0.6f));
        }
        break;
    // A trait with no marks below the features, such as BandAid, leaves this pass without
    // painting.
    default:
        break;
    }
}

void TraitPainter::paintOverlay()
{
    switch (_look.trait) {
    case Trait::BandAid: {
        // A plaster across the nose, from cheek to cheek.
        const vec2 c = _face + vec2(0.04f, -0.07f);
        const float angle = 0.3f;
        // The point is turned into the plaster's own frame, so the box can be written upright
        // about the origin.
        auto strip = [&](vec2 q) { return sdf::roundBox(sdf::rotate(q - c, angle), vec2(0.0f), vec2(0.52f, 0.11f), 0.1f); };
        const vec2 lo = c - vec2(0.7f);
        const vec2 hi = c + vec2(0.7f);
        // Adding to q.y moves the shape down by 0.04, as y grows upwards here.
        _pen.fill(lo, hi, [&](vec2 q) { return strip(q + vec2(0.0f, 0.04f)); }, colors::kBlack.withAlpha(0.25f), 0.05f);
        _pen.inked(lo, hi, strip, [&](vec2 q) { return Color::hex(0xE8B88A).lighter(0.15f * sdf::smoothstep(c.y - 0.1f, c.y + 0.12f, q.y)); }, 0.02f);
        _pen.fill(lo, hi, [&](vec2 q) { return sdf::roundBox(sdf::rotate(q - c, angle), vec2(0.0f), vec2(0.15f, 0.085f), 0.03f); },
                  Color::hex(0xF7DEC4));
        for (int i = -3; i <= 3; ++i) {
            // Steps -1 to 1 are skipped because the pad, 0.15 to each side, lies there. The holes
            // land at 0.2 and 0.3 on both ends, in two rows.
            if (std::abs(i) < 2)
                continue;
            for (int j = -1; j <= 1; j += 2) {
                // The holes are placed in the plaster's frame and turned by the opposite angle to
                // bring them back to the face. With the same sign they would drift off the strip.
                const vec2 d = c + sdf::rotate(vec2(0.1f * static_cast<float>(i), 0.04f * static_cast<float>(j)), -angle);
                _pen.fill(lo, hi, [&](vec2 q) { return sdf::circle(q, d, 0.014f); }, Color::hex(0xC48E62));
            }
        }
        break;
    }
    case Trait::Zombie: {
        // Stitched scars across the forehead and down one cheek.
        auto scar = [&](vec2 a, vec2 ctl, vec2 b, int stitches) {
            // A quadratic curve stays inside the triangle of its three points, so their extremes
            // bound the scar. The margin of 0.2 covers the stitches, which stick out by about 0.1.
            const vec2 lo = glm::min(glm::min(a, b), ctl) - vec2(0.2f);
            const vec2 hi = glm::max(glm::max(a, b), ctl) + vec2(0.2f);
            _pen.fill(lo, hi, [&](vec2 q) { return sdf::stroke(q, a, ctl, b, 0.02f, 0.03f, 0.02f); }, Color::hex(0x7A3B3B));
            for (int i = 0; i < stitches; ++i) {
                // The half step puts each stitch in the middle of its share of the curve and keeps
                // the ends free: seven stitches run from t = 0.07 to 0.93.
                const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(stitches);
                const float u = 1.0f - t;
                // The curve's point at t, worked out by hand to match the stroke above, followed
                // by its derivative. The derivative must not be zero, or normalize has no
                // direction to give, so a, ctl and b must not coincide.
                const vec2 p = u * u * a + 2.0f * u * t * ctl + t * t * b;
                const vec2 tan = glm::normalize(2.0f * u * (ctl - a) + 2.0f * t * (b - ctl));
                const vec2 n(-tan.y, tan.x);
                _pen.fill(lo, hi, [&](vec2 q) { return sdf::capsule(q, p - n * 0.09f, p + n * 0.09f, 0.014f); },
                          Color::hex(0x2A2020));
            }
        };
        scar(_face + vec2(-0.62f, 0.98f), _face + vec2(-0.1f, 0.78f), _face + vec2(0.5f, 0.95f), 7);
        scar(_face + vec2(0.66f, 0.08f), _face + vec2(0.74f, -0.15f), _face + vec2(0.62f, -0.42f), 3);
        break;
    }
    case Trait::Angry: {
        // The throbbing vein mark on the temple.
        const vec2 c = _face + vec2(0.62f, 0.9f);
        // Four arcs on the diagonals, 45 degrees and then every 90. Each starts and ends 0.06 out
        // from the centre and is pulled towards 0.16, so its middle reaches 0.11 and the arcs
        // bulge outwards.
        for (int i = 0; i < 4; ++i) {
            const float a = 0.785f + 1.5708f * static_cast<float>(i);
            const vec2 dir(std::cos(a), std::sin(a));
            const vec2 side(-dir.y, dir.x);
            const vec2 p0 = c + dir * 0.06f + side * 0.07f;
            const vec2 p1 = c + dir * 0.06f - side * 0.07f;
            _pen.fill(c - vec2(0.3f), c + vec2(0.3f),
                      [&](vec2 q) { return sdf::stroke(q, p0, c + dir * 0.16f, p1, 0.02f, 0.032f, 0.02f); }, Color::hex(0xD3202A));
        }
        break;
    }
    case Trait::Bandage: {
        // A crossed plaster on the cheek.
        const vec2 c = _face + vec2(0.62f, -0.16f);
        // Each strip is laid down as rim and then fill before the next begins, so the second one's
        // rim crosses the first and shows which lies on top.
        for (float a : {0.785f, -0.785f}) {
            auto strip = [&](vec2 q) { return sdf::roundBox(sdf::rotate(q - c, a), vec2(0.0f), vec2(0.2f, 0.055f), 0.03f); };
            _pen.fill(c - vec2(0.4f), c + vec2(0.4f), [&](vec2 q) { return strip(q) - 0.015f; }, Color::hex(0xB07A52));
            _pen.fill(c - vec2(0.4f), c + vec2(0.4f), strip, Color::hex(0xEFC39A));
        }
        break;
    }
    default:
        break;
    }
}

void TraitPainter::paintCatrinaMask()
{
    const vec2 lo = _face - vec2(1.3f, 1.2f);
    const vec2 hi = _face + vec2(1.3f, 1.3f);
    auto skull = [&](vec2 q) {
        // The smooth join of 0.2 fills the corner between the round cranium and the narrower jaw,
        // so the cheeks have no kink.
        return sdf::smoothUnite(sdf::circle(q, _face + vec2(0.0f, 0.3f), 0.86f),
                                sdf::ellipse(q, _face + vec2(0.0f, -0.42f), vec2(0.6f, 0.45f)), 0.2f);
    };
    _pen.draw(lo, hi, skull, [&](vec2 q) {
        // The distance is reused for shading: it is -0.25 well inside, where the paint stays
        // white, and rises to 0 at the edge, where it is greyest.
        return Color::hex(0xF7F3EC).mixed(Color::hex(0xC9C6D6), sdf::smoothstep(-0.25f, 0.0f, skull(q)));
    }, 0.03f);
    // Cheekbone shadows.
    for (float s : {-1.0f, 1.0f})
        _pen.fill(lo, hi, [&](vec2 q) {
            return sdf::stroke(q, _face + vec2(s * 0.22f, -0.1f), _face + vec2(s * 0.45f, -0.2f), _face + vec2(s * 0.66f, -0.02f), 0.01f, 0.04f, 0.01f);
        }, Color::hex(0x9A96B0).withAlpha(0.5f), 0.04f);
    // Black sockets ringed with petals.
    const std::array<Color, 3> petals{Color::hex(0xE0338A), Color::hex(0xF39A1E), Color::hex(0x2BB3B1)};
    for (float s : {-1.0f, 1.0f}) {
        const vec2 c = _face + vec2(s * kEyeX, kEyeY);
        // Nine petals, 40 degrees apart. Nine is a multiple of the three colours, so the pattern
        // closes and no two neighbours match; another count could break that.
        for (int i = 0; i < 9; ++i) {
            const float a = 6.2832f * static_cast<float>(i) / 9.0f;
            const vec2 p = c + vec2(std::cos(a), std::sin(a)) * 0.33f;
            _pen.fill(c - vec2(0.5f), c + vec2(0.5f), [&](vec2 q) {
                return sdf::ellipse(sdf::rotate(q - p, a), vec2(0.0f), vec2(0.09f, 0.05f));
            }, petals[static_cast<std::size_t>(i) % petals.size()]);
        }
        // The disc has to follow the petals, as it covers whatever part of them lies within 0.28
        // of the eye.
        _pen.fill(c - vec2(0.5f), c + vec2(0.5f), [&](vec2 q) { return sdf::circle(q, c, 0.28f); }, Color::hex(0x151015));
    }
    // A flower on the forehead and dots round the chin.
    const vec2 f = _face + vec2(0.0f, 0.86f);
    _pen.fill(f - vec2(0.3f), f + vec2(0.3f), [&](vec2 q) {
        const vec2 d = q - f;
        // The radius swings with the angle between 0.11 at a petal's tip and 0.044 between two,
        // five times round. This is no exact distance, but its sign is right, which is enough for
        // a crisp fill.
        return glm::length(d) - 0.11f * (0.7f + 0.3f * std::cos(5.0f * std::atan2(d.y, d.x)));
    }, Color::hex(0xD7263D));
    _pen.fill(f - vec2(0.3f), f + vec2(0.3f), [&](vec2 q) { return sdf::circle(q, f, 0.035f); }, Color::hex(0xF2C14E));
    for (int i = 0; i < 7; ++i) {
        const float a = -2.4f + 0.8f * static_cast<float>(i) / 6.0f * 2.0f;
        const vec2 p = _face + vec2(0.0f, -0.42f) + vec2(std::sin(a) * 0.5f, -std::cos(a) * 0.36f);
        _pen.fill(lo, hi, [&](vec2 q) { return sdf::circle(q, p, 0.022f); }, Color::hex(0x2BB3B1));
    }
}

// Stands in for the features, so its layers run from the large to the small: skin, beard, cheeks,
// eyes, brows, nose and mouth. A layer moved earlier would be smeared over by the broader ones.
void TraitPainter::paintSmudgedFace()
{
    // A face clumsily painted over: soft blotches where the features were, nothing crisp.
    const vec2 lo = _face - vec2(1.3f, 1.4f);
    const vec2 hi = _face + vec2(1.3f, 1.3f);
    // Every blotch reads the same noise field at the same place, and k only sets how strongly its
    // edge follows it. Taking 0.5 off lets the edge wander both ways and keeps the blotch about
    // its intended size.
    auto wobble = [&](vec2 q, float k) { return k * (_noise.fbm(q * 6.0f, 3) - 0.5f); };
    _pen.draw(lo, hi, [&](vec2 q) { return sdf::ellipse(q, _face + vec2(0.0f, 0.05f), vec2(0.85f, 0.95f)) + wobble(q, 0.3f); },
              [&](vec2 q) { return Color::hex(0xC99262).mixed(Color::hex(0xA67A48), _noise.fbm(q * 4.0f, 3)).withAlpha(0.8f); }, 0.12f);
    // A fuzzy beard and a halo of hair round the face.
    _pen.draw(lo, hi, [&](vec2 q) {
        const float jaw = sdf::ellipse(q, _face + vec2(0.0f, -0.6f), vec2(0.7f, 0.45f));
        // An ellipse is cut out of the beard to leave a bare patch round the mouth. The wobble is
        // added after the cut, so the outer edge and the opening are equally ragged.
        return sdf::subtract(jaw, sdf::ellipse(q, _face + vec2(0.0f, -0.36f), vec2(0.32f, 0.18f))) + wobble(q, 0.25f);
    }, [&](vec2 q) { return _look.hair.mixed(Color::hex(0x8A6A3A), _noise.fbm(q * 5.0f, 2)).withAlpha(0.85f); }, 0.1f);
    for (float s : {-1.0f, 1.0f}) {
        const vec2 c = _face + vec2(s * 0.58f, -0.12f);
        _pen.fill(c - vec2(0.5f), c + vec2(0.5f), [&](vec2 q) { return sdf::ellipse(q, c, vec2(0.2f, 0.14f)) + wobble(q, 0.1f); },
                  Color::hex(0xD2503C).withAlpha(0.55f), 0.12f);
        // Eyes: two uneven dark dabs.
        const vec2 e = _face + vec2(s * 0.3f, 0.3f + s * 0.03f);
        const vec2 er = s < 0 ? vec2(0.1f, 0.075f) : vec2(0.075f, 0.095f);
        _pen.fill(e - vec2(0.4f), e + vec2(0.4f), [&](vec2 q) { return sdf::ellipse(q, e, er) + wobble(q, 0.06f); },
                  Color::hex(0x2A1A10), 0.04f);
        // Brows smeared into the forehead.
        _pen.fill(e - vec2(0.5f), e + vec2(0.5f), [&](vec2 q) {
            // These offsets aren't multiplied by s, so both brows have the same slant instead of
            // mirroring each other, which adds to the clumsy look.
            return sdf::stroke(q, e + vec2(-0.16f, 0.22f), e + vec2(0.0f, 0.3f), e + vec2(0.18f, 0.2f), 0.04f, 0.06f, 0.03f) + wobble(q, 0.05f);
        }, Color::hex(0x4A3020).withAlpha(0.8f), 0.05f);
    }
    const vec2 n = _face + vec2(0.02f, 0.05f);
    _pen.fill(n - vec2(0.3f), n + vec2(0.3f), [&](vec2 q) { return sdf::capsule(q, n + vec2(-0.02f, 0.15f), n + vec2(0.04f, -0.08f), 0.05f) + wobble(q, 0.05f); },
              Color::hex(0x7A4E2E).withAlpha(0.7f), 0.05f);
    const vec2 m = _face + vec2(0.0f, kMouthY + 0.04f);
    _pen.fill(m - vec2(0.4f), m + vec2(0.4f), [&](vec2 q) { return sdf::ellipse(q, m, vec2(0.13f, 0.09f)) + wobble(q, 0.06f); },
              Color::hex(0x3A1A14), 0.04f);
}

} // namespace imagegen
