#pragma once
// Second-order filter section (the usual audio cookbook shapes). Coefficients can be
// changed while running, which is how sweeps such as the swipe whoosh are made.

namespace audiogen {

class Biquad {
public:
    enum class Shape { LowPass, HighPass, BandPass };

    Biquad() = default;
    Biquad(Shape shape, float sampleRate, float frequency, float q) { set(shape, sampleRate, frequency, q); }

    // Frequencies are clamped below Nyquist; a band pass has 0 dB gain at its centre.
    void set(Shape shape, float sampleRate, float frequency, float q);
    void reset() { _z1 = _z2 = 0.0; }

    float process(float x) {
        const double y = _b0 * x + _z1;
        _z1 = _b1 * x - _a1 * y + _z2;
        _z2 = _b2 * x - _a2 * y;
        return float(y);
    }

private:
    double _b0 = 1.0, _b1 = 0.0, _b2 = 0.0, _a1 = 0.0, _a2 = 0.0;
    double _z1 = 0.0, _z2 = 0.0;
};

} // namespace audiogen
