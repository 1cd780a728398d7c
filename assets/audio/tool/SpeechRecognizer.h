#pragma once
// Listens to a clip with the pocketsphinx recogniser (Debian packages pocketsphinx and
// pocketsphinx-en-us) and says which words it made out: the measure of how clearly a
// synthesised line speaks. Two listeners: one that knows only its whole English dictionary,
// and one that knows what may be said (a grammar of words, as a spectator knows the
// umpire's vocabulary), which tells close takes apart where the first hears nonsense in
// both. The program is started with an argument vector, never through a shell.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "assets/audio/tool/SoundBuffer.h"

namespace audiogen {

class SpeechRecognizer {
public:
    // `program` is a path, or a name looked up on PATH.
    explicit SpeechRecognizer(std::string program = "pocketsphinx_continuous") : _program(std::move(program)) {}

    // Whether the program runs and finds its US English model.
    bool available() const;

    // The words heard in `clip`, lower case, one space apart; empty when nothing was made
    // out. With a grammar (a JSGF file) only its sentences can be heard. The clip is heard
    // at the recogniser's 16 kHz, with a moment of silence before and after it, as a line
    // is heard in the game: the recogniser learns the background level from the first
    // frames, and the game's clips begin right at the word. The words heard most often over
    // three margins a frame or so apart come back. Scratch files go to
    // `scratchDir`; several clips may be heard at once. Throws std::runtime_error when the
    // program fails.
    std::string hear(const SoundBuffer& clip, const std::filesystem::path& scratchDir, const std::filesystem::path& grammar = {}) const;

    // The words of a line as the recogniser spells them: lower case, punctuation dropped.
    static std::vector<std::string> words(std::string_view text);
    // How many words of `said` are in `heard`, each heard word matching once, in any order.
    static int wordsHeard(std::string_view said, std::string_view heard);
    // A JSGF grammar that accepts any sequence of `vocabulary`'s words.
    static std::string wordLoopGrammar(const std::vector<std::string>& vocabulary);

private:
    std::string hearOnce(const SoundBuffer& at16k, double margin, const std::filesystem::path& scratchDir,
                         const std::filesystem::path& grammar) const;

    std::string _program;
};

} // namespace audiogen
