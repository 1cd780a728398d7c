// When the game starts the shader warm-up and when it keeps the marker that stops the next
// launch from starting it again. Real programs stand in for the helper (/bin/true succeeds,
// /bin/false fails, a sleep is killed), started and reaped through the real process path.
#include "app/ShaderWarmUp.h"

#include "engine/core/Log.h"
#include "engine/platform/MemorySettingsStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace shader_warm_up_test {

using app::ShaderWarmUp;
using Outcome = ShaderWarmUp::Outcome;

const std::string kHere = ShaderWarmUp::marker("llvmpipe (LLVM 15.0.6, 256 bits)", "OpenGL ES 3.2 Mesa 22.3.6", "c2b8f195df247501");

// One launch at a tier: frames go by a second apart until the helper is done with.
Outcome launch(engine::SettingsStore& store, const std::vector<std::string>& helper, const char* tier = "high") {
    ShaderWarmUp warmUp(store, kHere, tier, helper);
    double now = 0;
    warmUp.afterFrame(now);
    for (int i = 0; i < 500 && warmUp.outcome() == Outcome::Running; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        warmUp.afterFrame(now += ShaderWarmUp::kPollSeconds);
    }
    return warmUp.outcome();
}

TEST(ShaderWarmUp, RunsUntilAHelperSucceedsForThisDriverBuildAndTier) {
    engine::LogCapture quiet;
    const std::string here = kHere + "|";
    const std::string all = here + "high,medium,low,lowest";
    struct Case {
        std::string stored;  // the marker kept by earlier launches (empty: none)
        const char* setting; // "shaderWarmUp" (null: not set)
        const char* tier;    // the game's tier at this launch
        Outcome outcome;
        std::string after;   // the marker then: the helper walks the tier and those below it
    } cases[] = {
        {"", nullptr, "high", Outcome::Done, all},
        {"", nullptr, "medium", Outcome::Done, here + "medium,low,lowest"},
        {"", nullptr, "lowest", Outcome::Done, here + "lowest"},
        {here + "high", nullptr, "high", Outcome::NotNeeded, here + "high"},
        {here + "high,medium,low,lowest", nullptr, "low", Outcome::NotNeeded, all},
        {here + "low,lowest", nullptr, "medium", Outcome::Done, here + "medium,low,lowest"},
        {here + "medium,low,lowest", nullptr, "high", Outcome::Done, all},
        {here + "highest", nullptr, "high", Outcome::Done, all},
        {kHere, nullptr, "high", Outcome::Done, all},
        {"llvmpipe (LLVM 14.0.6, 256 bits)|OpenGL ES 3.2 Mesa 22.3.6|c2b8f195df247501|high", nullptr, "high", Outcome::Done, all},
        {"llvmpipe (LLVM 15.0.6, 256 bits)|OpenGL ES 3.2 Mesa 23.0.0|c2b8f195df247501|high", nullptr, "high", Outcome::Done, all},
        {"llvmpipe (LLVM 15.0.6, 256 bits)|OpenGL ES 3.2 Mesa 22.3.6|0000000000000000|high", nullptr, "high", Outcome::Done, all},
        {"", "off", "high", Outcome::NotNeeded, ""},
        {"another driver|high", "off", "high", Outcome::NotNeeded, "another driver|high"},
        {"", "on", "high", Outcome::Done, all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.stored.empty() ? std::string("(no marker)") : c.stored) + " / " + (c.setting ? c.setting : "(no setting)") +
                     " / " + c.tier);
        engine::MemorySettingsStore store;
        if (!c.stored.empty()) store.setString(ShaderWarmUp::kMarkerKey, c.stored);
        if (c.setting) store.setString(ShaderWarmUp::kSettingKey, c.setting);
        EXPECT_EQ(launch(store, {"/bin/true"}, c.tier), c.outcome);
        EXPECT_EQ(store.getString(ShaderWarmUp::kMarkerKey), c.after);
        // Kept on disk at once, not at the game's next save.
        EXPECT_EQ(store.flushCount(), c.outcome == Outcome::Done ? 1 : 0);
        if (c.outcome == Outcome::Done) {
            EXPECT_EQ(launch(store, {"/bin/true"}, c.tier), Outcome::NotNeeded) << "the next launch";
        }
    }
}

TEST(ShaderWarmUp, AHelperThatFailsOrIsKilledLeavesNoMarkerAndTheNextLaunchTriesAgain) {
    engine::LogCapture log;
    const std::vector<std::string> helpers[] = {
        {"/bin/false"},
        {"/bin/sh", "-c", "kill -9 $$"},
        {"/nonexistent/quobble-tennis", "--warm-shaders"},
    };
    for (const auto& helper : helpers) {
        SCOPED_TRACE(helper.back());
        engine::MemorySettingsStore store;
        EXPECT_EQ(launch(store, helper), Outcome::Failed);
        EXPECT_FALSE(store.hasKey(ShaderWarmUp::kMarkerKey));
        EXPECT_EQ(launch(store, {"/bin/true"}), Outcome::Done) << "the next launch";
    }
    EXPECT_EQ(log.count("the next launch tries again"), 3u);
}

TEST(ShaderWarmUp, AGameThatQuitsFirstEndsTheHelperAndKeepsNoMarker) {
    engine::LogCapture quiet;
    engine::MemorySettingsStore store;
    pid_t helper = -1;
    {
        ShaderWarmUp warmUp(store, kHere, "high", {"/bin/sleep", "30"});
        warmUp.afterFrame(0);
        ASSERT_EQ(warmUp.outcome(), Outcome::Running);
        helper = warmUp.helper().pid();
        warmUp.afterFrame(0.5); // asks the system only once a second: still running
        EXPECT_EQ(warmUp.outcome(), Outcome::Running);
    }
    EXPECT_NE(::kill(helper, 0), 0) << "ended and reaped";
    EXPECT_FALSE(store.hasKey(ShaderWarmUp::kMarkerKey));
}

TEST(ShaderWarmUp, TheHelperIsThisProgramInWarmUpModeAtTheWindowsSizeAndTier) {
    EXPECT_EQ(ShaderWarmUp::helperCommand(1136, 640, "medium"),
              (std::vector<std::string>{"/proc/self/exe", "--warm-shaders", "--size", "1136x640", "--quality", "medium"}));
    EXPECT_EQ(ShaderWarmUp::rendererHash().size(), 16u);
}

} // namespace shader_warm_up_test
