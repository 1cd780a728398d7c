/*
 * Finds out which words a speech recogniser hears in a clip. hear converts the clip to the
 * recogniser's rate, has hearOnce run the program once per margin and returns the most frequent
 * answer. hearOnce exchanges files with the program: a padded WAV goes in, and its captured stdout
 * is reduced to plain words. The caller can then score the answer with wordsHeard, or narrow the
 * search beforehand by saving the text of wordLoopGrammar to a file and passing its path.
 */
#include "assets/audio/tool/SpeechRecognizer.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

#include "assets/audio/tool/EspeakRunner.h"
#include "assets/audio/tool/Resampler.h"
#include "assets/audio/tool/WavFile.h"

namespace audiogen {

namespace {

constexpr int kRate = 16000;     // what the US English model was trained on
// Seconds of silence either side of the clip, 0.3 s give or take one and a half frames.
constexpr double kMargins[] = {0.285, 0.3, 0.315};

// The process id keeps parallel processes apart and the atomic counter keeps threads and calls
// apart, so hearings can share one directory.
std::filesystem::path scratchName(const std::filesystem::path& dir, std::string_view ext) {
    static std::atomic<unsigned> counter{0};
    return dir / ("heard-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + std::string(ext));
}

// A file that can't be opened reads as an empty string, which later counts as nothing heard.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

bool SpeechRecognizer::available() const {
    // A moment of silence heard end to end: the program runs and its model loads.
    try {
        // What is heard in the 1600 silent frames doesn't matter, only that nothing throws.
        // Filesystem errors derive from std::runtime_error, so a missing temporary directory also
        // gives false.
        hear(SoundBuffer(kRate, std::size_t(kRate / 10)), std::filesystem::temp_directory_path());
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

std::string SpeechRecognizer::hearOnce(const SoundBuffer& at16k, double margin, const std::filesystem::path& scratchDir,
                                       const std::filesystem::path& grammar) const {
    SoundBuffer padded(kRate, 0);
    // The margins come to 4560, 4800 and 5040 frames; the steps of 240 are one and a half of the
    // recogniser's 160-frame hops, which shifts the words against its grid.
    const std::size_t frames = padded.framesFor(margin);
    padded.samples.assign(frames, 0.0f);
    padded.samples.insert(padded.samples.end(), at16k.samples.begin(), at16k.samples.end());
    padded.samples.resize(padded.samples.size() + frames, 0.0f);

    const std::filesystem::path wav = scratchName(scratchDir, ".wav");
    const std::filesystem::path text = scratchName(scratchDir, ".txt");
    {
        // The inner scope closes the stream, so buffered bytes are written out before the program
        // opens the file.
        const std::vector<std::uint8_t> bytes = WavFile::encode(padded);
        std::ofstream out(wav, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + wav.string());
    }
    std::vector<std::string> argv{_program, "-logfn", "/dev/null", "-infile", wav.string()};
    if (!grammar.empty()) argv.insert(argv.end(), {"-jsgf", grammar.string()});
    const int status = EspeakRunner::run(argv, text);
    // The output is read and both scratch files are deleted before the status is checked, so a
    // failed run does not leave them behind.
    const std::string heard = readAll(text);
    std::error_code ec;
    std::filesystem::remove(wav, ec);
    std::filesystem::remove(text, ec);
    if (status != 0)
        throw std::runtime_error(_program + " failed with status " + std::to_string(status) +
                                 " (are the Debian packages pocketsphinx and pocketsphinx-en-us installed?)");
    std::string joined;
    // Rejoining the words with single spaces in lower case lets hear compare hearings as plain
    // strings.
    for (const std::string& w : words(heard)) joined += (joined.empty() ? "" : " ") + w;
    return joined;
}

std::string SpeechRecognizer::hear(const SoundBuffer& clip, const std::filesystem::path& scratchDir,
                                   const std::filesystem::path& grammar) const {
    std::error_code ec;
    // An error here is not reported at once; if the directory can't be used, writing the WAV fails
    // and throws.
    std::filesystem::create_directories(scratchDir, ec);
    const SoundBuffer at16k = Resampler::resample(clip, kRate);
    // The recogniser's frames are 10 ms apart: where a word falls among them can turn "out"
    // into "ah". Three hearings with the clip a few frames later each time, and the words
    // heard most often, measure the clip rather than its luck.
    std::string heard[std::size(kMargins)];
    for (std::size_t i = 0; i < std::size(kMargins); ++i) heard[i] = hearOnce(at16k, kMargins[i], scratchDir, grammar);
    std::size_t best = 1, bestCount = 0; // ties: the middle margin's
    for (std::size_t i = 0; i < std::size(kMargins); ++i) {
        const auto count = std::size_t(std::count(std::begin(heard), std::end(heard), heard[i]));
        // For "out", "ah", "out" the first hearing wins with a count of 2. When all three differ
        // each counts 1, and the middle one replaces the first through the second condition.
        if (count > bestCount || (count == bestCount && i == 1)) {
            best = i;
            bestCount = count;
        }
    }
    return heard[best];
}

std::vector<std::string> SpeechRecognizer::words(std::string_view text) {
    std::vector<std::string> out;
    std::string word;
    for (const char c : text) {
        // std::isalpha is undefined for negative values, which a plain char can hold for bytes
        // outside ASCII.
        const auto u = static_cast<unsigned char>(c);
        // Apostrophes stay inside words and everything else separates them, so "Don't stop-2"
        // gives "don't" and "stop".
        if (std::isalpha(u) || c == '\'') {
            word += static_cast<char>(std::tolower(u));
        } else if (!word.empty()) {
            out.push_back(std::move(word));
            // A moved-from string has unspecified contents, so it is emptied before the next word.
            word.clear();
        }
    }
    if (!word.empty()) out.push_back(std::move(word));
    return out;
}

// Counts the said words that were heard, in any order. Each heard word is used up by its match, so
// "go go" against a single "go" scores 1.
int SpeechRecognizer::wordsHeard(std::string_view said, std::string_view heard) {
    std::vector<std::string> left = words(heard);
    int found = 0;
    for (const std::string& w : words(said)) {
        if (auto it = std::find(left.begin(), left.end(), w); it != left.end()) {
            left.erase(it);
            ++found;
        }
    }
    return found;
}

// Builds a JSGF grammar that accepts one or more vocabulary words in any order. For "out" and "in"
// the last rule's alternatives read "out | in"; entries are inserted as they are, so they must be
// valid in the grammar.
std::string SpeechRecognizer::wordLoopGrammar(const std::vector<std::string>& vocabulary) {
    std::string g = "#JSGF V1.0;\ngrammar words;\npublic <line> = <word>+;\n<word> = ";
    for (std::size_t i = 0; i < vocabulary.size(); ++i) g += (i ? " | " : "") + vocabulary[i];
    return g + ";\n";
}

} // namespace audiogen
