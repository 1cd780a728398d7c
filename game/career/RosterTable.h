#pragma once
// The fixed roster of the game, in the order whose indices the save data stores. The
// table is data only; Global builds the shared Participant records from it once.

#include <array>
#include <string_view>

namespace game {

class RosterTable {
public:
    struct Row {
        std::string_view alias;
        std::string_view name;
        float speed;
        float acc;
        float risk;
        float force;
        int famousIndex;
        std::string_view country;
        std::string_view sexo;
    };

    static constexpr int SIZE = 26;
    static const std::array<Row, SIZE>& rows();
};

} // namespace game
