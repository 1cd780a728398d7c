// What the player would hear: OpenAL Soft's "wave" device writes everything it mixes to a
// WAV file in real time. A child process plays the referee's "Fault" call as a one-shot and
// the "In" call on the source's clip 1 s later on the audio clock; the file must be silent
// before, carry each call where it was played, and fall silent in between and after.
#ifdef QT_HAVE_WINDOW

#include "engine/audio/openal/OpenALBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "tests/engine/audio/OpenALChild.h"
#include "tests/engine/platform/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A sound as its loudness per frame (the loudest channel), 0..1.
struct Envelope {
    int rate = 0;
    std::vector<float> level;

    std::size_t at(double seconds) const {
        return std::min(level.size(), static_cast<std::size_t>(std::max(0.0, seconds) * rate));
    }
    double seconds() const { return rate ? static_cast<double>(level.size()) / rate : 0; }
    float peak(double from, double to) const {
        float p = 0;
        for (std::size_t i = at(from); i < at(to); ++i) p = std::max(p, level[i]);
        return p;
    }
    double rms(double from, double to) const {
        double sum = 0;
        const std::size_t a = at(from), b = at(to);
        for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(level[i]) * level[i];
        return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
    }
    // First and last moment in [from, to) louder than `threshold`; -1 when there is none.
    double firstAbove(double from, double to, float threshold) const {
        for (std::size_t i = at(from); i < at(to); ++i)
            if (level[i] > threshold) return static_cast<double>(i) / rate;
        return -1;
    }
    double lastAbove(double from, double to, float threshold) const {
        for (std::size_t i = at(to); i > at(from); --i)
            if (level[i - 1] > threshold) return static_cast<double>(i - 1) / rate;
        return -1;
    }
};

Envelope envelopeOf(const AudioClip& clip) {
    Envelope e{clip.sampleRate, {}};
    const auto ch = static_cast<std::size_t>(clip.channels);
    for (std::size_t i = 0; i + ch <= clip.samples.size(); i += ch) {
        float l = 0;
        for (std::size_t c = 0; c < ch; ++c) l = std::max(l, std::abs(clip.samples[i + c] / 32768.0f));
        e.level.push_back(l);
    }
    return e;
}

std::uint32_t le(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// The wave device's file: 16-bit PCM (plain or "extensible" header), any channel count.
Envelope readOutput(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Envelope e;
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0) return e;
    int channels = 0, bits = 0;
    for (std::size_t pos = 12; pos + 8 <= d.size();) {
        const std::size_t size = le(&d[pos + 4], 4), body = pos + 8;
        if (std::memcmp(&d[pos], "fmt ", 4) == 0 && size >= 16 && body + 16 <= d.size()) {
            channels = static_cast<int>(le(&d[body + 2], 2));
            e.rate = static_cast<int>(le(&d[body + 4], 4));
            bits = static_cast<int>(le(&d[body + 14], 2));
        } else if (std::memcmp(&d[pos], "data", 4) == 0 && bits == 16 && channels > 0) {
            const std::size_t end = std::min(d.size(), body + size), frame = 2 * static_cast<std::size_t>(channels);
            for (std::size_t i = body; i + frame <= end; i += frame) {
                float l = 0;
                for (int c = 0; c < channels; ++c)
                    l = std::max(l, std::abs(static_cast<std::int16_t>(le(&d[i + 2 * c], 2)) / 32768.0f));
                e.level.push_back(l);
            }
            break;
        }
        pos = body + size + (size & 1);
    }
    return e;
}

constexpr float kSilence = 0.004f; // dither stays well below this
constexpr double kLoud = 0.02;     // RMS of a spoken call, well above silence
// The device mixes in periods of 1024 frames once each has passed on the wall clock, so a
// sound started during a period is written at that period's start: up to 23 ms "early"
// against the clock the test reads.
constexpr double kPeriod = 0.03;

TEST(OpenALWaveOutputTest, TheRefereesCallsSoundWhereTheyArePlayed) {
    const fs::path voices = fs::path(QT_TEST_BINARY_DIR) / "Resources" / "Voices";
    const auto fault = loadAudioClip(voices / "Fault.wav");
    const auto inCall = loadAudioClip(voices / "In.wav");
    ASSERT_TRUE(fault && inCall) << "the generated voices are missing from " << voices;

    testsupport::ScratchDirectory scratch;
    const fs::path out = scratch / "out.wav", timings = scratch / "timings.txt", config = scratch / "alsoft.conf";
    std::ofstream(config) << "[general]\nfrequency=44100\nchannels=stereo\nsample-type=int16\n[wave]\nfile="
                          << out.string() << "\n";

    const int status = audiotest::runWithOpenAL("wave", config.string(), [&] {
        using Clock = std::chrono::steady_clock;
        Runtime rt;
        const auto beforeOpen = Clock::now();
        auto backend = OpenALBackend::create();
        ASSERT_TRUE(backend) << "the wave device did not open";
        const auto opened = Clock::now(); // the file's time 0, give or take the opening
        rt.audio().setBackend(std::move(backend));
        AudioSource& voice = rt.createObject("Referee").addComponent<AudioSource>();
        voice.clip = inCall;

        auto since = [&](Clock::time_point t) { return std::chrono::duration<double>(t - opened).count(); };
        double faultAt = -1, inAt = -1;
        auto last = opened;
        while (since(last) < 2.2) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const auto now = Clock::now();
            rt.frame(static_cast<float>(std::chrono::duration<double>(now - last).count()));
            last = now;
            if (inAt < 0 && faultAt >= 0 && !voice.waitingToStart()) inAt = since(Clock::now());
            // Between frames, so that the next frame's time is all after the call.
            if (faultAt < 0 && since(now) >= 0.3) {
                faultAt = since(Clock::now());
                voice.playOneShot(fault);
                voice.playDelayed(1.0f);
            }
        }
        std::ofstream(timings) << faultAt << ' ' << inAt << ' ' << std::chrono::duration<double>(opened - beforeOpen).count();
        // The runtime closes the device as it goes, which completes the file's header.
    });
    ASSERT_EQ(status, 0) << "the child process failed (its output is above)";

    double faultAt = -1, inAt = -1, openSeconds = 0;
    std::ifstream(timings) >> faultAt >> inAt >> openSeconds;
    ASSERT_GT(faultAt, 0);
    EXPECT_GE(inAt - faultAt, 0.995) << "the delayed play runs on the audio clock";
    EXPECT_LE(inAt - faultAt, 1.1) << "the delayed play runs on the audio clock";

    const Envelope file = readOutput(out);
    ASSERT_GT(file.seconds(), 2.0) << "the wave device wrote " << file.seconds() << " s";
    const Envelope faultClip = envelopeOf(*fault), inClip = envelopeOf(*inCall);
    const double faultLength = fault->length(), inLength = inCall->length();

    EXPECT_LT(file.peak(0, faultAt - kPeriod), kSilence) << "silence before the call";
    EXPECT_GT(file.rms(faultAt, faultAt + faultLength + 0.1), kLoud) << "the call is in the output";
    EXPECT_LT(file.peak(faultAt + faultLength + 0.15, inAt - kPeriod), kSilence) << "silence between the calls";
    EXPECT_GT(file.rms(inAt, inAt + inLength + 0.1), kLoud) << "the delayed call is in the output";
    EXPECT_LT(file.peak(inAt + inLength + 0.15, file.seconds()), kSilence) << "silence after";

    // Onsets at a tenth of each sound's own peak, so the device's panning gain does not matter.
    const float clipThreshold = faultClip.peak(0, faultLength) / 10;
    const double clipStart = faultClip.firstAbove(0, faultLength, clipThreshold);
    const double clipSpan = faultClip.lastAbove(0, faultLength, clipThreshold) - clipStart;
    const double from = faultAt - kPeriod, to = faultAt + faultLength + 0.15;
    const float fileThreshold = file.peak(from, to) / 10;
    const double heardAt = file.firstAbove(from, to, fileThreshold);
    const double heardSpan = file.lastAbove(from, to, fileThreshold) - heardAt;
    EXPECT_NEAR(heardSpan, clipSpan, 0.03) << "the whole call, once";
    const double latency = heardAt - (faultAt + clipStart);
    EXPECT_GT(latency, -kPeriod);
    EXPECT_LT(latency, 0.25);

    const float inThreshold = inClip.peak(0, inLength) / 10;
    const double inClipStart = inClip.firstAbove(0, inLength, inThreshold);
    const double inHeardAt = file.firstAbove(inAt - kPeriod, inAt + inLength + 0.15,
                                             file.peak(inAt - kPeriod, inAt + inLength + 0.15) / 10);
    std::printf("[ figures  ] play() to audible in the wave output: one-shot %.1f ms, delayed clip %.1f ms "
                "(file start known to %.1f ms)\n",
                latency * 1000, (inHeardAt - (inAt + inClipStart)) * 1000, openSeconds * 1000);
}

} // namespace

#endif
