/*
 * Plays a match without a window and reports it. prepareSimulation() must come first, since it
 * registers the game and sets up the match that simulateMatch() then loads and steps frame by
 * frame. The referee and the ball report through callbacks, which count calls and shots and pass
 * them on to the observer; MatchLogWriter is the observer that prints them. runMatchSimulation()
 * joins these and turns the outcome into an exit code.
 */
#include "app/MatchSimulation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/SettingsStore.h"
#include "game/career/DataStore.h"
#include "game/match/Ball.h"
#include "game/match/Global.h"
#include "game/match/Participant.h"
#include "game/match/Referee.h"
#include "game/players/AutoPlayer.h"
#include "game/presentation/GameGUI.h"
#include "game/scenes/GameScenes.h"

#include <memory>
#include <string>

namespace app {

namespace {
const char* callName(game::RefereeAction a) {
    switch (a) {
    case game::RefereeAction::In: return "IN";
    case game::RefereeAction::Out: return "OUT";
    case game::RefereeAction::Fault: return "FAULT";
    case game::RefereeAction::Let: return "LET";
    default: return "NONE";
    }
}
// The pointer is into the participant's own string, so use it at once. Null gives "", as for a
// match without a winner.
const char* alias(const game::Participant* p) { return p ? p->alias.c_str() : ""; }
} // namespace

void MatchLogWriter::onCall(const engine::Runtime& rt, const game::Referee& referee, const game::RefereeCallInfo& c) {
    std::fprintf(_out,
                 "{\"event\":\"call\",\"t\":%.2f,\"call\":\"%s\",\"player\":\"%s\",\"ace\":%s,\"score\":[\"%s\",\"%s\"],"
                 "\"sets\":[%d,%d],\"server\":\"%s\",\"side\":\"%s\"}\n",
                 rt.time().time, callName(c.action), alias(c.player), c.ace ? "true" : "false",
                 referee.getScoreAsString(game::Global::player1).c_str(), referee.getScoreAsString(game::Global::player2).c_str(),
                 referee.player1SetPoints, referee.player2SetPoints, alias(referee.servePlayer), referee.serveRightSide ? "right" : "left");
}

void MatchLogWriter::onShot(const engine::Runtime& rt, const game::Participant* by, bool serve, glm::vec3 v) {
    std::fprintf(_out, "{\"event\":\"hit\",\"t\":%.2f,\"by\":\"%s\",\"serve\":%s,\"v\":[%.3f,%.3f,%.3f]}\n", rt.time().time,
                 alias(by), serve ? "true" : "false", v.x, v.y, v.z);
}

void MatchLogWriter::onEnd(const engine::Runtime&, const MatchResult& r, const game::Participant* winner) {
    // The last number is read from DataStore as it stands now; the others come from the result.
    std::fprintf(_out, "{\"event\":\"match\",\"winner\":\"%s\",\"sets\":[%d,%d],\"seconds\":%.2f,\"partidosGanados\":%d}\n",
                 alias(winner), r.sets1, r.sets2, r.seconds, game::DataStore::partidosGanados);
}

MatchResult simulateMatch(engine::Runtime& rt, float skill, int fps, MatchObserver* observer, double maxSeconds) {
    MatchResult result;
    rt.loadSceneNow("game");
    auto* refObject = rt.findIncludingInactive("Referee");
    auto* ballObject = rt.findIncludingInactive("Ball");
    auto* guiObject = rt.findIncludingInactive("GameGUI");
    // Without these objects there is nothing to play: the result stays undecided with zero counts,
    // and onEnd is not called.
    if (!refObject || !ballObject || !guiObject) return result;
    auto* referee = refObject->getComponent<game::Referee>();
    auto* ball = ballObject->getComponent<game::Ball>();
    auto* gui = guiObject->getComponent<game::GameGUI>();

    // Both callbacks hold references to this function's locals, so they must not outlive the call;
    // they are cleared before the return.
    referee->onCallTaken = [&](const game::RefereeCallInfo& c) {
        ++result.calls;
        if (observer) observer->onCall(rt, *referee, c);
    };
    ball->onShot = [&](game::Participant* by, bool serve, glm::vec3 v) {
        ++result.shots;
        if (observer) observer->onShot(rt, by, serve, v);
    };

    game::AutoPlayer autoplayer(rt, skill);
    // A fixed step, not the wall clock: 60 fps gives about 0.0167 s a frame however fast the
    // machine runs. fps must not be 0; parse() keeps it from 1 to 1000.
    const float dt = 1.0f / static_cast<float>(fps);
    while (!gui->matchOver() && rt.time().time < maxSeconds) {
        // Comes before the frame, so that the frame runs with what the autoplayer has just done.
        autoplayer.tick();
        rt.frame(dt);
        if (observer) observer->afterFrame(rt, *ball, autoplayer);
    }
    // False when the time limit ended the loop; the sets and seconds below are then those reached
    // so far.
    result.decided = gui->matchOver();
    result.userWon = gui->_playerWon == game::Global::player1;
    result.sets1 = referee->player1SetPoints;
    result.sets2 = referee->player2SetPoints;
    result.seconds = rt.time().time;
    if (observer) observer->onEnd(rt, result, gui->_playerWon);
    referee->onCallTaken = nullptr;
    ball->onShot = nullptr;
    return result;
}

bool prepareSimulation(engine::Runtime& rt, std::uint64_t seed, const std::string& player, const std::string& opponent, int venue) {
    // The store and the seed are set before the game is registered, so whatever the later steps
    // read or draw comes from them.
    engine::SettingsStore::setActive(std::make_shared<engine::MemorySettingsStore>());
    engine::Log::setEcho(false);
    engine::Random::seed(seed);
    game::registerGame(rt);
    rt.addPlatformPump([] {
        if (auto* s = engine::GameServices::active()) s->pump();
    });
    return game::setUpMatch(player, opponent, venue);
}

int runMatchSimulation(const CommandLine& cl) {
    engine::Runtime rt({cl.width, cl.height, false});
    if (!prepareSimulation(rt, cl.seed, cl.player, cl.opponent, cl.venue)) {
        std::fprintf(stderr, "quobble-tennis: unknown character or venue\n%s\n", CommandLine::usage());
        return 2;
    }
    MatchLogWriter log(stdout);
    const MatchResult r = simulateMatch(rt, cl.skill, cl.fps, &log);
    // A decided match gives 0 whichever side won; 1 means it ended undecided, and 2 above means
    // the set-up failed.
    return r.decided ? 0 : 1;
}

} // namespace app
