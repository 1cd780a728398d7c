/*
 * Draws one character's face through a FigurePen, feature by feature, each described by a distance
 * function that is evaluated inside a box given by two corners. Distances are negative inside a
 * shape, so subtracting a constant grows it and adding one shrinks it. Positions are offsets from
 * _face with y pointing up, and a side of -1 or 1 mirrors the paired features. The order set in
 * paint() matters, because later features cover earlier ones. The character's trait cuts across
 * all this: it can replace, resize or suppress single features, and TraitPainter adds its own
 * layers below and above them.
 */
#include "FacePainter.h"

#include "FaceMetrics.h"
#include "FigureHeights.h"
#include "Sdf.h"
#include "TraitPainter.h"

#include <cmath>

namespace imagegen {

namespace {

using glm::vec2;

constexpr float kEyeX = FaceMetrics::kEyeX;
constexpr float kEyeY = FaceMetrics::kEyeY;
constexpr float kBrowY = FaceMetrics::kBrowY;
constexpr float kMouthY = FaceMetrics::kMouthY;

const Color kMouthInside = Color::hex(0x6A1C22);
const Color kTongue = Color::hex(0xE06A78);
const Color kBlush = Color::hex(0xF07A88);

} // namespace

// The noise is seeded from the look, so a character gets the same freckles and hair grain on each
// run, while different seeds give different ones. A seed of 2 becomes 30971729; larger products
// wrap around, which is well defined for unsigned numbers.
FacePainter::FacePainter(const CharacterLook& look, FigurePen& pen)
    : _look(look), _pen(pen), _noise(look.seed * 15485863u + 3u), _face(0.0f, FigureHeights::kFace)
{
}

// The trait is tested before the brightness of the hair, so old characters keep pale brows even
// with white hair. Otherwise luma decides: white hair (1.0) is darkened by 0.45 to a mid grey of
// 0.55, while hair of luma 0.5 loses just a fifth and ends at 0.4.
Color FacePainter::browColour() const
{
    if (_look.trait == Trait::Old)
        return _look.hair.darker(0.1f);
    if (_look.trait == Trait::Fur)
        return _look.hair.darker(0.2f);
    // Light hair still gets readable brows.
    return _look.hair.luma() > 0.6f ? _look.hair.darker(0.45f) : _look.hair.darker(0.2f);
}

// Skin with a luma below 0.45 gets the deeper of two reds. paintLips() uses the result as it is;
// paintMouth() darkens it further for the rim of an open or grinning mouth.
Color FacePainter::lipColour() const
{
    return _look.skin.luma() < 0.45f ? Color::hex(0x9A2F45) : Color::hex(0xD2455E);
}

void FacePainter::paint()
{
    TraitPainter traits(_look, _pen);
    // A smudged face replaces everything else: leaving here skips the trait's underlay and overlay
    // as well as all the ordinary features.
    if (_look.trait == Trait::Smudged) {
        traits.paintSmudgedFace();
        return;
    }
    traits.paintUnderlay();
    paintCheeks();
    // The beard goes under the mouth and the moustache over it, which is why facial hair is split
    // into two calls with the nose and mouth between them.
    paintFacialHair();
    paintNose();
    paintMouth();
    paintMoustache();
    for (float side : {-1.0f, 1.0f})
        paintEye(side);
    // A second loop, so that both eyes are finished before either brow is laid over them. The
    // glasses follow, and cover eyes and brows alike.
    for (float side : {-1.0f, 1.0f})
        paintBrow(side);
    if (_look.glasses)
        paintGlasses();
    traits.paintOverlay();
}

void FacePainter::paintCheeks()
{
    // Leaving here also drops the freckles, so these three traits ignore the freckles flag.
    if (_look.trait == Trait::Catrina || _look.trait == Trait::Fur || _look.trait == Trait::Zombie)
        return;
    const float alpha = _look.female ? 0.42f : 0.26f;
    for (float s : {-1.0f, 1.0f}) {
        const vec2 c = _face + vec2(s * 0.6f, -0.14f);
        _pen.fill(c - vec2(0.5f), c + vec2(0.5f), [&](vec2 q) { return sdf::ellipse(q, c, vec2(0.16f, 0.1f)); },
                  kBlush.withAlpha(alpha), 0.12f);
    }
    if (_look.freckles) {
        // Odd and even indices alternate sides, giving eight freckles per cheek. The second hash
        // argument separates the two coordinates, so x and y vary independently. With hashes of
        // 0.5 a freckle sits 0.44 from the middle of the face and 0.11 below its centre.
        for (int i = 0; i < 16; ++i) {
            const float s = i % 2 ? 1.0f : -1.0f;
            const vec2 c = _face + vec2(s * (0.28f + 0.32f * _noise.hash(i, 1)), -0.22f + 0.22f * _noise.hash(i, 2));
            _pen.fill(c - vec2(0.1f), c + vec2(0.1f), [&](vec2 q) { return sdf::circle(q, c, 0.022f); },
                      _look.skin.darker(0.35f).withAlpha(0.7f));
        }
    }
}

// Builds the eye from back to front: white, lid, iris, pupil, highlights, lashes. The parts inside
// the eye are intersected with its outline, so a slanted or drooping lid cuts the iris and pupil
// too.
void FacePainter::paintEye(float side)
{
    const vec2 c = _face + vec2(side * kEyeX, kEyeY);
    const vec2 lo = c - vec2(0.45f);
    const vec2 hi = c + vec2(0.45f);

    if (_look.trait == Trait::Fur) {
        // Small dark eyes without whites.
        _pen.inked(lo, hi, [&](vec2 q) { return sdf::circle(q, c, 0.12f); },
              [&](vec2 q) { return Color::hex(0x2A1810).lighter(0.2f * sdf::smoothstep(c.y + 0.1f, c.y - 0.12f, q.y)); }, 0.025f);
        _pen.fill(lo, hi, [&](vec2 q) { return sdf::circle(q, c + vec2(0.04f, 0.05f), 0.035f); }, colors::kWhite);
        return;
    }

    vec2 radii = _look.female ? vec2(0.2f, 0.26f) : vec2(0.18f, 0.235f);
    // Just one eye of a zombie is enlarged, from 0.18 by 0.235 to about 0.21 by 0.28, which makes
    // the stare uneven. The radii must be final before the outline below is used, because the
    // lambdas capture them by reference.
    if (_look.trait == Trait::Zombie && side < 0.0f)
        radii *= 1.18f;
    if (_look.trait == Trait::Catrina)
        radii *= 0.85f;
    // Lids that cut the eye: angry (slanting down to the nose) or tired (flat, half closed).
    auto lid = [&](vec2 q) {
        // Negative below the lid line, which is the part of the eye that stays. Multiplying by
        // side mirrors the slope: 0.1 towards the nose the line is 0.025 above the eye's centre,
        // and 0.1 towards the temple it is 0.135 above it.
        if (_look.trait == Trait::Angry || _look.brows == BrowStyle::Angry)
            return q.y - (c.y + 0.08f + 0.55f * side * (q.x - c.x));
        if (_look.trait == Trait::Old)
            return q.y - (c.y + 0.07f);
        // A hugely negative distance means inside everywhere, so the intersection leaves the
        // ellipse uncut.
        return -1e9f;
    };
    auto eye = [&](vec2 q) { return sdf::intersect(sdf::ellipse(q, c, radii), lid(q)); };
    _pen.inked(lo, hi, eye, [&](vec2 q) {
        // White, shadowed under the upper lid.
        return Color::hex(0xFFFFFF).mixed(Color::hex(0xC9D3E6), sdf::smoothstep(c.y - 0.05f, c.y + radii.y, q.y));
    }, 0.04f);

    if (_look.trait == Trait::Old) {
        // The heavy upper lid, in skin colour with its crease.
        _pen.fill(lo, hi, [&](vec2 q) { return sdf::intersect(sdf::ellipse(q, c, radii + vec2(0.04f)), -lid(q) + 0.0f); },
                  _look.skin.darker(0.06f));
    }

    // The iris scales with the height of the eye, 0.235 being the unmodified male radius. A female
    // eye gives 0.135 * 0.26 / 0.235, about 0.149, and a zombie's large eye about 0.148.
    const float irisR = (_look.female ? 0.135f : 0.125f) * (radii.y / 0.235f);
    const vec2 ic = c + vec2(-side * 0.015f, -0.02f);
    // Zombie and angry eyes get a smaller iris and pupil, leaving more white around them. The
    // shading still divides by the full irisR, so a small iris ends at t = 0.75 and its rim
    // darkens by about 0.2 instead of 0.35.
    const bool tiny = _look.trait == Trait::Zombie || _look.trait == Trait::Angry;
    _pen.draw(lo, hi, [&](vec2 q) { return sdf::intersect(sdf::circle(q, ic, tiny ? irisR * 0.75f : irisR), eye(q)); },
              [&](vec2 q) {
                  const float t = glm::length(q - ic) / irisR;
                  return _look.eyes.lighter(0.25f * sdf::smoothstep(ic.y + 0.05f, ic.y - irisR, q.y)).darker(0.35f * t * t);
              });
    _pen.fill(lo, hi, [&](vec2 q) { return sdf::intersect(sdf::circle(q, ic, tiny ? 0.035f : 0.065f), eye(q)); },
              Color::hex(0x120A08));
    // The highlight offsets are not multiplied by side: both eyes catch the light at the same
    // place, as from one source, instead of mirroring each other.
    _pen.fill(lo, hi, [&](vec2 q) { return sdf::intersect(sdf::circle(q, ic + vec2(0.045f, 0.055f), 0.04f), eye(q)); },
              colors::kWhite);
    _pen.fill(lo, hi, [&](vec2 q) { return sdf::intersect(sdf::circle(q, ic + vec2(-0.04f, -0.05f), 0.02f), eye(q)); },
              colors::kWhite.withAlpha(0.7f));

    if (_look.female) {
        // A bold upper lid and three lashes curling out at the outer corner.
        _pen.fill(lo, hi, [&](vec2 q) {
            return sdf::intersect(sdf::ring(sdf::ellipse(q, c, radii), 0.035f), c.y + 0.04f - q.y);
        }, colors::kInk);
        for (int i = 0; i < 3; ++i) {
            // The lashes stand at 0.55, 0.97 and 1.39 radians, roughly 32, 56 and 80 degrees up
            // from the outer corner. The root lies on the eye's ellipse, and the extra sideways
            // shift of the tip is what bends the lash outwards.
            const float a = 0.55f + 0.42f * static_cast<float>(i);
            const vec2 root = c + vec2(side * radii.x * std::cos(a), radii.y * std::sin(a));
            const vec2 dir(side * std::cos(a), std::sin(a));
            const vec2 tip = root + dir * 0.14f + vec2(side * 0.05f, 0.0f);
            _pen.fill(lo, hi + vec2(0.0f, 0.2f), [&](vec2 q) {
                return sdf::stroke(q, root, root + dir * 0.08f, tip, 0.022f, 0.014f, 0.004f);
            }, colors::kInk);
        }
    }
}

void FacePainter::paintBrow(float side)
{
    // The painted arches take the place of the brows, so the look's brow style has no effect here.
    if (_look.trait == Trait::Catrina) {
        // Painted arches over the sockets.
        const vec2 c = _face + vec2(side * kEyeX, kEyeY);
        _pen.fill(c - vec2(0.5f), c + vec2(0.5f), [&](vec2 q) {
            return sdf::stroke(q, c + vec2(-side * 0.12f, 0.3f), c + vec2(side * 0.1f, 0.5f), c + vec2(side * 0.34f, 0.3f),
                               0.01f, 0.022f, 0.006f);
        }, Color::hex(0x151015));
        return;
    }
    // Inner end, middle and outer end of one curved stroke, with r0, r1 and r2 as its thickness at
    // each. These defaults are the arched brow; the styles below override what differs.
    vec2 inner = _face + vec2(side * 0.17f, kBrowY - 0.03f);
    vec2 mid = _face + vec2(side * 0.36f, kBrowY + 0.08f);
    vec2 outer = _face + vec2(side * 0.55f, kBrowY - 0.04f);
    float r0 = 0.035f, r1 = 0.048f, r2 = 0.024f;
    switch (_look.brows) {
    case BrowStyle::Thick: r0 = 0.055f; r1 = 0.068f; r2 = 0.035f; break;
    case BrowStyle::Thin:
        r0 = 0.018f; r1 = 0.028f; r2 = 0.01f;
        mid += vec2(0.0f, 0.04f);
        break;
    case BrowStyle::Angry:
        // The inner end drops to 0.14 below brow height and the outer end rises 0.1 above it, so
        // the brow falls towards the nose like the angry lid in paintEye().
        inner = _face + vec2(side * 0.1f, kBrowY - 0.14f);
        mid = _face + vec2(side * 0.3f, kBrowY - 0.04f);
        outer = _face + vec2(side * 0.56f, kBrowY + 0.1f);
        r0 = 0.07f; r1 = 0.07f; r2 = 0.04f;
        break;
    case BrowStyle::Bushy: r0 = 0.075f; r1 = 0.09f; r2 = 0.05f; break;
    default: break;
    }
    const Color c = browColour();
    const bool bushy = _look.brows == BrowStyle::Bushy;
    auto brow = [&](vec2 q) {
        const float d = sdf::stroke(q, inner, mid, outer, r0, r1, r2);
        // The sine moves the edge in and out by up to 0.03, which turns the smooth stroke into
        // tufts. The middle radius of 0.09 then varies between 0.06 and 0.12, and the outer one of
        // 0.05 never falls below 0.02, so the brow does not break up.
        return bushy ? d + 0.03f * std::sin(q.x * 60.0f + q.y * 20.0f) : d;
    };
    // Each box ends at the middle of the face, so neither brow can spill into the other half. The
    // noise runs five times finer across than upwards, which reads as strands of hair.
    _pen.draw(_face + vec2(side < 0 ? -0.8f : 0.0f, 0.3f), _face + vec2(side < 0 ? 0.0f : 0.8f, 0.95f), brow,
              [&](vec2 q) { return c.scaled(0.85f + 0.3f * _noise.value(q * vec2(50.0f, 10.0f))); });
    if (_look.brows == BrowStyle::Angry) {
        // The furrow between the brows.
        const vec2 a = _face + vec2(side * 0.05f, kBrowY - 0.2f);
        _pen.fill(a - vec2(0.2f), a + vec2(0.2f, 0.3f), [&](vec2 q) { return sdf::capsule(q, a, a + vec2(side * 0.015f, 0.13f), 0.012f); },
                  _look.skin.darker(0.35f));
    }
}

// Fur and Catrina draw a nose of their own and return; the other traits share the plain nose at
// the end.
void FacePainter::paintNose()
{
    const vec2 c = _face + vec2(0.0f, 0.02f);
    const vec2 lo = c - vec2(0.4f);
    const vec2 hi = c + vec2(0.4f);
    switch (_look.trait) {
    case Trait::Fur:
        _pen.inked(lo, hi, [&](vec2 q) { return sdf::roundBox(q, c + vec2(0.0f, -0.05f), vec2(0.12f, 0.07f), 0.06f); },
              [&](vec2 q) { return Color::hex(0x1A1210).lighter(0.25f * sdf::smoothstep(c.y - 0.12f, c.y, q.y)); }, 0.02f);
        return;
    case Trait::Catrina: {
        // An upside-down heart.
        const float k = 0.2f;
        // The heart is evaluated in its own unit space, with y flipped to turn it over: a point
        // 0.1 below the heart's origin is passed on as y = 0.5. Multiplying the result by k brings
        // the distance back to figure units, without which the edge would be five times too sharp.
        _pen.fill(lo, hi, [&](vec2 q) { return sdf::heart(vec2((q.x - c.x) / k, (c.y + 0.1f - q.y) / k)) * k; },
                  Color::hex(0x151015));
        return;
    }
    default: break;
    }
    // A soft shadow to one side, the nose itself a shade darker than the skin, and its tip lit.
    _pen.fill(lo, hi, [&](vec2 q) { return sdf::ellipse(q, c + vec2(0.03f, -0.04f), vec2(0.11f, 0.075f)); },
              _look.skin.darker(0.35f).withAlpha(0.35f), 0.06f);
    _pen.fill(lo, hi, [&](vec2 q) { return sdf::ellipse(q, c, vec2(0.1f, 0.08f)); }, _look.skin.darker(0.04f));
    // The dark curve under the nose is drawn over the base colour and sags in the middle, giving
    // the underside that the flat ellipse lacks.
    _pen.fill(lo, hi, [&](vec2 q) {
        return sdf::stroke(q, c + vec2(-0.09f, -0.01f), c + vec2(0.0f, -0.1f), c + vec2(0.09f, -0.01f), 0.006f, 0.016f, 0.006f);
    }, _look.skin.darker(0.45f).withAlpha(0.75f));
    _pen.fill(lo, hi, [&](vec2 q) { return sdf::circle(q, c + vec2(-0.03f, 0.03f), 0.028f); },
              colors::kWhite.withAlpha(0.45f), 0.02f);
}

void FacePainter::paintMouth()
{
    const vec2 m = _face + vec2(0.0f, kMouthY);
    const vec2 lo = m - vec2(0.6f, 0.4f);
    const vec2 hi = m + vec2(0.6f, 0.3f);
    const Color line = Color::hex(0x5A1E1E);
    // The stitched grin ignores the look's mouth style altogether.
    if (_look.trait == Trait::Catrina) {
        // A long stitched grin.
        _pen.fill(lo, hi, [&](vec2 q) {
            return sdf::stroke(q, m + vec2(-0.46f, 0.04f), m + vec2(0.0f, -0.08f), m + vec2(0.46f, 0.04f), 0.015f, 0.02f, 0.015f);
        }, Color::hex(0x151015));
        // Nine short vertical stitches between x = -0.38 and 0.38. Their height follows a
        // parabola, from -0.04 in the middle to about 0.015 at the outermost ones, so they climb
        // with the corners of the grin.
        for (int i = -4; i <= 4; ++i) {
            const float x = 0.095f * static_cast<float>(i);
            const float y = -0.04f + 0.04f * (x / 0.46f) * (x / 0.46f) * 2.0f;
            const vec2 a = m + vec2(x, y - 0.06f);
            const vec2 b = m + vec2(x, y + 0.06f);
            _pen.fill(lo, hi, [&](vec2 q) { return sdf::capsule(q, a, b, 0.012f); }, Color::hex(0x151015));
        }
        return;
    }
    switch (_look.mouth) {
    case MouthStyle::Smile:
        // The lips must come first, because the smile line is drawn across them.
        if (_look.female)
            paintLips();
        _pen.fill(lo, hi, [&](vec2 q) {
            return sdf::stroke(q, m + vec2(-0.26f, 0.05f), m + vec2(0.0f, -0.17f), m + vec2(0.26f, 0.05f), 0.018f, 0.032f, 0.018f);
        }, line);
        for (float s : {-1.0f, 1.0f}) {
            const vec2 a = m + vec2(s * 0.27f, 0.1f);
            _pen.fill(lo, hi, [&](vec2 q) { return sdf::stroke(q, a, a + vec2(s * 0.04f, -0.03f), a + vec2(0.0f, -0.08f), 0.004f, 0.012f, 0.004f); },
                      line.withAlpha(0.7f));
        }
        break;
    case MouthStyle::Grin:
    // Grin and Open share one construction. A grin keeps just the lower half of its ellipse,
    // giving a flat top edge, while an open mouth is the whole, smaller ellipse. Zombie and Fur
    // enlarge either by a third or more.
    case MouthStyle::Open: {
        const bool grin = _look.mouth == MouthStyle::Grin;
        const vec2 c = grin ? m + vec2(0.0f, 0.05f) : m + vec2(0.0f, -0.02f);
        const vec2 r = grin ? vec2(0.3f, 0.23f) : vec2(0.15f, 0.12f);
        const float big = _look.trait == Trait::Zombie ? 1.35f : (_look.trait == Trait::Fur ? 1.4f : 1.0f);
        auto mouth = [&](vec2 q) {
            const float e = sdf::ellipse(q, c, r * big);
            return grin ? sdf::intersect(e, q.y - c.y) : e;
        };
        const Color rim = _look.female ? lipColour().darker(0.2f) : colors::kInk;
        // The mouth grown by 0.035 is filled first and the inside painted over it, which leaves a
        // rim of that width.
        _pen.fill(lo, hi, [&](vec2 q) { return mouth(q) - 0.035f; }, rim);
        _pen.draw(lo, hi, mouth, [&](vec2 q) { return kMouthInside.lighter(0.1f * sdf::smoothstep(c.y - r.y, c.y, q.y)); });
        // The tongue is centred 80% of the way down from the middle to the bottom of the mouth. It
        // would stick out below, so it is clipped to the mouth.
        _pen.fill(lo, hi, [&](vec2 q) { return sdf::intersect(sdf::ellipse(q, c + vec2(0.0f, -r.y * big * 0.8f), r * big * vec2(0.55f, 0.45f)), mouth(q)); },
                  kTongue);
        if (grin || _look.trait == Trait::Zombie || _look.trait == Trait::Fur) {
            // The upper teeth, with the gap of a lost one for the battered characters.
            auto teeth = [&](vec2 q) {
                // Keeps what lies above a horizontal line inside the mouth. For an ordinary grin
                // the line is 0.23 * 0.35, about 0.08 below the flat top, so the teeth form a band
                // of that height.
                float d = sdf::intersect(mouth(q), c.y - r.y * big * (grin ? 0.35f : 0.3f) - q.y);
                if (_look.trait == Trait::Bandage)
                    d = sdf::subtract(d, sdf::box(q, c + vec2(0.09f, 0.0f), vec2(0.035f, 0.2f)));
                // The band is discarded here and replaced by two downward triangles as fangs.
                // Their upper corners lie 0.02 above the mouth's centre, so in a grin the
                // intersection trims them level with the flat top edge.
                if (_look.trait == Trait::Zombie || _look.trait == Trait::Fur)
                    d = sdf::intersect(mouth(q), sdf::unite(sdf::polygon(q, {c + vec2(-0.14f, 0.02f), c + vec2(-0.04f, 0.02f), c + vec2(-0.09f, -0.09f)}),
                                                              sdf::polygon(q, {c + vec2(0.06f, 0.02f), c + vec2(0.17f, 0.02f), c + vec2(0.11f, -0.1f)})));
                return d;
            };
            _pen.fill(lo, hi, teeth, Color::hex(0xFBF8EE));
        }
        break;
    }
    case MouthStyle::Flat:
        _pen.fill(lo, hi, [&](vec2 q) {
            return sdf::stroke(q, m + vec2(-0.2f, 0.0f), m + vec2(0.0f, -0.03f), m + vec2(0.2f, 0.01f), 0.02f, 0.028f, 0.02f);
        }, line);
        break;
    case MouthStyle::Frown: {
        // Gritted teeth in a grimace, corners pulled down.
        const vec2 c = m + vec2(0.0f, -0.02f);
        auto teeth = [&](vec2 q) { return sdf::roundBox(q, c, vec2(0.25f, 0.09f), 0.05f); };
        _pen.inked(lo, hi, teeth, [&](vec2 q) {
            // Marks the joints between teeth, one each 0.1: the value peaks at 0.05 on a joint,
            // and above 0.043 the point is darkened, a line about 0.014 wide. An offset of 0.03
            // gives 0.02, which is tooth. Adding 1.0 keeps the argument positive, since fmod takes
            // the sign of its first argument and the left half would otherwise go wrong.
            const float gap = std::abs(std::fmod(q.x - c.x + 1.0f, 0.1f) - 0.05f);
            const Color base = Color::hex(0xFBF8EE).darker(0.1f * sdf::smoothstep(c.y + 0.02f, c.y - 0.09f, q.y));
            return (gap > 0.043f || std::abs(q.y - c.y) < 0.008f) ? base.darker(0.35f) : base;
        }, 0.035f);
        for (float s : {-1.0f, 1.0f}) {
            const vec2 a = c + vec2(s * 0.25f, 0.0f);
            _pen.fill(lo, hi, [&](vec2 q) { return sdf::stroke(q, a, a + vec2(s * 0.06f, -0.02f), a + vec2(s * 0.08f, -0.12f), 0.02f, 0.016f, 0.006f); },
                      colors::kInk);
        }
        break;
    }
    }
}

// One wide ellipse forms the lower lip and two overlapping ones the upper, so that a dip remains
// between them in the middle. The smooth union then melts the three into a single shape.
void FacePainter::paintLips()
{
    const vec2 m = _face + vec2(0.0f, kMouthY);
    const Color lip = lipColour();
    auto lips = [&](vec2 q) {
        const float lower = sdf::ellipse(q, m + vec2(0.0f, -0.09f), vec2(0.17f, 0.075f));
        const float upper = sdf::unite(sdf::ellipse(q, m + vec2(-0.075f, -0.005f), vec2(0.11f, 0.05f)),
                                       sdf::ellipse(q, m + vec2(0.075f, -0.005f), vec2(0.11f, 0.05f)));
        return sdf::smoothUnite(lower, upper, 0.03f);
    };
    _pen.draw(m - vec2(0.4f), m + vec2(0.4f), lips, [&](vec2 q) {
        // A gloss spot on the lower lip, brightest at its centre and gone at a distance of 0.05.
        // Doubling y before measuring makes it half as tall as it is wide.
        return lip.lighter(0.3f * sdf::smoothstep(0.05f, 0.0f, glm::length((q - (m + vec2(0.05f, -0.1f))) * vec2(1.0f, 2.0f))));
    });
}

// Paints the hair of the chin and jaw. The moustache styles fall through to the default and are
// left to paintMoustache(); a goatee is drawn by both, the tuft here and the whiskers there.
void FacePainter::paintFacialHair()
{
    const vec2 lo = _face - vec2(1.3f, 1.3f);
    const vec2 hi = _face + vec2(1.3f, 0.8f);
    auto beard = [&](vec2 q) {
        const float jaw = sdf::ellipse(q, _face + vec2(0.0f, -0.62f), vec2(0.76f, 0.46f));
        // Starts far outside any shape, so the first sideburn always replaces it in the minimum.
        float side = 1e9f;
        for (float s : {-1.0f, 1.0f})
            side = std::min(side, sdf::capsule(q, _face + vec2(s * 0.86f, 0.55f), _face + vec2(s * 0.62f, -0.45f), 0.13f));
        // An opening around the mouth is cut out of the beard, so skin shows between the hair and
        // the lips.
        const float mouth = sdf::ellipse(q, _face + vec2(0.0f, kMouthY - 0.02f), vec2(0.3f, 0.13f));
        return sdf::subtract(sdf::smoothUnite(jaw, side, 0.15f), mouth);
    };
    switch (_look.facialHair) {
    case FacialHair::Beard:
        // The same sine is used for this half-transparent ink and for the hair over it, so both
        // edges are ragged in step and the ink shows as an even border of about 0.03.
        _pen.fill(lo, hi, [&](vec2 q) { return beard(q) - 0.03f + 0.02f * std::sin(q.x * 45.0f); }, colors::kInk.withAlpha(0.5f));
        _pen.draw(lo, hi, [&](vec2 q) { return beard(q) + 0.02f * std::sin(q.x * 45.0f); }, [&](vec2 q) {
            return _look.hair.scaled(0.8f + 0.35f * _noise.fbm(q * vec2(30.0f, 6.0f), 2));
        });
        break;
    case FacialHair::Stubble:
        _pen.draw(lo, hi, beard, [&](vec2 q) {
            // Divides the face into cells 1/45 wide and gives each one its own hash, so a hash of
            // 0.5 yields an alpha of 0.27. Rounding with floor matters: a plain cast truncates
            // towards zero and would make the cells next to zero twice as wide.
            const float dot = _noise.hash(static_cast<int>(std::floor(q.x * 45.0f)), static_cast<int>(std::floor(q.y * 45.0f)));
            return _look.hair.darker(0.2f).withAlpha(0.14f + 0.26f * dot);
        }, 0.06f);
        break;
    case FacialHair::Goatee: {
        const vec2 c = _face + vec2(0.0f, -0.7f);
        _pen.fill(lo, hi, [&](vec2 q) { return sdf::ellipse(q, c, vec2(0.17f, 0.15f)) - 0.025f; }, colors::kInk.withAlpha(0.6f));
        _pen.draw(lo, hi, [&](vec2 q) { return sdf::ellipse(q, c, vec2(0.17f, 0.15f)); },
                  [&](vec2 q) { return _look.hair.scaled(0.8f + 0.35f * _noise.fbm(q * vec2(30.0f, 6.0f), 2)); });
        break;
    }
    default:
        break;
    }
}

void FacePainter::paintMoustache()
{
    // Drawn after the mouth: a moustache hangs over it.
    const FacialHair kind = _look.facialHair;
    // Also guards the switch below, whose default branch would otherwise give clean-shaven
    // characters a thin moustache.
    if (kind != FacialHair::Moustache && kind != FacialHair::ThinMoustache && kind != FacialHair::Walrus &&
        kind != FacialHair::Goatee)
        return;
    for (float side : {-1.0f, 1.0f}) {
        // Each half has a box that stops at the middle of the face, so the two halves meet there
        // without overlapping.
        const vec2 lo = _face + vec2(side < 0 ? -0.6f : 0.0f, -0.7f);
        const vec2 hi = _face + vec2(side < 0 ? 0.0f : 0.6f, -0.05f);
        auto shape = [&](vec2 q) {
            switch (_look.facialHair) {
            case FacialHair::Walrus:
                return sdf::stroke(q, _face + vec2(side * 0.0f, -0.14f), _face + vec2(side * 0.34f, -0.1f),
                                   _face + vec2(side * 0.44f, -0.5f), 0.09f, 0.12f, 0.045f) +
                       0.02f * std::sin(q.x * 50.0f);
            case FacialHair::Moustache:
                return sdf::stroke(q, _face + vec2(side * 0.02f, -0.16f), _face + vec2(side * 0.22f, -0.13f),
                                   _face + vec2(side * 0.36f, -0.3f), 0.06f, 0.075f, 0.02f);
            // Thin moustache and goatee share this shape. Its outer end lies 0.1 above the middle
            // point, so the tips turn up, whereas the other two styles droop.
            default:
                return sdf::stroke(q, _face + vec2(side * 0.03f, -0.2f), _face + vec2(side * 0.2f, -0.22f),
                                   _face + vec2(side * 0.33f, -0.12f), 0.025f, 0.03f, 0.008f);
            }
        };
        const Color c = _look.facialHair == FacialHair::Walrus ? _look.hair : _look.hair.darker(0.1f);
        _pen.inked(lo, hi, shape, [&](vec2 q) { return c.scaled(0.85f + 0.25f * _noise.value(q * vec2(40.0f, 8.0f))); }, 0.025f);
    }
}

// Drawn over the finished eyes, so the lenses have to be nearly transparent. On each side the tint
// and glare come before the rim, which covers their edges.
void FacePainter::paintGlasses()
{
    const Color frame = _look.trait == Trait::Old ? Color::hex(0x8A6A2A) : Color::hex(0x24285E);
    const float thick = _look.trait == Trait::Old ? 0.022f : 0.035f;
    const vec2 lo = _face + vec2(-1.5f, 0.0f);
    const vec2 hi = _face + vec2(1.5f, 0.7f);
    for (float s : {-1.0f, 1.0f}) {
        const vec2 c = _face + vec2(s * kEyeX, kEyeY - 0.01f);
        const float r = 0.27f;
        _pen.fill(lo, hi, [&](vec2 q) { return sdf::circle(q, c, r); }, colors::kWhite.withAlpha(0.16f));
        _pen.fill(lo, hi, [&](vec2 q) {
            // The glare is a slanted bar clipped to the lens. Like the highlights in the eyes, it
            // is not mirrored between the sides.
            return sdf::intersect(sdf::capsule(q, c + vec2(-0.18f, -0.02f), c + vec2(0.02f, 0.2f), 0.035f), sdf::circle(q, c, r));
        }, colors::kWhite.withAlpha(0.45f));
        _pen.fill(lo, hi, [&](vec2 q) { return sdf::ring(sdf::circle(q, c, r), thick); }, frame);
        // The temple arm runs from the outer edge of the lens almost to the side of the box, 1.45
        // out of 1.5, so moving it further out means widening the box as well.
        _pen.fill(lo, hi, [&](vec2 q) { return sdf::capsule(q, c + vec2(s * r, 0.03f), _face + vec2(s * 1.45f, kEyeY + 0.06f), thick * 0.8f); },
                  frame);
    }
    _pen.fill(lo, hi, [&](vec2 q) {
        return sdf::stroke(q, _face + vec2(-0.08f, kEyeY + 0.02f), _face + vec2(0.0f, kEyeY + 0.09f),
                           _face + vec2(0.08f, kEyeY + 0.02f), thick, thick, thick);
    }, frame);
}

} // namespace imagegen
