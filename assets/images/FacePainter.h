#pragma once
// Paints a character's face on the front of the figure: eyes, brows, nose, mouth, cheeks,
// facial hair and glasses, with the character's trademark under and over them
// (TraitPainter). Figure space, through a FigurePen, so the skin texture and the portrait
// show the same face.

#include "CharacterLook.h"
#include "FigurePen.h"
#include "Noise.h"

#include <glm/vec2.hpp>

namespace imagegen {

class FacePainter {
public:
    FacePainter(const CharacterLook& look, FigurePen& pen);

    void paint();

private:
    void paintEye(float side);
    void paintBrow(float side);
    void paintNose();
    void paintMouth();
    void paintLips();
    void paintCheeks();
    void paintFacialHair();
    void paintMoustache();
    void paintGlasses();

    Color browColour() const;
    Color lipColour() const;

    const CharacterLook& _look;
    FigurePen& _pen;
    Noise _noise;
    glm::vec2 _face;   // the face centre in figure space
};

} // namespace imagegen
