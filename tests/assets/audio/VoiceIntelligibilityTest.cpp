// The umpire's clips as the build made them, heard by the pocketsphinx recogniser with the
// umpire's vocabulary: every call is made out as itself, and the clips lose no more words
// than espeak-ng's plain voice saying the same lines. Skipped where pocketsphinx (Debian
// packages pocketsphinx, pocketsphinx-en-us) or espeak-ng is not installed.
// quobble-voicecheck prints the whole table, with the recogniser's whole dictionary too.
#include "assets/audio/tool/SpeechRecognizer.h"
#include "assets/audio/tool/VoiceIntelligibility.h"

#include "assets/audio/tool/EspeakRunner.h"
#include "tests/engine/platform/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace audiogen {
namespace {

TEST(SpeechRecognizerWords, CountsTheLinesWordsAmongThoseHeard) {
    const struct {
        const char* said;
        const char* heard;
        int found;
    } cases[] = {
        {"Fault", "fault", 1},
        {"Game, set and match", "in all set and let out", 2}, // case and punctuation aside
        {"Thirty all", "thirty all all", 2},                  // each word of the line counts once
        {"Fifteen all", "thirty", 0},
        {"Love all", "all all", 1},                           // a heard word matches once
        {"Deuce", "", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(SpeechRecognizer::wordsHeard(c.said, c.heard), c.found) << c.said << " / " << c.heard;
}

TEST(VoiceIntelligibility, TheUmpiresClipsAreMadeOutAtLeastAsWellAsThePlainVoice) {
    const std::filesystem::path resources = std::filesystem::path(QT_TEST_BINARY_DIR) / "Resources";
    if (!std::filesystem::exists(resources / "Voices" / "Out.wav")) GTEST_SKIP() << "the build made no voices in " << resources;
    try {
        if (EspeakRunner::run({"espeak-ng", "--version"}) != 0) GTEST_SKIP() << "espeak-ng does not run";
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "espeak-ng is not installed";
    }
    const SpeechRecognizer recognizer;
    if (!recognizer.available()) GTEST_SKIP() << "pocketsphinx and its US English model are not installed";

    testsupport::ScratchDirectory scratch;
    const auto rows = VoiceIntelligibility::measure(resources, "espeak-ng", recognizer, scratch.path(), 4, true);
    int plain = 0, game = 0;
    for (const auto& row : rows) {
        plain += row.plain.umpireWords;
        game += row.game.umpireWords;
        if (row.line.path.find("/score/") == std::string::npos) {
            EXPECT_EQ(row.game.umpire, SpeechRecognizer::words(row.line.text).front()) << "the call " << row.line.text;
        }
    }
    EXPECT_GE(game, plain);
}

} // namespace
} // namespace audiogen
