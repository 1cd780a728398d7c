#pragma once
// Dresses the finger figure: the shirt in the country's colours with its collar and flag
// badge, and the headband (or the flower crown or bandage a character wears instead).
// Drawn in figure space through a FigurePen, so the skin texture and the portrait get the
// same clothes.

#include "CharacterLook.h"
#include "CountryPalette.h"
#include "FigurePen.h"
#include "Noise.h"

#include <glm/vec2.hpp>

namespace imagegen {

class FigurePainter {
public:
    FigurePainter(const CharacterLook& look, FigurePen& pen);

    void paintShirt();
    void paintHeadband();

    // The colour of the character's headband (hair ties match it).
    static Color headbandColour(const CharacterLook& look);
    // Height of the middle of the slanting bandage at x (the hair under it follows it).
    static float bandageCentre(float x);

private:
    float neckline(glm::vec2 q) const;
    Color fabric(Color c, glm::vec2 q) const;
    void paintBadge();
    void paintShirtExtras();
    void paintBand(Color colour, Color stripe);
    void paintFlowerCrown();
    void paintBandage();

    const CharacterLook& _look;
    const CountryColours& _colours;
    FigurePen& _pen;
    Noise _noise;
};

} // namespace imagegen
