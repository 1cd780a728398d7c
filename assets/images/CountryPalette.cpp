/*
 * Keeps the colour sets in one constant table and finds an entry by scanning it from the top for
 * an equal key. Callers get a view of the whole table or a reference to one row, never a copy.
 * Both point at static storage, so they stay valid for the life of the program.
 */
#include "CountryPalette.h"

#include <stdexcept>
#include <string>

namespace imagegen {

namespace {

// The row count is part of the type: an eighteenth row does not compile until the 17 is raised,
// while a removed row leaves a last entry with an empty key and three black colours.
constexpr std::array<CountryColours, 17> kCountries{{
    {"spain", Color::hex(0xC60B1E), Color::hex(0xFFC400), Color::hex(0x8E0A17)},
    {"suiza", Color::hex(0xD52B1E), Color::hex(0xFFFFFF), Color::hex(0x9E1B12)},
    {"reino_unido", Color::hex(0x1B2A6B), Color::hex(0xC8102E), Color::hex(0xFFFFFF)},
    {"serbia", Color::hex(0x0C4076), Color::hex(0xC6363C), Color::hex(0xFFFFFF)},
    {"usa", Color::hex(0x2E3A7A), Color::hex(0xB22234), Color::hex(0xFFFFFF)},
    {"rusia", Color::hex(0xFFFFFF), Color::hex(0x0039A6), Color::hex(0xD52B1E)},
    {"rep_checa", Color::hex(0x11457E), Color::hex(0xD7141A), Color::hex(0xFFFFFF)},
    {"francia", Color::hex(0x0055A4), Color::hex(0xFFFFFF), Color::hex(0xEF4135)},
    {"bielorrusia", Color::hex(0xC8313E), Color::hex(0x4AA657), Color::hex(0xFFFFFF)},
    {"italia", Color::hex(0x009246), Color::hex(0xFFFFFF), Color::hex(0xCE2B37)},
    {"argentina", Color::hex(0x74ACDF), Color::hex(0xFFFFFF), Color::hex(0xF6B40E)},
    {"polonia", Color::hex(0xDC143C), Color::hex(0xFFFFFF), Color::hex(0x9C0E2B)},
    {"alemania", Color::hex(0x262626), Color::hex(0xDD0000), Color::hex(0xFFCE00)},
    {"dinamarca", Color::hex(0xC8102E), Color::hex(0xFFFFFF), Color::hex(0x8A0B20)},
    {"china", Color::hex(0xDE2910), Color::hex(0xFFDE00), Color::hex(0x9E1C0B)},
    {"mexico", Color::hex(0x006847), Color::hex(0xFFFFFF), Color::hex(0xCE1126)},
    {"stars", Color::hex(0x2B2668), Color::hex(0xFFC83D), Color::hex(0x7A3FB0)},
}};

} // namespace

std::span<const CountryColours> CountryPalette::all() { return kCountries; }

const CountryColours& CountryPalette::of(std::string_view key)
{
    // Keys are compared exactly, including case, and the first match wins, so a duplicate key
    // further down would never be reached.
    for (const CountryColours& c : kCountries)
        if (c.key == key)
            return c;
    throw std::out_of_range("no colours for country \"" + std::string(key) + "\"");
}

} // namespace imagegen
