#include "game/career/VenueTable.h"

namespace game {

// The skins must stay "nivel" + venue number: the venue screen builds that name itself.
const std::array<VenueTable::Row, VenueTable::SIZE>& VenueTable::rows() {
    static constexpr std::array<Row, SIZE> table{{
        {"London", "Court Grass", "Referee Chair", "nivel1"},
        {"Madrid", "Court Concrete", "Benches", "nivel2"},
        {"Paris", "Court Clay", "Referee Chair", "nivel3"},
        {"Melbourne", "Court Clay", "Referee Chair", "nivel4"},
        {"New York", "Court Grass", "Referee Chair", "nivel5"},
    }};
    return table;
}

const std::array<std::string_view, VenueTable::SIZE>& VenueTable::tournamentNames() {
    static constexpr std::array<std::string_view, SIZE> names{
        "London", "Madrid", "Paris", "Melbourne", "New York"};
    return names;
}

} // namespace game
