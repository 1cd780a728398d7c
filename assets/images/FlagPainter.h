#pragma once
// The 17 country flags, simplified but recognisable: as sprites for the selection screens
// ("GUI/players/<country>") and as the small badge sewn on each character's shirt. A flag
// is a colour function of a point, which makes it easy to place anywhere; it is
// supersampled where it is drawn.

#include "Canvas.h"
#include "Color.h"

#include <string_view>

#include <glm/vec2.hpp>

namespace imagegen {

class FlagPainter {
public:
    // Width over height of every flag as drawn here.
    static constexpr float kAspect = 4.0f / 3.0f;

    using Design = Color (*)(glm::vec2 p);

    // Throws std::out_of_range, naming the key, for a country key without a flag.
    static Design designOf(std::string_view country);

    // The flag's colour at p, with x 0 .. kAspect across from the hoist and y 0 .. 1 down.
    // footprint is the size of one output pixel in those units; the colour is the average
    // over that footprint.
    static Color sample(Design design, glm::vec2 p, float footprint);

    // The sprite: the flag with a gentle wave, rounded corners, an outline and a gloss.
    static void paintSprite(Canvas& canvas, std::string_view country);
};

} // namespace imagegen
