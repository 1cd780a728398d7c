#pragma once
// Paints a character's photo card ("GUI/players/<alias>"): the figure seen from the front,
// head and shoulders, on a round-cornered card whose background is the country's flag,
// softened. It is drawn with the same figure-space painters as the skin texture, so the
// photo and the model always show the same character.

#include "Canvas.h"
#include "CharacterLook.h"

namespace imagegen {

class PortraitPainter {
public:
    static void paint(Canvas& canvas, const CharacterLook& look);
};

} // namespace imagegen
