#include "LoaderPainter.h"

#include "Sdf.h"

#include <algorithm>
#include <cmath>

namespace imagegen {

namespace {

using glm::vec2;

constexpr float kHorizon = 0.8f; // where the court begins, as a share of the height from the top

} // namespace

// The sky and the court behind the picture change only with height, so the same backdrop,
// stretched across a screen of any width, continues the square picture on both sides.
void LoaderPainter::paintBackdrop(Canvas& canvas)
{
    const float s = static_cast<float>(canvas.height());
    const float k = s / 512.0f;
    canvas.shade(canvas.bounds(), [&](vec2 p) {
        const float y = p.y / s;
        const Color sky = Color::hex(0x0E2E66).mixed(Color::hex(0x2F80DA), sdf::smoothstep(0.0f, kHorizon, y));
        const Color court = Color::hex(0x3F9B4A).mixed(Color::hex(0x236B30), std::max(0.0f, y - kHorizon) / (1.0f - kHorizon));
        return sky.mixed(court, std::clamp(p.y - s * kHorizon + 0.5f, 0.0f, 1.0f)); // one pixel of blend at the horizon
    });
    // The court's near line, parallel to the horizon.
    const float line = s * kHorizon + 24.0f * k;
    canvas.draw(canvas.bounds(), [&](vec2 p) { return std::abs(p.y - line) - 4.0f * k; },
                [](vec2) { return colors::kWhite.withAlpha(0.9f); });
}

void LoaderPainter::paint(Canvas& canvas)
{
    const float s = static_cast<float>(canvas.width());
    const float k = s / 512.0f;
    const Box all = canvas.bounds();
    const vec2 glow(s * 0.5f, s * 0.42f);

    paintBackdrop(canvas);
    // A glow with a faint sunburst behind the ball, gone before the picture's sides so that
    // it meets the backdrop without a seam.
    const float reach = s * 0.48f;
    canvas.shade(Box{0.0f, 0.0f, s, s * kHorizon}, [&](vec2 p) {
        const float d = glm::length(p - glow) / reach;
        const float ray = std::sin(std::atan2(p.y - glow.y, p.x - glow.x) * 12.0f);
        const float fade = 1.0f - sdf::smoothstep(0.0f, 1.0f, d);
        return Color::hex(0x6CC0FF).withAlpha(fade * (0.55f + 0.12f * sdf::smoothstep(0.3f, 1.0f, ray)));
    });

    // The racket, leaning behind the ball.
    const vec2 head(s * 0.62f, s * 0.36f);
    const float tilt = 0.55f;
    const vec2 headR(95.0f * k, 125.0f * k);
    auto local = [&](vec2 p) { return sdf::rotate(p - head, tilt); };
    auto frameOuter = [&](vec2 p) { return sdf::ellipse(local(p), vec2(0.0f), headR); };
    auto frameInner = [&](vec2 p) { return sdf::ellipse(local(p), vec2(0.0f), headR - vec2(13.0f * k)); };
    auto handle = [&](vec2 p) {
        const vec2 q = local(p);
        const float throat = sdf::unite(sdf::capsule(q, vec2(-45.0f * k, 108.0f * k), vec2(-9.0f * k, 175.0f * k), 8.0f * k),
                                        sdf::capsule(q, vec2(45.0f * k, 108.0f * k), vec2(9.0f * k, 175.0f * k), 8.0f * k));
        const float grip = sdf::roundBox(q, vec2(0.0f, 245.0f * k), vec2(15.0f * k, 75.0f * k), 8.0f * k);
        return sdf::unite(throat, grip);
    };
    canvas.draw(all, [&](vec2 p) { return sdf::unite(frameOuter(p), handle(p)) - 2.0f * k; },
                [](vec2) { return colors::kBlack.withAlpha(0.35f); }, 14.0f * k);
    // Strings, clipped to the head.
    canvas.draw(all, [&](vec2 p) {
        const vec2 q = local(p);
        const float pitch = 17.0f * k;
        const float gx = std::abs(std::fmod(q.x + 1000.0f * pitch, pitch) - pitch * 0.5f);
        const float gy = std::abs(std::fmod(q.y + 1000.0f * pitch, pitch) - pitch * 0.5f);
        return sdf::intersect(pitch * 0.5f - std::max(gx, gy) - 1.6f * k, frameInner(p));
    }, [](vec2) { return Color::hex(0xF4F4F0).withAlpha(0.92f); });
    canvas.draw(all, [&](vec2 p) { return handle(p) - 3.0f * k; }, [](vec2) { return colors::kInk; });
    canvas.draw(all, handle, [&](vec2 p) {
        const vec2 q = local(p);
        if (q.y > 170.0f * k) {
            // The grip's wrap: dark bands with a lighter edge.
            const float band = std::fmod(q.y + q.x * 0.6f + 1000.0f, 22.0f * k) / (22.0f * k);
            return Color::hex(0x2A2A34).lighter(0.25f * sdf::smoothstep(0.7f, 0.9f, band)).lighter(0.15f * sdf::smoothstep(0.0f, -15.0f * k, q.x));
        }
        return Color::hex(0xE53935).darker(0.3f * sdf::smoothstep(-8.0f * k, 8.0f * k, q.x));
    });
    auto frame = [&](vec2 p) { return sdf::subtract(frameOuter(p), frameInner(p)); };
    canvas.draw(all, [&](vec2 p) { return frame(p) - 3.0f * k; }, [](vec2) { return colors::kInk; });
    canvas.draw(all, frame, [&](vec2 p) {
        const float t = std::clamp((frameOuter(p) + 13.0f * k) / (13.0f * k), 0.0f, 1.0f);
        return Color::hex(0xFF5A4A).mixed(Color::hex(0xB71C1C), t).lighter(0.25f * sdf::smoothstep(0.5f, 0.2f, std::abs(t - 0.35f)));
    });

    // The ball, large in front, with its shadow on the court.
    const vec2 ball(s * 0.4f, s * 0.56f);
    const float r = 92.0f * k;
    canvas.draw(all, [&](vec2 p) { return sdf::ellipse(p, vec2(ball.x + 20.0f * k, s * 0.86f), vec2(r * 1.1f, r * 0.22f)); },
                [](vec2) { return colors::kBlack.withAlpha(0.45f); }, 18.0f * k);
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, ball, r + 4.0f * k); }, [](vec2) { return Color::hex(0x2F3A08); });
    canvas.draw(all, [&](vec2 p) { return sdf::circle(p, ball, r); }, [&](vec2 p) {
        const float d = glm::length(p - (ball + vec2(-30.0f, -34.0f) * k)) / (1.9f * r);
        return Color::hex(0xF4FF86).mixed(Color::hex(0xCBE32E), d * 1.4f).mixed(Color::hex(0x6F8A0E), d * d * 1.2f);
    });
    for (float side : {-1.0f, 1.0f}) {
        const vec2 o = ball + vec2(side * 1.5f * r, -0.1f * r);
        canvas.draw(all, [&](vec2 p) {
            return sdf::intersect(sdf::ring(sdf::circle(p, o, 1.1f * r), 6.0f * k), sdf::circle(p, ball, r - 2.0f * k));
        }, [](vec2) { return Color::hex(0xFAFAF0); });
    }
    canvas.draw(all, [&](vec2 p) { return sdf::ellipse(p, ball + vec2(-32.0f, -42.0f) * k, vec2(30.0f, 17.0f) * k); },
                [](vec2) { return colors::kWhite.withAlpha(0.4f); }, 14.0f * k);
    // Speed streaks behind the ball.
    for (int i = 0; i < 3; ++i) {
        const float y = ball.y - 40.0f * k + 40.0f * k * static_cast<float>(i);
        const vec2 a(ball.x - r - 100.0f * k + 20.0f * k * static_cast<float>(i % 2), y);
        const vec2 b(ball.x - r - 20.0f * k, y);
        canvas.draw(all, [&](vec2 p) { return sdf::capsule(p, a, b, 5.0f * k); },
                    [&](vec2 p) { return colors::kWhite.withAlpha(0.7f * sdf::smoothstep(a.x, b.x, p.x)); });
    }
    // Sparkles.
    const vec2 sparkles[] = {vec2(0.18f, 0.2f), vec2(0.85f, 0.16f), vec2(0.88f, 0.62f), vec2(0.12f, 0.62f)};
    for (const vec2& f : sparkles) {
        const vec2 c = f * s;
        canvas.draw(all, [&](vec2 p) { return sdf::star(p, c, 14.0f * k, 4, 3.8f); }, [](vec2) { return colors::kWhite.withAlpha(0.85f); });
    }
}

} // namespace imagegen
