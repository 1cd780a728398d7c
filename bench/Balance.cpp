// quobble-balance: the gameplay figures. Plays many seeded matches of the autoplayer at
// several skills against one opponent of each fame tier and reports, per row, the
// autoplayer's win rate, the median shots per rally, and the share of natural swipes (a
// fifth to a third of the screen diagonal, 60-200 ms, within 30 degrees of vertical) whose
// ball first lands in (the opponent's court, or the service box for a serve).
//
//   quobble-balance [--seeds N] [--player ALIAS]
//   quobble-balance --grid [--coarse]     (the swipe grid: see SwipeGrid.h)
#include "app/MatchSimulation.h"
#include "bench/SwipeGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/match/Ball.h"
#include "game/match/Global.h"
#include "game/players/AutoPlayer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Row {
    float skill;
    const char* opponent;
    int tier;
};

// One row's totals, sent from child to parent as raw bytes, so it must stay trivially copyable: no
// strings, vectors or pointers.
struct Figures {
    int matches = 0, wins = 0;
    double medianShots = 0;
    int natural = 0, naturalIn = 0;
    double seconds = 0;
};

// Watches one match. A natural swipe opens a watch in onShot, and the first of a bounce, another
// shot or a referee call closes it through settle, so each swipe is counted once.
class Tally : public app::MatchObserver {
public:
    std::vector<int> rallies;
    int natural = 0, naturalIn = 0;

    // A call ends the rally. A watch still open here saw no bounce, so it counts as natural but
    // not in.
    void onCall(const engine::Runtime&, const game::Referee&, const game::RefereeCallInfo&) override {
        rallies.push_back(_shots);
        _shots = 0;
        settle(game::CourtArea::None);
    }
    void onShot(const engine::Runtime&, const game::Participant* by, bool serve, glm::vec3) override {
        ++_shots;
        // Closes the previous watch before the flags below are overwritten; a ball hit again
        // before bouncing counts as not in.
        settle(game::CourtArea::None);
        // Opponent shots count towards the rally only. Until the first afterFrame there is no
        // autoplayer to ask for its swipe.
        if (by != game::Global::player1 || !_auto) return;
        const auto& s = _auto->lastSwipe();
        _watching = s.upward && s.length >= 0.2f && s.length <= 1.0f / 3.0f && s.seconds >= 0.06f && s.seconds <= 0.2f &&
                    s.degreesFromVertical <= 30;
        _serve = serve;
        // Uses the ball's x from the last finished frame, so the side is fixed at the hit, not at
        // the bounce.
        _fromRight = _ballX < 0;
    }
    void afterFrame(const engine::Runtime&, const game::Ball& ball, const game::AutoPlayer& autoplayer) override {
        _auto = &autoplayer;
        _ballX = ball.transform().position().x;
        if (_watching && ball.ballstate && ball.ballstate->firstBounceArea != game::CourtArea::None)
            settle(ball.ballstate->firstBounceArea);
    }

private:
    void settle(game::CourtArea first) {
        if (!_watching) return;
        _watching = false;
        ++natural;
        using game::CourtArea;
        bool in;
        // A serve must land in the one box matching its side: struck at x = -2, only
        // OpponentServiceRight counts. In a rally any of the three opponent areas will do.
        if (_serve) in = first == (_fromRight ? CourtArea::OpponentServiceRight : CourtArea::OpponentServiceLeft);
        else in = first == CourtArea::OpponentBack || first == CourtArea::OpponentServiceRight || first == CourtArea::OpponentServiceLeft;
        naturalIn += in ? 1 : 0;
    }
    int _shots = 0;
    bool _watching = false, _serve = false, _fromRight = false;
    float _ballX = 0;
    // Borrowed from the simulation and refreshed each frame, not owned.
    const game::AutoPlayer* _auto = nullptr;
};

// Seeds run from 1 to the given number in every row, so rows differ by skill and opponent, not by
// seeds. Each match gets a new Runtime and Tally.
Figures play(const Row& row, const std::string& player, int seeds) {
    Figures f;
    std::vector<int> rallies;
    for (int seed = 1; seed <= seeds; ++seed) {
        engine::Runtime rt;
        if (!app::prepareSimulation(rt, static_cast<std::uint64_t>(seed), player, row.opponent, 1)) std::exit(2);
        Tally tally;
        const app::MatchResult r = app::simulateMatch(rt, row.skill, 60, &tally);
        ++f.matches;
        // An undecided match still counts in matches, so it lowers the win rate.
        f.wins += r.decided && r.userWon ? 1 : 0;
        f.seconds += r.seconds;
        rallies.insert(rallies.end(), tally.rallies.begin(), tally.rallies.end());
        f.natural += tally.natural;
        f.naturalIn += tally.naturalIn;
    }
    if (!rallies.empty()) {
        std::sort(rallies.begin(), rallies.end());
        // With an even count this takes the upper middle value: 2, 3, 5, 9 gives 5.
        f.medianShots = rallies[rallies.size() / 2];
    }
    return f;
}

} // namespace

int main(int argc, char** argv) {
    int seeds = 100;
    std::string player = "dedalez";
    if (argc >= 2 && !std::strcmp(argv[1], "--grid")) {
        if (argc == 2 || (argc == 3 && !std::strcmp(argv[2], "--coarse"))) return bench::runSwipeGrid(argc == 3);
        std::fprintf(stderr, "usage: quobble-balance --grid [--coarse]\n");
        return 2;
    }
    // Options come in pairs, so a flag without its value falls through to the usage message.
    for (int i = 1; i < argc; i += 2) {
        const bool hasValue = i + 1 < argc;
        if (hasValue && !std::strcmp(argv[i], "--seeds")) {
            // Text that is not a number reads as 0 and becomes 1, which keeps the divisions by
            // matches valid.
            seeds = std::max(1, std::atoi(argv[i + 1]));
        } else if (hasValue && !std::strcmp(argv[i], "--player")) {
            player = argv[i + 1];
        } else {
            std::fprintf(stderr, "usage: quobble-balance [--seeds N] [--player ALIAS] | --grid [--coarse]\n");
            return 2;
        }
    }
    const Row rows[] = {{0.3f, "ecce", 1}, {0.3f, "prstova", 2}, {0.3f, "knuckliger", 3}, {0.7f, "ecce", 1}, {0.7f, "prstova", 2},
                        {0.7f, "knuckliger", 3}, {1.0f, "ecce", 1}, {1.0f, "prstova", 2}, {1.0f, "knuckliger", 3}};
    const int n = static_cast<int>(std::size(rows));
    // One process per row: the game's state is per process, and the rows are independent.
    std::vector<int> pipes(n);
    std::vector<pid_t> children(n);
    for (int i = 0; i < n; ++i) {
        int fd[2];
        if (pipe(fd) != 0) return 1;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fd[0]);
            const Figures f = play(rows[i], player, seeds);
            // The few bytes fit in the pipe's buffer, so a child can finish before the parent
            // reads. _exit skips the exit handlers and stdio flushing inherited from the parent.
            if (write(fd[1], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) _exit(1);
            _exit(0);
        }
        // The parent must drop its write end, or a child that dies without writing would leave the
        // read below waiting forever instead of seeing end of file. Closing before the next fork
        // also keeps later children from inheriting it.
        close(fd[1]);
        pipes[i] = fd[0];
        children[i] = pid;
    }
    // Printed after the forks, so no child holds a buffered copy of the heading.
    std::printf("%-6s %-12s %-4s %8s %9s %11s %13s %10s\n", "skill", "opponent", "tier", "matches", "win rate", "shots/rally",
                "natural in", "match s");
    for (int i = 0; i < n; ++i) {
        Figures f;
        // Blocks until this row's child writes or exits, so rows print in table order whichever
        // finishes first. A short read marks the row as failed and the others still print.
        const bool ok = read(pipes[i], &f, sizeof f) == static_cast<ssize_t>(sizeof f);
        int status = 0;
        waitpid(children[i], &status, 0);
        if (!ok) {
            std::printf("%-6.1f %-12s %-4d (failed)\n", rows[i].skill, rows[i].opponent, rows[i].tier);
            continue;
        }
        std::printf("%-6.1f %-12s %-4d %8d %8.0f%% %11.0f %7.0f%% (%d) %9.1f\n", rows[i].skill, rows[i].opponent, rows[i].tier, f.matches,
                    100.0 * f.wins / f.matches, f.medianShots, f.natural ? 100.0 * f.naturalIn / f.natural : 0.0, f.natural,
                    f.seconds / f.matches);
    }
    return 0;
}
