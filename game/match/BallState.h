#pragma once
// The rules of a rally. Fed every serve, hit and touch-down of the ball (and every physics
// step of continued contact), it decides when a rally ends and which call the referee has
// to make, and for whom. It keeps no score. Owned by the ball, created once, reused for
// every point.

#include "game/match/CourtArea.h"

#include <limits>

namespace game {

class Participant;
class Referee;

class BallState {
public:
    // Seconds of continued contact that count as a touch-down Out.
    static constexpr float ballStayThreshold = 0.3f;
    // The contact timer's disarmed value, from which it never reaches the threshold.
    static constexpr float kDisarmed = std::numeric_limits<float>::lowest();

    explicit BallState(Referee* a_referee) : referee(a_referee) {}

    void serve(Participant* player, bool a_serveFromRight);
    void hit(Participant* player);
    void bounce(CourtArea a_area);
    void stay();
    CourtArea getServeTargetArea() const;
    // The participant whose half holds the area; null for the net, out and none.
    static Participant* getPlayerOnArea(CourtArea a_area);

    bool isServe = false;
    Participant* responsiblePlayer = nullptr;

    // Read by tests and the state dump.
    float ballStay = kDisarmed;
    CourtArea firstBounceArea = CourtArea::None;
    CourtArea secondBounceArea = CourtArea::None;
    bool serveFromRight = false;
    bool isAce = false;
    Referee* referee;

private:
    void arm() { ballStay = 0; }
    void disarm() { ballStay = kDisarmed; }
};

} // namespace game
