#pragma once
// The voice clips that the build generates, by the key the game asks for and the words
// the clip says. The audio generator speaks exactly these lines and the game fills its
// clip tables from them, so a key the referee can form never lacks its clip.
//
// Resource paths:
//   call         "Voices/" + key             ("Voices/Fault")
//   announcement "Voices/score/" + file      (scorePath: "Voices/score/30-15", "Voices/score/deuce")
//   result       youWin.key, youLose.key     (full paths)
//   serve shout  maleShouts / femaleShouts keys (full paths)
// An announcement's file is its key (keys such as "15-40" are valid file names), except
// that the eight partial keys share the one clip "match", as they all say the same words.
//
// Score keys put the server's score first, as the referee forms them: "0" to "40" for
// each side, joined by "-"; "deuce" and "advantage"; and, after the point that decides
// the match, the partial keys "0".."40" (receiver's score only) and "0-".."40-"
// (server's score only).

#include <array>
#include <string>
#include <string_view>

namespace game {

class VoiceKeys {
public:
    struct Line {
        std::string_view key;
        std::string_view text;
    };

    struct ScoreLine {
        std::string_view key;
        std::string_view file;
        std::string_view text;
    };

    static constexpr std::string_view callFolder = "Voices/";
    static constexpr std::string_view scoreFolder = "Voices/score/";

    // The umpire's calls, keyed as the match screen shows them.
    static constexpr std::array<Line, 4> calls{{
        {"In", "In"},
        {"Out", "Out"},
        {"Fault", "Fault"},
        {"Let", "Let"},
    }};

    static constexpr std::array<ScoreLine, 25> scores{{
        {"0-0", "0-0", "Love all"},
        {"0-15", "0-15", "Love fifteen"},
        {"0-30", "0-30", "Love thirty"},
        {"0-40", "0-40", "Love forty"},
        {"15-0", "15-0", "Fifteen love"},
        {"15-15", "15-15", "Fifteen all"},
        {"15-30", "15-30", "Fifteen thirty"},
        {"15-40", "15-40", "Fifteen forty"},
        {"30-0", "30-0", "Thirty love"},
        {"30-15", "30-15", "Thirty fifteen"},
        {"30-30", "30-30", "Thirty all"},
        {"30-40", "30-40", "Thirty forty"},
        {"40-0", "40-0", "Forty love"},
        {"40-15", "40-15", "Forty fifteen"},
        {"40-30", "40-30", "Forty thirty"},
        {"deuce", "deuce", "Deuce"},
        {"advantage", "advantage", "Advantage"},
        // After the match-deciding point one side's score is past 40 and drops out of the key.
        {"0", "match", "Game, set and match"},
        {"15", "match", "Game, set and match"},
        {"30", "match", "Game, set and match"},
        {"40", "match", "Game, set and match"},
        {"0-", "match", "Game, set and match"},
        {"15-", "match", "Game, set and match"},
        {"30-", "match", "Game, set and match"},
        {"40-", "match", "Game, set and match"},
    }};

    static constexpr Line youWin{"Voices/you_win", "You win!"};
    static constexpr Line youLose{"Voices/you_lose", "You lose"};

    static constexpr std::array<Line, 3> maleShouts{{
        {"Voices/shout_male1", "Hah!"},
        {"Voices/shout_male2", "Hyah!"},
        {"Voices/shout_male3", "Ugh!"},
    }};
    static constexpr std::array<Line, 3> femaleShouts{{
        {"Voices/shout_female1", "Hah!"},
        {"Voices/shout_female2", "Hyah!"},
        {"Voices/shout_female3", "Ugh!"},
    }};

    static std::string callPath(std::string_view key) { return std::string(callFolder).append(key); }

    static constexpr const ScoreLine* findScore(std::string_view key) {
        for (const ScoreLine& line : scores)
            if (line.key == key) return &line;
        return nullptr;
    }
    // The resource of a key's announcement; empty for a key that has none (nothing is said).
    static std::string scorePath(std::string_view key) {
        const ScoreLine* line = findScore(key);
        return line ? std::string(scoreFolder).append(line->file) : std::string();
    }
};

} // namespace game
