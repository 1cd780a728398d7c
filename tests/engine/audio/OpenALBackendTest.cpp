// The OpenAL backend against OpenAL Soft's "null" device (mixes in real time, outputs
// nothing): sources per audio source, overlapping one-shots, offsets, looping, volumes,
// reclaiming finished voices, buffers uploaded once, clips it cannot play, no device at
// all, and steady-state frames that allocate nothing.
#ifdef QT_HAVE_WINDOW

#include "engine/audio/openal/OpenALBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/engine/audio/OpenALChild.h"
#include "tests/engine/platform/ScratchDirectory.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <thread>

using namespace engine;
using audiotest::tone;

namespace {

// A runtime with the OpenAL backend installed and one audio source; built inside the child.
struct Stage {
    Runtime rt;
    OpenALBackend* backend = nullptr;
    GameObject& object = rt.createObject("Referee");
    AudioSource& source = object.addComponent<AudioSource>();

    Stage() {
        auto b = OpenALBackend::create();
        backend = b.get();
        if (b) rt.audio().setBackend(std::move(b));
    }
    ALuint al() const { return backend->sourceOf(source); }
    static ALint state(ALuint s) {
        ALint v = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &v);
        return v;
    }
};

void inChild(const std::function<void(Stage&)>& body) {
    const int status = audiotest::runWithOpenAL("null", "", [&] {
        Stage stage;
        ASSERT_NE(stage.backend, nullptr) << "OpenAL's null device did not open";
        body(stage);
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
    });
    EXPECT_EQ(status, 0) << "a check in the child process failed (its output is above)";
}

TEST(OpenALBackendTest, OneShotsOverlapEachOtherAndTheClip) {
    inChild([](Stage& s) {
        s.source.clip = tone("theme", 2);
        s.source.loop = true;
        s.source.play();
        const auto call = tone("Fault", 1);
        for (int i = 0; i < 3; ++i) s.source.playOneShot(call);
        s.rt.frame(0.05f);
        EXPECT_EQ(s.backend->busyVoiceCount(), 3u);
        EXPECT_EQ(Stage::state(s.al()), AL_PLAYING);
        EXPECT_EQ(s.backend->bufferCount(), 2u) << "each clip is uploaded once";

        s.source.stop();
        s.rt.frame(0.05f);
        EXPECT_EQ(Stage::state(s.al()), AL_STOPPED);
        EXPECT_EQ(s.backend->busyVoiceCount(), 3u) << "stopping the clip leaves the one-shots playing";
    });
}

TEST(OpenALBackendTest, StartHonoursOffsetLoopingAndVolumes) {
    struct Case { float offset; bool loop; bool plays; float expectedOffset; };
    const Case cases[] = {
        {1.25f, false, true, 1.25f},
        {1.25f, true, true, 1.25f},
        {5.0f, true, true, 1.0f},   // a looped clip wraps an offset past its end
        {2.0f, false, false, 0.0f}, // past the end of a clip that does not loop: silence
        {-1.0f, false, true, 0.0f},
    };
    inChild([&](Stage& s) {
        const auto clip = tone("theme", 2);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.offset);
            s.backend->start(s.source, *clip, c.offset, c.loop);
            EXPECT_EQ(Stage::state(s.al()) == AL_PLAYING, c.plays);
            if (!c.plays) continue;
            ALfloat at = -1;
            ALint looping = -1;
            alGetSourcef(s.al(), AL_SEC_OFFSET, &at);
            alGetSourcei(s.al(), AL_LOOPING, &looping);
            EXPECT_NEAR(at, c.expectedOffset, 0.1f);
            EXPECT_EQ(looping, c.loop ? AL_TRUE : AL_FALSE);
        }
        ALfloat gain = -1;
        s.source.setVolume(0.5f);
        alGetSourcef(s.al(), AL_GAIN, &gain);
        EXPECT_FLOAT_EQ(gain, 0.5f);
        s.rt.audio().setMasterVolume(0.3f);
        alGetListenerf(AL_GAIN, &gain);
        EXPECT_FLOAT_EQ(gain, 0.3f);
    });
}

TEST(OpenALBackendTest, UpdateReclaimsFinishedVoices) {
    inChild([](Stage& s) {
        const auto blip = tone("bounce", 0.05f);
        s.source.playOneShot(blip);
        s.source.playOneShot(blip);
        EXPECT_EQ(s.backend->busyVoiceCount(), 2u);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        s.rt.frame(0.3f);
        EXPECT_EQ(s.backend->busyVoiceCount(), 0u);
        EXPECT_EQ(s.backend->voiceCount(), static_cast<std::size_t>(OpenALBackend::kInitialVoices));
    });
}

TEST(OpenALBackendTest, ABurstBeyondThePoolTakesTheOldestVoice) {
    inChild([](Stage& s) {
        const auto applause = tone("applause", 2);
        for (int i = 0; i < OpenALBackend::kMaxVoices + 8; ++i) s.source.playOneShot(applause);
        EXPECT_EQ(s.backend->voiceCount(), static_cast<std::size_t>(OpenALBackend::kMaxVoices));
        EXPECT_EQ(s.backend->busyVoiceCount(), static_cast<std::size_t>(OpenALBackend::kMaxVoices));
    });
}

TEST(OpenALBackendTest, ReleaseFreesTheSourceAndEndsItsOneShots) {
    inChild([](Stage& s) {
        s.source.clip = tone("applause", 2);
        s.source.play();
        s.source.playOneShot(tone("shout", 2));
        const ALuint id = s.al();
        ASSERT_NE(id, 0u);
        s.rt.destroy(s.object);
        s.rt.frame(0.02f);
        EXPECT_EQ(alIsSource(id), AL_FALSE);
        EXPECT_EQ(s.backend->busyVoiceCount(), 0u);
    });
}

// A clip freed and another made at the same address (resources reloaded, a test clip per
// case) must play its own sound, even while a voice still holds the old one.
TEST(OpenALBackendTest, AnotherClipAtTheSameAddressIsUploadedAgain) {
    inChild([](Stage& s) {
        auto clip = tone("In", 1, 22050);
        s.source.clip = clip;
        for (int i = 0; i < 3; ++i) {
            s.source.play();
            s.source.playOneShot(clip);
        }
        EXPECT_EQ(s.backend->bufferCount(), 1u);

        *clip = *tone("Out", 1, 44100);
        s.source.play();
        EXPECT_EQ(s.backend->bufferCount(), 1u);
        EXPECT_EQ(s.backend->busyVoiceCount(), 0u) << "voices with the old sound let go of it";
        ALint buffer = 0, rate = 0;
        alGetSourcei(s.al(), AL_BUFFER, &buffer);
        alGetBufferi(static_cast<ALuint>(buffer), AL_FREQUENCY, &rate);
        EXPECT_EQ(rate, 44100);
        EXPECT_EQ(Stage::state(s.al()), AL_PLAYING);
    });
}

// OpenAL copies what it is given: a clip read from a file lets go of its samples once
// uploaded, keeps its length and plays again from the buffer; a clip made in code keeps its.
TEST(OpenALBackendTest, AClipFromAFileIsHeldByOpenALAlone) {
    inChild([](Stage& s) {
        auto music = tone("theme", 2);
        music->fromFile = true;
        auto made = tone("bounce", 1);
        s.source.clip = music;
        s.source.loop = true;
        s.source.play();
        s.source.playOneShot(made);
        EXPECT_TRUE(music->samples.empty());
        EXPECT_FLOAT_EQ(music->length(), 2);
        EXPECT_FALSE(made->samples.empty());

        s.source.setTime(1.5f);
        s.source.playOneShot(music);
        EXPECT_EQ(s.backend->bufferCount(), 2u);
        EXPECT_EQ(Stage::state(s.al()), AL_PLAYING);
        ALfloat at = -1;
        alGetSourcef(s.al(), AL_SEC_OFFSET, &at);
        EXPECT_NEAR(at, 1.5f, 0.1f);
        EXPECT_EQ(s.backend->busyVoiceCount(), 2u);
    });
}

// The music is kept encoded and streamed: it plays from the asked offset, wraps round its
// end when looped, runs out when not, and stops when told.
TEST(OpenALBackendTest, TheMusicIsStreamedFromItsOggBytes) {
    const auto theme = loadAudioClip(std::filesystem::path(QT_TEST_BINARY_DIR) / "Resources" / "Music" / "theme.ogg");
    ASSERT_TRUE(theme);
    ASSERT_TRUE(theme->encoded);
    EXPECT_TRUE(theme->samples.empty());
    EXPECT_GT(theme->length(), 100.0f);
    inChild([&](Stage& s) {
        const auto queued = [&] {
            ALint n = 0;
            alGetSourcei(s.al(), AL_BUFFERS_QUEUED, &n);
            return n;
        };
        s.source.clip = theme;
        s.source.loop = true;
        s.source.play();
        EXPECT_EQ(Stage::state(s.al()), AL_PLAYING);
        EXPECT_EQ(queued(), OpenALStream::kBuffers);
        EXPECT_EQ(s.backend->bufferCount(), 0u) << "nothing of the music is uploaded whole";

        // From a quarter of a second before its end: the loop carries on past it.
        s.source.setTime(theme->length() - 0.25f);
        for (int i = 0; i < 10; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            s.rt.frame(0.1f);
        }
        EXPECT_EQ(Stage::state(s.al()), AL_PLAYING);
        EXPECT_EQ(queued(), OpenALStream::kBuffers);

        s.source.loop = false;
        s.source.setTime(theme->length() - 0.25f);
        for (int i = 0; i < 10; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            s.rt.frame(0.1f);
        }
        EXPECT_NE(Stage::state(s.al()), AL_PLAYING) << "a clip that does not loop ends";

        s.source.play();
        EXPECT_EQ(Stage::state(s.al()), AL_PLAYING);
        s.source.stop();
        EXPECT_NE(Stage::state(s.al()), AL_PLAYING);
        EXPECT_EQ(queued(), 0);
    });
}

TEST(OpenALBackendTest, ClipsOpenALCannotPlayAreSkippedWithOneWarning) {
    struct Case { const char* what; std::shared_ptr<AudioClip> clip; bool plays; };
    auto threeChannels = tone("surround", 1);
    threeChannels->channels = 3;
    auto noRate = tone("broken", 1);
    noRate->sampleRate = 0;
    auto oddStereo = tone("stereo", 1, 22050, 2);
    oddStereo->samples.pop_back(); // half a frame at the end
    const Case cases[] = {
        {"a clip with a length but no samples", AudioClip::silent("quiet", 1), false},
        {"three channels", threeChannels, false},
        {"no sample rate", noRate, false},
        {"stereo with half a frame", oddStereo, true},
    };
    inChild([&](Stage& s) {
        LogCapture log;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            s.backend->start(s.source, *c.clip, 0, false);
            s.backend->startOneShot(s.source, *c.clip, 1);
            EXPECT_EQ(Stage::state(s.al()) == AL_PLAYING, c.plays);
            EXPECT_EQ(alGetError(), AL_NO_ERROR);
        }
        EXPECT_EQ(log.lines().size(), 1u);
    });
}

TEST(OpenALBackendTest, SteadyStateAllocatesNothingAndUpdateIsCheap) {
    inChild([](Stage& s) {
        s.source.clip = tone("15-0", 1);
        const auto call = tone("Fault", 0.5f);
        auto frame = [&](int i) {
            s.source.setVolume(static_cast<float>(i % 10) / 10);
            if (i % 3 == 0) s.source.play();
            s.source.playOneShot(call, 0.8f);
            s.rt.audio().setMasterVolume(0.9f);
            s.rt.audio().update(1.0f / 60);
        };
        for (int i = 0; i < 2 * OpenALBackend::kMaxVoices; ++i) frame(i); // sources made, clips uploaded, pool grown
        const std::size_t before = engine_test::allocationCount();
        for (int i = 0; i < 600; ++i) frame(i);
        EXPECT_EQ(engine_test::allocationCount() - before, 0u);

        // The cost of a frame's update with a full pool of voices to look at.
        const int calls = 20000;
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) s.backend->update();
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / calls;
        std::printf("[ figures  ] OpenALBackend::update() with %zu busy voices: %.2f us\n", s.backend->busyVoiceCount(), us);
        EXPECT_LT(us, 500.0);
    });
}

// No device: one line in the log, a null result the caller keeps the null backend for,
// and no waiting.
TEST(OpenALBackendTest, WithoutADeviceCreateSaysSoOnceAndReturnsAtOnce) {
    testsupport::ScratchDirectory scratch;
    const std::string config = (scratch / "alsoft.conf").string();
    std::ofstream(config) << "[wave]\nfile=" << (scratch / "no-such-dir" / "out.wav").string() << "\n";
    struct Case { const char* drivers; std::string config; };
    const Case cases[] = {{"no-such-driver", ""}, {"wave", config}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drivers);
        const int status = audiotest::runWithOpenAL(c.drivers, c.config, [] {
            LogCapture log;
            const auto t0 = std::chrono::steady_clock::now();
            EXPECT_EQ(OpenALBackend::create(), nullptr);
            EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 2.0);
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_TRUE(log.contains("no sound device"));
        });
        EXPECT_EQ(status, 0) << "a check in the child process failed (its output is above)";
    }
}

} // namespace

#else

#include <gtest/gtest.h>

TEST(OpenALBackendTest, NeedsTheWindowedBackends) {
    GTEST_SKIP() << "built without the windowed backends (quobble-tests is not linked with qengine_window)";
}

#endif
