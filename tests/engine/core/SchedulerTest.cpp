// Delayed calls by name and timed sequences, on game time and real time, under time
// scales 1, 0.04 and 0; cancelling by name; bindings to unknown names at build time.
#include "engine/core/Binding.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Sequence.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// A component writes down when it is called and how far its sequences get, and the tests compare
// those records after running a known number of frames. The fixture owns a runtime and one such
// component; a test queues calls or starts sequences, sets the time scale, then runs frames by
// hand. Calls find their target by the names in the operation table, while sequences are
// coroutines started under a name the test picks. The last test builds a scene with a wrong name
// and expects the build to be refused.
class Timed : public Component {
public:
    std::vector<double> serveTimes;
    std::vector<float> values;
    int steps = 0;
    int frames = 0;
    void serve() { serveTimes.push_back(runtime().time().time); }
    void take(float v) { values.push_back(v); }
    const OperationTable& operations() const override {
        static const OperationTable t{operation<&Timed::serve>("serve"), operation<&Timed::take>("take")};
        return t;
    }
    Sequence waitGame(double s) {
        co_await waitSeconds(s);
        serve();
    }
    Sequence waitReal(double s) {
        co_await waitRealSeconds(s);
        serve();
    }
    Sequence countFrames() {
        for (;;) {
            ++frames;
            co_await nextFrame();
        }
    }
    Sequence countSteps() {
        for (;;) {
            // The wait comes before the count, so starting the sequence adds nothing and steps
            // equals the physics steps taken since.
            co_await nextPhysicsStep();
            ++steps;
        }
    }
};

struct SchedulerTest : ::testing::Test {
    Runtime rt;
    Timed& t = rt.createObject("t").addComponent<Timed>();
    void run(double seconds, float dt = 1.0f / 60) {
        // Adding 0.5 before the cut to int rounds to the nearest frame: 1.1 s at 1/60 is 66
        // frames, even if the division lands just below.
        const int n = static_cast<int>(seconds / dt + 0.5);
        rt.runFrames(n, dt);
    }
};

struct ScaleCase { float scale; double realSeconds; bool fires; };

TEST_F(SchedulerTest, DelayedCallsCountGameTime) {
    // A 3 s call counts scaled time: at 0.04, 3.1 real seconds are 0.124 s of game time, and 75.2
    // are 3.008 s, just past due.
    const ScaleCase cases[] = {{1.0f, 3.02, true}, {1.0f, 2.9, false}, {0.04f, 3.1, false}, {0.04f, 75.2, true}, {0.0f, 100.0, false}};
    for (const auto& c : cases) {
        Runtime rt2;
        auto& x = rt2.createObject("x").addComponent<Timed>();
        rt2.setTimeScale(c.scale);
        x.invoke("serve", 3.0f);
        const int n = static_cast<int>(c.realSeconds * 50);
        rt2.runFrames(n, 0.02f);
        EXPECT_EQ(!x.serveTimes.empty(), c.fires) << "scale " << c.scale << " after " << c.realSeconds << " s";
    }
}

TEST_F(SchedulerTest, SequencesWaitOnTheirOwnClock) {
    rt.setTimeScale(0.0f);
    t.startSequence(t.waitGame(1.0), "game");
    t.startSequence(t.waitReal(1.0), "real");
    run(1.1);
    ASSERT_EQ(t.serveTimes.size(), 1u); // only the real-time wait ended
    rt.setTimeScale(1.0f);
    run(1.1);
    EXPECT_EQ(t.serveTimes.size(), 2u);
}

TEST_F(SchedulerTest, NextFrameRunsOncePerFrameEvenWhenTimeIsFrozen) {
    rt.setTimeScale(0.0f);
    t.startSequence(t.countFrames(), "frames");
    EXPECT_EQ(t.frames, 1); // runs at once up to its first wait
    rt.runFrames(10, 1.0f / 60);
    // Ten frames on top of the pass made at the start give 11.
    EXPECT_EQ(t.frames, 11);
}

TEST_F(SchedulerTest, PhysicsStepWaitsFollowTheFixedStep) {
    t.startSequence(t.countSteps(), "steps");
    rt.runFrames(50, 0.02f); // one second of game time: 50 steps
    EXPECT_EQ(t.steps, 50);
    rt.setTimeScale(0.04f);
    rt.runFrames(50, 0.02f); // 0.04 s of game time: 2 steps
    EXPECT_EQ(t.steps, 52);
}

TEST_F(SchedulerTest, CancelByNameAndStopSequences) {
    t.invoke("serve", 1.0f);
    // This call is left alone, to show that cancelling by name spares the others.
    t.invoke("take", 1.0f);
    EXPECT_TRUE(t.isInvoking("serve"));
    t.cancelInvoke("serve");
    EXPECT_FALSE(t.isInvoking("serve"));
    t.startSequence(t.countFrames(), "frames");
    t.stopSequence("frames");
    run(1.5);
    EXPECT_TRUE(t.serveTimes.empty());
    EXPECT_EQ(t.values.size(), 1u);
    EXPECT_EQ(t.frames, 1);
}

TEST_F(SchedulerTest, CallsRunInDueOrderAndDieWithTheirComponent) {
    t.invoke("serve", 2.0f);
    OpArgs a;
    a.number = 7;
    t.invoke("take", 1.0f, a);
    run(2.1);
    ASSERT_EQ(t.values.size(), 1u);
    EXPECT_FLOAT_EQ(t.values[0], 7);
    ASSERT_EQ(t.serveTimes.size(), 1u);
    // A call runs on a frame, so it may come up to one frame after its due time.
    EXPECT_NEAR(t.serveTimes[0], 2.0, 1.0 / 60 + 1e-6);

    t.invoke("serve", 1.0f);
    t.startSequence(t.countFrames(), "frames");
    rt.destroy(t.gameObject());
    run(2.0);
    // The scheduler is asked, not the component, since the component went with its object.
    EXPECT_EQ(rt.scheduler().pendingCalls(), 0u);
    EXPECT_EQ(rt.scheduler().runningSequences(), 0u);
}

TEST_F(SchedulerTest, DeactivatingTheObjectStopsItsSequencesButNotItsCalls) {
    t.startSequence(t.countFrames(), "frames");
    t.invoke("serve", 0.5f);
    t.gameObject().setActive(false);
    run(1.0);
    // The one count is from the start; the sequence got no second frame.
    EXPECT_EQ(t.frames, 1);
    EXPECT_EQ(t.serveTimes.size(), 1u);
}

TEST_F(SchedulerTest, UnknownNamesFailAtBuildWithObjectAndName) {
    rt.registerScene("bad", [](Scene& s) {
        auto& x = s.createObject("Referee").addComponent<Timed>();
        Binding::to(x, "serv");
    });
    try {
        rt.loadSceneNow("bad");
        FAIL() << "expected SceneBuildError";
    } catch (const SceneBuildError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("Referee"), std::string::npos);
        EXPECT_NE(m.find("serv"), std::string::npos);
    }
    // A failed build leaves neither the scene nor the object it had already made.
    EXPECT_EQ(rt.sceneByName("bad"), nullptr);
    EXPECT_EQ(rt.find("Referee"), nullptr);

    LogCapture log;
    t.invoke("nothing", 1.0f); // during play: one clear line, no crash
    EXPECT_EQ(log.count("nothing"), 1u);
}

} // namespace
