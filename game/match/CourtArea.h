#pragma once
// The court zones a touch-down of the ball is judged in.

#include <cstdint>

namespace game {

enum class CourtArea : std::int32_t {
    None = 0,
    OpponentBack = 1,
    OpponentServiceRight = 2,
    OpponentServiceLeft = 3,
    PlayerBack = 4,
    PlayerServiceRight = 5,
    PlayerServiceLeft = 6,
    Net = 7,
    Out = 8,
};

const char* courtAreaName(CourtArea area);

} // namespace game
