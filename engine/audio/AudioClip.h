#pragma once
// A decoded sound: 16-bit samples, interleaved when stereo. Clips are resources, shared
// between the sources that play them. A sound device that keeps a copy of its own (OpenAL
// copies every buffer it is given) releases the samples of a clip read from a file once it
// has it; the clip keeps its length.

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
    // Mutable as the texture's pixels are: held or released, the clip is the same sound.
    mutable std::vector<std::int16_t> samples;
    // Length when there are no samples (clips made in tests, streamed ones); otherwise from
    // the samples.
    float declaredLength = 0;
    bool fromFile = false; // read from a file: the samples may be released (see above)
    // A long Ogg Vorbis file (the music) is not decoded whole: its bytes are kept instead of
    // `samples` (declaredLength is its length), and a backend that plays sound decodes them
    // as they play.
    std::shared_ptr<const std::vector<unsigned char>> encoded;
    static constexpr float kStreamLongerThan = 20; // seconds

    float length() const {
        if (samples.empty()) return _releasedFrames ? static_cast<float>(_releasedFrames) / static_cast<float>(sampleRate) : declaredLength;
        return static_cast<float>(samples.size() / static_cast<std::size_t>(channels)) / static_cast<float>(sampleRate);
    }
    // The frames the samples held when they were released; 0 while they are held.
    std::size_t releasedFrames() const { return samples.empty() ? _releasedFrames : 0; }
    // For the sound device, once it holds its own copy; a clip made in code keeps its samples.
    void releaseSamples() const {
        if (!fromFile || samples.empty()) return;
        _releasedFrames = samples.size() / static_cast<std::size_t>(channels > 0 ? channels : 1);
        std::vector<std::int16_t>().swap(samples);
    }
    static std::shared_ptr<AudioClip> silent(std::string name, float seconds) {
        auto c = std::make_shared<AudioClip>();
        c->name = std::move(name);
        c->declaredLength = seconds;
        return c;
    }

private:
    mutable std::size_t _releasedFrames = 0;
};

// Reads a PCM WAV (8/16-bit, mono or stereo) or an Ogg Vorbis file; null on failure.
std::shared_ptr<AudioClip> loadAudioClip(const std::filesystem::path& file);

} // namespace engine
