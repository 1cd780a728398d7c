/*
 * Drives the game by script lines and judges it after each one. run() either plays a script back
 * or loops, restarting when a scene is missing or a quit was asked for and otherwise calling
 * randomAction(), which picks from the controls the last look() found. Both ways lead through
 * act(), which runs a line and then calls check(). fail() reports and sets _failed, the flag that
 * ends the loops. Recorded lines reach the file before they run, and the crash message is made
 * ready beforehand, so a dying process still leaves its script behind.
 */
#include "tools/soak/Soak.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSettingsStore.h"
#include "game/career/RosterTable.h"
#include "game/scenes/GameScenes.h"
#include "tools/soak/HeapGauge.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

// The sanitizers' hook for their report's last moment; absent from a plain build.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace soak {

namespace {

constexpr const char* kMatchScene = "game";
constexpr double kStuckSeconds = 10;
constexpr double kHeapSampleSeconds = 5;
constexpr double kHeapGrowth = 1.05;
// Below this, a rise is the noise of which objects happen to be alive, not a leak.
constexpr std::size_t kHeapSlack = 64 * 1024;

// Said by the crash handlers, which may only write.
char g_crashLine[1024] = "quobble-soak: crashed\n";

void sayCrash() { [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, g_crashLine, std::strlen(g_crashLine)); }

void onFatalSignal(int sig) {
    sayCrash();
    // The default action goes back before the signal is raised again, so the process dies by that
    // same signal instead of coming back into this handler.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

const std::array<std::pair<int, int>, 6> kSizes{{{1136, 640}, {1920, 1080}, {2400, 1080}, {960, 540}, {1280, 800}, {800, 1280}}};

} // namespace

// The initialisers read _options, not the parameter, which has been moved from by then. This
// relies on _options being declared before _runner and _rng.
Soak::Soak(engine::Runtime& runtime, Options options)
    : _runtime(runtime), _options(std::move(options)), _runner(runtime, _options.fps), _probe(runtime, _runner),
      _rng(_options.seed) {
    // Only takes note of the name; run() does the restart later, between actions, not inside the
    // log call.
    _logSubscription = engine::Log::subscribe([this](engine::LogLevel, std::string_view line) {
        constexpr std::string_view missing = "cannot load scene \"";
        if (line.starts_with(missing)) {
            _missingScene = true;
            const auto end = line.find('"', missing.size());
            // Without a closing quote end is npos, and the length is still so large that substr()
            // takes the rest of the line.
            _missingSceneName = std::string(line.substr(missing.size(), end - missing.size()));
        }
    });
}

Soak::~Soak() {
    // The subscriber captures this, so it must be gone before the object is.
    engine::Log::unsubscribe(_logSubscription);
    if (_replay) std::fclose(_replay);
}

double Soak::clock() const { return _runtime.time().realtimeSinceStartup; }

std::string Soak::point(float x, float y) const {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f %.0f", x, y);
    return text;
}

// Returns false in every case, so that a caller can report and leave in one statement.
bool Soak::fail(const std::string& why) {
    _failed = true;
    // The script is read back below through a second stream, so buffered lines must be in the file
    // first.
    if (_replay) std::fflush(_replay);
    std::fprintf(stderr, "quobble-soak: FAILED after %.1f game minutes, %ld match(es), %ld action(s): %s\n", clock() / 60,
                 _matches, _actions, why.c_str());
    std::fprintf(stderr, "quobble-soak: replay with: quobble-soak --replay %s --seed %llu --fps %d\n",
                 _options.replayOut.c_str(), static_cast<unsigned long long>(_options.seed), _options.fps);
    // The state at the failure, as the script's dump has it, beside the replay.
    const std::filesystem::path state = _options.replayOut.parent_path() / "soak-failure-state.json";
    if (std::FILE* out = std::fopen(state.c_str(), "w")) {
        std::fputs(_runner.dump().dump(2).c_str(), out);
        std::fclose(out);
        std::fprintf(stderr, "quobble-soak: the state at the failure: %s\n", state.c_str());
    }
    // The script itself, or its end when it is long.
    std::ifstream in(_options.replayOut);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
    // With 1000 lines, from is 600 and the last 400 are printed.
    const std::size_t from = lines.size() > 400 ? lines.size() - 400 : 0;
    std::fprintf(stderr, "---- replay script%s ----\n", from ? " (its last 400 lines)" : "");
    for (std::size_t i = from; i < lines.size(); ++i) std::fprintf(stderr, "%s\n", lines[i].c_str());
    std::fprintf(stderr, "---- end ----\n");
    return false;
}

// False means _failed is set, so a chain such as press, frames, release stops at the first
// failure.
bool Soak::act(const std::string& line) {
    ++_actions;
    if (_replay && _options.replayIn.empty()) {
        std::fputs(line.c_str(), _replay);
        std::fputc('\n', _replay);
        std::fflush(_replay); // a crash must find every line on disk
    }
    const auto result = _runner.runText(line + "\n");
    if (!result.ok) return fail("the line \"" + line + "\" failed: " + result.message);
    return check();
}

bool Soak::restart(const std::string& player, const std::string& opponent, int venue, const std::string& scene) {
    // Written ahead of the set-up, so that a failure or crash during it has its line in the
    // script.
    if (_replay && _options.replayIn.empty()) {
        std::fprintf(_replay, "restart %s %s %d %s\n", player.c_str(), opponent.c_str(), venue, scene.c_str());
        std::fflush(_replay);
    }
    // Looks at the save before setUpMatch() runs, so an error found here comes from the play up to
    // this point.
    if (!checkSave()) return false;
    if (!game::setUpMatch(player, opponent, venue)) return fail("cannot set up " + player + " against " + opponent);
    engine::Application::clearQuitRequest();
    // Must be cleared before loadScene(): if that load logs a missing scene, the subscriber sets
    // the flag again for run() to find.
    _missingScene = false;
    _matchScene = nullptr; // the scene loaded next is a new match, wherever it lands in memory
    _runtime.loadScene(scene);
    return act("frames 1");
}

bool Soak::restartAtRandom() {
    const auto& rows = game::RosterTable::rows();
    const int a = pick(static_cast<int>(rows.size()));
    // Draws from one value fewer and steps over a, so the two always differ. With 5 rows and a =
    // 2, draws 0 and 1 stay while 2 and 3 become 3 and 4. The table needs at least two rows.
    int b = pick(static_cast<int>(rows.size()) - 1);
    if (b >= a) ++b;
    // Half the time straight into a match: random taps seldom find their way through every
    // screen to one, and the match is where most of the game's state lives.
    const int venue = 1 + pick(5);
    const std::string scene = pick(2) ? std::string(kMatchScene) : game::firstScene();
    return restart(std::string(rows[static_cast<std::size_t>(a)].alias), std::string(rows[static_cast<std::size_t>(b)].alias),
                   venue, scene);
}

void Soak::randomAction() {
    const auto& controls = _probe.controls();
    // These point into the probe's own list and hold only until the next act(), whose check()
    // refills it.
    std::vector<const ControlProbe::Control*> ui, world;
    for (const auto& c : controls) {
        if (!c.reachable) continue;
        (c.ui ? ui : world).push_back(&c);
    }
    const glm::ivec2 size = _runtime.screenSize();
    const float w = static_cast<float>(size.x), h = static_cast<float>(size.y);
    // Mostly play (time passing, swipes on the ball), now and then a control: a tap on every
    // other action would leave each match through its pause menu within seconds.
    const int roll = pick(1000);
    // The bands are thousandths: 400 for waiting, 30 for a tap, 400 for a swipe on a world
    // control, 90 for a swipe anywhere. A band whose list is empty falls through to the next test,
    // so a roll of 410 with no UI control in reach becomes a world swipe, or a swipe anywhere if
    // there is none of those either.
    if (roll < 400) {
        act("frames " + std::to_string(1 + pick(90)));
    } else if (roll < 430 && !ui.empty()) {
        const auto* c = ui[static_cast<std::size_t>(pick(static_cast<int>(ui.size())))];
        // Turned into text before the press, because the check after it refills the list c points
        // into. The release then uses the same spot even if the control has moved.
        const std::string at = point(c->centre.x, c->centre.y);
        if (act("press " + at) && act("frames " + std::to_string(pick(6)))) act("release " + at);
    } else if (roll < 830 && !world.empty()) {
        // A swipe that starts on the ball (or whatever takes swipes): mostly away from the player.
        const auto* c = world[static_cast<std::size_t>(pick(static_cast<int>(world.size())))];
        // The offsets scale with the screen: at 1136 by 640 the end lies up to 340.8 to either
        // side, and from -32 to 448 away in y.
        const float x2 = c->centre.x + uniform(-0.3f, 0.3f) * w, y2 = c->centre.y + uniform(-0.05f, 0.7f) * h;
        char seconds[16];
        std::snprintf(seconds, sizeof seconds, "%.2f", uniform(0.03f, 0.6f));
        act("swipe " + point(c->centre.x, c->centre.y) + " " + point(x2, y2) + " " + seconds);
    } else if (roll < 920) {
        char seconds[16];
        std::snprintf(seconds, sizeof seconds, "%.2f", uniform(0.0f, 0.5f));
        // The end may lie a tenth of the screen beyond any edge, so swipes that leave the screen
        // are covered too.
        act("swipe " + point(uniform(0, w), uniform(0, h)) + " " + point(uniform(-0.1f * w, 1.1f * w), uniform(-0.1f * h, 1.1f * h)) +
            " " + seconds);
    } else if (roll < 970) {
        // A stray touch, held a while and let go somewhere else.
        if (act("press " + point(uniform(0, w), uniform(0, h))) && act("frames " + std::to_string(pick(30))))
            act("release " + point(uniform(0, w), uniform(0, h)));
    } else if (roll < 980) {
        act("key escape");
    } else if (roll < 995) {
        if (act("pause") && act("frames " + std::to_string(pick(120)))) act("resume");
    } else {
        const auto [sw, sh] = kSizes[static_cast<std::size_t>(pick(static_cast<int>(kSizes.size())))];
        act("resize " + std::to_string(sw) + " " + std::to_string(sh));
    }
}

// A missing file or a missing "save" entry passes, since the game may not have saved yet. What is
// there must parse.
bool Soak::checkSave() {
    ++_saveChecks;
    const std::filesystem::path file = _options.dataDir / engine::FileSettingsStore::kFileName;
    std::ifstream in(file, std::ios::binary);
    if (!in) return true; // nothing saved yet
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The false turns exceptions off: bad text comes back as a discarded value, tested below.
    const auto prefs = nlohmann::json::parse(bytes, nullptr, false);
    auto shown = [&] { return bytes.size() > 300 ? bytes.substr(0, 300) + "..." : bytes; };
    if (prefs.is_discarded() || !prefs.is_object()) return fail("the saved " + file.string() + " does not parse: " + shown());
    const auto save = prefs.find("save");
    if (save == prefs.end()) return true;
    if (!save->is_string()) return fail("the saved \"save\" is not a string: " + shown());
    // The entry is a string that itself holds JSON, hence the second parse.
    const auto doc = nlohmann::json::parse(save->get_ref<const std::string&>(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("the saved game does not parse: " + shown());
    // Only the presence of each key is tested, not its type or value.
    for (const char* key : {"playersPlayed", "tournamentResults", "saved", "savedLevel", "savedPlayer", "savedTournament",
                            "firstTime", "muted", "partidosGanados", "torneosGanados"})
        if (!doc.contains(key)) return fail(std::string("the saved game has no \"") + key + "\": " + shown());
    return true;
}

// Runs after every script line. Scene changes are taken in first, so that a game that has just
// moved on is not called stuck for the time before.
bool Soak::check() {
    if (_failed) return false;
    const double now = clock();
    // A change of the scene list counts as a response: the game moved on.
    std::string key;
    // The address stands beside the name so that a reload under the same name can show as a
    // change.
    for (const auto& scene : _runtime.scenes())
        key += scene->name() + "@" + std::to_string(reinterpret_cast<std::uintptr_t>(scene.get())) + ";";
    if (key != _sceneKey) {
        const auto& scenes = _runtime.scenes();
        // Only the front scene counts as a match. Leaving it clears _matchScene, so coming back to
        // one counts again.
        if (!scenes.empty() && scenes.front()->name() == kMatchScene && scenes.front().get() != _matchScene) {
            _matchScene = scenes.front().get();
            ++_matches;
        } else if (scenes.empty() || scenes.front()->name() != kMatchScene) {
            _matchScene = nullptr;
        }
        _sceneKey = std::move(key);
        _lastResponsive = now;
    }
    _probe.look();
    if (_probe.reachableCount() > 0) _lastResponsive = now;
    // The limit is on the game clock and must be passed: exactly 10 s still holds. One reachable
    // control is enough to start the count anew.
    if (now - _lastResponsive > kStuckSeconds)
        return fail("stuck: for " + std::to_string(static_cast<int>(kStuckSeconds)) +
                    " s no control could be hit and no scene changed (" + _probe.describe() + ")");

    if (now >= _nextHeapSample) {
        _nextHeapSample = now + kHeapSampleSeconds;
        const std::size_t live = HeapGauge::liveBytes();
        const double total = _options.matches > 0 ? 1e18 : _options.minutes * 60;
        // A fifth of the run, held between 30 and 600 s: 2 minutes give 24, raised to 30, and 20
        // minutes give 240. A run counted in matches has no known length, so its huge total ends
        // at 600.
        const double warmUp = std::clamp(total * 0.2, 30.0, 600.0);
        if (now < warmUp) {
            _heapBaseline = std::max(_heapBaseline, live);
        } else {
            _heapPeak = std::max(_heapPeak, live);
            // The baseline is fixed once the warm-up is over. At 10,000,000 bytes the limit is
            // 10,500,000 + 65,536 = 10,565,536.
            if (static_cast<double>(live) > static_cast<double>(_heapBaseline) * kHeapGrowth + kHeapSlack)
                return fail("memory: the live heap grew from " + std::to_string(_heapBaseline) + " bytes (the warm-up's peak) to " +
                            std::to_string(live));
        }
    }
    return true;
}

int Soak::run() {
    // The outside pages are tapped like any control; a soak opens no browser.
    engine::Application::setURLOpenerForTests([this](std::string_view) { return ++_pagesOpened, true; });
    // Settled before the crash line is formatted, as that line names the file; the handlers are
    // installed only after it.
    if (_options.replayOut.empty()) _options.replayOut = _options.dataDir / "soak-replay.script";
    std::snprintf(g_crashLine, sizeof g_crashLine, "quobble-soak: crashed; replay with: quobble-soak --replay %s --seed %llu --fps %d\n",
                  _options.replayOut.c_str(), static_cast<unsigned long long>(_options.seed), _options.fps);
    // A weak symbol that nothing defines has a null address, so this test keeps a plain build from
    // calling it.
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(sayCrash);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, onFatalSignal);

    const auto started = std::chrono::steady_clock::now();
    if (!_options.replayIn.empty()) {
        std::ifstream in(_options.replayIn);
        if (!in) {
            std::fprintf(stderr, "quobble-soak: cannot read %s\n", _options.replayIn.c_str());
            return 2;
        }
        // fail() names, reads back and prints replayOut, so here it has to be the script being
        // played.
        _options.replayOut = _options.replayIn;
        for (std::string line; std::getline(in, line) && !_failed;) {
            if (line.empty() || line[0] == '#') continue;
            if (line.starts_with("restart ")) {
                const auto t = app::tokenize(line);
                // The word "restart" is counted too, and the scene may be left out. The comma
                // drops fail()'s false, so run() returns 1.
                if (t.size() != 4 && t.size() != 5) return fail("a bad restart line: " + line), 1;
                restart(t[1], t[2], std::atoi(t[3].c_str()), t.size() == 5 ? t[4] : game::firstScene());
            } else {
                act(line);
            }
        }
    } else {
        _replay = std::fopen(_options.replayOut.c_str(), "w");
        if (!_replay) {
            std::fprintf(stderr, "quobble-soak: cannot write %s\n", _options.replayOut.c_str());
            return 2;
        }
        std::fprintf(_replay, "# quobble-soak --seed %llu --fps %d; replay with quobble-soak --replay THIS_FILE --seed %llu --fps %d\n",
                     static_cast<unsigned long long>(_options.seed), _options.fps,
                     static_cast<unsigned long long>(_options.seed), _options.fps);
        restartAtRandom();
        const double end = _options.minutes * 60;
        while (!_failed) {
            // With matches set to 3, the loop ends once a fourth has been counted, which lets the
            // third play on until then.
            if (_options.matches > 0 ? _matches > _options.matches : clock() >= end) break;
            // Both conditions are dealt with before another action is drawn, and restart() clears
            // both flags.
            if (_missingScene) {
                ++_restartsMissing;
                ++_missingScenes[_missingSceneName];
                restartAtRandom();
            } else if (engine::Application::quitRequested()) {
                ++_restartsQuit;
                restartAtRandom();
            } else {
                randomAction();
            }
        }
    }
    // This last check can set _failed itself, so the summary and the exit code are worked out
    // after it.
    if (!_failed) checkSave();
    const double realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::string missing;
    // Builds a list such as " (a 2, b 1)", or leaves the text empty when no scene was missing.
    for (const auto& [name, count] : _missingScenes) missing += (missing.empty() ? " (" : ", ") + name + " " + std::to_string(count);
    if (!missing.empty()) missing += ")";
    std::printf("quobble-soak: %s: %.1f game minutes, %ld match(es), %ld action(s), %ld restart(s) for a missing scene%s, "
                "%ld for a quit, %ld outside page(s) asked for, %ld save check(s), live heap peaking at %zu bytes in the warm-up and %zu after it, %.1f s\n",
                _failed ? "FAILED" : "ok", clock() / 60, _matches, _actions, _restartsMissing, missing.c_str(), _restartsQuit, _pagesOpened,
                _saveChecks, _heapBaseline, _heapPeak, realSeconds);
    // 2 is kept for a script that cannot be opened, which returns earlier.
    return _failed ? 1 : 0;
}

} // namespace soak
