// quobble-voicecheck: how well the umpire's clips can be made out, line by line, beside
// espeak-ng's plain voice speaking the same words, as the pocketsphinx recogniser hears
// them (Debian packages pocketsphinx and pocketsphinx-en-us).
//
//   quobble-voicecheck --resources DIR [--espeak PROGRAM] [--threads N]
//
// DIR is the resource root the build writes (build/release/Resources). Each row shows what
// was heard with the recogniser's whole dictionary and, after the bar, with the umpire's
// vocabulary only; the totals count the line's words among them. Exits 1 when the clips
// score below the plain voice on either total, 2 on bad arguments or a failure.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>

#include "assets/audio/tool/SpeechRecognizer.h"
#include "assets/audio/tool/VoiceIntelligibility.h"

namespace {

int usage(const std::string& why) {
    std::fprintf(stderr, "quobble-voicecheck: %s\nusage: quobble-voicecheck --resources DIR [--espeak PROGRAM] [--threads N]\n",
                 why.c_str());
    return 2;
}

std::string cell(const std::string& open, const std::string& umpire) {
    return (open.empty() ? "-" : open) + " | " + (umpire.empty() ? "-" : umpire);
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path resources;
    std::string espeak = "espeak-ng";
    unsigned threads = std::max(1u, std::thread::hardware_concurrency() / 2);
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) return usage("missing value after " + std::string(arg));
        const char* v = argv[++i];
        if (arg == "--resources") resources = v;
        else if (arg == "--espeak") espeak = v;
        else if (arg == "--threads") threads = unsigned(std::max(1, std::atoi(v)));
        else return usage("unknown argument " + std::string(arg));
    }
    if (resources.empty()) return usage("--resources is required");

    const audiogen::SpeechRecognizer recognizer;
    if (!recognizer.available()) return usage("pocketsphinx_continuous cannot be run (Debian packages pocketsphinx, pocketsphinx-en-us)");
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / ("quobble-voicecheck-" + std::to_string(getpid()));
    std::vector<audiogen::VoiceIntelligibility::Row> rows;
    try {
        rows = audiogen::VoiceIntelligibility::measure(resources, espeak, recognizer, scratch, threads);
    } catch (const std::exception& e) {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
        return usage(e.what());
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);

    int words = 0, plainOpen = 0, gameOpen = 0, plainUmpire = 0, gameUmpire = 0;
    std::printf("%-22s %-40s %s\n", "line", "plain espeak-ng: heard | umpire words", "game clip: heard | umpire words");
    for (const auto& row : rows) {
        std::printf("%-22s %-40s %s\n", row.line.text.c_str(), cell(row.plain.open, row.plain.umpire).c_str(),
                    cell(row.game.open, row.game.umpire).c_str());
        words += int(audiogen::SpeechRecognizer::words(row.line.text).size());
        plainOpen += row.plain.openWords;
        gameOpen += row.game.openWords;
        plainUmpire += row.plain.umpireWords;
        gameUmpire += row.game.umpireWords;
    }
    std::printf("\nwords made out of %d: plain espeak-ng %d (dictionary), %d (umpire words); game clips %d, %d\n", words, plainOpen,
                plainUmpire, gameOpen, gameUmpire);
    return gameOpen >= plainOpen && gameUmpire >= plainUmpire ? 0 : 1;
}
