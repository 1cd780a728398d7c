#pragma once
// Paints a character's hair on the figure: the crown above the headband in its style
// (short, spiky, curly, long, ponytail, braids, shaved) and what falls below the band
// (sideburns, fringes, bangs, locks, the ponytail and braids themselves). Figure space,
// through a FigurePen, so the skin and the portrait wear the same hair; the back of the
// head only shows in the wrapped skin.

#include "CharacterLook.h"
#include "FigurePen.h"
#include "Noise.h"

#include <glm/vec2.hpp>

namespace imagegen {

class HairPainter {
public:
    HairPainter(const CharacterLook& look, FigurePen& pen);

    void paint();

    // The hair's colour at a point, with its strands and sheen (the portrait's hair that
    // sticks out round the head uses it too).
    Color at(glm::vec2 q) const;

private:
    void paintCrown();
    void paintBelowBand();

    const CharacterLook& _look;
    FigurePen& _pen;
    Noise _noise;
};

} // namespace imagegen
