#pragma once
// A long clip kept encoded (the music) played through one OpenAL source: decoded a little
// ahead into a few queued buffers, refilled from the backend's update, looped by seeking
// back to the start. Only the Ogg bytes and a fraction of a second of samples are in memory,
// where a whole decoded clip and OpenAL's copy of it would take megabytes.
//
// All its memory is taken when a play starts (the decoder, the buffers); refills allocate
// nothing.

#include <AL/al.h>

#include <array>
#include <cstdint>
#include <vector>

struct stb_vorbis;

namespace engine {

struct AudioClip;

class OpenALStream {
public:
    static constexpr int kBuffers = 4;
    static constexpr int kFramesPerBuffer = 8192; // 0.37 s at 22.05 kHz: a slow frame cannot starve it

    OpenALStream();
    ~OpenALStream();
    OpenALStream(const OpenALStream&) = delete;
    OpenALStream& operator=(const OpenALStream&) = delete;

    // Plays `clip` (which holds its Ogg bytes) on `source` from `offsetSeconds`; false when
    // the bytes cannot be decoded (the source is left silent).
    bool start(ALuint source, const AudioClip& clip, float offsetSeconds, bool loop);
    // Refills the buffers the source has finished with; restarts a source that ran dry.
    void refill();
    // Stops the source and takes its buffers back.
    void stop();
    bool active() const { return _decoder != nullptr; }

private:
    // Decodes into one buffer; false at the end of a clip that does not loop.
    bool fill(ALuint buffer);
    void close();

    ALuint _source = 0;
    stb_vorbis* _decoder = nullptr;
    const AudioClip* _clip = nullptr;
    std::array<ALuint, kBuffers> _buffers{};
    std::vector<std::int16_t> _pcm;
    int _channels = 1, _rate = 22050;
    bool _loop = false, _ended = false;
};

} // namespace engine
