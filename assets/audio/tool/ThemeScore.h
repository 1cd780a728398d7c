#pragma once
// A piece of music as timed events on a beat grid: what the composer writes and the
// renderer plays. Beats count from the start of the loop; the loop is `bars` long.

#include <string>
#include <string_view>
#include <vector>

#include "assets/audio/tool/DrumKit.h"

namespace audiogen {

struct ThemeScore {
    struct Note {
        double beat;
        double beats;
        int midi;
        float velocity;
    };
    struct Chord {
        double beat;
        double beats;
        std::vector<int> midi;
        float velocity;
    };
    struct Hit {
        double beat;
        DrumKit::Piece piece;
        float velocity;
    };
    // A noise swell rising in pitch, leading into a section.
    struct Riser {
        double beat;
        double beats;
        float velocity;
    };
    struct Section {
        std::string name;
        int firstBar;
        int bars;
    };

    double beatsPerMinute = 120.0;
    int beatsPerBar = 4;
    int bars = 0;
    std::vector<Section> sections;
    std::vector<Note> lead, leadDouble, bass, plucks;
    std::vector<Chord> stabs, pads;
    std::vector<Hit> drums;
    std::vector<Riser> risers;

    double secondsPerBeat() const { return 60.0 / beatsPerMinute; }
    double seconds() const { return bars * beatsPerBar * secondsPerBeat(); }
    double barSeconds(int bar) const { return bar * beatsPerBar * secondsPerBeat(); }
    const Section* section(std::string_view name) const {
        for (const Section& s : sections)
            if (s.name == name) return &s;
        return nullptr;
    }
};

} // namespace audiogen
