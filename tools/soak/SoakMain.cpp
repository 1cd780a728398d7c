// quobble-soak: plays the game with random input and fails on a crash, a stuck state, a
// growing heap or a save that does not parse (see Soak.h).
//
//   quobble-soak [--minutes M | --matches N] [--seed S] [--fps N] [--data-dir DIR] [--replay-out FILE]
//   quobble-soak --replay FILE [--seed S] [--fps N]
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FileSettingsStore.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/SettingsStore.h"
#include "game/scenes/GameScenes.h"
#include "tools/soak/Soak.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace {

const char* kUsage =
    "usage: quobble-soak [--minutes M | --matches N] [--seed S] [--fps N] [--data-dir DIR] [--replay-out FILE]\n"
    "       quobble-soak --replay FILE [--seed S] [--fps N]";

template <class T>
bool whole(std::string_view s, T& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

int usage(const std::string& why) {
    std::fprintf(stderr, "quobble-soak: %s\n%s\n", why.c_str(), kUsage);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    soak::Soak::Options options;
    bool ownDataDir = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool hasValue = i + 1 < argc;
        const std::string_view v = hasValue ? argv[i + 1] : "";
        if (a == "--help") {
            std::printf("%s\n", kUsage);
            return 0;
        }
        if (!hasValue) return usage(std::string(a) + " needs a value");
        ++i;
        if (a == "--minutes") {
            char* end = nullptr;
            options.minutes = std::strtod(argv[i], &end);
            if (*end || !std::isfinite(options.minutes) || options.minutes <= 0 || options.minutes > 1e6)
                return usage("--minutes needs a number of game minutes");
        } else if (a == "--matches") {
            if (!whole(v, options.matches) || options.matches < 1) return usage("--matches needs a count");
        } else if (a == "--seed") {
            if (!whole(v, options.seed)) return usage("--seed needs a whole number");
        } else if (a == "--fps") {
            if (!whole(v, options.fps) || options.fps < 1 || options.fps > 1000) return usage("--fps needs a number from 1 to 1000");
        } else if (a == "--data-dir") {
            options.dataDir = v;
            ownDataDir = false;
        } else if (a == "--replay-out") {
            options.replayOut = v;
        } else if (a == "--replay") {
            options.replayIn = v;
        } else {
            return usage("unknown argument \"" + std::string(a) + "\"");
        }
    }
    if (ownDataDir) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quobble-soak-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return usage("cannot make a data directory");
        options.dataDir = pattern;
    }

    // The game's own set-up, as the headless runner has it: a file store in the data
    // directory, the seed, the scenes, the services pumped each frame.
    engine::Log::setEcho(false);
    engine::Random::seed(options.seed);
    engine::SettingsStore::setActive(std::make_shared<engine::FileSettingsStore>(options.dataDir));
    int code;
    {
        engine::Runtime rt({1136, 640, false});
        game::registerGame(rt);
        rt.addPlatformPump([] {
            if (auto* services = engine::GameServices::active()) services->pump();
        });
        const std::filesystem::path dataDir = options.dataDir;
        soak::Soak soak(rt, std::move(options));
        code = soak.run();
        if (code == 0 && ownDataDir) {
            engine::SettingsStore::setActive(nullptr);
            std::error_code ec;
            std::filesystem::remove_all(dataDir, ec);
        } else if (code != 0) {
            std::fprintf(stderr, "quobble-soak: the data directory is kept: %s\n", dataDir.c_str());
        }
    }
    return code;
}
