/*
 * Plays whole tournaments without a window and prints what happens as one JSON object per line.
 * runTournamentSimulation prepares the settings store, seed, runtime and game, then
 * simulateTournaments lets a TournamentDriver loop until enough tournaments are finished or
 * nothing has happened for too long. In each pass the driver first notes what changed, then taps
 * at most one control, then runs a frame; the autoplayer inside its ScriptRunner plays the matches
 * themselves. Two clocks in game time steer the loop: one holds back taps, the other detects a
 * stall.
 */
#include "app/TournamentSimulation.h"

#include "app/MatchSimulation.h"
#include "app/ScriptRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileSettingsStore.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/SettingsStore.h"
#include "game/career/DataStore.h"
#include "game/career/Tournament.h"
#include "game/match/Ball.h"
#include "game/match/Global.h"
#include "game/match/Participant.h"
#include "game/match/Referee.h"
#include "game/presentation/GameGUI.h"
#include "game/scenes/GameScenes.h"
#include "game/screens/TournamentView.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace app {

namespace {

// Stands in an empty string for a missing participant, since a null pointer must not reach a %s
// format. The pointer returned is valid only as long as the participant's alias is unchanged.
const char* alias(const game::Participant* p) { return p ? p->alias.c_str() : ""; }

// Ignores case, so a caption in capitals still matches its name. The sizes are compared first
// because this form of std::equal would read past the end of a shorter b. The casts matter as
// well: tolower is undefined for negative char values.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Plays the loop one frame at a time and taps what a person would tap once a screen is
// ready for it. Each screen is left alone while its loader covers it and for a moment after
// each tap, as a person waits for what the tap started.
class TournamentDriver {
public:
    TournamentDriver(engine::Runtime& rt, const TournamentRun& run, std::FILE* out)
        : _rt(rt), _run(run), _out(out), _runner(rt, run.fps), _log(out) {}

    // Returns 0 when all tournaments are played and 1 on a stall.
    int play() {
        _runner.setAutoplay(_run.skill);
        _rt.loadSceneNow("menu_main");
        _progress = now();
        for (;;) {
            // Scenes come first: opening "game" resets the match state that noteMatch reads. All
            // three run before act(), which relies on the flags they set.
            noteScenes();
            noteTournament();
            noteMatch();
            // The count alone is not enough: after a won final the end screen is still open, and
            // the run finishes only once the main menu is back.
            if (_done == _run.tournaments && openScene() == "menu_main") return 0;
            // Events, referee calls and shots all push _progress forward, so a long match does not
            // count as a stall while the ball is in play.
            if (now() - _progress > _run.stallSeconds) {
                std::fprintf(stderr, "quobble-tennis: the tournament simulation made no progress on \"%s\" for %.0f s\n",
                             openScene().c_str(), _run.stallSeconds);
                return 1;
            }
            if (now() >= _calmUntil) act();
            _runner.frames(1);
        }
    }

private:
    double now() const { return _rt.time().time; }
    // Several scenes can be open at once; "field" is passed over so that the result names the
    // screen that act() has to deal with. An empty result matches no branch there, and the driver
    // just waits.
    std::string openScene() const {
        for (const auto& s : _rt.scenes())
            if (_rt.hasScene(s->name()) && s->name() != "field") return s->name();
        return {};
    }
    bool loaderCovers() const { return _rt.find("Loader") != nullptr; }
    // A tap through the event system, as the automation scripts tap; false while the control
    // cannot be hit (not shown yet, covered).
    bool tap(const char* name, double calm) {
        // The name goes in unquoted, so it must not contain spaces.
        std::string command = "tap ";
        command += name;
        command += '\n';
        // A failed tap leaves _calmUntil alone, so act() may try again on the next frame. A
        // successful one has already run two frames, and the pause counts from after them.
        if (!_runner.runText(command).ok) return false;
        _calmUntil = now() + calm;
        return true;
    }
    // Whatever is written also counts as progress, so callers need not touch the stall clock.
    template <class... Args>
    void line(const char* format, Args... args) {
        std::fprintf(_out, format, args...);
        std::fputc('\n', _out);
        _progress = now();
    }

    void noteScenes() {
        std::vector<std::string> open;
        for (const auto& s : _rt.scenes())
            if (_rt.hasScene(s->name())) open.push_back(s->name());
        // Only names absent from the previous pass are reported, so a scene that stays open is
        // announced once, and one that closes and later returns is announced again.
        for (const std::string& name : open)
            if (std::find(_scenes.begin(), _scenes.end(), name) == _scenes.end()) {
                line("{\"event\":\"scene\",\"t\":%.2f,\"name\":\"%s\"}", now(), name.c_str());
                onSceneOpened(name);
            }
        _scenes = std::move(open);
    }

    void onSceneOpened(const std::string& name) {
        _calmUntil = now() + 0.2;
        // The tap allowance in turnCarousel is per visit to a screen, so it starts afresh here.
        _carouselTaps = 0;
        if (name == "game") {
            _gui = nullptr;
            _reported = false;
            _matchStart = now();
            // Round and opponent are kept from the start of the match, so that its result line
            // does not depend on what the globals hold by the end.
            _round = game::Global::tournament ? game::Global::tournament->currentRound : 0;
            _opponent = game::Global::player2;
            auto* ref = _rt.findIncludingInactive("Referee");
            auto* ball = _rt.findIncludingInactive("Ball");
            auto* gui = _rt.findIncludingInactive("GameGUI");
            // _gui is still null at this point, so noteMatch stays quiet for such a match.
            if (!ref || !ball || !gui) return;
            _gui = gui->getComponent<game::GameGUI>();
            game::Referee* referee = ref->getComponent<game::Referee>();
            // Both handlers hold this, and the first also holds referee, so they may run only
            // while those objects exist.
            referee->onCallTaken = [this, referee](const game::RefereeCallInfo& c) {
                _log.onCall(_rt, *referee, c);
                _progress = now();
            };
            ball->getComponent<game::Ball>()->onShot = [this](game::Participant* by, bool serve, glm::vec3 v) {
                _log.onShot(_rt, by, serve, v);
                _progress = now();
            };
        } else if (name == "menu_main" && _lost) {
            // A lost match ends the user's run: the main menu follows at once.
            _lost = false;
            reportTournament(game::Global::tournament ? game::Global::tournament->getWinner() : nullptr);
        } else if (name == "menu_tournament") {
            _staged = false;
        }
    }

    void noteTournament() {
        game::Tournament* t = game::Global::tournament.get();
        // Announces a tournament once, in its first round and after the main menu is left.
        // Comparing addresses tells a new one from the one already announced.
        if (!t || t == _tournament || t->currentRound != 1 || openScene() == "menu_main") return;
        _tournament = t;
        std::string opponents;
        // Entry 0 is the user, so opponents start at 1.
        for (std::size_t i = 1; i < t->participants.size(); ++i) {
            if (i > 1) opponents += ',';
            opponents += '"';
            opponents += alias(t->participants[i]);
            opponents += '"';
        }
        line("{\"event\":\"tournament_start\",\"venue\":%d,\"player\":\"%s\",\"opponents\":[%s]}", t->level,
             alias(t->participants.empty() ? nullptr : t->participants[0]), opponents.c_str());
    }

    void noteMatch() {
        game::GameGUI* gui = _gui.get();
        if (!gui || _reported || !gui->matchOver()) return;
        // matchOver() stays true while the end screen is up; this keeps the result to a single
        // line and also lets act() press the continue control.
        _reported = true;
        auto* ref = _rt.findIncludingInactive("Referee");
        game::Referee* referee = ref ? ref->getComponent<game::Referee>() : nullptr;
        line("{\"event\":\"match\",\"round\":%d,\"opponent\":\"%s\",\"winner\":\"%s\",\"sets\":[%d,%d],\"seconds\":%.2f,"
             "\"partidosGanados\":%d}",
             _round, alias(_opponent), alias(gui->_playerWon), referee ? referee->player1SetPoints : 0,
             referee ? referee->player2SetPoints : 0, now() - _matchStart, game::DataStore::partidosGanados);
        // Remembered until the main menu opens, where onSceneOpened closes the tournament. After a
        // win the tournament screen does that instead, so each tournament is counted once.
        _lost = gui->_playerWon != game::Global::player1;
        // The end screen's controls come up with its animation.
        _calmUntil = now() + 1.0;
    }

    void reportTournament(const game::Participant* winner) {
        const game::Tournament* t = game::Global::tournament.get();
        // The round in which the user was knocked out does not count: out in round 3 gives 2
        // rounds won, while a champion gets all of them.
        const int roundsWon = t ? (t->playerKickedOut ? t->currentRound - 1 : t->rounds) : 0;
        int s[5];
        for (int venue = 1; venue <= 5; ++venue) s[venue - 1] = game::DataStore::getLevelStars(venue);
        line("{\"event\":\"tournament\",\"venue\":%d,\"winner\":\"%s\",\"rounds_won\":%d,\"stars\":[%d,%d,%d,%d,%d],"
             "\"torneosGanados\":%d}",
             t ? t->level : 0, alias(winner), roundsWon, s[0], s[1], s[2], s[3], s[4], game::DataStore::torneosGanados);
        ++_done;
    }

    // Next or Previous until the carousel shows `target` of `names` (in carousel order), then
    // Select. The carousel is read from its caption, as a player reads it.
    void turnCarousel(const char* caption, const std::vector<std::string>& names, int target) {
        engine::GameObject* shown = _rt.find(caption);
        const auto text = shown ? _runner.textOf(*shown) : std::nullopt;
        if (!text) return;
        const auto at = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return sameName(n, *text); });
        if (at != names.end() && at - names.begin() == target) {
            tap("Select", 0.5);
            return;
        }
        const int n = static_cast<int>(names.size());
        // An unknown caption is treated as already at the target, which makes forward 0 and so
        // taps Next, in the hope of reaching a known name.
        const int from = at == names.end() ? target : static_cast<int>(at - names.begin());
        // Steps to the right, wrapped into 0 to n-1; the extra n is needed because % keeps the
        // sign of a negative difference. With 5 names, from 4 to 0 gives 1 and taps Next, while
        // from 0 to 4 gives 4, more than half, and taps Previous.
        const int forward = ((target - from) % n + n) % n;
        // A carousel turns one step per tap and takes a moment to slide.
        if (++_carouselTaps > 2 * n) return;
        tap(forward <= n / 2 ? "Next" : "Previous", 0.7);
    }

    void act() {
        const std::string scene = openScene();
        if (scene != "game" && loaderCovers()) return;
        if (scene == "menu_main") {
            if (_done == _run.tournaments) return;
            // When this control is missing or cannot be hit, Play is tried in the same pass.
            if (_rt.find("NewTournament") && tap("NewTournament", 0.5)) return;
            tap("Play", 0.6);
        } else if (scene == "menu_selectlocation") {
            std::vector<std::string> venues(game::Global::tournamentNames.begin(), game::Global::tournamentNames.end());
            // Venues are numbered from 1, the carousel from 0.
            turnCarousel("VenueName", venues, _run.venue - 1);
        } else if (scene == "menu_selectplayer") {
            std::vector<std::string> names;
            int target = 0;
            for (const game::Participant* p : game::Global::participants()) {
                // The player is chosen by alias, but the carousel shows names, so the alias is
                // turned into a position first.
                if (p->alias == _run.player) target = static_cast<int>(names.size());
                names.push_back(p->name);
            }
            turnCarousel("PlayerName", names, target);
        } else if (scene == "menu_tournament") {
            auto* viewObject = _rt.find("TournamentView");
            auto* view = viewObject ? viewObject->getComponent<game::TournamentView>() : nullptr;
            if (!view) return;
            // exitToMenu marks the end of the tournament. Without _staged the result would be
            // counted again on every pass until the screen closes.
            if (view->exitToMenu && !_staged) {
                // The final staging: told once, watched to its end, then EXIT.
                _staged = true;
                reportTournament(view->_winner);
                _calmUntil = now() + 4.0;
                return;
            }
            // Serves both cases: going on to the next match, and leaving after the final staging.
            tap("Select", 1.0);
        } else if (scene == "game") {
            // During play nothing is tapped here; the match belongs to the autoplayer.
            if (_reported) tap("continueWin", 0.5);
        }
    }

    engine::Runtime& _rt;
    TournamentRun _run;
    std::FILE* _out;
    ScriptRunner _runner;
    MatchLogWriter _log;
    std::vector<std::string> _scenes;
    double _progress = 0;
    double _calmUntil = 0;
    int _carouselTaps = 0;
    int _done = 0;
    // Kept for comparison only and not dereferenced, so it may outlast the tournament it points
    // to.
    const game::Tournament* _tournament = nullptr;
    engine::Ref<game::GameGUI> _gui;
    bool _reported = false;
    bool _lost = false;
    bool _staged = false;
    double _matchStart = 0;
    int _round = 0;
    const game::Participant* _opponent = nullptr;
};

// A directory of its own for one run's saved progress, removed at the end.
class ScratchDataDirectory {
public:
    ScratchDataDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quobble-tournament-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the pattern ends up holding the real
        // name. On failure the path stays empty, which the caller checks and the destructor skips.
        if (::mkdtemp(pattern.data())) _path = pattern;
    }
    ~ScratchDataDirectory() {
        // The overload with an error code is used so that a failed removal does not throw from the
        // destructor.
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace

int simulateTournaments(engine::Runtime& rt, const TournamentRun& run, std::FILE* out) {
    TournamentDriver driver(rt, run, out);
    return driver.play();
}

int runTournamentSimulation(const CommandLine& cl) {
    // Declared before the runtime and therefore destroyed after it, so the directory is still
    // there while the runtime shuts down. A directory given on the command line is not removed.
    std::unique_ptr<ScratchDataDirectory> scratch;
    std::filesystem::path dataDir = cl.dataDir;
    if (dataDir.empty()) {
        scratch = std::make_unique<ScratchDataDirectory>();
        dataDir = scratch->path();
        if (dataDir.empty()) {
            std::fprintf(stderr, "quobble-tennis: cannot make a temporary data directory\n");
            return 1;
        }
    }
    // The store is made active and the generator seeded before the runtime and the game exist, so
    // that nothing they do while starting up comes too early for either.
    engine::SettingsStore::setActive(std::make_shared<engine::FileSettingsStore>(dataDir));
    engine::Log::setEcho(false);
    engine::Random::seed(cl.seed);
    engine::Runtime rt({cl.width, cl.height, false});
    game::registerGame(rt);
    rt.addPlatformPump([] {
        // Looked up on each pump, so a service that is missing or set later is handled.
        if (auto* s = engine::GameServices::active()) s->pump();
    });
    game::Global::ensureInitialised();
    // Checked up front because the driver would quietly fall back to the first character. An
    // unknown name returns 2, apart from the 1 used for run failures.
    if (!game::Global::getParticipant(std::string_view(cl.player))) {
        std::fprintf(stderr, "quobble-tennis: unknown character \"%s\"\n%s\n", cl.player.c_str(), CommandLine::usage());
        return 2;
    }
    TournamentRun run;
    run.tournaments = cl.tournaments;
    run.player = cl.player;
    run.venue = cl.venue;
    run.skill = cl.skill;
    run.fps = cl.fps;
    const int result = simulateTournaments(rt, run, stdout);
    std::fflush(stdout);
    return result;
}

} // namespace app
