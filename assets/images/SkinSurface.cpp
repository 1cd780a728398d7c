#include "SkinSurface.h"

#include "FingerSkinLayout.h"
#include "Sdf.h"

#include <cmath>

namespace imagegen {

namespace {
constexpr int kFurCells = 64;
} // namespace

SkinSurface::SkinSurface(const CharacterLook& look) : _look(look), _noise(look.seed * 7919u + 13u) {}

glm::vec2 SkinSurface::around(glm::vec2 q, int cellsAround, float cellsPerUnitY)
{
    const float turns = (q.x + sdf::kPi) / (2.0f * sdf::kPi);
    return {turns * static_cast<float>(cellsAround), q.y * cellsPerUnitY};
}

float SkinSurface::fur(glm::vec2 q) const
{
    // Strands run along the finger: fine across, long along; a second, coarser layer
    // gives the tufts.
    const float strands = _noise.fbm(around(q, kFurCells, 1.6f), 3, kFurCells + 3);
    const float tufts = _noise.fbm(around(q, 12, 0.9f) + glm::vec2(0.0f, 40.0f), 2, 12);
    return std::clamp(0.65f * strands + 0.35f * tufts, 0.0f, 1.0f);
}

float SkinSurface::ageSpot(glm::vec2 q) const
{
    // At most one small round spot per cell of a coarse grid, in some of the cells.
    constexpr int kAround = 18;
    const glm::vec2 g = around(q, kAround, 1.4f);
    const int cx = static_cast<int>(std::floor(g.x));
    const int cy = static_cast<int>(std::floor(g.y));
    float best = 0.0f;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int ix = ((cx + dx) % kAround + kAround) % kAround;
            const int iy = cy + dy;
            if (_noise.hash(ix, iy + 500) < 0.75f)
                continue;
            const glm::vec2 centre(static_cast<float>(cx + dx) + 0.2f + 0.6f * _noise.hash(ix, iy + 600),
                                   static_cast<float>(iy) + 0.2f + 0.6f * _noise.hash(ix, iy + 700));
            const float r = 0.12f + 0.1f * _noise.hash(ix, iy + 800);
            best = std::max(best, sdf::smoothstep(r, r * 0.6f, glm::length((g - centre) * glm::vec2(1.0f, 0.8f))));
        }
    }
    return best;
}

Color SkinSurface::at(glm::vec2 q) const
{
    constexpr float kLength = game::FingerSkinLayout::kProfileLength;
    Color c = _look.skin;
    // A touch lighter towards the tip, as if lit from above.
    c = c.lighter(0.05f * sdf::smoothstep(2.0f, kLength, q.y));

    switch (_look.trait) {
    case Trait::Fur: {
        const float f = fur(q);
        c = _look.skin.scaled(0.62f + 0.75f * f);
        break;
    }
    case Trait::Zombie: {
        // Greyish rot in a few soft patches, and a bruise or two.
        const float blotch = _noise.fbm(around(q, 8, 1.2f) + glm::vec2(0.0f, 9.0f), 2, 8);
        c = c.mixed(Color::hex(0x7FA270), sdf::smoothstep(0.58f, 0.75f, blotch) * 0.45f);
        const float bruise = _noise.fbm(around(q, 6, 0.9f) + glm::vec2(3.0f, 0.0f), 2, 6);
        c = c.mixed(Color::hex(0x8A7C98), sdf::smoothstep(0.66f, 0.78f, bruise) * 0.35f);
        break;
    }
    case Trait::Old:
        c = c.mixed(Color::hex(0xC98E6E), ageSpot(q) * 0.4f);
        break;
    case Trait::Smudged: {
        // Patchy, brushy over-painting in ochres and olive.
        const float patch = _noise.fbm(around(q, 9, 1.1f), 4, 9);
        const float brush = _noise.fbm(around(q, 40, 0.6f) + glm::vec2(5.0f, 0.0f), 2, 40);
        c = c.mixed(Color::hex(0xA8784A), sdf::smoothstep(0.45f, 0.75f, patch) * 0.55f);
        c = c.mixed(Color::hex(0x9A9A5C), sdf::smoothstep(0.6f, 0.8f, brush) * 0.3f);
        break;
    }
    default:
        break;
    }
    return c;
}

} // namespace imagegen
