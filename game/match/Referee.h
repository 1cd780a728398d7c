#pragma once
// Runs one match: takes the rally rules' calls, counts points in tennis fashion (a set is a
// single game; the match goes to the first side with two sets), chooses the server and the
// serve side, shows and announces calls and scores, stages the reaction after each point,
// grants the match achievements, and hands the decided match to the match screen.
//
// Timeline after a call (game time): banner and clip at once, point reaction at 1 s, score
// announcement at 1.5 s (audio clock), props reset and next serve at 3 s.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/match/AudioActionDictionary.h"
#include "game/match/AudioPuntosDictionary.h"
#include "game/match/RefereeAction.h"
#include "game/match/Score.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class AudioSource;
class GameObject;
} // namespace engine

namespace game {

class Audience;
class Ball;
class Escenario;
class GameGUI;
class Participant;

// What the referee tells an observer after each call (the match log of the simulation).
struct RefereeCallInfo {
    RefereeAction action;
    Participant* player;
    bool ace;
};

class Referee : public engine::Component {
public:
    // Scene references.
    GameGUI* gameGui = nullptr;
    Ball* ball = nullptr;
    engine::GameObject* cam = nullptr;
    engine::GameObject* opponent = nullptr;
    AudioActionDictionary actionAudios;
    AudioPuntosDictionary puntosDic;
    std::shared_ptr<engine::AudioClip> youWinClip;
    std::shared_ptr<engine::AudioClip> youLoseClip;

    // Match state.
    Participant* servePlayer = nullptr;
    int serveFaults = 0;
    bool serveRightSide = true;
    bool canLet = true;
    Escenario* scenario = nullptr;
    Audience* audience = nullptr;
    int player1SetPoints = 0;
    int player2SetPoints = 0;
    Score player1Score = Score::Zero;
    Score player2Score = Score::Zero;
    bool perfectMatch = true;
    bool perfectAceSet = true;

    void takeAction(RefereeAction a_action, Participant* a_player, bool isAce);
    Participant* getOtherPlayer(Participant* a_player) const;
    void addPoint(Participant* a_player);
    void processScoreState();
    static bool isWin(Score playerScore, Score opponentScore);
    void winSet(Participant* a_player);
    void startNewSet();
    void startNewMatch();
    std::string getScoreAsString(Participant* a_player) const;
    void updateScoreSign();
    void sayScore();
    void playerWinScene();
    void oppenentWinScene();
    void introReady();
    void serve();
    void Applausos();
    void PlayYouWin();
    void PlayYouLose();

    static const char* scoreText(Score s);
    // The announcement key for the current scores ("30-15", "deuce", "advantage", or a partial
    // key after the match point); empty when nothing is to be said.
    std::string announcementKey() const;

    // Called after every call has been applied (the simulation writes its match log here).
    std::function<void(const RefereeCallInfo&)> onCallTaken;

    void start() override;
    const engine::OperationTable& operations() const override;

private:
    engine::AudioSource* voice(std::size_t index) const;
    // The camera's orbit, the opponent's reaction and the crowd's applause after a point.
    void pointReaction(bool opponentWon);
    void logCall(RefereeAction action, Participant* player, bool isAce) const;
};

} // namespace game
