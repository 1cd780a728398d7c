#pragma once
// One mono clip being made: float samples in -1 .. 1 at a sample rate. Every generator
// works on these and the writers turn them into files at the very end.

#include <cstddef>
#include <vector>

namespace audiogen {

class SoundBuffer {
public:
    SoundBuffer() = default;
    SoundBuffer(int sampleRate, std::size_t frames) : sampleRate(sampleRate), samples(frames, 0.0f) {}

    int sampleRate = 22050;
    std::vector<float> samples;

    std::size_t size() const { return samples.size(); }
    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
    std::size_t framesFor(double seconds) const;

    float peak() const;
    float rms(std::size_t begin, std::size_t end) const;
    void gain(float factor);
    // Scales so that the loudest sample sits at `target`; silence stays silence.
    void normalizePeak(float target);
    // Short linear ramps at both ends so that a clip never starts or stops with a click.
    void fadeEdges(double inSeconds, double outSeconds);
};

} // namespace audiogen
