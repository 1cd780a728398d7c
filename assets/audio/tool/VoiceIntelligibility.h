#pragma once
// How well the umpire's lines can be made out, against espeak-ng's plain voice speaking the
// same words: every call and every distinct score announcement, heard by the recogniser
// with its whole dictionary and with the umpire's vocabulary only. quobble-voicecheck
// prints the table; a test holds the game's clips to at least the plain voice's score.

#include <filesystem>
#include <string>
#include <vector>

#include "assets/audio/tool/SpeechRecognizer.h"

namespace audiogen {

class VoiceIntelligibility {
public:
    struct Line {
        std::string path; // the clip's resource path ("Voices/Out", "Voices/score/15-30")
        std::string text; // what it says
    };
    struct Heard {
        std::string open;     // with the whole dictionary (empty when not asked for)
        std::string umpire;   // with the umpire's vocabulary
        int openWords = 0;    // words of the line among them
        int umpireWords = 0;
    };
    struct Row {
        Line line;
        Heard plain, game;
    };

    // The four calls, then each score announcement once.
    static std::vector<Line> umpireLines();
    // Every word the umpire says, once each, in order of first use.
    static std::vector<std::string> umpireVocabulary();

    // Hears each line spoken by `espeak` with its plain voice and read from the game's clip
    // (`resources`/path.wav), on up to `threads` lines at once; with the whole dictionary
    // too unless `umpireOnly` (that listener is several times slower). Throws
    // std::runtime_error when a clip is missing or a program fails.
    static std::vector<Row> measure(const std::filesystem::path& resources, const std::string& espeak,
                                    const SpeechRecognizer& recognizer, const std::filesystem::path& scratch, unsigned threads,
                                    bool umpireOnly = false);
};

} // namespace audiogen
