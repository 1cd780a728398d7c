#pragma once
// The theme's pitched instruments. Each call renders one note (or chord) from its onset
// to the end of its release into `out`, which is resized but keeps its capacity, so the
// renderer can reuse one buffer for every note.

#include <vector>

namespace audiogen {

class Instruments {
public:
    explicit Instruments(int sampleRate) : _rate(float(sampleRate)) {}

    static float midiToHz(int midi);

    void lead(std::vector<float>& out, int midi, double seconds, float velocity) const;
    void bass(std::vector<float>& out, int midi, double seconds, float velocity) const;
    void pluck(std::vector<float>& out, int midi, double seconds, float velocity) const;
    void stab(std::vector<float>& out, const std::vector<int>& chord, double seconds, float velocity) const;
    void pad(std::vector<float>& out, const std::vector<int>& chord, double seconds, float velocity) const;

private:
    struct Envelope {
        float attack, decay, sustain, release;
        // Level at `t` seconds after the onset of a note held for `gate` seconds.
        float at(float t, float gate) const;
        float tail() const { return 5.0f * release; }
    };

    std::size_t frames(double seconds) const { return std::size_t(seconds * _rate); }

    float _rate;
};

} // namespace audiogen
