/*
 * Turns calls into points, points into sets and sets into a decided match. takeAction locks the
 * ball, and a call that costs a point runs addPoint, processScoreState and, if the game is won,
 * winSet before it returns. The reaction and the next serve come later, through invoke and the
 * names in the operation table. Scoring compares pointers with Global::player1, which must be set
 * before start, since it also becomes the first server.
 */
#include "game/match/Referee.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Animation.h"
#include "game/career/DataStore.h"
#include "game/career/SocialUtil.h"
#include "game/match/Ball.h"
#include "game/match/Global.h"
#include "game/match/Participant.h"
#include "game/players/Opponent.h"
#include "game/presentation/Audience.h"
#include "game/presentation/CameraEvents.h"
#include "game/presentation/Escenario.h"
#include "game/presentation/GameGUI.h"

#include <cstdio>

namespace game {

// The names must match the strings given to invoke, including the spelling of "oppenentWinScene".
// The table is built on first use and shared by all referees.
const engine::OperationTable& Referee::operations() const {
    static const engine::OperationTable table{
        engine::operation<&Referee::serve>("serve"),
        engine::operation<&Referee::playerWinScene>("playerWinScene"),
        engine::operation<&Referee::oppenentWinScene>("oppenentWinScene"),
        engine::operation<&Referee::introReady>("introReady"),
        engine::operation<&Referee::Applausos>("Applausos"),
        engine::operation<&Referee::PlayYouWin>("PlayYouWin"),
        engine::operation<&Referee::PlayYouLose>("PlayYouLose"),
    };
    return table;
}

const char* Referee::scoreText(Score s) {
    switch (s) {
    case Score::Zero: return "0";
    case Score::Fifteen: return "15";
    case Score::Thirty: return "30";
    case Score::Forty: return "40";
    case Score::AD:
    case Score::Win: return "AD";
    }
    return "0";
}

// Counts only the audio sources, in component order: 0 speaks calls and scores, 1 the end-of-match
// clips. Their order on the object therefore matters; with too few sources the result is null and
// callers stay silent.
engine::AudioSource* Referee::voice(std::size_t index) const {
    std::size_t i = 0;
    for (auto& c : gameObject().components())
        if (auto* s = dynamic_cast<engine::AudioSource*>(c.get()))
            if (i++ == index) return s;
    return nullptr;
}

void Referee::start() {
    // The opening: reset the score and play the opening animations; the first serve waits
    // for the camera's opening to end (introReady).
    startNewMatch();
    if (auto* a = engine::Runtime::current()->find("Audience")) audience = a->getComponent<Audience>();
    if (auto* f = engine::Runtime::current()->find("Field")) scenario = f->getComponent<Escenario>();
    if (audience) audience->ball = ball;
}

void Referee::startNewMatch() {
    startNewSet();
    servePlayer = Global::player1;
    if (cam)
        if (auto* anim = cam->getComponent<engine::Animation>()) anim->play("intro");
    if (opponent)
        if (auto* anim = opponent->getComponent<engine::Animation>()) anim->play("OpponentIntro");
}

// Anything other than player1, null included, yields player1.
Participant* Referee::getOtherPlayer(Participant* a_player) const {
    return a_player == Global::player1 ? Global::player2 : Global::player1;
}

// a_player is the side the call goes against: for In, Out and a second fault the point goes to the
// other one.
void Referee::takeAction(RefereeAction a_action, Participant* a_player, bool isAce) {
    // Must precede addPoint, which may end the set and read this flag in winSet.
    if (a_action == RefereeAction::In && !isAce) perfectAceSet = false;
    if (ball) ball->lockBall();
    switch (a_action) {
    case RefereeAction::In:
    case RefereeAction::Out: addPoint(getOtherPlayer(a_player)); break;
    case RefereeAction::Fault:
        canLet = false;
        // The first fault only raises the count to 1 and the serve is repeated; the second makes
        // it 2 and gives the point away, and addPoint sets the count back to 0.
        if (++serveFaults == 2) addPoint(getOtherPlayer(a_player));
        break;
    case RefereeAction::Let:
        // The first let after a point is free. Once a let or a fault has cleared canLet, a further
        // let counts as a fault: Let, Let, Let from a fresh point gives 0, 1, then 2 faults and a
        // lost point.
        if (!canLet) {
            if (++serveFaults == 2) addPoint(getOtherPlayer(a_player));
        }
        canLet = false;
        break;
    case RefereeAction::None: break;
    }
    if (gameGui) gameGui->ShowState(refereeActionText(a_action));

    // Every call has its clip in our scenes; a table that lacks one must not stop the match.
    auto clip = actionAudios.find(a_action);
    if (clip == actionAudios.end() || !clip->second) {
        engine::Log::warning(std::string("referee: no clip for the call ") + refereeActionText(a_action));
    } else if (auto* src = voice(0)) {
        src->playOneShot(clip->second);
    }
    invoke("serve", 3.0f);
    // Log and observer see the state after the call: when it won a set but not the match, the
    // board already reads 0-0 and the server has changed.
    logCall(a_action, a_player, isAce);
    if (onCallTaken) onCallTaken({a_action, a_player, isAce});
}

void Referee::logCall(RefereeAction action, Participant* player, bool isAce) const {
    char line[256];
    // The strings from getScoreAsString live until the call ends, so their c_str pointers stay
    // valid; a line too long for the buffer is cut off.
    std::snprintf(line, sizeof line, "REFEREE %s %s%s | board %s-%s | sets %d-%d | server %s %s", refereeActionText(action),
                  player ? player->alias.c_str() : "-", isAce ? " (ace)" : "", getScoreAsString(Global::player1).c_str(),
                  getScoreAsString(Global::player2).c_str(), player1SetPoints, player2SetPoints,
                  servePlayer ? servePlayer->alias.c_str() : "-", serveRightSide ? "right" : "left");
    engine::Log::debug(line);
}

void Referee::addPoint(Participant* a_player) {
    serveFaults = 0;
    // Switched before processScoreState, because a new set puts the serve back on the right and
    // must have the last word.
    serveRightSide = !serveRightSide;
    canLet = true;
    if (a_player == Global::player1) player1Score = next(player1Score);
    else player2Score = next(player2Score);
    processScoreState();
    // Tested after the set points are updated: a side that has just reached 2 gets no point
    // reaction, as winSet has already called the match screen.
    if (a_player == Global::player1 && player1SetPoints <= 1) invoke("playerWinScene", 1.0f);
    if (a_player == Global::player2 && player2SetPoints <= 1) invoke("oppenentWinScene", 1.0f);
    updateScoreSign();
    sayScore();
}

// AD against 30 or less is a game won straight from 40; AD against 40 is only advantage, and one
// more point makes it Win.
bool Referee::isWin(Score playerScore, Score opponentScore) {
    return playerScore == Score::Win || (playerScore == Score::AD && opponentScore != Score::Forty);
}

void Referee::processScoreState() {
    // Has to come first: AD against AD would pass isWin, as the other side is not at 40. Losing
    // the advantage thus returns both to 40.
    if (player1Score == Score::AD && player2Score == Score::AD) {
        player1Score = Score::Forty;
        player2Score = Score::Forty;
    }
    // One point for player2 ends both records. startNewSet restores perfectAceSet, but
    // perfectMatch stays false into the next set.
    if (player2Score != Score::Zero) {
        perfectMatch = false;
        perfectAceSet = false;
    }
    if (isWin(player1Score, player2Score)) {
        winSet(Global::player1);
        return;
    }
    if (isWin(player2Score, player1Score)) winSet(Global::player2);
}

void Referee::winSet(Participant* a_player) {
    if (ball) ball->lockBall();
    if (a_player == Global::player1) ++player1SetPoints;
    else ++player2SetPoints;
    // Shows the winning score and the new set count before startNewSet clears the points.
    updateScoreSign();
    if (a_player == Global::player1 && perfectAceSet) SocialUtil::reportPerfectionist();
    DataStore::setFirstTime(false);
    // Below two sets the serve changes sides and play goes on; at two, the points are left
    // standing and the match is handed over.
    if (player1SetPoints != 2 && player2SetPoints != 2) {
        servePlayer = getOtherPlayer(servePlayer);
        startNewSet();
        return;
    }
    if (a_player == Global::player1 && perfectMatch) SocialUtil::reportProfessional();
    if (a_player == Global::player2) SocialUtil::reportNoHands();
    if (gameGui) gameGui->win(a_player);
    if (ball) ball->_locked = true;
}

void Referee::startNewSet() {
    player1Score = Score::Zero;
    player2Score = Score::Zero;
    serveFaults = 0;
    serveRightSide = true;
    perfectAceSet = true;
    updateScoreSign();
}

std::string Referee::getScoreAsString(Participant* a_player) const {
    return scoreText(a_player == Global::player1 ? player1Score : player2Score);
}

void Referee::updateScoreSign() {
    if (!gameGui) return;
    gameGui->setScores(getScoreAsString(Global::player1), getScoreAsString(Global::player2));
    gameGui->setSetPoints(player1SetPoints, player2SetPoints);
}

// The server's score comes first: with player2 serving at 15 and player1 at 30 the key is "15-30".
// A side at Win adds no part, so 40 against Win gives "40-".
std::string Referee::announcementKey() const {
    const bool userServes = servePlayer == Global::player1;
    const Score s = userServes ? player1Score : player2Score;
    const Score r = userServes ? player2Score : player1Score;
    static const char* const serverPart[] = {"0-", "15-", "30-", "40-"};
    static const char* const receiverPart[] = {"0", "15", "30", "40"};
    std::string key;
    // The scores index the arrays directly, so Zero to Forty must keep the values 0 to 3.
    if (s <= Score::Forty) key += serverPart[static_cast<int>(s)];
    if (r <= Score::Forty) key += receiverPart[static_cast<int>(r)];
    if (s == Score::Forty && r == s) key = "deuce";
    else if (r == Score::AD || s == Score::AD) key = "advantage";
    return key;
}

void Referee::sayScore() {
    const std::string key = announcementKey();
    auto it = puntosDic.find(key);
    // A key without a clip is passed over in silence.
    if (it == puntosDic.end()) return;
    if (auto* src = voice(0)) {
        src->clip = it->second;
        src->playDelayed(1.5f);
    }
}

void Referee::playerWinScene() { pointReaction(false); }

void Referee::oppenentWinScene() { pointReaction(true); }

// Both outcomes share the camera move and the applause; only the opponent's animation depends on
// who won the point.
void Referee::pointReaction(bool opponentWon) {
    if (cam)
        if (auto* c = cam->getComponent<CameraEvents>()) c->lookOpponent(2);
    if (opponent)
        if (auto* o = opponent->getComponent<Opponent>()) opponentWon ? o->win() : o->lose();
    if (audience) audience->Applause();
}

void Referee::introReady() { serve(); }

void Referee::serve() {
    // The call that decides the match still schedules a serve; none follows behind the end
    // screen.
    if (gameGui && gameGui->matchOver()) return;
    if (scenario) scenario->resetProps();
    if (ball) ball->serve();
}

void Referee::Applausos() {
    if (audience) audience->Applause();
}

void Referee::PlayYouWin() {
    if (auto* src = voice(1)) {
        src->clip = youWinClip;
        src->playDelayed(0.5f);
    }
}

void Referee::PlayYouLose() {
    if (auto* src = voice(1)) {
        src->clip = youLoseClip;
        src->playDelayed(0.5f);
    }
}

} // namespace game
