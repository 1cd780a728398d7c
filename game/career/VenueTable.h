#pragma once
// The five venues in venue-number order (venue n is row n - 1) and the city names shown
// to the user. Data only; Global builds the Level records and the name array from it.

#include <array>
#include <string_view>

namespace game {

class VenueTable {
public:
    struct Row {
        std::string_view name;
        std::string_view material;
        std::string_view props;
        std::string_view skin;
    };

    static constexpr int SIZE = 5;
    static const std::array<Row, SIZE>& rows();
    // Shown on the venue screen and in share texts; kept apart from the Level names.
    static const std::array<std::string_view, SIZE>& tournamentNames();
};

} // namespace game
