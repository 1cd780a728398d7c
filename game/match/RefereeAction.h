#pragma once
// The referee's calls.

#include <cstdint>

namespace game {

enum class RefereeAction : std::int32_t {
    None = 0,
    In = 1,    // the ball was good and the participant who had to return it did not
    Out = 2,   // the participant's shot did not land in the other side's zones
    Fault = 3, // the participant's serve was a fault
    Let = 4,   // the participant's serve touched the net, then landed in the right box
};

// "IN", "OUT", "FAULT", "LET" (the banner's words); "" for None.
const char* refereeActionText(RefereeAction action);

} // namespace game
