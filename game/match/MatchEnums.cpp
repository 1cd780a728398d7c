/*
 * Turns the match's enum values into fixed text: an area into its own identifier, a call into the
 * banner's word. Both functions return string literals, so the caller frees nothing and may keep
 * the pointer.
 */
#include "game/match/CourtArea.h"
#include "game/match/RefereeAction.h"

namespace game {

const char* courtAreaName(CourtArea area) {
    switch (area) {
    case CourtArea::None: return "None";
    case CourtArea::OpponentBack: return "OpponentBack";
    case CourtArea::OpponentServiceRight: return "OpponentServiceRight";
    case CourtArea::OpponentServiceLeft: return "OpponentServiceLeft";
    case CourtArea::PlayerBack: return "PlayerBack";
    case CourtArea::PlayerServiceRight: return "PlayerServiceRight";
    case CourtArea::PlayerServiceLeft: return "PlayerServiceLeft";
    case CourtArea::Net: return "Net";
    case CourtArea::Out: return "Out";
    }
    // Reached only by a number outside the enumerators, such as one cast from an integer; the
    // result is still a printable string.
    return "?";
}

const char* refereeActionText(RefereeAction action) {
    switch (action) {
    case RefereeAction::In: return "IN";
    case RefereeAction::Out: return "OUT";
    case RefereeAction::Fault: return "FAULT";
    case RefereeAction::Let: return "LET";
    case RefereeAction::None: return "";
    }
    return "";
}

} // namespace game
