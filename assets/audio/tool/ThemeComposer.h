#pragma once
// Writes the game's theme ("Music/theme"): a cheerful, driving loop of 60 bars at
// 137 beats per minute (a bar lasts exactly 1.75 s, 105 s in all). It climbs from an
// intro through two verses, a calmer bridge and a build-up to a triumphant chorus in a
// higher key that starts exactly 63 s in, where the game starts the music after a won
// match, and an outro that leads back into the intro.
//
// Melodies are written as text: "E4:2 G4:2 C5:4 | ..." gives pitch (or "-" for a rest)
// and length in sixteenths; "|" separates bars and each bar must add up to 16.
// Chords are named one per bar: "C G Am F", with an optional "7" for a dominant seventh.

#include <string_view>
#include <vector>

#include "assets/audio/tool/ThemeScore.h"

namespace audiogen {

class ThemeComposer {
public:
    static constexpr std::string_view triumphSection = "triumph";

    static ThemeScore compose();

    // Parsers of the notation above; each throws std::invalid_argument naming the bad token.
    static int parsePitch(std::string_view name);                // "C#6" -> 85
    static std::vector<int> parseChord(std::string_view name);   // "Am" -> {9, 0, 4}, root first
    static std::vector<ThemeScore::Note> parseMelody(std::string_view text, double startBeat, int bars,
                                                     float velocity);
};

} // namespace audiogen
