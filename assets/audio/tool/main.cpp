// quobble-audiogen: makes every sound, voice and the music of the game below a resource
// root. Run by the build (assets/audio/CMakeLists.txt); by hand:
//
//   quobble-audiogen --out DIR [--espeak PROGRAM] [--scratch DIR] [--list FILE]
//                    [--stamp FILE] [--threads N] [--wav-music] [--only PREFIX]
//
// --only makes just the resources whose path starts with PREFIX (for listening to one
// sound while tuning it); list and stamp are then not written. Exits non-zero, naming
// every failed file, when anything could not be made.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

#include "assets/audio/tool/AssetWriter.h"
#include "assets/audio/tool/AudioCatalog.h"

namespace {

int usage(const char* why) {
    std::fprintf(stderr, "quobble-audiogen: %s\n"
                         "usage: quobble-audiogen --out DIR [--espeak PROGRAM] [--scratch DIR] [--list FILE]\n"
                         "                        [--stamp FILE] [--threads N] [--wav-music] [--only PREFIX]\n", why);
    return 2;
}

bool writeText(const std::filesystem::path& file, const std::string& text) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::trunc);
    out << text;
    out.close();
    return bool(out);
}

} // namespace

int main(int argc, char** argv) {
    audiogen::AudioCatalog::Options options;
    std::filesystem::path out, list, stamp;
    std::string only;
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    bool scratchGiven = false;

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--wav-music") { options.ogg = false; continue; }
        if (arg != "--out" && arg != "--espeak" && arg != "--scratch" && arg != "--list" && arg != "--stamp" &&
            arg != "--threads" && arg != "--only")
            return usage(("unknown argument " + std::string(arg)).c_str());
        if (!(v = value())) return usage(("missing value after " + std::string(arg)).c_str());
        if (arg == "--out") out = v;
        else if (arg == "--espeak") options.espeak = v;
        else if (arg == "--scratch") { options.scratch = v; scratchGiven = true; }
        else if (arg == "--list") list = v;
        else if (arg == "--stamp") stamp = v;
        else if (arg == "--only") only = v;
        else if (arg == "--threads") threads = unsigned(std::max(1, std::atoi(v)));
    }
    if (out.empty()) return usage("--out is required");
    if (!scratchGiven)
        options.scratch = std::filesystem::temp_directory_path() / ("quobble-audiogen-" + std::to_string(getpid()));

    std::vector<audiogen::AudioAsset> assets = audiogen::AudioCatalog::assets(options);
    if (!only.empty()) std::erase_if(assets, [&](const audiogen::AudioAsset& a) { return !a.path.starts_with(only); });
    if (assets.empty()) return usage("nothing matches --only");

    std::error_code ec;
    std::filesystem::create_directories(options.scratch, ec);
    const audiogen::AssetWriter::Report report = audiogen::AssetWriter::run(assets, out, threads);
    // Each take removes its own file; only an emptied folder goes, never anything else in it.
    if (!scratchGiven) std::filesystem::remove(options.scratch, ec);

    for (const std::string& e : report.errors) std::fprintf(stderr, "quobble-audiogen: %s\n", e.c_str());
    if (!report.errors.empty()) {
        std::fprintf(stderr, "quobble-audiogen: %zu of %zu files failed\n", report.errors.size(), assets.size());
        return 1;
    }

    std::size_t bytes = 0, written = 0;
    for (const auto& r : report.results) {
        bytes += r.bytes;
        written += r.written ? 1 : 0;
    }
    char summary[256];
    std::snprintf(summary, sizeof summary, "%zu files, %zu bytes, %zu rewritten, %.2f s on %u threads\n",
                  report.results.size(), bytes, written, report.seconds, threads);
    std::printf("quobble-audiogen: %s", summary);

    if (only.empty()) {
        for (const std::string& file : audiogen::AssetWriter::removeStale(out, {"Audio", "Voices", "Music"}, report))
            std::printf("quobble-audiogen: removed stale %s\n", file.c_str());
        if (!list.empty() && !writeText(list, audiogen::AssetWriter::listing(report)))
            return std::fprintf(stderr, "quobble-audiogen: cannot write %s\n", list.c_str()), 1;
        if (!stamp.empty() && !writeText(stamp, summary))
            return std::fprintf(stderr, "quobble-audiogen: cannot write %s\n", stamp.c_str()), 1;
    }
    return 0;
}
