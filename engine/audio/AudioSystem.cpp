/*
 * Holds the enabled sources and drives them once per update: each source advances first, then the
 * backend does its own work. A backend is always present, the null one until another is set.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <algorithm>

namespace engine {

AudioSystem::AudioSystem(Runtime& runtime) : _runtime(runtime), _backend(std::make_unique<NullAudioBackend>()) {
    _sources.reserve(256);
    _plays.reserve(256);
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // A new backend knows nothing of the volume set earlier, so it is told at once.
    _backend->setMasterVolume(_master);
}

void AudioSystem::setMasterVolume(float v) {
    _master = std::clamp(v, 0.0f, 1.0f);
    _backend->setMasterVolume(_master);
}

void AudioSystem::add(AudioSource* s) {
    if (std::find(_sources.begin(), _sources.end(), s) == _sources.end()) _sources.push_back(s);
}

// The slot is emptied, not erased, so a removal during update does not shift the sources still to
// be visited.
void AudioSystem::remove(AudioSource* s) {
    for (auto& x : _sources)
        if (x == s) { x = nullptr; _dirty = true; }
}

void AudioSystem::update(float realDelta) {
    // The count is taken once: a source added during the loop is first advanced by the next
    // update.
    const std::size_t n = _sources.size();
    for (std::size_t i = 0; i < n; ++i)
        if (_sources[i]) _sources[i]->advance(realDelta);
    if (_dirty) {
        std::erase(_sources, nullptr);
        _dirty = false;
    }
    _backend->update();
}

void AudioSystem::recordPlay(const AudioSource& s, const std::string& clip) {
    if (!_recording) return;
    _plays.push_back({_runtime.time().realtimeSinceStartup, s.gameObject().name(), clip});
}

} // namespace engine
