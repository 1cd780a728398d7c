#pragma once
// Paints what makes the odd characters recognisable at a glance, on and around their
// faces: the zombie's stitched scars and sunken eyes, the old man's wrinkles, the catrina's
// skull paint, the band-aid across the nose, the angry one's flush and vein, the black eye
// and plaster of the battered one, the furry muzzle, and the clumsily over-painted face.
// FacePainter calls it under and over the ordinary features.

#include "CharacterLook.h"
#include "FigurePen.h"
#include "Noise.h"

#include <glm/vec2.hpp>

namespace imagegen {

class TraitPainter {
public:
    TraitPainter(const CharacterLook& look, FigurePen& pen);

    // Under the features: shadows, masks, wrinkles.
    void paintUnderlay();
    // Over the features: plasters, scars, marks.
    void paintOverlay();
    // A whole face in place of the ordinary features (the smeared over-painting).
    void paintSmudgedFace();

private:
    void paintCatrinaMask();

    const CharacterLook& _look;
    FigurePen& _pen;
    Noise _noise;
    glm::vec2 _face;   // the face centre in figure space
};

} // namespace imagegen
