#pragma once
// The runtime's sound: the master volume, the active sources, the backend, and a short
// record of what started playing (tests and the headless runner read it).

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Runtime;
class AudioSource;
class AudioBackend;

struct AudioPlayRecord {
    double realTime;
    std::string source; // the source's object name
    std::string clip;
};

class AudioSystem {
public:
    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem();

    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *_backend; }

    float masterVolume() const { return _master; }
    void setMasterVolume(float v);

    void add(AudioSource* s);
    void remove(AudioSource* s);
    void update(float realDelta);

    void recordPlay(const AudioSource& s, const std::string& clip);
    const std::vector<AudioPlayRecord>& plays() const { return _plays; }
    void clearPlays() { _plays.clear(); }
    // Keep a record of plays (off by default: a long match would grow it).
    void setRecording(bool on) { _recording = on; }

private:
    Runtime& _runtime;
    std::unique_ptr<AudioBackend> _backend;
    std::vector<AudioSource*> _sources;
    std::vector<AudioPlayRecord> _plays;
    float _master = 1;
    bool _recording = false;
    bool _dirty = false;
};

} // namespace engine
