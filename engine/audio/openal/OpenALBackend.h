#pragma once
// Plays the runtime's sound through OpenAL. Each audio source gets one OpenAL source for its
// clip, made when it first starts and freed on release; one-shots go to a small pool of
// voices so that they never cut each other off nor the source's clip. Every clip is uploaded
// once into a buffer and kept until the backend goes; a clip read from a file then lets go
// of its own samples. A long clip kept encoded (the music) is streamed (OpenALStream). Everything is 2-D: the sources sit on
// the listener, so nothing is attenuated or panned by distance.
//
// After warm-up (the sources made, the clips uploaded, the voices grown to the busiest
// moment) no call allocates. All calls come from the main thread.

#include "engine/audio/AudioBackend.h"
#include "engine/audio/openal/OpenALStream.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class OpenALBackend final : public AudioBackend {
public:
    static constexpr int kInitialVoices = 8;
    static constexpr int kMaxVoices = 32;

    // Opens the default sound device. Without one (or when OpenAL cannot make a context on
    // it) returns null and says so in one log line; the caller keeps the null backend.
    static std::unique_ptr<OpenALBackend> create();
    ~OpenALBackend() override;
    OpenALBackend(const OpenALBackend&) = delete;
    OpenALBackend& operator=(const OpenALBackend&) = delete;

    const char* name() const override { return "openal"; }
    void start(AudioSource& source, const AudioClip& clip, float offsetSeconds, bool loop) override;
    void startOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) override;
    void stop(AudioSource& source) override;
    void setVolume(AudioSource& source, float volume) override;
    void setMasterVolume(float volume) override;
    void release(AudioSource& source) override;
    void update() override;

    // For tests and diagnostics.
    std::size_t bufferCount() const { return _buffers.size(); }
    std::size_t voiceCount() const { return _voices.size(); }
    std::size_t busyVoiceCount() const;
    // The OpenAL source playing this source's clip, 0 if it has none.
    ALuint sourceOf(const AudioSource& source) const;

private:
    struct ClipBuffer {
        const AudioClip* clip;
        // What the clip held when uploaded: a different clip later at the same address
        // must not play the old sound. Null once the clip released its samples.
        const void* data;
        std::size_t frames;
        int sampleRate;
        int channels;
        std::string name;
        ALuint buffer;
    };
    struct Channel {
        const AudioSource* owner;
        ALuint source;
        ALuint buffer; // attached buffer, 0 when none
        std::unique_ptr<OpenALStream> stream; // made when the source first plays a streamed clip
    };
    struct Voice {
        ALuint source;
        const AudioSource* owner; // null when free
        ALuint buffer;
        float volumeScale;
        std::uint64_t serial; // start order, to steal the oldest when all are busy
    };

    OpenALBackend(ALCdevice* device, ALCcontext* context);
    ALuint bufferFor(const AudioClip& clip);
    void detachBuffer(ALuint buffer);
    Channel* channelOf(const AudioSource& source);
    Voice* freeVoice();
    bool newSource(ALuint& out);
    void warnOnce(bool& flag, const char* line);

    ALCdevice* _device;
    ALCcontext* _context;
    std::vector<ClipBuffer> _buffers;
    std::vector<Channel> _channels;
    std::vector<Voice> _voices;
    std::uint64_t _serial = 0;
    bool _warnedSources = false;
    bool _warnedBuffers = false;
    bool _warnedFormat = false;
};

} // namespace engine
