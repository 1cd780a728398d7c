/*
 * Keeps the playback state of one source and passes its changes to the audio backend. Playing only
 * arms the source; advance counts down the delay, starts the backend and then moves the position
 * by real time. The position is counted here and not read back from the device, so a clip also
 * ends on time with a backend that makes no sound.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <algorithm>

namespace engine {

void AudioSource::awake() {
    if (playOnAwake && clip) play();
}

void AudioSource::onEnable() { runtime().audio().add(this); }

void AudioSource::onDisable() {
    if (_playing) stop();
    runtime().audio().remove(this);
}

void AudioSource::onDestroy() { runtime().audio().backend().release(*this); }

void AudioSource::play() { playDelayed(0); }

void AudioSource::playDelayed(float seconds) {
    if (!clip) return;
    // While a delay is still running the backend has nothing of this play to stop.
    if (_playing && _started) runtime().audio().backend().stop(*this);
    // Another clip put on a playing source starts at its top, not where the last one was.
    if (_playing && clip.get() != _playingClip) _time = 0;
    _playing = true;
    _started = false;
    _delay = std::max(0.0f, seconds);
    // Without a delay the sound starts inside this call and does not wait for the next audio
    // update.
    if (_delay <= 0) advance(0);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    runtime().audio().recordPlay(*this, oneShot->name);
    runtime().audio().backend().startOneShot(*this, *oneShot, volumeScale);
}

void AudioSource::stop() {
    if (_playing && _started) runtime().audio().backend().stop(*this);
    _playing = false;
    _started = false;
    _delay = 0;
    _time = 0;
}

void AudioSource::setVolume(float v) {
    _volume = std::clamp(v, 0.0f, 1.0f);
    runtime().audio().backend().setVolume(*this, _volume);
}

void AudioSource::setTime(float seconds) {
    _time = std::max(0.0f, seconds);
    if (clip) _time = std::min(_time, clip->length());
    // A running clip is started again at the new position. Before the start the position is only
    // stored, and advance passes it on as the offset.
    if (_playing && _started && clip) runtime().audio().backend().start(*this, *clip, _time, loop);
}

void AudioSource::advance(float realDelta) {
    if (!_playing || !clip) return;
    if (!_started) {
        if (_delay > realDelta) {
            _delay -= realDelta;
            return;
        }
        realDelta -= _delay;
        _delay = 0;
        _started = true;
        _playingClip = clip.get();
        runtime().audio().recordPlay(*this, clip->name);
        runtime().audio().backend().start(*this, *clip, _time, loop);
        return;
    }
    _time += realDelta;
    const float len = clip->length();
    if (_time >= len) {
        // A clip of length 0 ends even when looping, as the wrap below would never finish. With a
        // length of 2, a time of 4.5 wraps to 0.5.
        if (loop && len > 0) {
            while (_time >= len) _time -= len;
        } else {
            _playing = false;
            _started = false;
            _time = 0;
        }
    }
}

} // namespace engine
