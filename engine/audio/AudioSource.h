#pragma once
// A sound source on an object. It plays one clip at a time (play, play after a delay on the
// audio clock, stop, volume, playback position, looping) plus any number of one-shots that
// do not replace the clip. The audio clock is real time: the time scale never slows sound.

#include "engine/core/Component.h"

#include <memory>

namespace engine {

struct AudioClip;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;

    void play();
    void playDelayed(float seconds);
    void playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
    void stop();

    bool isPlaying() const { return _playing; }
    float volume() const { return _volume; }
    void setVolume(float v);
    float time() const { return _time; }
    void setTime(float seconds);
    // Still waiting for a delayed start.
    bool waitingToStart() const { return _playing && _delay > 0; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Called by the audio system once per frame with the real frame time.
    void advance(float realDelta);

private:
    bool _playing = false;
    float _volume = 1;
    float _time = 0;
    float _delay = 0;
    bool _started = false; // the backend has been told to start the current play
    const AudioClip* _playingClip = nullptr; // the clip of the last play started
};

} // namespace engine
