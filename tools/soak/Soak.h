#pragma once
// The soak: plays the game through whatever its screens show, with random input (taps on
// the controls that can be hit, swipes on and off the 3-D controls such as the ball, stray
// touches, the back key, the application going to the background and back, the screen
// changing size), for a number of game minutes or matches, and fails on:
//   - a crash or a sanitizer report (the process dies; the replay script is on disk);
//   - a stuck state: for 10 s no control can be hit and no scene has changed, or something
//     covers every control;
//   - memory: the live heap more than 5 % above its peak during the warm-up;
//   - a save that does not parse.
// Everything it does goes through the automation script language, written as it goes to a
// replay script that `quobble-soak --replay FILE` plays back to the same failure (the same
// seed and frame rate, a fresh data directory).
//
// When the game asks for a scene this build does not have or to quit, the soak starts over
// with a new match, from the first scene or (half the time) the match itself: a "restart"
// line. The outside pages it taps are counted, not opened.

#include "app/ScriptRunner.h"
#include "tools/soak/ControlProbe.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>

namespace engine {
class Runtime;
}

namespace soak {

class Soak {
public:
    struct Options {
        double minutes = 2;        // game minutes of play (frame time, not scaled time)
        long matches = 0;          // when > 0: stop after this many matches started instead
        std::uint64_t seed = 1;
        int fps = 60;
        std::filesystem::path dataDir;   // a fresh one of its own when empty
        std::filesystem::path replayOut; // the replay script; "soak-replay.script" in the data directory by default
        std::filesystem::path replayIn;  // play this script back instead of random input
    };

    Soak(engine::Runtime& runtime, Options options);
    ~Soak();

    // 0 when every check held, 1 at the first failure (said on standard error, with the replay).
    int run();

private:
    // One script line: recorded, then run. False (and a failure reported) when it failed.
    bool act(const std::string& line);
    void randomAction();
    bool restart(const std::string& player, const std::string& opponent, int venue, const std::string& scene);
    bool restartAtRandom();
    // The checks between actions; false at a failure.
    bool check();
    bool checkSave();
    bool fail(const std::string& why);
    double clock() const;
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(_rng); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_rng); }
    std::string point(float x, float y) const;

    engine::Runtime& _runtime;
    Options _options;
    app::ScriptRunner _runner;
    ControlProbe _probe;
    std::mt19937_64 _rng;
    std::FILE* _replay = nullptr;
    int _logSubscription = -1;
    bool _missingScene = false;
    std::string _missingSceneName;
    std::size_t _scenesSeen = 0;   // scene loads seen, as a change of the scene list
    std::string _sceneKey;
    const void* _matchScene = nullptr; // the match scene counted last
    double _lastResponsive = 0;
    double _nextHeapSample = 0;
    std::size_t _heapBaseline = 0;
    std::size_t _heapPeak = 0;
    long _matches = 0;
    long _actions = 0;
    long _restartsMissing = 0;
    std::map<std::string, long> _missingScenes; // by name: menu_tournament follows a won match
    long _restartsQuit = 0;
    long _pagesOpened = 0;
    long _saveChecks = 0;
    bool _failed = false;
};

} // namespace soak
