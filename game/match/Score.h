#pragma once
// The steps of one side's score in a set (a set is one game). AD is advantage, or the set
// won from 40 while the other side had less; Win is the set won from advantage.

#include <cstdint>

namespace game {

enum class Score : std::int32_t { Zero = 0, Fifteen = 1, Thirty = 2, Forty = 3, AD = 4, Win = 5 };

inline Score next(Score s) { return s == Score::Win ? Score::Win : static_cast<Score>(static_cast<int>(s) + 1); }

} // namespace game
