// libFuzzer target: any bytes as the game's arguments (split at NUL bytes). Parsing must never
// crash; a refusal says why; an accepted command line holds only values the game can honour.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) args.emplace_back();
        else args.back() += static_cast<char>(data[i]);
    }
    std::string error;
    const auto c = app::CommandLine::parse(args, error);
    if (!c) {
        check(!error.empty(), "a refusal without a reason");
        return 0;
    }
    check(c->fps >= 1 && c->fps <= 1000, "fps range");
    check(c->width >= app::CommandLine::kMinSide && c->width <= app::CommandLine::kMaxSide, "width range");
    check(c->height >= app::CommandLine::kMinSide && c->height <= app::CommandLine::kMaxSide, "height range");
    check(c->venue >= 1 && c->venue <= 5, "venue range");
    check(std::isfinite(c->skill) && c->skill >= 0 && c->skill <= 1, "skill range");
    check(c->player != c->opponent, "the user against themself");
    check(c->simulate.empty() || c->simulate == "match", "an unknown simulation");
    check(!(c->simulate == "match" && !c->dataDir.empty()), "a data directory a simulation ignores");
    return 0;
}
