#pragma once
// --simulate match: one whole match in the "game" scene, the user's side played by the
// autoplayer through the pointer path, the match log written to standard output as one JSON
// object a line (every call, every shot, and the result). The same seed gives the same log.

#include "app/CommandLine.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {
class Runtime;
}

namespace game {
class AutoPlayer;
class Ball;
class Participant;
class Referee;
struct RefereeCallInfo;
} // namespace game

namespace app {

struct MatchResult {
    bool decided = false;
    bool userWon = false;
    int sets1 = 0, sets2 = 0;
    double seconds = 0;
    int shots = 0;
    int calls = 0;
};

// Sees the match as it is played (the log writer, the balance tool).
class MatchObserver {
public:
    virtual ~MatchObserver() = default;
    virtual void onCall(const engine::Runtime&, const game::Referee&, const game::RefereeCallInfo&) {}
    virtual void onShot(const engine::Runtime&, const game::Participant* by, bool serve, glm::vec3 velocity) { (void)by, (void)serve, (void)velocity; }
    virtual void afterFrame(const engine::Runtime&, const game::Ball&, const game::AutoPlayer&) {}
    virtual void onEnd(const engine::Runtime&, const MatchResult&, const game::Participant* winner) { (void)winner; }
};

// Writes the match log, one JSON object a line.
class MatchLogWriter : public MatchObserver {
public:
    explicit MatchLogWriter(std::FILE* out) : _out(out) {}
    void onCall(const engine::Runtime&, const game::Referee&, const game::RefereeCallInfo&) override;
    void onShot(const engine::Runtime&, const game::Participant* by, bool serve, glm::vec3 velocity) override;
    void onEnd(const engine::Runtime&, const MatchResult&, const game::Participant* winner) override;

private:
    std::FILE* _out;
};

// Readies `runtime` for a simulated match: a settings store in memory (a simulation never
// touches the player's saved progress), the log silenced, the random generator seeded, the
// game registered with its services pumped each frame, and the match set up. False for an
// unknown character or venue.
bool prepareSimulation(engine::Runtime& runtime, std::uint64_t seed, const std::string& player, const std::string& opponent, int venue);

// Plays the match in `runtime` (the game registered, the match set up), telling `observer`
// (may be null). Stops at the decision or after `maxSeconds` of game time.
MatchResult simulateMatch(engine::Runtime& runtime, float skill, int fps, MatchObserver* observer, double maxSeconds = 3600);

int runMatchSimulation(const CommandLine& commandLine);

} // namespace app
