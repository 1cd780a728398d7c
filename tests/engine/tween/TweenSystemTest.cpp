// Tweens on game and real time, easing applied to values and motions, callbacks by name and
// by function, stop-all, and tweens ending with their object.
#include "engine/core/Binding.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// Records what tweens deliver through named bindings. Binding::to is given "set" or "done", so
// those strings have to agree with the entries in the operation table.
class Sink : public Component {
public:
    std::vector<float> values;
    int completed = 0;
    void set(float v) { values.push_back(v); }
    void done() { ++completed; }
    const OperationTable& operations() const override {
        static const OperationTable t{operation<&Sink::set>("set"), operation<&Sink::done>("done")};
        return t;
    }
};

// Members are initialised in the order declared, so the runtime has to come before the object it
// creates, and the object before its component.
struct TweenTest : ::testing::Test {
    Runtime rt;
    GameObject& o = rt.createObject("o");
    Sink& sink = o.addComponent<Sink>();
};

TEST_F(TweenTest, ValueTweenFollowsItsEasingAndCompletesOnce) {
    Tween t = Tween::value(1.5f, 0.5f, 1.0f);
    t.ease = Ease::Linear;
    t.onUpdate = Binding::to(sink, "set");
    t.onComplete = Binding::to(sink, "done");
    rt.tweens().start(o, std::move(t));
    rt.runFrames(5, 0.1f);
    // One update per frame, the first included: five steps of 0.1 s take the value halfway from
    // 1.5 to 0.5, which is 1.0.
    ASSERT_EQ(sink.values.size(), 5u);
    EXPECT_NEAR(sink.values[4], 1.0f, 1e-5);
    rt.runFrames(10, 0.1f);
    // 1.5 s have now passed for a 1 s tween, so the last update must land on the end value and not
    // run on to 0.
    EXPECT_NEAR(sink.values.back(), 0.5f, 1e-6);
    EXPECT_EQ(sink.completed, 1);
    EXPECT_EQ(rt.tweens().running(), 0u);
}

TEST_F(TweenTest, RealTimeTweensRunWhileGameTimeIsFrozen) {
    rt.setTimeScale(0);
    Tween game = Tween::value(0, 1, 0.5f);
    game.onUpdate = Binding::to(sink, "set");
    Tween real = Tween::value(0, 1, 0.5f);
    real.realTime = true;
    real.onComplete = Binding::to(sink, "done");
    rt.tweens().start(o, std::move(game));
    rt.tweens().start(o, std::move(real));
    // 40 / 60 is 0.67 s, long enough for the 0.5 s tween on real time to finish.
    rt.runFrames(40, 1.0f / 60);
    EXPECT_EQ(sink.completed, 1);
    for (float v : sink.values) EXPECT_EQ(v, 0.0f); // the game-time tween has not moved
}

TEST_F(TweenTest, DelayedMotionStartsFromWhereTheObjectIsWhenItBegins) {
    o.transform().setPosition({0, 0, 0});
    Tween t = Tween::moveTo({10, 0, 0}, 1.0f);
    t.delay = 0.5f;
    t.ease = Ease::Linear;
    rt.tweens().start(o, std::move(t));
    rt.runFrames(3, 0.1f);
    o.transform().setPosition({4, 0, 0}); // moved during the delay
    rt.runFrames(7, 0.1f); // 0.5 s into the motion
    // The start is read when the delay ends: 4 + (10 - 4) * 0.5 = 7. Read when the tween was
    // started, it would give 5.
    EXPECT_NEAR(o.transform().position().x, 7.0f, 1e-4);
}

TEST_F(TweenTest, PathPassesThroughEveryPoint) {
    const std::vector<glm::vec3> path{{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}};
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Four points split the parameter into three equal shares, so point i sits at i / 3
        // whatever the distances between them; measured by straight-line length the second would
        // come at about 0.32.
        const glm::vec3 p = TweenSystem::pointOnPath(path, static_cast<float>(i) / 3.0f);
        EXPECT_NEAR(glm::distance(p, path[i]), 0.0f, 1e-5) << i;
    }
}

TEST_F(TweenTest, StopAllStopsOnlyThatObjectsTweens) {
    GameObject& other = rt.createObject("other");
    rt.tweens().start(o, Tween::value(0, 1, 1));
    rt.tweens().start(o, Tween::scaleTo({0, 0, 0}, 1));
    rt.tweens().start(other, Tween::value(0, 1, 1));
    rt.tweens().stopAll(o);
    rt.frame(0.1f);
    EXPECT_EQ(rt.tweens().running(&o), 0u);
    EXPECT_EQ(rt.tweens().running(&other), 1u);
    // No frame ran before the stop, so a scale still at 1 shows that stopping does not jump a
    // tween to its end.
    EXPECT_EQ(o.transform().localScale(), glm::vec3(1));
}

TEST_F(TweenTest, TweenEndsWithItsObject) {
    Tween t = Tween::value(0, 1, 1);
    int calls = 0;
    // The lambda refers to a local and the runtime outlives the test body, so the tween has to be
    // gone before the body returns.
    t.onUpdateFn = [&calls](float) { ++calls; };
    rt.tweens().start(o, std::move(t));
    rt.frame(0.1f);
    rt.destroy(o);
    rt.runFrames(5, 0.1f);
    // One call comes from the frame before destroy and one from the first frame after it.
    EXPECT_EQ(calls, 2); // the frame it was destroyed in still ran
    EXPECT_EQ(rt.tweens().running(), 0u);
}

} // namespace
