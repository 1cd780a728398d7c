/*
 * Judges each shot from at most two recorded landings and reports the result to the referee
 * through takeAction. responsiblePlayer is the participant a call will be about: the hitter while
 * the shot is in flight, then the receiver once it has landed well. Each serve or hit clears the
 * landings, so a shot is never judged by an earlier one's bounces.
 */
#include "game/match/BallState.h"

#include "engine/physics/PhysicsWorld.h"
#include "game/match/Global.h"
#include "game/match/Referee.h"

namespace game {

void BallState::serve(Participant* player, bool a_serveFromRight) {
    firstBounceArea = CourtArea::None;
    secondBounceArea = CourtArea::None;
    responsiblePlayer = player;
    serveFromRight = a_serveFromRight;
    isServe = true;
    disarm();
    isAce = false;
}

// isAce is left alone here, so a receiver who touches the serve but sends the return out still
// produces a call with the ace flag set. Only a return that lands in the other half clears it.
void BallState::hit(Participant* player) {
    // A serve taken before it bounced ends the serve without a call.
    if (isServe && player != responsiblePlayer) isServe = false;
    firstBounceArea = CourtArea::None;
    secondBounceArea = CourtArea::None;
    responsiblePlayer = player;
    disarm();
}

void BallState::stay() {
    ballStay += engine::PhysicsWorld::kFixedStep;
    // A serve that clips the net and comes to rest gets no second landing of its own; after 0.3
    // seconds this supplies Out as one, which turns it into a Fault.
    if (ballStay > ballStayThreshold) {
        bounce(CourtArea::Out);
        disarm();
    }
}

CourtArea BallState::getServeTargetArea() const {
    if (responsiblePlayer == Global::player1)
        return serveFromRight ? CourtArea::OpponentServiceRight : CourtArea::OpponentServiceLeft;
    if (responsiblePlayer == Global::player2)
        return serveFromRight ? CourtArea::PlayerServiceRight : CourtArea::PlayerServiceLeft;
    return CourtArea::Out;
}

Participant* BallState::getPlayerOnArea(CourtArea a_area) {
    switch (a_area) {
    case CourtArea::OpponentBack:
    case CourtArea::OpponentServiceRight:
    case CourtArea::OpponentServiceLeft: return Global::player2;
    case CourtArea::PlayerBack:
    case CourtArea::PlayerServiceRight:
    case CourtArea::PlayerServiceLeft: return Global::player1;
    default: return nullptr;
    }
}

void BallState::bounce(CourtArea a_area) {
    // During a rally the net never matters by itself; during a serve only the first touch.
    if (a_area == CourtArea::Net && (!isServe || firstBounceArea == CourtArea::Net)) return;

    if (firstBounceArea == CourtArea::None) firstBounceArea = a_area;
    else if (secondBounceArea == CourtArea::None) secondBounceArea = a_area;

    if (isServe) {
        const CourtArea target = getServeTargetArea();
        if (firstBounceArea == CourtArea::Net) {
            if (secondBounceArea == CourtArea::None) {
                arm(); // the net touch itself: what lands next decides
                return;
            }
            // Net then target is a Let. Net then anything else falls through to the Fault below,
            // since the first area is not the target.
            if (secondBounceArea == target) {
                disarm();
                referee->takeAction(RefereeAction::Let, responsiblePlayer, false);
                return;
            }
        }
        disarm();
        if (firstBounceArea != target) {
            referee->takeAction(RefereeAction::Fault, responsiblePlayer, false);
            return;
        }
        // The landing stays recorded, so if the receiver never hits the ball its next bounce is
        // the second one and gives In against the receiver, with isAce true.
        responsiblePlayer = referee->getOtherPlayer(responsiblePlayer);
        isServe = false;
        isAce = true;
        return;
    }

    if (secondBounceArea != CourtArea::None) {
        disarm();
        if (firstBounceArea == CourtArea::Out) return; // already called
        referee->takeAction(RefereeAction::In, responsiblePlayer, isAce);
        return;
    }

    arm();
    Participant* owner = getPlayerOnArea(firstBounceArea);
    if (owner == responsiblePlayer || owner == nullptr) {
        // Stored before the call so that later bounces of the same shot find Out and stay silent,
        // even when the ball first landed in the hitter's own half.
        firstBounceArea = CourtArea::Out;
        referee->takeAction(RefereeAction::Out, responsiblePlayer, isAce);
        return;
    }
    responsiblePlayer = referee->getOtherPlayer(responsiblePlayer);
    isAce = false;
}

} // namespace game
