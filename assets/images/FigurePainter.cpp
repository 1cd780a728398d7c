/*
 * Paints a character's clothes in figure space as layers of signed-distance shapes, where later
 * layers cover earlier ones. The shirt goes down as shadow, body, stripes and collar trim, then
 * whatever the country or trait adds, and last the flag badge; neckline() gives its outline and
 * fabric() shades the cloth. The headband step picks one of three head dresses by trait. The
 * painter holds references to the look, palette and pen, so these must outlive it; its two entry
 * points share no changing state of their own.
 */
#include "FigurePainter.h"

#include "FigureHeights.h"
#include "FlagPainter.h"
#include "Sdf.h"
#include "SkinSurface.h"

#include <array>
#include <cmath>

namespace imagegen {

namespace {

using glm::vec2;
using H = FigureHeights;
constexpr float kPi = sdf::kPi;

// Bounds that cover the whole way round (the skin view) and the whole front (portraits).
constexpr float kAll = 3.3f;

// Compares brightness alone, so two colours of different hue but equal luma count as having no
// contrast.
float contrast(Color a, Color b) { return std::abs(a.luma() - b.luma()); }

} // namespace

FigurePainter::FigurePainter(const CharacterLook& look, FigurePen& pen)
    : _look(look), _colours(CountryPalette::of(look.country)), _pen(pen), _noise(look.seed * 104729u + 7u)
{
}

Color FigurePainter::headbandColour(const CharacterLook& look)
{
    const CountryColours& colours = CountryPalette::of(look.country);
    switch (look.headband) {
    case 1: return colours.second;
    case 2: return colours.third;
    default: return colours.main;
    }
}

// Signed distance to the shirt's edge, negative on the cloth: everything below the collar height
// minus the neck opening. Both openings reach above the collar line so that they cut right through
// it. The V comes to a point at about y = 1.45 and the round one bottoms out near 1.65, so details
// above those heights must be intersected with this shape.
float FigurePainter::neckline(vec2 q) const
{
    const float body = q.y - H::kCollarTop;
    float opening;
    if (_look.female)
        opening = sdf::ellipse(q, vec2(0.0f, H::kCollarTop + 0.05f), vec2(0.55f, 0.42f));
    else
        opening = sdf::polygon(q, {vec2(-0.42f, H::kCollarTop + 0.3f), vec2(0.42f, H::kCollarTop + 0.3f),
                                   vec2(0.0f, H::kShirtTop - 0.32f)});
    return sdf::subtract(body, opening);
}

Color FigurePainter::fabric(Color c, vec2 q) const
{
    // Soft folds running down the shirt, and a darker hem.
    const float folds = _noise.value(SkinSurface::around(q, 12, 0.5f), 12);
    c = c.scaled(0.92f + 0.12f * folds);
    // The edges run high to low, so the darkening is strongest at y = 0 and gone by 0.35.
    c = c.darker(0.18f * sdf::smoothstep(0.35f, 0.0f, q.y));
    if (_look.trait == Trait::Zombie)
        c = c.desaturated(0.45f).mixed(Color::hex(0x6B5A3A), 0.25f);
    return c;
}

void FigurePainter::paintShirt()
{
    const vec2 lo(-kAll, -0.2f);
    const vec2 hi(kAll, H::kCollarTop + 0.4f);
    auto shape = [this](vec2 q) { return neckline(q); };

    // The shirt's shadow on the neck.
    _pen.fill(lo, hi + vec2(0.0f, 0.4f), [&](vec2 q) { return shape(q) - 0.05f; },
              colors::kBlack.withAlpha(0.25f), 0.22f);
    _pen.draw(lo, hi, shape, [&](vec2 q) { return fabric(_colours.main, q); });

    // Chest stripes, a broad one and a thin one, in the other two colours.
    const Color broad = contrast(_colours.second, _colours.main) > 0.08f ? _colours.second : _colours.third;
    // The second colour gives way to the third when too near the shirt in brightness. The third
    // then has a contrast of 0 with itself, so thin becomes main and the thin stripe melts into
    // the shirt, leaving one visible stripe.
    const Color thin = contrast(_colours.third, broad) > 0.08f ? _colours.third : _colours.main;
    if (_look.country != "stars") {
        _pen.draw(lo, hi, [&](vec2 q) { return sdf::intersect(std::abs(q.y - 0.74f) - 0.12f, shape(q)); },
                  [&](vec2 q) { return fabric(broad, q); });
        _pen.draw(lo, hi, [&](vec2 q) { return sdf::intersect(std::abs(q.y - 0.53f) - 0.035f, shape(q)); },
                  [&](vec2 q) { return fabric(thin, q); });
    }

    // Collar trim along the neckline.
    const Color trim = contrast(_colours.second, _colours.main) > 0.08f ? _colours.second : _colours.third;
    // Keeps distances from -0.1 to 0, a strip just inside the edge, so the trim follows the neck
    // opening and the straight collar line alike.
    _pen.draw(lo, hi, [&](vec2 q) { const float d = shape(q); return sdf::intersect(d, -(d + 0.1f)); },
              [&](vec2 q) { return fabric(trim, q).lighter(0.08f); });
    _pen.fill(lo, hi, [&](vec2 q) { return sdf::ring(shape(q), 0.012f); }, colors::kInk.withAlpha(0.45f));

    paintShirtExtras();
    paintBadge();
}

void FigurePainter::paintShirtExtras()
{
    if (_look.country == "stars") {
        // Scattered golden stars instead of stripes, all the way round.
        for (int i = 0; i < 14; ++i) {
            // Fourteen steps of about 0.45 go round the full circle; the half step puts the first
            // and last at about -2.92 and 2.92, so no star is centred on the seam at the back.
            const float x = -kPi + (static_cast<float>(i) + 0.5f) * (2.0f * kPi / 14.0f);
            const float y = 0.35f + 0.55f * static_cast<float>(i % 3) + 0.12f * _noise.hash(i, 3);
            const vec2 c(x, y);
            _pen.fill(c - vec2(0.2f), c + vec2(0.2f),
                      [&](vec2 q) { return sdf::intersect(sdf::star(q, c, 0.11f, 5, 2.6f, 0.4f * i), neckline(q)); },
                      _colours.second);
        }
    }
    if (_look.trait == Trait::Fur) {
        // A bandolier across the chest, with its little pouches.
        const vec2 a(-1.25f, 0.15f);
        const vec2 b(1.25f, 1.95f);
        // The strap is cut by the neckline before it is grown by 0.03, so the ink outlines the cut
        // edge too. The badge is painted later and overlaps the strap, which passes x = 0.58 at
        // about y = 1.47.
        _pen.fill(vec2(-1.5f, 0.0f), vec2(1.5f, 2.1f),
                  [&](vec2 q) { return sdf::intersect(sdf::capsule(q, a, b, 0.16f), neckline(q)) - 0.03f; },
                  colors::kInk.withAlpha(0.7f));
        _pen.draw(vec2(-1.5f, 0.0f), vec2(1.5f, 2.1f),
                  [&](vec2 q) { return sdf::intersect(sdf::capsule(q, a, b, 0.16f), neckline(q)); },
                  [&](vec2 q) { return Color::hex(0x6B4423).scaled(0.9f + 0.2f * _noise.value(q * 9.0f)); });
        for (int i = 0; i < 4; ++i) {
            const vec2 c = a + (b - a) * (0.2f + 0.2f * static_cast<float>(i));
            const float angle = std::atan2(b.y - a.y, b.x - a.x);
            auto pouch = [&](vec2 q) { return sdf::roundBox(sdf::rotate(q - c, angle), vec2(0.0f), vec2(0.11f, 0.12f), 0.03f); };
            _pen.fill(c - vec2(0.3f), c + vec2(0.3f), [&](vec2 q) { return pouch(q) - 0.025f; }, colors::kInk);
            _pen.draw(c - vec2(0.3f), c + vec2(0.3f), pouch,
                      [&](vec2 q) { return Color::hex(0xB8BEC6).mixed(Color::hex(0x6E747C), (c.y - q.y) * 3.0f + 0.4f); });
        }
    }
    if (_look.trait == Trait::Zombie) {
        // A ragged hem and two holes showing the skin.
        const SkinSurface skin(_look);
        _pen.draw(vec2(-kAll, -0.2f), vec2(kAll, 0.5f),
                  [&](vec2 q) {
                      // A triangle wave from 0 to 1 that repeats every 0.83 units of x. Adding 40
                      // keeps the argument positive even at x = -3.3 (32.08); fmod keeps the sign
                      // of its input, and a negative remainder would push the wave above 1.
                      const float saw = std::abs(std::fmod(q.x * 2.4f + 40.0f, 2.0f) - 1.0f);
                      // Thanks to the same offset, truncating to int acts as a floor. The cells
                      // are also 0.83 wide, so each tooth gets one random height.
                      return q.y - (0.08f + 0.28f * saw * (0.6f + 0.4f * _noise.hash(static_cast<int>(q.x * 1.2f + 40.0f), 1)));
                  },
                  [&](vec2 q) { return skin.at(q); });
        const std::array<vec2, 2> holes{vec2(-0.7f, 1.05f), vec2(0.95f, 0.5f)};
        for (const vec2& h : holes) {
            auto hole = [&](vec2 q) {
                const vec2 d = q - h;
                const float a = std::atan2(d.y, d.x);
                // Torn: a ragged rim of little points.
                return glm::length(d * vec2(1.0f, 1.3f)) - 0.15f * (0.8f + 0.2f * std::abs(std::sin(a * 4.5f)));
            };
            _pen.fill(h - vec2(0.3f), h + vec2(0.3f), [&](vec2 q) { return hole(q) - 0.03f; }, colors::kInk.withAlpha(0.7f));
            _pen.draw(h - vec2(0.3f), h + vec2(0.3f), hole, [&](vec2 q) { return skin.at(q).darker(0.15f); });
        }
    }
}

void FigurePainter::paintBadge()
{
    // The flag, sewn on the left of the chest (the viewer's right).
    const FlagPainter::Design design = FlagPainter::designOf(_look.country);
    const float h = 0.34f;
    const float w = h * FlagPainter::kAspect;
    const vec2 c(0.58f, 1.3f);
    const vec2 half(w * 0.5f, h * 0.5f);
    // The size of one pixel measured in flag heights. A 256 x 256 skin has about 38.5 pixels per
    // unit, so the flag is about 13 pixels tall and this is about 0.08.
    const float footprint = 1.0f / (_pen.view().pixelsPerUnit() * h);
    auto patch = [&](vec2 q) { return sdf::roundBox(q, c, half, 0.05f); };
    _pen.fill(c - half - 0.1f, c + half + 0.1f, [&](vec2 q) { return patch(q) - 0.035f; }, colors::kInk.withAlpha(0.75f));
    _pen.draw(c - half - 0.1f, c + half + 0.1f, patch, [&](vec2 q) {
        // Flag coordinates start at the patch's top left with y downwards, both in flag heights,
        // so x runs to kAspect and the centre is (kAspect / 2, 0.5).
        const vec2 f((q.x - (c.x - half.x)) / h, ((c.y + half.y) - q.y) / h);
        return FlagPainter::sample(design, f, footprint).lighter(0.06f);
    });
}

void FigurePainter::paintHeadband()
{
    switch (_look.trait) {
    case Trait::Catrina: paintFlowerCrown(); return;
    case Trait::Bandage: paintBandage(); return;
    default: break;
    }
    const Color band = headbandColour(_look);
    std::array<Color, 3> options{_colours.main, _colours.second, _colours.third};
    Color stripe = colors::kWhite;
    // Starting below zero lets the first colour win even with no contrast, so the white is always
    // replaced. The strict comparison keeps the earlier colour on a tie.
    float best = -1.0f;
    for (const Color& o : options) {
        if (contrast(o, band) > best) {
            best = contrast(o, band);
            stripe = o;
        }
    }
    paintBand(band, stripe);
}

void FigurePainter::paintBand(Color colour, Color stripe)
{
    const vec2 lo(-kAll, H::kBandLow - 0.4f);
    const vec2 hi(kAll, H::kBandHigh + 0.2f);
    const float half = 0.5f * (H::kBandHigh - H::kBandLow);
    auto band = [&](vec2 q) { return std::abs(q.y - H::kBandMid) - half; };

    _pen.fill(lo, hi, [&](vec2 q) { return std::abs(q.y + 0.08f - H::kBandMid) - half; },
              colors::kBlack.withAlpha(0.28f), 0.14f);
    _pen.fill(lo, hi, [&](vec2 q) { return band(q) - 0.025f; }, colors::kInk.withAlpha(0.6f));
    auto terry = [&](Color c, vec2 q) {
        // A rounded, towelling band: darker at both edges, with a little pile.
        const float t = (q.y - H::kBandLow) / (H::kBandHigh - H::kBandLow);
        // The clamp matters at the blended edge, where t can lie just outside 0 to 1 and the sine
        // would go negative. Brightness goes from 0.78 at the edges to 1.04 in the middle.
        const float round = std::sin(std::clamp(t, 0.0f, 1.0f) * kPi);
        return c.scaled(0.78f + 0.26f * round).lighter(0.12f * sdf::smoothstep(0.55f, 0.8f, t) *
                                                                     sdf::smoothstep(1.0f, 0.8f, t));
    };
    _pen.draw(lo, hi, band, [&](vec2 q) { return terry(colour, q); });
    _pen.draw(lo, hi, [&](vec2 q) { return std::abs(q.y - H::kBandMid) - 0.05f; },
              [&](vec2 q) { return terry(stripe, q); });

    // A small ball emblem on the front.
    const vec2 c(0.0f, H::kBandMid);
    _pen.fill(c - vec2(0.3f), c + vec2(0.3f), [&](vec2 q) { return sdf::circle(q, c, 0.15f); }, colors::kInk);
    _pen.draw(c - vec2(0.3f), c + vec2(0.3f), [&](vec2 q) { return sdf::circle(q, c, 0.12f); },
              [&](vec2 q) { return Color::hex(0xD7F03C).mixed(Color::hex(0x9DBA1E), (c.y - q.y) * 3.0f + 0.5f); });
    // The seam is a ring centred 0.16 to the left, outside the ball, so clipping it to the ball
    // leaves a curved line crossing near x = -0.03.
    _pen.fill(c - vec2(0.3f), c + vec2(0.3f),
              [&](vec2 q) { return sdf::intersect(sdf::ring(sdf::circle(q, c + vec2(-0.16f, 0.0f), 0.13f), 0.018f),
                                                  sdf::circle(q, c, 0.12f)); },
              colors::kWhite);
}

void FigurePainter::paintFlowerCrown()
{
    // Leaves all round, roses along the front.
    const vec2 lo(-kAll, H::kBandLow - 0.4f);
    const vec2 hi(kAll, H::kBandHigh + 0.4f);
    _pen.fill(lo, hi, [&](vec2 q) { return std::abs(q.y - H::kBandMid + 0.02f * std::sin(q.x * 9.0f)) - 0.12f; },
              Color::hex(0x2E6B2E));
    for (int i = 0; i < 14; ++i) {
        const float x = -kPi + (static_cast<float>(i) + 0.5f) * (2.0f * kPi / 14.0f);
        const vec2 c(x, H::kBandMid + (i % 2 ? 0.06f : -0.05f));
        auto leaf = [&](vec2 q) { return sdf::ellipse(sdf::rotate(q - c, i % 2 ? 0.6f : -0.6f), vec2(0.0f), vec2(0.2f, 0.08f)); };
        _pen.fill(c - vec2(0.3f), c + vec2(0.3f), [&](vec2 q) { return leaf(q) - 0.02f; }, colors::kInk.withAlpha(0.6f));
        _pen.draw(c - vec2(0.3f), c + vec2(0.3f), leaf,
                  [&](vec2 q) { return Color::hex(0x4E9A3A).mixed(Color::hex(0x2F6B2A), (c.y - q.y) * 4.0f + 0.5f); });
    }
    const std::array<Color, 4> petals{Color::hex(0xD7263D), Color::hex(0xF39A1E), Color::hex(0xE0338A), Color::hex(0xF2C14E)};
    for (int i = 0; i < 9; ++i) {
        const float x = -2.4f + 0.6f * static_cast<float>(i);
        // Of the nine positions from -2.4 to 2.4, only x = 0 passes this test, so the middle rose
        // is the big one.
        const float r = std::abs(x) < 0.4f ? 0.27f : 0.21f;
        const vec2 c(x, H::kBandMid + 0.04f * static_cast<float>((i * 7) % 3 - 1));
        const Color col = petals[static_cast<std::size_t>(i) % petals.size()];
        auto flower = [&](vec2 q) {
            const vec2 d = q - c;
            const float a = std::atan2(d.y, d.x);
            // Five lobes between 0.56 r and r, with i turning each flower differently. The angle's
            // multiplier has to stay a whole number or the outline breaks where atan2 jumps; the
            // same holds for the swirl below.
            return glm::length(d) - r * (0.78f + 0.22f * std::cos(5.0f * a + static_cast<float>(i)));
        };
        _pen.fill(c - vec2(0.4f), c + vec2(0.4f), [&](vec2 q) { return flower(q) - 0.025f; }, colors::kInk.withAlpha(0.8f));
        _pen.draw(c - vec2(0.4f), c + vec2(0.4f), flower, [&](vec2 q) {
            const float d = glm::length(q - c) / r;
            // Rings of petals, darker towards the heart.
            const float swirl = 0.5f + 0.5f * std::sin(d * 14.0f + std::atan2(q.y - c.y, q.x - c.x) * 2.0f);
            return col.darker(0.35f * (1.0f - d)).lighter(0.15f * swirl * d);
        });
        _pen.fill(c - vec2(0.1f), c + vec2(0.1f), [&](vec2 q) { return sdf::circle(q, c, r * 0.2f); }, col.darker(0.45f));
    }
}

// The sine repeats after 2 pi, the full way round, so the two ends meet at the back. The centre is
// at about y = 5.02 at the front.
float FigurePainter::bandageCentre(float x)
{
    return H::kBandMid + 0.05f + 0.24f * std::sin(x + 0.4f);
}

void FigurePainter::paintBandage()
{
    // A gauze bandage wound round the head at a slant.
    auto centre = [](float x) { return bandageCentre(x); };
    auto wrap = [&](vec2 q) {
        // This is the derivative of bandageCentre() and must change with it. The division below
        // turns the vertical gap into roughly the true distance, so outline and blur keep an even
        // width where the bandage climbs.
        const float slope = 0.24f * std::cos(q.x + 0.4f);
        return (std::abs(q.y - centre(q.x)) - 0.24f) / std::sqrt(1.0f + slope * slope);
    };
    const vec2 lo(-kAll, H::kBandLow - 0.5f);
    const vec2 hi(kAll, H::kBandHigh + 0.5f);
    _pen.fill(lo, hi, [&](vec2 q) { return wrap(q + vec2(0.0f, 0.08f)); }, colors::kBlack.withAlpha(0.25f), 0.12f);
    _pen.fill(lo, hi, [&](vec2 q) { return wrap(q) - 0.025f; }, colors::kInk.withAlpha(0.5f));
    _pen.draw(lo, hi, wrap, [&](vec2 q) {
        // Woven gauze, and the turns of the wrap as faint diagonal folds.
        const float weave = 0.5f + 0.25f * std::sin(q.x * 60.0f) + 0.25f * std::sin(q.y * 60.0f);
        const float turns = 0.5f + 0.5f * std::sin((q.x * 0.7f - (q.y - centre(q.x)) * 5.0f) * 3.0f);
        return Color::hex(0xF6F2E8).scaled(0.9f + 0.06f * weave + 0.05f * turns);
    });
    const vec2 spot(0.55f, centre(0.55f) + 0.02f);
    // Clipping to the wrap keeps the stain on the gauze.
    _pen.fill(spot - vec2(0.3f), spot + vec2(0.3f),
              [&](vec2 q) { return sdf::intersect(sdf::ellipse(q, spot, vec2(0.13f, 0.1f)), wrap(q)); },
              Color::hex(0xC0392B).withAlpha(0.75f), 0.05f);
}

} // namespace imagegen
