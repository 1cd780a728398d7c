#pragma once
// The colour of a character's bare finger at a point of figure space, before any feature
// is drawn on it: the skin tone with its gentle warmth and, for the characters whose
// whole surface is special, the fur, the zombie's blotches, the old man's spots or the
// smeared over-painting. Skin texture and portrait both ask it, so the two always match.

#include "CharacterLook.h"
#include "Color.h"
#include "Noise.h"

#include <glm/vec2.hpp>

namespace imagegen {

class SkinSurface {
public:
    explicit SkinSurface(const CharacterLook& look);

    Color at(glm::vec2 q) const;

    // The fur's strand pattern, 0 .. 1, for painters that want to fray an edge with it.
    float fur(glm::vec2 q) const;

    // Noise coordinate that repeats exactly once round the finger, with cellsAround cells.
    static glm::vec2 around(glm::vec2 q, int cellsAround, float cellsPerUnitY);

private:
    float ageSpot(glm::vec2 q) const;

    const CharacterLook& _look;
    Noise _noise;
};

} // namespace imagegen
