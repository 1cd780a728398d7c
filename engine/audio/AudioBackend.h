#pragma once
// The boundary to the sound device. Sources keep the authoritative playback state (what
// plays, from where, how loud); the backend mirrors it on the device. The null backend
// (headless runs, tests, machines without a sound device) only records what was started.

#include <string>
#include <vector>

namespace engine {

class AudioSource;
struct AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual void start(AudioSource& source, const AudioClip& clip, float offsetSeconds, bool loop) = 0;
    virtual void startOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) = 0;
    virtual void stop(AudioSource& source) = 0;
    virtual void setVolume(AudioSource& source, float volume) = 0;
    virtual void setMasterVolume(float volume) = 0;
    virtual void release(AudioSource& source) = 0;
    virtual void update() = 0;
};

class NullAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    void start(AudioSource&, const AudioClip&, float, bool) override {}
    void startOneShot(AudioSource&, const AudioClip&, float) override {}
    void stop(AudioSource&) override {}
    void setVolume(AudioSource&, float) override {}
    void setMasterVolume(float) override {}
    void release(AudioSource&) override {}
    void update() override {}
};

} // namespace engine
