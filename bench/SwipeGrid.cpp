// The swipe grid. Each swipe is played in a match of its own (a fresh runtime, the real
// "game" scene, 60 frames a second): once the user's first serve is awaited, the ball is
// either served (from the right, or moved to the left) or put into a rally by an opponent's
// shot of known flight, and struck at the top of its hop; the swipe starts on the ball's
// screen position and goes through the runtime's input like a finger, one drag a frame.
// Where its first touch-down lands is the outcome. Situations run in parallel processes.
#include "bench/SwipeGrid.h"

#include "app/MatchSimulation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "game/career/DataStore.h"
#include "game/match/Ball.h"
#include "game/match/Global.h"
#include "game/match/Referee.h"
#include "game/players/Player.h"
#include "game/scenes/CourtGeometry.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace bench {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kFrame = 1.0f / 60.0f;

struct Situation {
    const char* name;
    bool serve;
    bool right;       // serves: from the right-hand position
    glm::vec3 from;   // rallies: where the opponent strikes
    glm::vec3 land;   // rallies: where its shot touches down on the user's half
    float flight;     // rallies: seconds to that touch-down
};

const Situation kSituations[] = {
    {"serve from the right", true, true, {}, {}, 0},
    {"serve from the left", true, false, {}, {}, 0},
    {"rally, ball coming deep", false, false, {0.8f, 1.0f, -5.0f}, {-0.4f, 0, 4.6f}, 1.25f},
    {"rally, ball coming short", false, false, {-0.5f, 1.0f, -5.0f}, {0.4f, 0, 1.9f}, 1.05f},
    {"rally, ball coming wide", false, false, {-1.5f, 1.0f, -5.0f}, {2.2f, 0, 3.6f}, 1.15f},
    {"rally, ball coming high", false, false, {0.5f, 0.9f, -5.2f}, {-0.6f, 0, 3.9f}, 2.1f},
};

// The grid: lengths over the screen diagonal, durations in frames of 1/60 s, angles from the
// vertical (positive: the finger leans left), paths (straight, bowed left, bowed right).
const float kLengths[] = {0.2f, 0.233f, 0.267f, 0.3f, 0.333f};
const int kFrames[] = {4, 5, 6, 7, 10, 12};
const float kAngles[] = {-30, -15, 0, 15, 30};
const float kBows[] = {0, 0.08f, -0.08f};
const float kCoarseLengths[] = {0.2f, 0.267f, 0.333f};
const int kCoarseFrames[] = {4, 6, 12};
const float kCoarseAngles[] = {-30, 0, 30};
const float kCoarseBows[] = {0, 0.08f};

enum class Outcome : int { In, Net, Long, Wide, NoShot };
const char kLetters[] = "inlwx";

struct Trial {
    Outcome outcome = Outcome::NoShot;
    float x = 0, z = 0;  // first touch-down
    float speed = 0;     // launch speed
    glm::vec3 struck{0}; // the ball when the shot left
};

struct Swipe {
    float length, angle, bow;
    int frames;
};

struct Grid {
    std::vector<float> lengths, angles, bows;
    std::vector<int> frames;
    std::size_t size() const { return lengths.size() * frames.size() * angles.size() * bows.size(); }
    // Trial index order: length, duration, angle, path (the path varies fastest).
    Swipe at(std::size_t i) const {
        const std::size_t b = i % bows.size(), a = i / bows.size() % angles.size();
        const std::size_t d = i / (bows.size() * angles.size()) % frames.size();
        const std::size_t l = i / (bows.size() * angles.size() * frames.size());
        return {lengths[l], angles[a], bows[b], frames[d]};
    }
};

template <class T, std::size_t N>
std::vector<T> list(const T (&a)[N]) {
    return std::vector<T>(a, a + N);
}

Grid makeGrid(bool coarse) {
    if (coarse) return {list(kCoarseLengths), list(kCoarseAngles), list(kCoarseBows), list(kCoarseFrames)};
    return {list(kLengths), list(kAngles), list(kBows), list(kFrames)};
}

struct Match {
    engine::Runtime rt;
    game::Ball* ball = nullptr;
    game::Player* player = nullptr;
    game::Referee* referee = nullptr;
    engine::GameObject* opponent = nullptr;

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(kFrame);
    }
    template <class F>
    bool until(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            rt.frame(kFrame);
        }
        return done();
    }
    glm::vec2 ballOnScreen() {
        const glm::vec3 s = engine::Camera::main(rt)->worldToScreenPoint(ball->transform().position());
        return {s.x, s.y};
    }
};

// The opponent's shot that touches down at `land` after `flight` seconds, in the physics'
// own steps (the ball's landing prediction, solved for the velocity).
glm::vec3 shotTo(const Situation& s, glm::vec3 g) {
    const float dt = engine::PhysicsWorld::kFixedStep;
    const float n = std::round(s.flight / dt);
    const glm::vec3 land(s.land.x, game::court::kGroundHeight, s.land.z);
    return (land - s.from - (n * n + n) * dt * dt * g / 2.0f) / (n * dt);
}

Trial play(const Situation& s, const Swipe& w, std::size_t index) {
    Trial t;
    Match m;
    if (!app::prepareSimulation(m.rt, 1, "dedalez", "ecce", 1)) return t;
    game::DataStore::setFirstTime(false);
    m.rt.loadSceneNow("game");
    m.ball = m.rt.findIncludingInactive("Ball")->getComponent<game::Ball>();
    m.player = m.rt.findIncludingInactive("Player")->getComponent<game::Player>();
    m.referee = m.rt.findIncludingInactive("Referee")->getComponent<game::Referee>();
    m.opponent = m.rt.findIncludingInactive("Opponent");
    auto* raycaster = m.rt.findIncludingInactive("Main Camera")->getComponent<engine::PhysicsRaycaster>();
    auto hovering = [&] { return m.ball->rigidbody()->isKinematic() && !m.ball->_locked; };
    if (!m.until([&] { return m.player->_isServe && hovering() && raycaster->isActiveAndEnabled(); }, 12)) return t;
    m.frames(2);

    bool shot = false;
    m.ball->onShot = [&](game::Participant* by, bool, glm::vec3 v) {
        if (by != game::Global::player1) return;
        shot = true;
        t.speed = glm::length(v);
        t.struck = m.ball->transform().position();
    };
    if (s.serve) {
        if (!s.right) {
            m.referee->serveRightSide = false;
            m.ball->serve();
        }
        // People serve at any point of the ball's hover: spread the moments over its cycle.
        m.frames(2 + static_cast<int>(index * 37 % 86));
    } else {
        m.player->_isServe = false;
        m.ball->transform().setPosition(s.from);
        m.ball->opponentHit(shotTo(s, m.rt.physics().gravity()));
        auto* rb = m.ball->rigidbody();
        if (!m.until([&] { return m.ball->ballstate->firstBounceArea != game::CourtArea::None; }, 4)) return t;
        m.frames(1);
        if (!m.until([&] { return rb->velocity().y <= 0; }, 3)) return t;
    }

    // The swipe: press on the ball, one drag a frame along the path, release at its end.
    const glm::vec2 from = m.ballOnScreen();
    const float diag = glm::length(glm::vec2(m.rt.screenSize()));
    const float a = w.angle * kPi / 180;
    const glm::vec2 dir(-std::sin(a), std::cos(a)), side(dir.y, -dir.x);
    const float len = w.length * diag;
    auto point = [&](float k) { return from + dir * (len * k) + side * (len * w.bow * 4 * k * (1 - k)); };
    m.rt.input().pointerDown(from);
    m.frames(1);
    for (int i = 1; i <= w.frames; ++i) {
        m.rt.input().pointerMove(point(static_cast<float>(i) / static_cast<float>(w.frames)));
        m.frames(1);
    }
    m.rt.input().pointerUp(point(1));
    m.frames(1);
    if (!shot) return t;

    // Where it first touches down; the opponent stands aside so that it cannot take the ball
    // out of the air.
    m.opponent->setActive(false);
    const auto* state = m.ball->ballstate.get();
    m.until([&] { return state->firstBounceArea != game::CourtArea::None || m.ball->_locked; }, 5);
    const glm::vec3 p = m.ball->transform().position();
    t.x = p.x;
    t.z = p.z;
    using game::CourtArea;
    const CourtArea first = state->firstBounceArea;
    const CourtArea box = s.right ? CourtArea::OpponentServiceRight : CourtArea::OpponentServiceLeft;
    const bool opponentHalf =
        first == CourtArea::OpponentBack || first == CourtArea::OpponentServiceRight || first == CourtArea::OpponentServiceLeft;
    if (s.serve ? first == box : opponentHalf) t.outcome = Outcome::In;
    else if (first == CourtArea::Net || first == CourtArea::None || p.z > 0) t.outcome = Outcome::Net;
    else if (first == CourtArea::OpponentBack || p.z < -game::court::kHalfLength) t.outcome = Outcome::Long;
    else t.outcome = Outcome::Wide;
    return t;
}

void printSituation(const Situation& s, const Grid& g, const std::vector<Trial>& trials, float diag) {
    int in = 0, misses[5] = {};
    glm::vec3 struck(0);
    for (const Trial& t : trials) {
        in += t.outcome == Outcome::In ? 1 : 0;
        ++misses[static_cast<int>(t.outcome)];
        struck += t.struck;
    }
    struck /= static_cast<float>(trials.size());
    std::printf("\n%s: %d of %zu in (%.0f %%); net %d, long %d, wide %d, no shot %d", s.name, in, trials.size(),
                100.0 * in / static_cast<double>(trials.size()), misses[1], misses[2], misses[3], misses[4]);
    if (!s.serve) std::printf("; struck around (%.1f, %.1f, %.1f)", static_cast<double>(struck.x), static_cast<double>(struck.y), static_cast<double>(struck.z));
    std::printf("\n  %-18s", "length \\ duration");
    for (int f : g.frames) std::printf("  %5.2f s", static_cast<double>(f) / 60);
    std::printf("   mean speed, depth\n");
    const std::size_t perCell = g.angles.size() * g.bows.size();
    for (std::size_t l = 0; l < g.lengths.size(); ++l) {
        std::printf("  %4.0f px (%4.2f)    ", static_cast<double>(g.lengths[l] * diag), static_cast<double>(g.lengths[l]));
        float speed = 0, depth = 0;
        for (std::size_t d = 0; d < g.frames.size(); ++d) {
            int cellIn = 0, cellMiss[5] = {};
            for (std::size_t k = 0; k < perCell; ++k) {
                const Trial& t = trials[(l * g.frames.size() + d) * perCell + k];
                cellIn += t.outcome == Outcome::In ? 1 : 0;
                ++cellMiss[static_cast<int>(t.outcome)];
                speed += t.speed;
                depth += t.z;
            }
            int worst = 1;
            for (int o = 2; o < 5; ++o)
                if (cellMiss[o] > cellMiss[worst]) worst = o;
            if (cellIn == static_cast<int>(perCell)) std::printf("  %5d  ", cellIn);
            else std::printf("  %3d/%-2d%c", cellIn, static_cast<int>(perCell), kLetters[worst]);
        }
        const float cells = static_cast<float>(g.frames.size() * perCell);
        std::printf("   %5.1f, %5.2f\n", static_cast<double>(speed / cells), static_cast<double>(depth / cells));
    }
    // Where the swipe's angle sends the ball: the mean and the range of the landing points.
    std::printf("  by angle (finger leaning left +):");
    for (std::size_t a = 0; a < g.angles.size(); ++a) {
        float sx = 0, lo = 1e9f, hi = -1e9f, sz = 0;
        int n = 0;
        for (std::size_t i = 0; i < trials.size(); ++i) {
            if (i / g.bows.size() % g.angles.size() != a || trials[i].outcome == Outcome::NoShot) continue;
            sx += trials[i].x;
            sz += trials[i].z;
            lo = std::min(lo, trials[i].x);
            hi = std::max(hi, trials[i].x);
            ++n;
        }
        if (n == 0) continue;
        std::printf("  %+3.0f: x %+5.2f (%+5.2f..%+5.2f) z %+5.2f", static_cast<double>(g.angles[a]), static_cast<double>(sx / n),
                    static_cast<double>(lo), static_cast<double>(hi), static_cast<double>(sz / n));
    }
    std::printf("\n");
}

} // namespace

int runSwipeGrid(bool coarse) {
    const Grid grid = makeGrid(coarse);
    const int n = static_cast<int>(std::size(kSituations));
    const std::size_t count = grid.size();
    // One process per situation (the game's state is per process), at most six at a time.
    std::vector<std::vector<Trial>> results(n, std::vector<Trial>(count));
    std::vector<bool> ok(n, false);
    constexpr int kParallel = 6;
    for (int first = 0; first < n; first += kParallel) {
        const int last = std::min(n, first + kParallel);
        std::vector<int> pipes;
        std::vector<pid_t> children;
        for (int i = first; i < last; ++i) {
            int fd[2];
            if (pipe(fd) != 0) return 1;
            const pid_t pid = fork();
            if (pid == 0) {
                close(fd[0]);
                std::vector<Trial> trials(count);
                for (std::size_t k = 0; k < count; ++k) trials[k] = play(kSituations[i], grid.at(k), k);
                const auto bytes = static_cast<ssize_t>(count * sizeof(Trial));
                if (write(fd[1], trials.data(), static_cast<std::size_t>(bytes)) != bytes) _exit(1);
                _exit(0);
            }
            close(fd[1]);
            pipes.push_back(fd[0]);
            children.push_back(pid);
        }
        for (int i = first; i < last; ++i) {
            auto* out = reinterpret_cast<char*>(results[i].data());
            std::size_t want = count * sizeof(Trial), got = 0;
            while (got < want) {
                const ssize_t r = read(pipes[i - first], out + got, want - got);
                if (r <= 0) break;
                got += static_cast<std::size_t>(r);
            }
            ok[i] = got == want;
            close(pipes[i - first]);
            int status = 0;
            waitpid(children[i - first], &status, 0);
        }
    }

    const float diag = glm::length(glm::vec2(engine::RuntimeConfig{}.screenWidth, engine::RuntimeConfig{}.screenHeight));
    std::printf("Swipe grid: %zu swipes per situation, lengths %.2f-%.2f of the diagonal (%.0f px), %.2f-%.2f s, "
                "%.0f..%+.0f degrees from the vertical, %zu paths (straight, bowed), 60 fps.\n"
                "Cells: swipes in of those played; the letter is the commonest miss (n net or short, l long, w wide or "
                "the wrong box, x no shot).\n",
                count, static_cast<double>(grid.lengths.front()), static_cast<double>(grid.lengths.back()), static_cast<double>(diag),
                static_cast<double>(grid.frames.front()) / 60, static_cast<double>(grid.frames.back()) / 60,
                static_cast<double>(grid.angles.front()), static_cast<double>(grid.angles.back()), grid.bows.size());
    int serveIn = 0, serveAll = 0, rallyIn = 0, rallyAll = 0;
    for (int i = 0; i < n; ++i) {
        if (!ok[i]) {
            std::printf("\n%s: (failed)\n", kSituations[i].name);
            continue;
        }
        printSituation(kSituations[i], grid, results[i], diag);
        for (const Trial& t : results[i]) {
            const int in = t.outcome == Outcome::In ? 1 : 0;
            (kSituations[i].serve ? serveIn : rallyIn) += in;
            ++(kSituations[i].serve ? serveAll : rallyAll);
        }
    }
    std::printf("\nServes in the box: %d of %d (%.0f %%). Rally shots in the opponent's court: %d of %d (%.0f %%).\n", serveIn, serveAll,
                serveAll ? 100.0 * serveIn / serveAll : 0.0, rallyIn, rallyAll, rallyAll ? 100.0 * rallyIn / rallyAll : 0.0);
    return std::all_of(ok.begin(), ok.end(), [](bool b) { return b; }) ? 0 : 1;
}

} // namespace bench
