// The rally rules' outcomes: serves, hits, touch-downs and continued contact in, the calls
// the real referee receives out (action, participant, ace).
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/match/BallState.h"
#include "game/match/CourtArea.h"
#include "game/match/Participant.h"
#include "tests/game/match/support/LoneRefereeFixture.h"

namespace game {
namespace {

using A = CourtArea;
using R = RefereeAction;

// Who: 1 the user (player1), 2 the opponent (player2), 3 an entrant who is neither.
struct Event {
    // The kind decides which fields count: Serve uses who and right, Hit uses who, Bounce uses
    // area and Stay uses steps. The others keep their defaults and are not read.
    enum Kind { Serve, Hit, Bounce, Stay } kind;
    int who = 0;
    bool right = true;
    CourtArea area = A::None;
    int steps = 0;
};
Event serve(int who, bool right) { return {Event::Serve, who, right}; }
Event hit(int who) { return {Event::Hit, who}; }
// The values are matched by position, so 0 and true only fill the places before area; reordering
// the fields of Event would break these helpers.
Event bounce(CourtArea a) { return {Event::Bounce, 0, true, a}; }
// One step is one call of stay(). The counts 14 and 16 lie on either side of 0.3 s only while a
// physics step lasts between about 0.019 and 0.021 s, so a different step length needs new counts.
Event stay(int steps) { return {Event::Stay, 0, true, A::None, steps}; }

// Uses the same numbers for participants as Event, so expected and received calls can be compared
// without pointers.
struct Call {
    RefereeAction action;
    int who;
    bool ace;
};

// An empty list of calls is an expectation too: the referee must have stayed silent for the whole
// rally.
struct Rally {
    const char* situation;
    std::vector<Event> events;
    std::vector<Call> calls;
};

// The side named in a serve selects the box it must reach: kRight needs the ServiceRight box of
// the other half, kLeft the ServiceLeft one.
constexpr bool kRight = true, kLeft = false;
// Physics steps of continued contact on either side of the 0.3 s limit.
constexpr int kJustUnder = 14, kJustOver = 16;

// Fault and Out name the player who struck the ball, Let names the server, and In names the player
// who failed to return it. So hit(1) followed by two bounces in OpponentBack gives In for 2. The
// ace mark needs a good serve that was never struck again: serve(1), a bounce in the box, then
// hit(2) and two bounces in PlayerBack give In for 1 without it.
const std::vector<Rally> kRallies = {
    // Serves.
    {"serve lands in the target box", {serve(1, kRight), bounce(A::OpponentServiceRight)}, {}},
    {"serve from the left lands in the left box", {serve(1, kLeft), bounce(A::OpponentServiceLeft)}, {}},
    {"opponent's serve lands in the target box", {serve(2, kRight), bounce(A::PlayerServiceRight)}, {}},
    {"serve into the other box", {serve(1, kRight), bounce(A::OpponentServiceLeft)}, {{R::Fault, 1, false}}},
    {"opponent's serve into the other box", {serve(2, kLeft), bounce(A::PlayerServiceRight)}, {{R::Fault, 2, false}}},
    {"serve long", {serve(1, kRight), bounce(A::OpponentBack)}, {{R::Fault, 1, false}}},
    {"serve into the server's own half", {serve(1, kRight), bounce(A::PlayerServiceRight)}, {{R::Fault, 1, false}}},
    {"serve outside the zones", {serve(1, kRight), bounce(A::Out)}, {{R::Fault, 1, false}}},
    {"serve by someone who is neither player", {serve(3, kRight), bounce(A::OpponentServiceRight)}, {{R::Fault, 3, false}}},
    // Serves that touch the net.
    {"net, then the target box", {serve(1, kRight), bounce(A::Net), bounce(A::OpponentServiceRight)}, {{R::Let, 1, false}}},
    {"net twice, then the target box", {serve(1, kRight), bounce(A::Net), bounce(A::Net), bounce(A::OpponentServiceRight)},
     {{R::Let, 1, false}}},
    {"net, then the other box", {serve(1, kRight), bounce(A::Net), bounce(A::OpponentServiceLeft)}, {{R::Fault, 1, false}}},
    {"net, then resting on it past the limit", {serve(1, kRight), bounce(A::Net), stay(kJustOver)}, {{R::Fault, 1, false}}},
    {"net, then resting on it within the limit", {serve(1, kRight), bounce(A::Net), stay(kJustUnder)}, {}},
    // A good serve not returned.
    {"good serve bounces again in the box", {serve(1, kRight), bounce(A::OpponentServiceRight), bounce(A::OpponentBack)},
     {{R::In, 2, true}}},
    {"good serve bounces again outside the zones", {serve(2, kLeft), bounce(A::PlayerServiceLeft), bounce(A::Out)},
     {{R::In, 1, true}}},
    // The receiver takes the serve before it bounces.
    {"volleyed serve lands in, then bounces again", {serve(1, kRight), hit(2), bounce(A::PlayerBack), bounce(A::PlayerBack)},
     {{R::In, 1, false}}},
    {"volleyed serve lands in the volleyer's own half", {serve(1, kRight), hit(2), bounce(A::OpponentBack)}, {{R::Out, 2, false}}},
    // Rally shots.
    {"rally shot lands in, then bounces again", {hit(1), bounce(A::OpponentBack), bounce(A::OpponentBack)}, {{R::In, 2, false}}},
    {"rally shot lands in, then goes out", {hit(1), bounce(A::OpponentServiceLeft), bounce(A::Out)}, {{R::In, 2, false}}},
    {"rally shot lands in and rolls past the limit", {hit(1), bounce(A::OpponentBack), stay(kJustOver)}, {{R::In, 2, false}}},
    {"rally shot lands in and rolls within the limit", {hit(1), bounce(A::OpponentBack), stay(kJustUnder)}, {}},
    {"rally shot into the hitter's own half", {hit(1), bounce(A::PlayerBack)}, {{R::Out, 1, false}}},
    {"opponent's rally shot into its own half", {hit(2), bounce(A::OpponentServiceRight)}, {{R::Out, 2, false}}},
    {"rally shot outside the zones", {hit(1), bounce(A::Out)}, {{R::Out, 1, false}}},
    {"rally shot clips the net into the own half", {hit(1), bounce(A::Net), bounce(A::PlayerServiceRight)}, {{R::Out, 1, false}}},
    {"rally shot clips the net into the other half", {hit(1), bounce(A::Net), bounce(A::OpponentServiceRight)}, {}},
    {"after an out call, bounces and contact call nothing more",
     {hit(1), bounce(A::Out), bounce(A::OpponentBack), stay(kJustOver), stay(kJustOver)}, {{R::Out, 1, false}}},
    {"an exchange ends with a double bounce",
     {hit(2), bounce(A::PlayerBack), hit(1), bounce(A::OpponentServiceLeft), hit(2), bounce(A::PlayerServiceRight),
      bounce(A::PlayerBack)},
     {{R::In, 1, false}}},
    {"an ace is lost once the serve is returned in",
     {serve(1, kRight), bounce(A::OpponentServiceRight), hit(2), bounce(A::PlayerBack), bounce(A::PlayerBack)},
     {{R::In, 1, false}}},
};

// Turns a list of calls into one line of text, so a failed comparison prints both sequences in
// readable form. An empty list gives an empty string.
std::string describe(const std::vector<Call>& calls, const std::vector<Participant*>& who) {
    std::ostringstream out;
    for (const Call& c : calls) out << refereeActionText(c.action) << " " << who[c.who]->alias << (c.ace ? " ace" : "") << "; ";
    return out.str();
}

class RallyRules : public testing::LoneRefereeFixture {};

TEST_F(RallyRules, OutcomeTable) {
    // The clone has its own address, which is what tells it apart from p1 in the lookup below. It
    // must live as long as the table that holds its raw pointer.
    const auto stranger = p1->clone();
    // Position 0 is left null so that the numbers 1 to 3 of the events index the table directly.
    const std::vector<Participant*> who = {nullptr, p1, p2, stranger.get()};
    for (const Rally& rally : kRallies) {
        SCOPED_TRACE(rally.situation);
        // The calls are compared as a whole for each rally, so each starts with a new referee,
        // made before the BallState that reports to it.
        freshReferee();
        BallState state(referee);
        for (const Event& e : rally.events) {
            switch (e.kind) {
            case Event::Serve: state.serve(who[e.who], e.right); break;
            case Event::Hit: state.hit(who[e.who]); break;
            case Event::Bounce: state.bounce(e.area); break;
            case Event::Stay:
                for (int i = 0; i < e.steps; ++i) state.stay();
                break;
            }
        }
        std::vector<Call> got;
        for (const RefereeCallInfo& c : calls) {
            // 0 means not found, which works because no participant has that number.
            int index = 0;
            for (int i = 1; i < 4; ++i)
                if (who[i] == c.player) index = i;
            ASSERT_NE(index, 0) << "a call for an unknown participant";
            got.push_back({c.action, index, c.ace});
        }
        // Compares action, participant, ace, order and count in one go, so an extra call fails
        // just like a missing one.
        EXPECT_EQ(describe(got, who), describe(rally.calls, who));
    }
}

} // namespace
} // namespace game
