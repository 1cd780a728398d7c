#pragma once
// A decoded sound: 16-bit samples, interleaved when stereo. Clips are resources, shared
// between the sources that play them.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    int channels = 1;
    std::vector<std::int16_t> samples;
    // Length when there are no samples (clips made in tests); otherwise from the samples.
    float declaredLength = 0;

    float length() const {
        if (samples.empty()) return declaredLength;
        return static_cast<float>(samples.size() / static_cast<std::size_t>(channels)) / static_cast<float>(sampleRate);
    }
    static std::shared_ptr<AudioClip> silent(std::string name, float seconds) {
        auto c = std::make_shared<AudioClip>();
        c->name = std::move(name);
        c->declaredLength = seconds;
        return c;
    }
};

// Reads a PCM WAV (8/16-bit, mono or stereo) or an Ogg Vorbis file; null on failure.
std::shared_ptr<AudioClip> loadAudioClip(const std::filesystem::path& file);

} // namespace engine
