// A match in play allocates nothing once its buffers have grown to their working size: every
// frame of rallies, calls, serves and reactions, the crowd in the stands, and the end sequence
// after the decision. Heap use through operator new and through Bullet's allocator are both
// counted. This runs the whole match, so a first-of-its-kind event late in it (a new set, a
// fault, the match point) that allocates is caught too.
#include <gtest/gtest.h>

#include "app/MatchSimulation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BulletAllocation.h"
#include "engine/platform/SettingsStore.h"
#include "game/career/DataStore.h"
#include "game/match/Global.h"
#include "game/players/AutoPlayer.h"
#include "game/presentation/GameGUI.h"
#include "tests/support/AllocationCounter.h"

namespace game::testing {
namespace {

std::size_t heapUse() { return engine_test::allocationCount() + engine::bulletAllocationCount(); }

TEST(MatchAllocation, PlayAndTheEndSequenceAllocateNothingOnceWarm) {
    constexpr float kFrame = 1.0f / 60.0f;
    engine::installBulletAllocationCounter();
    Global::resetForTests();
    DataStore::resetForTests();
    const bool echo = engine::Log::echo();
    {
        // As a simulated match: a store in memory, the log silenced and nothing listening to
        // it, so no capture grows with it.
        engine::Runtime rt;
        ASSERT_TRUE(app::prepareSimulation(rt, 3, "dedalez", "ecce", 1));
        rt.loadSceneNow("game");
        auto* gui = rt.findIncludingInactive("GameGUI")->getComponent<GameGUI>();
        AutoPlayer autoplayer(rt, 1.0f);
        // The opening and the first points: every pool and buffer at its working size.
        for (int i = 0; i < 60 * 40 && !gui->matchOver(); ++i) {
            autoplayer.tick();
            rt.frame(kFrame);
        }
        ASSERT_FALSE(gui->matchOver());

        // Every frame of play up to the decision. The frame that decides the match is an
        // event, not play: it saves the game, which builds the save's text.
        int played = 0, allocating = 0;
        while (!gui->matchOver() && rt.time().time < 900) {
            const std::size_t before = heapUse();
            autoplayer.tick();
            rt.frame(kFrame);
            ++played;
            if (heapUse() != before && !gui->matchOver()) ++allocating;
        }
        ASSERT_TRUE(gui->matchOver());
        const std::size_t atEnd = heapUse();
        rt.runFrames(600, kFrame);  // ten seconds: the flight, slow motion, the music fading in
        const std::size_t inEndSequence = heapUse() - atEnd;

        EXPECT_EQ(allocating, 0) << "frames of play that allocated, of " << played;
        EXPECT_EQ(inEndSequence, 0u);
        EXPECT_GT(played, 60 * 30);  // the measured stretch was a real part of the match
    }
    engine::Log::setEcho(echo);
    Global::resetForTests();
    DataStore::resetForTests();
    engine::SettingsStore::setActive(nullptr);
}

} // namespace
} // namespace game::testing
