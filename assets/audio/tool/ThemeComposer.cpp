/*
 * Turns a fixed table of section plans into a complete score of timed events. compose walks the
 * table in order and hands each plan, with its first bar, to a SectionWriter, which appends drums,
 * bass and harmony bar by bar and then the lead line. Chord names and melody text go through the
 * parsers at that moment, so a typing slip in the tables surfaces as an exception from compose.
 * Positions are worked out in beats from the start of the loop, and the bar counter carried from
 * plan to plan is what joins the sections.
 */
#include "assets/audio/tool/ThemeComposer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace audiogen {

namespace {

using Piece = DrumKit::Piece;

// Picks the drum, bass and harmony patterns of a section, and whether the lead gets an octave
// double or the section a riser.
enum class Groove { Intro, Drive, DriveFull, HalfTime, Build, Triumph, Outro };

// One section as written down. The views point at string literals, so a Plan can be kept and
// passed by reference without owning text.
struct Plan {
    std::string_view name;
    int bars;
    std::string_view chords;
    std::string_view melody;
    Groove groove;
    float lead;  // the lead's velocity; 0 for none
};

// Every bar adds up to 16. The first literal ends in "|" because the two are joined into one text;
// a "|" after the last bar would count as an extra, empty bar and be refused.
constexpr std::string_view melodyA =
    "E4:2 G4:2 C5:4 B4:2 C5:2 D5:4 | B4:4 G4:4 D4:4 -:4 | C5:2 B4:2 A4:2 E4:2 A4:4 C5:4 | A4:6 G4:2 F4:4 -:4 |"
    "E4:2 G4:2 C5:4 D5:2 E5:2 D5:4 | B4:2 D5:2 G5:4 F5:2 E5:2 D5:4 | C5:4 A4:4 F4:2 A4:2 C5:4 | D5:8 B4:4 G4:4";
// Same as melodyA for six bars; the last two climb to a held G5 instead of falling back to G4.
constexpr std::string_view melodyA2 =
    "E4:2 G4:2 C5:4 B4:2 C5:2 D5:4 | B4:4 G4:4 D4:4 -:4 | C5:2 B4:2 A4:2 E4:2 A4:4 C5:4 | A4:6 G4:2 F4:4 -:4 |"
    "E4:2 G4:2 C5:4 D5:2 E5:2 D5:4 | B4:2 D5:2 G5:4 F5:2 E5:2 D5:4 | C5:2 D5:2 F5:4 E5:2 D5:2 C5:4 | B4:4 D5:4 G5:8";
constexpr std::string_view melodyB =
    "A4:4 C5:4 E5:6 D5:2 | C5:4 A4:4 F4:8 | G4:4 C5:4 E5:4 G5:4 | F5:6 E5:2 D5:8 |"
    "E5:4 A5:4 C6:6 B5:2 | A5:4 F5:4 C5:8 | D5:4 F5:4 A5:4 D6:4 | B5:8 G#5:8";
// The last bar rests for half its length and then runs up A, C#, E, G, the notes of its A7 chord,
// which pulls into the D major of the next section.
constexpr std::string_view melodyBuild =
    "A4:2 A4:2 A4:2 C5:2 A4:4 F4:4 | B4:2 B4:2 B4:2 D5:2 B4:4 G4:4 | G4:2 G4:2 B4:2 E5:2 D5:4 B4:4 | C5:4 E5:4 A5:8 |"
    "A4:2 C5:2 F5:4 E5:2 C5:2 A4:4 | B4:2 D5:2 G5:4 F5:2 D5:2 B4:4 | C#5:4 E5:4 A5:8 | -:8 A4:2 C#5:2 E5:2 G5:2";
constexpr std::string_view melodyTriumph =
    "F#5:6 E5:2 D5:4 A4:4 | E5:6 D5:2 C#5:4 A4:4 | D5:4 F#5:4 B5:6 A5:2 | G5:4 F#5:4 E5:4 D5:4 |"
    "F#5:6 E5:2 D5:4 F#5:4 | A5:6 G5:2 F#5:4 E5:4 | D5:4 E5:4 G5:4 B5:4 | A5:12 -:4 |"
    "F#5:2 A5:2 D6:4 C#6:2 B5:2 A5:4 | C#6:2 B5:2 A5:4 E5:4 C#5:4 | D5:2 F#5:2 B5:4 A5:2 F#5:2 D5:4 | G5:4 B5:4 D6:4 B5:4 |"
    "B5:4 G5:4 E5:4 G5:4 | A5:4 G5:4 E5:4 C#5:4 | D5:4 F#5:4 A5:8 | D6:8 -:8";
// The closing run D, E, F, G over a G chord leads back to the C chord on which the loop starts
// again.
constexpr std::string_view melodyOutro =
    "D5:4 F5:4 Bb4:8 | C5:4 A4:4 F4:8 | E4:4 G4:4 C5:8 | B4:8 G4:8 |"
    "F4:4 D4:4 Bb3:8 | A3:4 C4:4 F4:8 | G4:16 | -:8 D4:2 E4:2 F4:2 G4:2";

// Order and bar counts fix the timing: 4 + 8 + 8 + 8 + 8 = 36 bars come before the triumph, and 36
// times 1.75 s is 63 s. Adding or dropping a bar earlier moves the chorus. Each row needs one
// chord per bar, and a melody of as many bars unless its lead is 0.
constexpr std::array<Plan, 7> plan{{
    {"intro", 4, "C Am F G", "", Groove::Intro, 0.0f},
    {"verse", 8, "C G Am F C G F G", melodyA, Groove::Drive, 0.8f},
    {"verse2", 8, "C G Am F C G F G", melodyA2, Groove::DriveFull, 0.85f},
    {"bridge", 8, "Am F C G Am F Dm E", melodyB, Groove::HalfTime, 0.7f},
    {"build", 8, "F G Em Am F G A A7", melodyBuild, Groove::Build, 0.85f},
    {ThemeComposer::triumphSection, 16, "D A Bm G D A G A D A Bm G Em A D D", melodyTriumph, Groove::Triumph, 1.0f},
    {"outro", 8, "Bb F C G Bb F G G", melodyOutro, Groove::Outro, 0.7f},
}};

// Cuts text into parts with the spaces trimmed off both ends. The parts are views into the text,
// so it must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    // The bound is inclusive so that a separator at the very end still yields one last, empty
    // part.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find(separator, at), text.size());
        std::string_view part = text.substr(at, end - at);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        // Runs of spaces give no empty tokens, but an empty bar between two "|" is kept, so that
        // the bar count stays honest and parseMelody can refuse it.
        if (!part.empty() || separator == '|') parts.push_back(part);
        at = end + 1;
    }
    return parts;
}

// Semitones above C for a capital letter, -1 for anything else, which both parsers turn into an
// exception.
int pitchClass(char letter) {
    switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return -1;
    }
}

// Chord tones placed around `centre`, so that consecutive chords move by small steps.
std::vector<int> voice(const std::vector<int>& pitchClasses, int centre) {
    std::vector<int> notes;
    for (int pc : pitchClasses) {
        // Lands each pitch class in the one octave from centre - 6 to centre + 5. With centre 64,
        // C becomes 58 + 2 = 60. The added 12 is needed because % keeps the sign of a negative
        // left side.
        int note = centre - 6 + ((pc - (centre - 6)) % 12 + 12) % 12;
        notes.push_back(note);
    }
    // After sorting, the first note is the lowest one and no longer need be the root.
    std::sort(notes.begin(), notes.end());
    return notes;
}

// Builds the events of one section into the score.
class SectionWriter {
public:
    // Keeps references to the score and the plan, so both must outlive the writer. The chord count
    // is checked here because bass and harmony index the chords by bar without looking again.
    SectionWriter(ThemeScore& score, const Plan& p, int firstBar)
        : _score(score), _plan(p), _first(firstBar) {
        for (std::string_view name : split(p.chords, ' ')) _chords.push_back(ThemeComposer::parseChord(name));
        if (int(_chords.size()) != p.bars)
            throw std::invalid_argument("section " + std::string(p.name) + ": one chord per bar expected");
    }

    void write() {
        for (int bar = 0; bar < _plan.bars; ++bar) {
            drums(bar);
            bass(bar);
            harmony(bar);
        }
        // A lead of 0 also skips the parsing: the intro's empty melody would count as one bar
        // against four and throw.
        if (_plan.lead > 0.0f) {
            auto notes = ThemeComposer::parseMelody(_plan.melody, beat(0, 0), _plan.bars, _plan.lead);
            for (const auto& n : notes) {
                _score.lead.push_back(n);
                // The chorus doubles the lead an octave lower at half the velocity.
                if (_plan.groove == Groove::Triumph) _score.leadDouble.push_back({n.beat, n.beats, n.midi - 12, n.velocity * 0.5f});
            }
        }
        // Sixteen beats from bar 4 of an eight-bar section end exactly on the first beat of the
        // next one.
        if (_plan.groove == Groove::Build) _score.risers.push_back({beat(4, 0), 16.0, 0.6f});
    }

private:
    // Bars count from the start of the section and steps are sixteenths. Bar 2, step 6 of a
    // section that begins at bar 4 is beat 6 * 4 + 1.5 = 25.5.
    double beat(int bar, int step) const { return (_first + bar) * 4.0 + step * 0.25; }
    bool last(int bar) const { return bar == _plan.bars - 1; }
    void hit(int bar, int step, Piece piece, float velocity) { _score.drums.push_back({beat(bar, step), piece, velocity}); }

    void hats(int bar, bool sixteenths, float level) {
        for (int step = 0; step < 16; step += sixteenths ? 1 : 2) {
            // Quarters are loudest, the eighths between them softer and the remaining sixteenths
            // softest; with eighths alone the last case does not arise.
            const float accent = step % 4 == 0 ? 1.0f : step % 2 == 0 ? 0.75f : 0.5f;
            hit(bar, step, Piece::ClosedHat, level * accent);
        }
    }

    // Fills the last quarter of a bar, stepping down from the high tom to the low one.
    void tomFill(int bar) {
        hit(bar, 12, Piece::TomHigh, 0.8f);
        hit(bar, 13, Piece::TomHigh, 0.7f);
        hit(bar, 14, Piece::TomMid, 0.8f);
        hit(bar, 15, Piece::TomLow, 0.9f);
    }

    // Bars are counted within the section, so the odd-bar variations restart with each one. Steps
    // 0, 4, 8 and 12 are the four beats.
    void drums(int bar) {
        const bool odd = bar % 2 == 1;
        switch (_plan.groove) {
        case Groove::Intro:
            hats(bar, false, 0.5f);
            hit(bar, 0, Piece::Kick, 0.8f);
            if (bar >= 2) hit(bar, 8, Piece::Kick, 0.8f);
            // Four snare sixteenths rising from 0.5 to 0.8 lead into the verse.
            if (last(bar))
                for (int s = 12; s < 16; ++s) hit(bar, s, Piece::Snare, 0.5f + 0.1f * float(s - 12));
            break;
        case Groove::Drive:
        case Groove::DriveFull:
        case Groove::Outro: {
            const float level = _plan.groove == Groove::Outro ? 0.8f : 1.0f;
            // The outro's last two bars drop the extra kicks, thinning out towards the sparse
            // intro.
            const bool thin = _plan.groove == Groove::Outro && bar >= 6;
            if (bar == 0) hit(bar, 0, Piece::Crash, 0.7f * level);
            hit(bar, 0, Piece::Kick, level);
            hit(bar, 8, Piece::Kick, 0.9f * level);
            if (!thin) hit(bar, 6, Piece::Kick, 0.7f * level);
            if (odd && !thin) hit(bar, 10, Piece::Kick, 0.6f * level);
            // In the last bar the tom fill takes the place of the snare on step 12.
            if (!last(bar)) {
                hit(bar, 4, Piece::Snare, 0.9f * level);
                hit(bar, 12, Piece::Snare, 0.9f * level);
                if (_plan.groove == Groove::DriveFull) {
                    hit(bar, 4, Piece::Clap, 0.5f);
                    hit(bar, 12, Piece::Clap, 0.5f);
                }
            } else {
                hit(bar, 4, Piece::Snare, 0.9f * level);
                tomFill(bar);
            }
            hats(bar, _plan.groove == Groove::DriveFull, 0.45f * level);
            if (odd) hit(bar, 14, Piece::OpenHat, 0.35f * level);
            break;
        }
        case Groove::HalfTime:
            hit(bar, 0, Piece::Kick, 0.9f);
            hit(bar, 10, Piece::Kick, 0.6f);
            if (odd) hit(bar, 14, Piece::Kick, 0.5f);
            // A single snare on the third beat, in place of the usual second and fourth, makes the
            // same tempo feel half as fast.
            hit(bar, 8, Piece::Snare, 0.8f);
            for (int s = 0; s < 16; s += 4) hit(bar, s, Piece::ClosedHat, 0.4f);
            hit(bar, 6, Piece::OpenHat, 0.25f);
            if (last(bar)) tomFill(bar);
            break;
        case Groove::Build:
            if (bar == 0) hit(bar, 0, Piece::Crash, 0.6f);
            for (int s = 0; s < 16; s += 4) hit(bar, s, Piece::Kick, 0.85f);
            if (bar < 4) {
                hit(bar, 4, Piece::Snare, 0.8f);
                hit(bar, 12, Piece::Snare, 0.8f);
                for (int s = 2; s < 16; s += 4) hit(bar, s, Piece::OpenHat, 0.25f);
            } else {
                // The roll tightens from eighths to sixteenths and swells into the chorus.
                const int stride = bar < 6 ? 2 : 1;
                for (int s = 0; s < 16; s += stride) {
                    // Runs from 0 at bar 4 to 63/64 at the last sixteenth of bar 7, so the snare
                    // grows from 0.35 through 0.65 at bar 6 to about 0.94.
                    const float progress = (float(bar - 4) * 16.0f + float(s)) / 64.0f;
                    hit(bar, s, Piece::Snare, 0.35f + 0.6f * progress);
                }
                hats(bar, false, 0.35f);
            }
            break;
        case Groove::Triumph:
            if (bar % 4 == 0) hit(bar, 0, Piece::Crash, 1.0f);
            hit(bar, 0, Piece::Kick, 1.0f);
            hit(bar, 6, Piece::Kick, 0.7f);
            hit(bar, 8, Piece::Kick, 0.9f);
            hit(bar, 4, Piece::Snare, 1.0f);
            hit(bar, 4, Piece::Clap, 0.6f);
            // Bars 7 and 15 close the two eight-bar halves with a fill instead of the second
            // backbeat.
            if (bar % 8 == 7) {
                tomFill(bar);
            } else {
                hit(bar, 12, Piece::Snare, 1.0f);
                hit(bar, 12, Piece::Clap, 0.6f);
                hit(bar, 14, Piece::OpenHat, 0.35f);
            }
            hats(bar, true, 0.4f);
            break;
        }
    }

    // A pattern holds eight eighths: R is the root, F the fifth above it, O the octave, "-" holds
    // the note before it and "." is silence. "R---F-R-" gives a root of two beats, then a fifth
    // and a root of one beat each.
    void bass(int bar) {
        std::string_view pattern;
        switch (_plan.groove) {
        case Groove::Intro: pattern = bar < 2 ? "........" : "R-R-R-R-"; break;
        case Groove::Drive:
        case Groove::DriveFull: pattern = "RRRORRFO"; break;
        case Groove::HalfTime: pattern = "R---F-R-"; break;
        case Groove::Build: pattern = "RRRRRRRR"; break;
        case Groove::Triumph: pattern = "RRORRFRO"; break;
        case Groove::Outro: pattern = "R-ROR-RO"; break;
        }
        // parseChord puts the root first. Folding it into 40 to 51 keeps the line low whatever the
        // chord: C becomes 48 and A becomes 45.
        const int root = 40 + ((_chords[std::size_t(bar)][0] - 40) % 12 + 12) % 12; // E2 .. D#3
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            const char c = pattern[i];
            // Held eighths were already counted into the length of the note they follow.
            if (c == '.' || c == '-') continue;
            std::size_t length = 1;
            while (i + length < pattern.size() && pattern[i + length] == '-') ++length;
            const int note = c == 'O' ? root + 12 : c == 'F' ? root + 7 : root;
            const float velocity = i % 2 == 0 ? 0.9f : 0.75f;
            // An eighth is two steps and half a beat. Stopping 0.08 beats early leaves a gap, so
            // repeated notes stay separate.
            _score.bass.push_back({beat(bar, int(i) * 2), 0.5 * double(length) - 0.08, note, velocity});
        }
    }

    // Voices the bar's chord in three registers: pads around 64, stabs around 67 and the arpeggio
    // around 76. A level or step left at 0 keeps the stabs or the arpeggio out.
    void harmony(int bar) {
        const std::vector<int>& chord = _chords[std::size_t(bar)];
        const std::vector<int> pad = voice(chord, 64);
        const std::vector<int> stab = voice(chord, 67);
        float padLevel = 0.0f, stabLevel = 0.0f;
        int arpStep = 0; // 0: none, 2: eighths, 1: sixteenths
        switch (_plan.groove) {
        case Groove::Intro: padLevel = 0.5f; arpStep = 2; break;
        case Groove::Drive: padLevel = 0.3f; stabLevel = 0.6f; break;
        case Groove::DriveFull: padLevel = 0.35f; stabLevel = 0.65f; break;
        case Groove::HalfTime: padLevel = 0.6f; arpStep = 2; break;
        // The stabs swell from 0.4 to 0.75 over the eight bars.
        case Groove::Build: padLevel = 0.4f; stabLevel = 0.4f + 0.05f * float(bar); break;
        case Groove::Triumph: padLevel = 0.55f; stabLevel = 0.8f; arpStep = 1; break;
        // The stabs fade from 0.5 to 0.22 while the arpeggio joins halfway, as it will sound in
        // the intro.
        case Groove::Outro: padLevel = 0.5f; stabLevel = 0.5f - 0.04f * float(bar); arpStep = bar >= 4 ? 2 : 0; break;
        }
        _score.pads.push_back({beat(bar, 0), 4.0, pad, padLevel});
        if (stabLevel > 0.0f) {
            // Off-beat stabs drive the verses; the build pumps on every eighth.
            const int first = _plan.groove == Groove::Build ? 0 : 2;
            const int stride = _plan.groove == Groove::Build ? 2 : 4;
            for (int s = first; s < 16; s += stride) _score.stabs.push_back({beat(bar, s), 0.3, stab, stabLevel});
        }
        if (arpStep > 0) {
            std::vector<int> tones = voice(chord, 76);
            // The lowest tone an octave up gives a triad the fourth note that the walk reaches.
            tones.push_back(tones.front() + 12);
            // Up and down the chord: 0 1 2 3 2 1 0 1 ...
            const std::array<int, 6> walk{0, 1, 2, 3, 2, 1};
            // Quieter in the chorus, where the plucks come twice as often.
            const float level = _plan.groove == Groove::Triumph ? 0.3f : 0.45f;
            // s is the position in the bar and k the number of the note. Both restart with the
            // bar, so each chord begins on its lowest tone.
            for (int s = 0, k = 0; s < 16; s += arpStep, ++k) {
                const int index = std::min(walk[std::size_t(k) % walk.size()], int(tones.size()) - 1);
                _score.plucks.push_back({beat(bar, s), 0.25 * arpStep, tones[std::size_t(index)], level});
            }
        }
    }

    ThemeScore& _score;
    const Plan& _plan;
    int _first;
    std::vector<std::vector<int>> _chords;
};

} // namespace

// Gives the MIDI number, where C4 is 60. The accidental is added after the octave is placed, so
// "Cb4" is 59 and lies below C4.
int ThemeComposer::parsePitch(std::string_view name) {
    const auto bad = [&] { return std::invalid_argument("bad pitch \"" + std::string(name) + "\""); };
    if (name.size() < 2) throw bad();
    int pc = pitchClass(name[0]);
    if (pc < 0) throw bad();
    std::size_t at = 1;
    if (name[at] == '#') { ++pc; ++at; }
    else if (name[at] == 'b') { --pc; ++at; }
    int octave = 0;
    const auto [end, error] = std::from_chars(name.data() + at, name.data() + name.size(), octave);
    // The number must use up the rest of the name, so "C4x" and a bare "C#" are both refused.
    if (error != std::errc() || end != name.data() + name.size() || octave < 0 || octave > 8) throw bad();
    return 12 * (octave + 1) + pc;
}

// Returns pitch classes without an octave; "A7" gives {9, 1, 4, 7}. Callers rely on the root
// coming first.
std::vector<int> ThemeComposer::parseChord(std::string_view name) {
    const auto bad = [&] { return std::invalid_argument("bad chord \"" + std::string(name) + "\""); };
    if (name.empty()) throw bad();
    int root = pitchClass(name[0]);
    if (root < 0) throw bad();
    std::size_t at = 1;
    if (at < name.size() && name[at] == '#') { ++root; ++at; }
    else if (at < name.size() && name[at] == 'b') { --root; ++at; }
    bool minor = false, seventh = false;
    if (at < name.size() && name[at] == 'm') { minor = true; ++at; }
    if (at < name.size() && name[at] == '7') { seventh = true; ++at; }
    // Anything left over is an error: in "Cmaj7" the "m" would pass for minor, but the "a" after
    // it is refused.
    if (at != name.size()) throw bad();
    // Brings "Cb" from -1 round to 11 and "B#" from 12 to 0.
    root = (root + 12) % 12;
    std::vector<int> tones{root, (root + (minor ? 3 : 4)) % 12, (root + 7) % 12};
    if (seventh) tones.push_back((root + 10) % 12);
    return tones;
}

// Each bar's start is computed from its index and a running count of sixteenths places the notes
// within it. "E4:2 G4:2 C5:4" falls on beats 0, 0.5 and 1 of its bar.
std::vector<ThemeScore::Note> ThemeComposer::parseMelody(std::string_view text, double startBeat, int bars,
                                                         float velocity) {
    std::vector<ThemeScore::Note> notes;
    const std::vector<std::string_view> barTexts = split(text, '|');
    if (int(barTexts.size()) != bars)
        throw std::invalid_argument("melody has " + std::to_string(barTexts.size()) + " bars, expected " + std::to_string(bars));
    for (std::size_t b = 0; b < barTexts.size(); ++b) {
        int sixteenths = 0;
        for (std::string_view token : split(barTexts[b], ' ')) {
            const std::size_t colon = token.find(':');
            int length = 0;
            // Without a colon the number starts at the token's end, so nothing is read beyond the
            // token before the check below refuses it.
            const char* lengthStart = token.data() + (colon == std::string_view::npos ? token.size() : colon + 1);
            const auto [end, error] = std::from_chars(lengthStart, token.data() + token.size(), length);
            if (colon == std::string_view::npos || error != std::errc() || end != token.data() + token.size() || length <= 0)
                throw std::invalid_argument("bad melody token \"" + std::string(token) + "\"");
            const std::string_view pitch = token.substr(0, colon);
            // A rest adds no note but still moves the position on. Notes stop 0.03 beats early to
            // part them from the next.
            if (pitch != "-")
                notes.push_back({startBeat + double(b) * 4.0 + sixteenths * 0.25, length * 0.25 - 0.03, parsePitch(pitch), velocity});
            sixteenths += length;
        }
        // A short or long bar would leave a hole or run into the next one, so it is refused by its
        // number, counted from 1.
        if (sixteenths != 16)
            throw std::invalid_argument("melody bar " + std::to_string(b + 1) + " lasts " + std::to_string(sixteenths) +
                                        " sixteenths, not 16");
    }
    return notes;
}

ThemeScore ThemeComposer::compose() {
    ThemeScore score;
    score.beatsPerMinute = 960.0 / 7.0; // 1.75 s per bar: the chorus falls on 63 s exactly
    score.beatsPerBar = 4;
    int bar = 0;
    // The first bar recorded for a section is the one its events are written from, so looking up
    // the section gives the place where it really sounds.
    for (const Plan& p : plan) {
        score.sections.push_back({std::string(p.name), bar, p.bars});
        SectionWriter(score, p, bar).write();
        bar += p.bars;
    }
    score.bars = bar;
    return score;
}

} // namespace audiogen
