/*
 * Adds echoes and reverberation to a looping buffer and filters out its lowest frequencies. The
 * delay lines and filter memory live inside each call and are deliberately not reset between the
 * two passes, since the first pass exists to fill them. The reverb sums four parallel combs and
 * sends the result through two all-passes in series.
 */
#include "assets/audio/tool/LoopEffects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "assets/audio/tool/Biquad.h"

namespace audiogen {

namespace {

// A feedback delay line with a one-pole low-pass in its loop, so each repeat is duller than the
// last. The length must be at least 1, because the index wraps by the line's size.
class Comb {
public:
    explicit Comb(std::size_t length) : _line(length, 0.0f) {}
    float process(float x, float feedback, float damping) {
        const float y = _line[_at];
        _filtered = y * (1.0f - damping) + _filtered * damping;
        _line[_at] = x + _filtered * feedback;
        _at = (_at + 1) % _line.size();
        return y;
    }

private:
    std::vector<float> _line;
    std::size_t _at = 0;
    float _filtered = 0.0f;
};

// Spreads a single impulse into a train: an input of 1 gives -1 at once, then 1, 0.5 and 0.25 at
// successive line lengths.
class AllPass {
public:
    explicit AllPass(std::size_t length) : _line(length, 0.0f) {}
    float process(float x) {
        const float delayed = _line[_at];
        _line[_at] = x + delayed * 0.5f;
        _at = (_at + 1) % _line.size();
        return delayed - x;
    }

private:
    std::vector<float> _line;
    std::size_t _at = 0;
};

} // namespace

std::vector<float> LoopEffects::echo(const std::vector<float>& in, std::size_t delayFrames, float feedback) {
    if (delayFrames == 0) throw std::invalid_argument("echo delay must be positive");
    const std::size_t n = in.size();
    std::vector<float> line(delayFrames, 0.0f), out(n, 0.0f);
    std::size_t at = 0;
    // The line and its index carry over, so the delay need not divide the buffer. With 10 frames
    // and a delay of 4, an impulse at frame 8 is heard at frame 2 and, times the feedback, at
    // frame 6.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < n; ++i) {
            const float delayed = line[at];
            line[at] = in[i] + delayed * feedback;
            at = (at + 1) % delayFrames;
            if (pass == 1) out[i] = delayed;
        }
    return out;
}

void LoopEffects::highPass(std::vector<float>& buffer, int sampleRate, float hz) {
    Biquad filter(Biquad::Shape::HighPass, float(sampleRate), hz, 0.7071f);
    // The output is dropped on purpose: this only brings the filter to the state it has at the
    // loop's end, without touching the buffer.
    for (float s : buffer) filter.process(s);
    for (float& s : buffer) s = filter.process(s);
}

std::vector<float> LoopEffects::reverb(const std::vector<float>& in, int sampleRate, float roomSize, float damping) {
    // The classic tunings, given for 44.1 kHz and scaled to the rate in use.
    const double scale = sampleRate / 44100.0;
    // At 22050 Hz a length of 1116 becomes 558. The minimum of 1 keeps every line non-empty.
    const auto len = [scale](int frames) { return std::size_t(std::max(1.0, std::round(frames * scale))); };
    std::array<Comb, 4> combs{Comb(len(1116)), Comb(len(1188)), Comb(len(1277)), Comb(len(1356))};
    std::array<AllPass, 2> diffusers{AllPass(len(556)), AllPass(len(441))};
    // A roomSize of 0 to 1 maps to 0.7 to 0.98. The feedback must stay below 1 for the tail to die
    // away.
    const float feedback = 0.7f + 0.28f * roomSize;
    std::vector<float> out(in.size(), 0.0f);
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < in.size(); ++i) {
            float wet = 0.0f;
            for (Comb& c : combs) wet += c.process(in[i], feedback, damping);
            for (AllPass& a : diffusers) wet = a.process(wet);
            if (pass == 1) out[i] = 0.25f * wet;
        }
    return out;
}

} // namespace audiogen
