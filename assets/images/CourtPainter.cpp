#include "CourtPainter.h"

#include "Noise.h"
#include "Sdf.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace imagegen {

namespace {

using glm::vec2;

// Noise coordinates that repeat once across the picture with the given number of cells.
vec2 tiled(vec2 p, const Canvas& c, int cells)
{
    return {p.x / static_cast<float>(c.width()) * static_cast<float>(cells),
            p.y / static_cast<float>(c.height()) * static_cast<float>(cells)};
}

} // namespace

void CourtPainter::paint(Canvas& canvas, int venue)
{
    switch (venue) {
    case 1: grass(canvas); return;
    case 2: hardCourt(canvas, Color::hex(0xB4543C), Color::hex(0xA0483A), Color::hex(0x6E7EB0), 2); return;
    case 3: clay(canvas); return;
    case 4: hardCourt(canvas, Color::hex(0x2F78BE), Color::hex(0x276AAE), Color::hex(0x8FC0EA), 4); return;
    case 5: hardCourt(canvas, Color::hex(0x2F66A6), Color::hex(0x2F7F74), Color::hex(0x8ED0A8), 5); return;
    default: break;
    }
    throw std::out_of_range("no venue " + std::to_string(venue));
}

void CourtPainter::grass(Canvas& canvas)
{
    const Noise noise(11);
    const float w = static_cast<float>(canvas.width());
    const Color light = Color::hex(0x67B23E);
    const Color dark = Color::hex(0x4E9630);
    canvas.shade(canvas.bounds(), [&](vec2 p) {
        // Eight mowing stripes across, with soft edges where the mower's passes meet.
        const float stripe = p.x / w * 8.0f;
        const float phase = std::abs(std::fmod(stripe, 2.0f) - 1.0f);
        Color c = dark.mixed(light, sdf::smoothstep(0.44f, 0.56f, phase));
        // Blades laid down along the stripes: long along, fine across.
        const float blades = noise.fbm(vec2(p.x / w * 160.0f, p.y / w * 10.0f), 2, 160, 10);
        c = c.scaled(0.9f + 0.18f * blades);
        // Broad, gentle patches of fresher and drier grass.
        const float patch = noise.fbm(tiled(p, canvas, 4) + vec2(7.0f, 3.0f), 2, 4, 4);
        return c.mixed(Color::hex(0x8DBF4A), sdf::smoothstep(0.55f, 0.8f, patch) * 0.25f);
    });
}

void CourtPainter::hardCourt(Canvas& canvas, Color base, Color tint, Color speck, unsigned seed)
{
    const Noise noise(seed * 101u);
    canvas.shade(canvas.bounds(), [&](vec2 p) {
        // Acrylic looks even from a distance: a faint, broad unevenness of the roller, then
        // the sand in it as scattered light and dark specks.
        // (Specks are two pixels square: they read as well from a distance and cost the
        // PNG far less than single ones.)
        const float broad = noise.fbm(tiled(p, canvas, 4), 2, 4, 4);
        Color c = base.mixed(tint, sdf::smoothstep(0.3f, 0.75f, broad) * 0.4f);
        const int x = static_cast<int>(p.x) / 2;
        const int y = static_cast<int>(p.y) / 2;
        const float grain = noise.hash(x, y);
        if (grain > 0.9f)
            c = c.lighter(0.09f);
        else if (grain < 0.08f)
            c = c.darker(0.09f);
        else if (grain > 0.885f)
            c = c.mixed(speck, 0.5f);
        return c;
    });
}

void CourtPainter::clay(Canvas& canvas)
{
    const Noise noise(303);
    const Color base = Color::hex(0xC8643A);
    const Color damp = Color::hex(0xAE5230);
    const float w = static_cast<float>(canvas.width());
    canvas.shade(canvas.bounds(), [&](vec2 p) {
        // Damper and drier areas, the drag of the brush, and the crushed brick's loose grains.
        const float wet = noise.fbm(tiled(p, canvas, 4), 2, 4, 4);
        Color c = base.mixed(damp, sdf::smoothstep(0.35f, 0.75f, wet) * 0.55f);
        const float drag = noise.value(vec2(p.x / w * 64.0f, p.y / w * 4.0f) + vec2(0.0f, 11.0f), 64, 4);
        c = c.scaled(0.95f + 0.08f * drag);
        const int x = static_cast<int>(p.x) / 2;
        const int y = static_cast<int>(p.y) / 2;
        const float grain = noise.hash(x, y);
        if (grain > 0.9f)
            c = c.mixed(Color::hex(0xE69A68), 0.5f);
        else if (grain < 0.08f)
            c = c.darker(0.12f);
        else if (grain > 0.89f)
            c = c.mixed(Color::hex(0xF6D2AE), 0.55f);
        return c;
    });
}

} // namespace imagegen
