/*
 * Paints the wrapped skin texture for one character, or a plain one for the crowd. Both shade the
 * whole canvas with skin first, then add the creases and nail at the back, then the face. After
 * that a character gets hair, headband and shirt, in that order, so the band lies over the hair;
 * the crowd figure gets only a simple pale shirt. Layers paint over what is already there, so
 * reordering the calls changes what is hidden.
 */
#include "FingerSkinPainter.h"

#include "FacePainter.h"
#include "FigureHeights.h"
#include "FigurePainter.h"
#include "FigurePen.h"
#include "HairPainter.h"
#include "Sdf.h"
#include "SkinSurface.h"

#include <cmath>

namespace imagegen {

namespace {

using glm::vec2;
using H = FigureHeights;
constexpr float kPi = sdf::kPi;

// How much a ring of the figure is shrunk at height y (1 on the cylinder, 0 at the pole).
float ringScale(float y)
{
    if (y <= H::kTipStart)
        return 1.0f;
    // The sine is 1 where the tip starts, so the scale joins the cylinder without a step, and
    // about 0.41 at the top of the nail. The floor of 0.05 stops it reaching 0 at the pole, where
    // every x would collapse onto the nail's midline.
    return std::max(std::sin((H::kLength - y) / game::FingerSkinLayout::kRadius), 0.05f);
}

} // namespace

void FingerSkinPainter::paint(Canvas& canvas, const CharacterLook& look)
{
    const FigureView view = FigureView::skin(canvas.width(), canvas.height());
    const SkinSurface skin(look);
    canvas.shade(canvas.bounds(), [&](vec2 p) { return skin.at(view.toFigure(p)); });

    paintBack(canvas, look);

    FigurePen pen(canvas, view);
    FacePainter(look, pen).paint();
    HairPainter(look, pen).paint();
    FigurePainter figure(look, pen);
    figure.paintHeadband();
    figure.paintShirt();
}

void FingerSkinPainter::paintBack(Canvas& canvas, const CharacterLook& look)
{
    FigurePen pen(canvas, FigureView::skin(canvas.width(), canvas.height()));
    // Knuckle creases on the back of the finger.
    for (int i = 0; i < 4; ++i) {
        const float y = 3.2f + 0.14f * static_cast<float>(i);
        const float w = 0.42f - 0.07f * std::abs(static_cast<float>(i) - 1.5f);
        // x = pi is the texture's seam, so this box runs past the right edge and depends on the
        // pen's wrapped drawing to show on both sides.
        pen.fill(vec2(kPi - 0.6f, y - 0.3f), vec2(kPi + 0.6f, y + 0.3f), [&](vec2 q) {
            const float x = q.x - kPi;
            return sdf::stroke(vec2(x, q.y), vec2(-w, y), vec2(0.0f, y + 0.07f), vec2(w, y), 0.006f, 0.02f, 0.006f);
        }, look.skin.darker(0.3f).withAlpha(look.trait == Trait::Fur ? 0.0f : 0.55f));
    }
    // Fur gets no nail, and its creases above were drawn with zero alpha.
    if (look.trait == Trait::Fur)
        return;

    // The nail, drawn in true surface units: on the tip the rings shrink, so the texture
    // widens it by as much.
    const float nailMid = 0.5f * (H::kNailLow + H::kNailHigh);
    const float nailHalf = 0.5f * (H::kNailHigh - H::kNailLow);
    const float halfWidth = game::FingerSkinLayout::kNailHalfWidthU * 2.0f * kPi;
    // Turns a texture offset into its real width on the tip. At the nail's top 1 unit of x counts
    // as about 0.41, so the shape spreads about 2.4 times wider in the texture. The shading below
    // uses the same coordinates to stay lined up with the outline.
    auto surface = [](vec2 q) { return vec2((q.x - kPi) * ringScale(q.y), q.y); };
    auto nail = [&](vec2 q) {
        const vec2 s = surface(q);
        return sdf::roundBox(s, vec2(0.0f, nailMid), vec2(halfWidth, nailHalf), halfWidth * 0.8f);
    };
    const vec2 lo(kPi - 2.2f, H::kNailLow - 0.3f);
    const vec2 hi(kPi + 2.2f, H::kLength);
    const Color base = look.skin.mixed(Color::hex(0xF4B6B0), 0.45f).lighter(0.25f);
    pen.fill(lo, hi, [&](vec2 q) { return nail(q) - 0.05f; }, look.skin.darker(0.3f));
    pen.draw(lo, hi, nail, [&](vec2 q) {
        const vec2 s = surface(q);
        Color c = base;
        // The pale half-moon at the root, the white free edge at the tip.
        const float moon = sdf::ellipse(s, vec2(0.0f, H::kNailLow + 0.05f), vec2(halfWidth * 0.6f, 0.28f));
        c = c.lighter(0.4f * sdf::smoothstep(0.03f, -0.03f, moon));
        c = c.mixed(Color::hex(0xFBF4EA), sdf::smoothstep(H::kNailHigh - 0.32f, H::kNailHigh - 0.22f, s.y));
        // A gloss streak.
        const float streak = std::abs(s.x + halfWidth * 0.35f);
        return c.lighter(0.45f * sdf::smoothstep(0.09f, 0.03f, streak) * sdf::smoothstep(H::kNailLow + 0.2f, nailMid, s.y));
    });
}

void FingerSkinPainter::paintCrowd(Canvas& canvas)
{
    // The country doesn't colour the shirt, since FigurePainter isn't run here.
    CharacterLook look;
    look.alias = "crowd";
    look.country = "spain";
    look.skin = Color::hex(0xF0C7A6);
    look.hair = Color::hex(0x5A3A22);
    look.eyes = Color::hex(0x3A2618);
    look.hairStyle = HairStyle::Bald;
    look.mouth = MouthStyle::Grin;
    look.seed = 99;

    const FigureView view = FigureView::skin(canvas.width(), canvas.height());
    const SkinSurface skin(look);
    canvas.shade(canvas.bounds(), [&](vec2 p) { return skin.at(view.toFigure(p)); });
    paintBack(canvas, look);
    FigurePen pen(canvas, view);
    FacePainter(look, pen).paint();
    // A plain, pale shirt and a soft shadow above it.
    const vec2 lo(-3.3f, -0.2f);
    const vec2 hi(3.3f, H::kCollarTop + 0.5f);
    pen.fill(lo, hi, [](vec2 q) { return q.y - H::kCollarTop - 0.05f; }, colors::kBlack.withAlpha(0.25f), 0.2f);
    pen.draw(lo, hi, [](vec2 q) { return q.y - H::kCollarTop; },
             [](vec2 q) { return Color::hex(0xECECEC).darker(0.12f * sdf::smoothstep(1.0f, 0.0f, q.y)); });
    // Centred 0.06 below the collar line with a half width of 0.05, so the trim ends 0.01 short of
    // the shirt's edge.
    pen.fill(lo, hi, [](vec2 q) { return std::abs(q.y - H::kCollarTop + 0.06f) - 0.05f; }, Color::hex(0xBDBDBD));
}

} // namespace imagegen
