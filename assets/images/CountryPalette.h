#pragma once
// The colours of each country key of the roster: what the shirts, headbands and portrait
// cards of its characters are dressed in. The flags themselves are drawn by FlagPainter;
// these are the colours a kit designer would pick from them.

#include "Color.h"

#include <array>
#include <span>
#include <string_view>

namespace imagegen {

struct CountryColours {
    std::string_view key;
    Color main;      // the shirt
    Color second;    // stripes, trims
    Color third;     // accents; the card's second colour
};

class CountryPalette {
public:
    // The 17 country keys, in a fixed order.
    static std::span<const CountryColours> all();

    // Throws std::out_of_range, naming the key, for a key that is not in the table.
    static const CountryColours& of(std::string_view key);
};

} // namespace imagegen
