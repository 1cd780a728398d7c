#pragma once
// Runs the part of a test that opens a sound device in a forked child. OpenAL reads its
// drivers and configuration once per process, at the first device opened, so each such
// test picks them in a fresh child and the test process itself never opens a device (nor
// makes a sound on the machine running the tests). Checks made in the child print their
// failures as usual; the child exits non-zero when any failed, or is killed by an alarm
// if it hangs.

#include "engine/audio/AudioClip.h"
#include "tests/engine/platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace audiotest {

// ALSOFT_DRIVERS: "null" mixes in real time into nothing; "wave" writes what it mixes to the
// file named in the configuration.
inline int runWithOpenAL(const std::string& drivers, const std::string& configFile, const std::function<void()>& body,
                         unsigned timeoutSeconds = 30) {
    std::fflush(nullptr); // the child must not print the parent's buffered output again
    return testsupport::ChildProcess::run([&] {
        ::alarm(timeoutSeconds);
        ::setenv("ALSOFT_DRIVERS", drivers.c_str(), 1);
        ::setenv("ALSOFT_CONF", configFile.empty() ? "/dev/null" : configFile.c_str(), 1);
        body();
        std::fflush(nullptr);
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
}

// A 16-bit sine tone at a third of full scale.
inline std::shared_ptr<engine::AudioClip> tone(std::string name, float seconds, int rate = 22050, int channels = 1) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = rate;
    clip->channels = channels;
    const auto frames = static_cast<std::size_t>(seconds * static_cast<float>(rate));
    clip->samples.resize(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        const double t = static_cast<double>(i / static_cast<std::size_t>(channels)) / rate;
        clip->samples[i] = static_cast<std::int16_t>(10000 * std::sin(2 * 3.14159265358979 * 440 * t));
    }
    return clip;
}

} // namespace audiotest
