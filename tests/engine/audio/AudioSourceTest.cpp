// The audio source's own clock, without a sound device: what it tells the backend and when,
// delays counted in real time whatever the time scale, looping, clips ending, one-shots that
// leave the clip alone, and the record of plays.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Writes down every call, one short line each, so a case can say exactly what the device saw.
class RecordingBackend final : public AudioBackend {
public:
    // The list belongs to the caller and is held here by reference, so it must outlive the
    // backend; that also lets a case read it after the audio system has taken ownership of the
    // backend.
    explicit RecordingBackend(std::vector<std::string>& calls) : _calls(calls) {}
    const char* name() const override { return "recording"; }
    void start(AudioSource&, const AudioClip& clip, float offset, bool loop) override {
        char line[96];
        // Two decimals make a time comparable as text, so 1.5 is written as "1.50". A line that
        // does not fit the buffer is cut short, not overrun.
        std::snprintf(line, sizeof line, "start %s at %.2f%s", clip.name.c_str(), offset, loop ? " loop" : "");
        _calls.push_back(line);
    }
    void startOneShot(AudioSource&, const AudioClip& clip, float scale) override {
        char line[96];
        std::snprintf(line, sizeof line, "oneshot %s x%.2f", clip.name.c_str(), scale);
        _calls.push_back(line);
    }
    // No line names its source: the fixture has a single one, so the order of the lines is enough.
    void stop(AudioSource&) override { _calls.push_back("stop"); }
    void setVolume(AudioSource&, float v) override {
        char line[32];
        std::snprintf(line, sizeof line, "volume %.2f", v);
        _calls.push_back(line);
    }
    // This and update() leave no line, which keeps the expected lists down to calls about a
    // source.
    void setMasterVolume(float) override {}
    void release(AudioSource&) override { _calls.push_back("release"); }
    void update() override {}

private:
    std::vector<std::string>& _calls;
};

constexpr float kFrame = 0.25f; // exact in binary: delays and clip ends fall on frame edges

struct SourceFixture {
    // Declared before the runtime so that it is destroyed after it: the backend may still write
    // here while the runtime is torn down. The object and source below are references into the
    // runtime, so they must follow it.
    std::vector<std::string> calls;
    Runtime rt;
    GameObject& object = rt.createObject("Referee");
    AudioSource& source = object.addComponent<AudioSource>();

    SourceFixture() {
        rt.audio().setBackend(std::make_unique<RecordingBackend>(calls));
        rt.audio().setRecording(true);
    }
    // Adding a half rounds to the nearest whole frame instead of cutting down: 0.75 s gives 3.5,
    // hence 3 frames. Less than half a frame, such as 0.1 s, runs none.
    void run(float seconds) { rt.runFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
};

// The fields up to `act` set a case up and drive it; those after it are the state expected once
// `act` returns. `calls` is compared whole and in order, so an extra call fails a case just as a
// missing one does.
struct Case {
    const char* name;
    float clipLength;
    bool loop;
    float timeScale;
    std::function<void(SourceFixture&)> act;
    std::vector<std::string> calls;
    bool playing;
    bool waiting;
    float time;
};

// The name given here is the "call" that the expected start lines carry.
std::shared_ptr<AudioClip> clipOf(float seconds) { return AudioClip::silent("call", seconds); }

const std::vector<Case>& cases() {
    // A source waiting out a delay counts as playing, with its clock held. The frame on which the
    // delay runs out starts the clip but does not advance it: a 0.5 s delay run for 0.75 s takes
    // two frames to start and leaves the clock at 0.25.
    static const std::vector<Case> table{
        {"play starts at once and the clock counts real frames", 3, false, 1,
         [](SourceFixture& f) { f.source.play(); f.run(1); },
         {"start call at 0.00"}, true, false, 1},
        {"a clip that is not looped ends by itself", 0.5f, false, 1,
         [](SourceFixture& f) { f.source.play(); f.run(1); },
         {"start call at 0.00"}, false, false, 0},
        {"a looped clip wraps its clock", 0.5f, true, 1,
         [](SourceFixture& f) { f.source.play(); f.run(0.75f); },
         {"start call at 0.00 loop"}, true, false, 0.25f},
        {"a delay has not run out one frame before", 2, false, 1,
         [](SourceFixture& f) { f.source.playDelayed(1.5f); f.run(1.25f); },
         {}, true, true, 0},
        {"a delay runs out on its frame", 2, false, 1,
         [](SourceFixture& f) { f.source.playDelayed(1.5f); f.run(1.5f); },
         {"start call at 0.00"}, true, false, 0},
        {"a delay counts real time in slow motion", 2, false, 0.04f,
         [](SourceFixture& f) { f.source.playDelayed(0.5f); f.run(0.5f); },
         {"start call at 0.00"}, true, false, 0},
        {"a delay counts real time with the game frozen", 2, false, 0,
         [](SourceFixture& f) { f.source.playDelayed(0.5f); f.run(0.75f); },
         {"start call at 0.00"}, true, false, 0.25f},
        {"a position set before a delayed start is where it starts", 100, true, 1,
         [](SourceFixture& f) { f.source.setTime(63); f.source.playDelayed(0.75f); f.run(1); },
         {"start call at 63.00 loop"}, true, false, 63.25f},
        {"a position past the end is held at the end", 2, false, 1,
         [](SourceFixture& f) { f.source.setTime(5); },
         {}, false, false, 2},
        {"moving the position of a playing clip restarts it there", 3, false, 1,
         [](SourceFixture& f) { f.source.play(); f.source.setTime(1.5f); },
         {"start call at 0.00", "start call at 1.50"}, true, false, 1.5f},
        {"stop while waiting means it never starts", 2, false, 1,
         [](SourceFixture& f) { f.source.playDelayed(1); f.run(0.5f); f.source.stop(); f.run(1); },
         {}, false, false, 0},
        {"another clip played while one plays starts at its top", 3, false, 1,
         [](SourceFixture& f) {
             f.source.play();
             f.run(2.5f);
             // The new clip is shorter than the old one on purpose: a clock carried over from 2.5
             // would pass 2.6 on the next frame and end the clip. Starting from zero, it reads 0.5
             // and is still playing.
             f.source.clip = AudioClip::silent("applause1", 2.6f);
             f.source.play();
             f.run(0.5f);
         },
         {"start call at 0.00", "stop", "start applause1 at 0.00"}, true, false, 0.5f},
        {"stop of a playing clip resets its clock", 3, false, 1,
         [](SourceFixture& f) { f.source.play(); f.run(1); f.source.stop(); },
         {"start call at 0.00", "stop"}, false, false, 0},
        {"a one-shot leaves the clip playing", 3, false, 1,
         [](SourceFixture& f) {
             f.source.play();
             f.source.playOneShot(AudioClip::silent("Fault", 0.5f), 0.5f);
             // A null clip is accepted and must add no line to the list.
             f.source.playOneShot(nullptr);
             f.run(0.5f);
         },
         {"start call at 0.00", "oneshot Fault x0.50"}, true, false, 0.5f},
        {"the volume is held between 0 and 1", 3, false, 1,
         [](SourceFixture& f) { f.source.setVolume(2); f.source.setVolume(-1); },
         {"volume 1.00", "volume 0.00"}, false, false, 0},
        {"switching the source off stops its clip", 3, false, 1,
         [](SourceFixture& f) { f.source.play(); f.source.setEnabled(false); f.run(1); },
         {"start call at 0.00", "stop"}, false, false, 0},
    };
    return table;
}

TEST(AudioSourceTest, ClockDelaysLoopingAndWhatTheBackendIsTold) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // A new runtime for each case, so no clock, time scale or recorded call carries over to
        // the next.
        SourceFixture f;
        f.rt.setTimeScale(c.timeScale);
        f.source.clip = clipOf(c.clipLength);
        f.source.loop = c.loop;
        c.act(f);
        // Read while the fixture is alive, so calls made during its teardown do not count.
        EXPECT_EQ(f.calls, c.calls);
        EXPECT_EQ(f.source.isPlaying(), c.playing);
        EXPECT_EQ(f.source.waitingToStart(), c.waiting);
        EXPECT_FLOAT_EQ(f.source.time(), c.time);
    }
}

TEST(AudioSourceTest, WithoutAClipNothingStarts) {
    SourceFixture f;
    f.source.play();
    f.source.playDelayed(1);
    // Twice the delay asked for, so a start that was merely postponed would show up.
    f.run(2);
    EXPECT_FALSE(f.source.isPlaying());
    EXPECT_TRUE(f.calls.empty());
}

// The record gives the real time a play was heard, so a delayed play is stamped when it
// starts, not when it was asked for; one-shots are recorded too.
TEST(AudioSourceTest, PlaysAreRecordedWhenTheyStart) {
    SourceFixture f;
    f.source.clip = AudioClip::silent("15-0", 1);
    f.run(1);
    f.source.playOneShot(AudioClip::silent("In", 0.5f));
    f.source.playDelayed(1.5f);
    // Slowed after the delay is asked for: the 2 s run below is just 0.08 s of scaled time, so the
    // 1.5 s delay can run out in it only if real time is counted.
    f.rt.setTimeScale(0.04f);
    f.run(2);
    // Fatal on a mismatch, because the checks below index both entries.
    ASSERT_EQ(f.rt.audio().plays().size(), 2u);
    EXPECT_EQ(f.rt.audio().plays()[0].clip, "In");
    EXPECT_DOUBLE_EQ(f.rt.audio().plays()[0].realTime, 1.0);
    EXPECT_EQ(f.rt.audio().plays()[1].clip, "15-0");
    EXPECT_EQ(f.rt.audio().plays()[1].source, "Referee");
    // Four frames before the request and six of delay make ten frames of 0.25 s, which is 2.5; the
    // request itself was made at 1.0.
    EXPECT_DOUBLE_EQ(f.rt.audio().plays()[1].realTime, 2.5);
}

TEST(AudioSourceTest, DestroyingTheObjectReleasesItsSourceOnce) {
    SourceFixture f;
    f.source.clip = clipOf(3);
    f.source.play();
    f.rt.destroy(f.object);
    // One frame is run before the check, so the list covers destroy() and the frame after it. The
    // fixture's object and source references are not used again past destroy().
    f.run(kFrame);
    EXPECT_EQ(f.calls, (std::vector<std::string>{"start call at 0.00", "stop", "release"}));
}

} // namespace
