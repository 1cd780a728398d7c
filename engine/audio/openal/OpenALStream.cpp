/*
 * Feeds one OpenAL source from an Ogg Vorbis clip held in memory. Starting opens a decoder, seeks
 * to the offset and queues up to four decoded buffers; each refill then takes back the buffers
 * already played, decodes further into them and queues them again. Both paths go through the same
 * decoding step, which shares one sample array and an end flag. Refills must keep coming while a
 * clip plays, or the queue runs dry.
 */
#include "engine/audio/openal/OpenALStream.h"

#include "engine/audio/AudioClip.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cmath>

namespace engine {

OpenALStream::OpenALStream() {
    alGenBuffers(kBuffers, _buffers.data());
    _pcm.resize(static_cast<std::size_t>(kFramesPerBuffer) * 2);
}

OpenALStream::~OpenALStream() {
    // OpenAL refuses to delete a buffer that is still queued, so the source has to let go of them
    // first.
    stop();
    alDeleteBuffers(kBuffers, _buffers.data());
}

void OpenALStream::close() {
    if (_decoder) stb_vorbis_close(_decoder);
    _decoder = nullptr;
}

void OpenALStream::stop() {
    if (_source) {
        // A playing source rejects a change of AL_BUFFER, so it is stopped before the queue is
        // cleared.
        alSourceStop(_source);
        alSourcei(_source, AL_BUFFER, 0); // unqueues everything
    }
    close();
    _source = 0;
    _clip = nullptr;
}

bool OpenALStream::start(ALuint source, const AudioClip& clip, float offsetSeconds, bool loop) {
    stop();
    if (!clip.encoded || clip.encoded->empty()) return false;
    int error = 0;
    _decoder = stb_vorbis_open_memory(clip.encoded->data(), static_cast<int>(clip.encoded->size()), &error, nullptr);
    if (!_decoder) return false;
    const stb_vorbis_info info = stb_vorbis_get_info(_decoder);
    if (info.channels < 1 || info.channels > 2 || info.sample_rate == 0) {
        close();
        return false;
    }
    _channels = info.channels;
    _rate = static_cast<int>(info.sample_rate);
    _source = source;
    _clip = &clip;
    _loop = loop;
    _ended = false;
    const unsigned frames = stb_vorbis_stream_length_in_samples(_decoder);
    auto first = static_cast<unsigned>(std::max(0.0, std::floor(static_cast<double>(offsetSeconds) * _rate)));
    // 2.5 s at 22050 Hz is frame 55125; in a looping clip of 44100 frames that wraps to 11025. A
    // reported length of 0 skips the modulo, and an offset above 0 then takes the silent exit
    // below.
    if (loop && frames > 0) first %= frames;
    if (first > 0 && (first >= frames || !stb_vorbis_seek(_decoder, first))) {
        stop(); // past the end of a clip that does not loop: nothing to hear
        return true;
    }
    int queued = 0;
    for (ALuint b : _buffers) {
        if (!fill(b)) break;
        alSourceQueueBuffers(_source, 1, &b);
        ++queued;
    }
    if (queued == 0) {
        stop();
        return true;
    }
    alSourcei(_source, AL_LOOPING, AL_FALSE); // the stream loops, not the source
    alSourcePlay(_source);
    return true;
}

bool OpenALStream::fill(ALuint buffer) {
    if (_ended) return false;
    int frames = 0;
    bool wrapped = false; // at the start again with nothing decoded since: an empty stream
    while (frames < kFramesPerBuffer) {
        // The decoder returns frames per channel but takes its room in shorts over all channels,
        // hence the multiplication.
        const int got = stb_vorbis_get_samples_short_interleaved(_decoder, _channels, _pcm.data() + static_cast<std::size_t>(frames) * static_cast<std::size_t>(_channels),
                                                                 (kFramesPerBuffer - frames) * _channels);
        if (got > 0) {
            frames += got;
            wrapped = false;
            continue;
        }
        if (!_loop || wrapped) {
            // A clip that does not loop and has 3000 frames left still uploads those 3000; the
            // flag makes the next call return false.
            _ended = true;
            break;
        }
        stb_vorbis_seek_start(_decoder);
        wrapped = true;
    }
    if (frames == 0) return false;
    alBufferData(buffer, _channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, _pcm.data(),
                 static_cast<ALsizei>(static_cast<std::size_t>(frames) * static_cast<std::size_t>(_channels) * sizeof(std::int16_t)), _rate);
    return true;
}

void OpenALStream::refill() {
    if (!_decoder) return;
    ALint processed = 0;
    alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint b = 0;
        // A queued buffer cannot be given new data, so it is unqueued before decoding. The oldest
        // leaves first and rejoins at the tail, which keeps the sound in order.
        alSourceUnqueueBuffers(_source, 1, &b);
        if (fill(b)) alSourceQueueBuffers(_source, 1, &b);
    }
    ALint queued = 0, state = AL_STOPPED;
    alGetSourcei(_source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    if (queued == 0) {
        stop(); // played to its end
        return;
    }
    // A frame long enough to drain the queue stopped the source: carry on where it was.
    if (state == AL_STOPPED) alSourcePlay(_source);
}

} // namespace engine
