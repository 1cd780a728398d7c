/*
 * Measures how well a recogniser makes out the umpire's lines, comparing plain espeak speech with
 * the game's own clips. The lines come from the voice key tables, and their words also form the
 * grammar for the second listener. measure shares the lines out among threads, each filling the
 * row of the line it took, and reports the first failure once all have stopped.
 */
#include "assets/audio/tool/VoiceIntelligibility.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "assets/audio/VoiceKeys.h"
#include "assets/audio/tool/EspeakRunner.h"
#include "assets/audio/tool/WavFile.h"

namespace audiogen {

using game::VoiceKeys;

std::vector<VoiceIntelligibility::Line> VoiceIntelligibility::umpireLines() {
    std::vector<Line> lines;
    for (const VoiceKeys::Line& call : VoiceKeys::calls) lines.push_back({VoiceKeys::callPath(call.key), std::string(call.text)});
    for (const VoiceKeys::ScoreLine& score : VoiceKeys::scores) {
        std::string path = VoiceKeys::scorePath(score.key);
        // Several scores can share one clip, so a path is listed once, with the text that came
        // first.
        if (std::none_of(lines.begin(), lines.end(), [&](const Line& l) { return l.path == path; }))
            lines.push_back({std::move(path), std::string(score.text)});
    }
    return lines;
}

// Each word once, in the order of first use.
std::vector<std::string> VoiceIntelligibility::umpireVocabulary() {
    std::vector<std::string> vocabulary;
    for (const Line& line : umpireLines())
        for (std::string& w : SpeechRecognizer::words(line.text))
            if (std::find(vocabulary.begin(), vocabulary.end(), w) == vocabulary.end()) vocabulary.push_back(std::move(w));
    return vocabulary;
}

std::vector<VoiceIntelligibility::Row> VoiceIntelligibility::measure(const std::filesystem::path& resources, const std::string& espeak,
                                                                     const SpeechRecognizer& recognizer,
                                                                     const std::filesystem::path& scratch, unsigned threads,
                                                                     bool umpireOnly) {
    std::error_code ec;
    std::filesystem::create_directories(scratch, ec);
    const std::filesystem::path grammar = scratch / "umpire.gram";
    {
        // The inner block closes the file before any recogniser reads it.
        std::ofstream out(grammar, std::ios::trunc);
        out << SpeechRecognizer::wordLoopGrammar(umpireVocabulary());
        if (!out) throw std::runtime_error("cannot write " + grammar.string());
    }
    // espeak-ng's own defaults: its standard English voice at its standard rate and pitch.
    const EspeakRunner plainVoice(espeak);
    const EspeakRunner::Style plain{"en", 175, 50, 100};

    const std::vector<Line> lines = umpireLines();
    // Sized up front so that threads can write without a lock: the counter hands out each index
    // once, and no row moves.
    std::vector<Row> rows(lines.size());
    std::atomic<std::size_t> next{0};
    std::mutex failMutex;
    std::string failure;
    auto work = [&] {
        for (std::size_t i; (i = next++) < lines.size();) {
            try {
                Row& row = rows[i];
                row.line = lines[i];
                auto hearBoth = [&](const SoundBuffer& clip, Heard& h) {
                    // With umpireOnly the open hearing is skipped and its text stays empty.
                    if (!umpireOnly) h.open = recognizer.hear(clip, scratch);
                    h.umpire = recognizer.hear(clip, scratch, grammar);
                    h.openWords = SpeechRecognizer::wordsHeard(row.line.text, h.open);
                    h.umpireWords = SpeechRecognizer::wordsHeard(row.line.text, h.umpire);
                };
                // The index in the name keeps threads from overwriting each other's speech.
                const std::filesystem::path scratchWav = scratch / ("plain-" + std::to_string(i) + ".wav");
                hearBoth(plainVoice.speak(plain, row.line.text, scratchWav), row.plain);
                const std::filesystem::path file = resources / (row.line.path + ".wav");
                std::ifstream in(file, std::ios::binary);
                if (!in) throw std::runtime_error("no clip " + file.string());
                const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                hearBoth(WavFile::decode(bytes), row.game);
            } catch (const std::exception& e) {
                // An exception must not leave a thread, so its text is kept for the caller. Moving
                // the counter to the end stops further lines from being taken, while those already
                // begun run to their end.
                const std::lock_guard lock(failMutex);
                if (failure.empty()) failure = e.what();
                next = lines.size();
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::max(1u, threads); ++t) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
    // Only after the joins, as the workers read the grammar, and before the throw, so that a
    // failed run removes it too.
    std::filesystem::remove(grammar, ec);
    if (!failure.empty()) throw std::runtime_error(failure);
    return rows;
}

} // namespace audiogen
