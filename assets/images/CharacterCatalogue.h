#pragma once
// The looks of the 26 roster characters, in roster order, keyed by alias.

#include "CharacterLook.h"

#include <span>
#include <string_view>

namespace imagegen {

class CharacterCatalogue {
public:
    static std::span<const CharacterLook> all();

    // Throws std::out_of_range, naming the alias, for an alias that is not in the table.
    static const CharacterLook& of(std::string_view alias);
};

} // namespace imagegen
