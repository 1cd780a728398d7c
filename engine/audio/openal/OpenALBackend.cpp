/*
 * Plays the sources' sounds through OpenAL. Each audio source that starts a clip gets a channel of
 * its own, kept until release, while one-shots borrow voices from a shared pool. Short clips are
 * uploaded once into buffers that channels and voices share; clips with encoded bytes go through a
 * stream on the channel. The regular update refills the streams and takes back voices that have
 * finished. A buffer must be off every OpenAL source before it is refilled or deleted, which
 * decides the order of many calls here.
 */
#include "engine/audio/openal/OpenALBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// OpenAL rejects negative and non-finite gains; treat them as silence instead of failing.
float safeGain(float g) { return std::isfinite(g) && g > 0 ? g : 0.0f; }

// The stop comes first because OpenAL refuses to change the buffer of a playing source.
void stopAndDetach(ALuint source) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
}
} // namespace

std::unique_ptr<OpenALBackend> OpenALBackend::create() {
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    // Either step may fail, so whatever was made by then is undone, the context before the device
    // it belongs to.
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        Log::warning("no sound device: the game runs silently");
        return nullptr;
    }
    const ALCchar* deviceName = alcGetString(device, ALC_DEVICE_SPECIFIER);
    Log::debug(std::string("sound through OpenAL on \"") + (deviceName ? deviceName : "?") + "\"");
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(device, context));
}

OpenALBackend::OpenALBackend(ALCdevice* device, ALCcontext* context) : _device(device), _context(context) {
    _buffers.reserve(128);
    _channels.reserve(64);
    _voices.reserve(kMaxVoices);
    alListenerf(AL_GAIN, 1.0f);
    for (int i = 0; i < kInitialVoices; ++i) {
        ALuint s = 0;
        // Fewer voices than planned is no error: freeVoice tries to make more when they are
        // needed.
        if (!newSource(s)) break;
        _voices.push_back({s, nullptr, 0, 1.0f, 0});
    }
}

// Goes from user to used: streams before their sources, sources before the buffers attached to
// them, and the context and device last, since the other deletions need a current context.
OpenALBackend::~OpenALBackend() {
    alcMakeContextCurrent(_context);
    for (Channel& c : _channels) {
        c.stream.reset();
        stopAndDetach(c.source);
        alDeleteSources(1, &c.source);
    }
    for (const Voice& v : _voices) {
        stopAndDetach(v.source);
        alDeleteSources(1, &v.source);
    }
    for (const ClipBuffer& b : _buffers) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
}

void OpenALBackend::warnOnce(bool& flag, const char* line) {
    if (flag) return;
    flag = true;
    Log::warning(line);
}

bool OpenALBackend::newSource(ALuint& out) {
    // Clears an error left by an earlier call, so that the check below sees only this one.
    alGetError();
    alGenSources(1, &out);
    if (alGetError() != AL_NO_ERROR) {
        warnOnce(_warnedSources, "OpenAL has no more sources: some sounds are not played");
        return false;
    }
    // Placed on the listener with no rolloff, the source is heard at its plain gain, wherever the
    // listener is.
    alSourcei(out, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(out, AL_POSITION, 0, 0, 0);
    alSourcef(out, AL_ROLLOFF_FACTOR, 0);
    return true;
}

// Returns the buffer holding the clip's sound, uploading it if needed, or 0 when there is nothing
// to play. Entries are found by the clip's address, but an address can be reused and samples can
// be replaced, so the name, format, frame count and sample pointer must match as well before a
// buffer is reused.
ALuint OpenALBackend::bufferFor(const AudioClip& clip) {
    ClipBuffer* entry = nullptr;
    for (ClipBuffer& b : _buffers)
        if (b.clip == &clip) { entry = &b; break; }
    // Released after its upload here: the buffer is the only copy of the sound.
    if (entry && !entry->data && clip.releasedFrames() == entry->frames && entry->sampleRate == clip.sampleRate &&
        entry->channels == clip.channels && entry->name == clip.name)
        return entry->buffer;

    if (clip.samples.empty()) return 0; // a clip with a length only: plays as silence
    if ((clip.channels != 1 && clip.channels != 2) || clip.sampleRate <= 0) {
        warnOnce(_warnedFormat, "an audio clip has a channel count or sample rate OpenAL cannot play");
        return 0;
    }
    // Rounds down to whole frames: 5 stereo samples give 2 frames, so 8 bytes are uploaded.
    const std::size_t frames = clip.samples.size() / static_cast<std::size_t>(clip.channels);
    if (frames == 0) return 0;
    if (entry && entry->data == clip.samples.data() && entry->frames == frames && entry->sampleRate == clip.sampleRate &&
        entry->channels == clip.channels && entry->name == clip.name)
        return entry->buffer;

    ALuint buffer = 0;
    alGetError();
    if (entry) {
        buffer = entry->buffer;
        detachBuffer(buffer); // sources still holding the old sound must let go before the new upload
    } else {
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) {
            warnOnce(_warnedBuffers, "OpenAL could not make a sound buffer: some sounds are not played");
            return 0;
        }
    }
    // Whole frames only: OpenAL rejects a stereo buffer with an odd sample count.
    const auto bytes = static_cast<ALsizei>(frames * static_cast<std::size_t>(clip.channels) * sizeof(std::int16_t));
    alBufferData(buffer, clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.samples.data(), bytes,
                 clip.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        warnOnce(_warnedBuffers, "OpenAL could not make a sound buffer: some sounds are not played");
        // The cache must not keep a buffer that is about to be deleted. The order of entries has
        // no meaning, so the last one fills the gap.
        if (entry) {
            *entry = _buffers.back();
            _buffers.pop_back();
        }
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    if (!entry) entry = &_buffers.emplace_back();
    *entry = {&clip, clip.samples.data(), frames, clip.sampleRate, clip.channels, clip.name, buffer};
    // OpenAL keeps its own copy: ours would only double the sound's memory.
    if (clip.fromFile) {
        // Comes after the upload, which reads the samples. The null pointer marks the entry as
        // released, which is what the first check in this method looks for on the next play.
        clip.releaseSamples();
        entry->data = nullptr;
    }
    return buffer;
}

// Clearing the recorded buffer matters as much as the detaching: start attaches a buffer only when
// it differs from the recorded one, and would otherwise play a source with nothing attached.
void OpenALBackend::detachBuffer(ALuint buffer) {
    for (Channel& c : _channels)
        if (c.buffer == buffer) {
            stopAndDetach(c.source);
            c.buffer = 0;
        }
    for (Voice& v : _voices)
        if (v.buffer == buffer) {
            stopAndDetach(v.source);
            v.buffer = 0;
            v.owner = nullptr;
        }
}

OpenALBackend::Channel* OpenALBackend::channelOf(const AudioSource& source) {
    for (Channel& c : _channels)
        if (c.owner == &source) return &c;
    return nullptr;
}

ALuint OpenALBackend::sourceOf(const AudioSource& source) const {
    for (const Channel& c : _channels)
        if (c.owner == &source) return c.source;
    return 0;
}

std::size_t OpenALBackend::busyVoiceCount() const {
    return static_cast<std::size_t>(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.owner; }));
}

// Starts the source's clip on its channel, replacing what the channel played before. A second
// start for the same owner reuses the OpenAL source, so a restart or a seek takes no new one.
void OpenALBackend::start(AudioSource& source, const AudioClip& clip, float offsetSeconds, bool loop) {
    Channel* channel = channelOf(source);
    if (!channel) {
        ALuint s = 0;
        if (!newSource(s)) return;
        channel = &_channels.emplace_back(Channel{&source, s, 0, nullptr});
    }
    if (clip.encoded) {
        // OpenAL does not queue buffers on a source that has a static one attached, so that one
        // goes before the stream takes over.
        if (channel->buffer) {
            stopAndDetach(channel->source);
            channel->buffer = 0;
        }
        if (!channel->stream) channel->stream = std::make_unique<OpenALStream>();
        alSourcef(channel->source, AL_GAIN, safeGain(source.volume()));
        if (!channel->stream->start(channel->source, clip, std::isfinite(offsetSeconds) ? offsetSeconds : 0.0f, loop))
            warnOnce(_warnedFormat, "an audio clip has a channel count or sample rate OpenAL cannot play");
        return;
    }
    // The reverse change: the stream must let go of the source before a whole buffer is attached.
    if (channel->stream) channel->stream->stop();
    const ALuint buffer = bufferFor(clip);
    // Rewound rather than stopped: the browser's OpenAL cannot seek a stopped source (it
    // throws, and the page's frames stop), and everywhere a rewound source starts from the
    // offset set next.
    alSourceRewind(channel->source);
    const float length = clip.length();
    float offset = std::isfinite(offsetSeconds) ? std::max(0.0f, offsetSeconds) : 0.0f;
    // A looping clip of 3 seconds asked to start at 7 starts at 1; without looping it stays
    // silent. The length is still right if the upload above has just released the samples, because
    // the clip remembers its frame count.
    if (buffer && offset >= length) {
        if (loop) offset = std::fmod(offset, length);
        else offset = -1; // starts past its end: nothing to hear
    }
    if (!buffer || offset < 0) {
        alSourcei(channel->source, AL_BUFFER, 0);
        channel->buffer = 0;
        return;
    }
    if (channel->buffer != buffer) {
        alSourcei(channel->source, AL_BUFFER, static_cast<ALint>(buffer));
        channel->buffer = buffer;
    }
    alSourcei(channel->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(channel->source, AL_GAIN, safeGain(source.volume()));
    // Set while stopped, the offset applies from the first mixed sample: no click of the start.
    alSourcef(channel->source, AL_SEC_OFFSET, offset);
    alSourcePlay(channel->source);
}

// Finds a voice for a one-shot, trying the cheapest way first: an idle voice, one that has just
// finished, a new one, and at last the oldest one playing. The result is stopped and has no owner.
// It is null only when the pool is empty and no source can be made.
OpenALBackend::Voice* OpenALBackend::freeVoice() {
    for (Voice& v : _voices)
        if (!v.owner) return &v;
    // All taken as far as we know; some may have finished since the last update.
    update();
    for (Voice& v : _voices)
        if (!v.owner) return &v;
    if (_voices.size() < static_cast<std::size_t>(kMaxVoices)) {
        ALuint s = 0;
        if (newSource(s)) return &_voices.emplace_back(Voice{s, nullptr, 0, 1.0f, 0});
    }
    if (_voices.empty()) return nullptr;
    // A burst beyond the pool: the one-shot that has played longest gives way.
    Voice* oldest = &*std::min_element(_voices.begin(), _voices.end(),
                                       [](const Voice& a, const Voice& b) { return a.serial < b.serial; });
    stopAndDetach(oldest->source);
    oldest->owner = nullptr;
    oldest->buffer = 0;
    return oldest;
}

void OpenALBackend::startOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) {
    const ALuint buffer = bufferFor(clip);
    // Checked before a voice is asked for, so a clip with nothing to play cannot cut off a sound
    // under way.
    if (!buffer) return;
    Voice* voice = freeVoice();
    if (!voice) return;
    voice->owner = &source;
    voice->buffer = buffer;
    // Kept apart from the source's volume so that setVolume can apply both later: a volume of 0.5
    // with a scale of 0.5 plays at 0.25.
    voice->volumeScale = safeGain(volumeScale);
    // The serial only grows, so the smallest one in the pool belongs to the one-shot started
    // first.
    voice->serial = ++_serial;
    alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(voice->source, AL_LOOPING, AL_FALSE);
    alSourcef(voice->source, AL_GAIN, safeGain(source.volume() * voice->volumeScale));
    alSourcePlay(voice->source);
}

void OpenALBackend::stop(AudioSource& source) {
    // The clip only: one-shots already under way play out.
    if (Channel* c = channelOf(source)) {
        // The buffer stays attached and recorded, so playing the same clip again needs no new
        // attachment.
        if (c->stream && c->stream->active()) c->stream->stop();
        else alSourceStop(c->source);
    }
}

void OpenALBackend::setVolume(AudioSource& source, float volume) {
    if (Channel* c = channelOf(source)) alSourcef(c->source, AL_GAIN, safeGain(volume));
    for (Voice& v : _voices)
        if (v.owner == &source) alSourcef(v.source, AL_GAIN, safeGain(volume * v.volumeScale));
}

void OpenALBackend::setMasterVolume(float volume) { alListenerf(AL_GAIN, safeGain(volume)); }

// Gives back all that the source holds here. Channels and voices know their owner only by its
// address, so none may keep it after this call.
void OpenALBackend::release(AudioSource& source) {
    for (auto it = _channels.begin(); it != _channels.end(); ++it)
        if (it->owner == &source) {
            // The stream works on this OpenAL source, so it goes before the source is deleted.
            it->stream.reset();
            stopAndDetach(it->source);
            alDeleteSources(1, &it->source);
            *it = std::move(_channels.back());
            _channels.pop_back();
            break;
        }
    // A source's one-shots end with it; its address may come back as another source.
    for (Voice& v : _voices)
        if (v.owner == &source) {
            stopAndDetach(v.source);
            v.owner = nullptr;
            v.buffer = 0;
        }
}

// OpenAL is polled for the end of a one-shot. Until this has run, a finished voice still counts as
// busy and keeps its buffer attached, which is why freeVoice calls it when the pool looks full.
void OpenALBackend::update() {
    for (Channel& c : _channels)
        if (c.stream) c.stream->refill();
    for (Voice& v : _voices) {
        if (!v.owner) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        // A paused voice still has sound left to play, so it keeps its owner.
        if (state == AL_PLAYING || state == AL_PAUSED) continue;
        alSourcei(v.source, AL_BUFFER, 0);
        v.owner = nullptr;
        v.buffer = 0;
    }
}

} // namespace engine
