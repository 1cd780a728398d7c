// The parameter-driven animator of the UI screens: the end screen behind "Won", triggers,
// conditions, exit times, cross-fades, its clocks and the errors of a badly built machine.
#include "engine/render/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace engine;

namespace {

using Mode = AnimatorConditionMode;
using Type = AnimatorParameterType;

// x keyed from `from` to `to` over `length` seconds.
std::shared_ptr<const AnimationClip> slide(const std::string& name, float length, float from, float to) {
    auto clip = std::make_shared<AnimationClip>(name);
    // The empty path aims the curve at the object that carries the Animator, which is why the
    // tests can read the result from that object's own transform. slide("intro", 1, 0, 1) puts x
    // at 0.75 after 0.75 s, so x doubles as a readout of the clip's clock.
    clip->setCurve("", AnimatedProperty::PositionX, AnimationCurve::linear(0, from, length, to));
    return clip;
}

// The shared scene of most tests here: one object with an Animator on it, driven frame by frame
// through rt. Tests that go through a table build a Runtime of their own for each row, so that no
// clock, parameter or state carries over.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() : canvas(rt.createObject("Canvas")), animator(canvas.addComponent<Animator>()) {}
    float x() const { return canvas.transform().localPosition().x; }

    // Members are built in this order and destroyed in reverse. The log capture comes first so
    // that it covers the runtime's whole life, and rt must precede the two references, since the
    // constructor creates their targets through it.
    LogCapture log;
    Runtime rt;
    GameObject& canvas;
    Animator& animator;
};

TEST_F(AnimatorTest, TheEndScreenComesUpWhenWonBecomesTrueEvenInSlowMotion) {
    GameObject& panel = rt.createObject("WinPanel", &canvas);
    panel.setActive(false);
    float alpha = 0;
    auto show = std::make_shared<AnimationClip>("ShowWin");
    // Keyed to 1 at both ends, so the panel is switched on as soon as the clip plays and stays on.
    // The path names the child "WinPanel", which is inactive until then.
    show->setActiveCurve("WinPanel", AnimationCurve{{0, 1}, {1, 1}});
    // The setter writes to the local alpha by reference, so the clip must not be played after this
    // test's scope ends. The ramp from 0 to 1 over one second makes alpha equal to the seconds
    // played.
    show->setFloatCurve("", "alpha", [&](GameObject&, float v) { alpha = v; }, AnimationCurve::linear(0, 0, 1, 1));
    animator.addParameter("Won", Type::Bool);
    animator.addState("Idle");
    animator.addState("ShowWin", show);
    animator.addTransition({.from = std::string(Animator::kAnyState), .to = "ShowWin",
                            .conditions = {{"Won", Mode::If}}});

    // Half a second with "Won" still false: the any-state link must stay closed and the unplayed
    // clip must leave the panel alone.
    rt.runFrames(30, 1.0f / 60);
    EXPECT_EQ(animator.currentStateName(), "Idle");
    EXPECT_FALSE(panel.activeSelf());

    rt.setTimeScale(0.04f);
    // Without this the 30 frames below would advance the clip by 0.5 * 0.04 = 0.02 s of game time,
    // and alpha would read 0.02 instead of 0.5.
    animator.updateMode = AnimatorUpdateMode::UnscaledTime;
    animator.setBool("Won", true);
    EXPECT_TRUE(animator.getBool("Won"));
    rt.runFrames(30, 1.0f / 60);
    EXPECT_EQ(animator.currentStateName(), "ShowWin");
    EXPECT_TRUE(panel.activeSelf());
    // 30 frames of 1/60 s make 0.5 s. The tolerance is far smaller than one frame's step of
    // 0.0167, so the frame that enters the state must also count in full towards its clip.
    EXPECT_NEAR(alpha, 0.5f, 1e-4f);
    // Brings the total to 1.5 s, past the end of the one-second clip, while "Won" is still true
    // and the any-state condition therefore still holds.
    rt.runFrames(60, 1.0f / 60);
    EXPECT_NEAR(alpha, 1.0f, 1e-6f); // holds its last frame
    EXPECT_EQ(animator.currentStateName(), "ShowWin"); // the any-state link does not re-enter it
}

TEST_F(AnimatorTest, CountsGameTimeInNormalModeAndRealTimeInUnscaledMode) {
    struct Case { AnimatorUpdateMode mode; float timeScale; float x; };
    const Case cases[] = {
        {AnimatorUpdateMode::Normal, 1.0f, 1.0f},        {AnimatorUpdateMode::Normal, 0.04f, 0.04f},
        {AnimatorUpdateMode::Normal, 0.0f, 0.0f},        {AnimatorUpdateMode::UnscaledTime, 0.04f, 1.0f},
        {AnimatorUpdateMode::UnscaledTime, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << ", scale " << c.timeScale);
        Runtime r;
        GameObject& o = r.createObject("o");
        auto& a = o.addComponent<Animator>();
        // Ten seconds from 0 to 10, so x equals the seconds the animator has counted, and the clip
        // is far from its end after the one second played here.
        a.addState("Slide", slide("slide", 10, 0, 10));
        a.updateMode = c.mode;
        r.setTimeScale(c.timeScale);
        // 1/64 is exact in binary, so the 64 frames add up to exactly one real second. In normal
        // mode at scale 0.04 that is 0.04 s of game time and x = 0.04; in unscaled mode x = 1 even
        // with the scale at 0.
        r.runFrames(64, 1.0f / 64);
        EXPECT_NEAR(o.transform().localPosition().x, c.x, 1e-4f);
    }
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionItStarts) {
    animator.addParameter("Continue", Type::Trigger);
    animator.addState("Menu");
    animator.addState("ContinuePanel");
    animator.addTransition({.from = "Menu", .to = "ContinuePanel", .conditions = {{"Continue", Mode::If}}});
    // The way back waits for the same trigger. If taking the first link left it set, this one
    // would be open as soon as "ContinuePanel" was entered.
    animator.addTransition({.from = "ContinuePanel", .to = "Menu", .conditions = {{"Continue", Mode::If}}});
    animator.setTrigger("Continue");
    rt.runFrames(3, 1.0f / 60);
    EXPECT_EQ(animator.currentStateName(), "ContinuePanel"); // not bounced back by the same trigger
    animator.setTrigger("Continue");
    // Set and withdrawn before a frame runs, so the animator finds nothing to act on and the link
    // back to "Menu" stays shut.
    animator.resetTrigger("Continue");
    rt.runFrames(3, 1.0f / 60);
    EXPECT_EQ(animator.currentStateName(), "ContinuePanel");
}

TEST_F(AnimatorTest, ConditionsTestEachKindOfParameter) {
    // One float carries the value for all three kinds: a bool is true when it is not 0, and an int
    // is cast back before it is set. The row with 0.5 Greater 0.5 fixes the comparison as strict:
    // equality does not open the link.
    struct Case { Type type; float value; Mode mode; float threshold; bool moves; };
    const Case cases[] = {
        {Type::Bool, 1, Mode::If, 0, true},          {Type::Bool, 0, Mode::If, 0, false},
        {Type::Bool, 0, Mode::IfNot, 0, true},       {Type::Float, 0.6f, Mode::Greater, 0.5f, true},
        {Type::Float, 0.5f, Mode::Greater, 0.5f, false}, {Type::Float, 0.4f, Mode::Less, 0.5f, true},
        {Type::Int, 3, Mode::Equals, 3, true},       {Type::Int, 2, Mode::Equals, 3, false},
        {Type::Int, 2, Mode::NotEqual, 3, true},     {Type::Int, 4, Mode::Greater, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " value " << c.value << " mode "
                                        << static_cast<int>(c.mode) << " threshold " << c.threshold);
        Runtime r;
        auto& a = r.createObject("o").addComponent<Animator>();
        a.addParameter("p", c.type);
        a.addState("A");
        a.addState("B");
        a.addTransition({.from = "A", .to = "B", .conditions = {{"p", c.mode, c.threshold}}});
        if (c.type == Type::Bool) a.setBool("p", c.value != 0);
        if (c.type == Type::Float) a.setFloat("p", c.value);
        if (c.type == Type::Int) a.setInteger("p", static_cast<int>(c.value));
        // A single frame has to do both steps: enter the first state "A", then test the link and
        // move on to "B". Before this frame no state is current.
        r.frame(1.0f / 60);
        EXPECT_EQ(a.currentStateName(), c.moves ? "B" : "A");
    }
}

TEST_F(AnimatorTest, AnExitTimeWaitsForTheStateToPlayThatFar) {
    animator.addState("Intro", slide("intro", 1, 0, 1));
    // Both keys are 5, so x reads 5 at whatever time the clip stands, and the check at the end
    // does not depend on how far "Loop" has played.
    animator.addState("Loop", slide("loop", 1, 5, 5), 1, true);
    // With an empty condition list the exit time is the sole gate. Exit time 1 means one full pass
    // of the clip.
    animator.addTransition({.from = "Intro", .to = "Loop", .conditions = {}, .hasExitTime = true, .exitTime = 1});
    // 3 * 0.25 s of a one-second clip is a normalized time of 0.75, short of the exit time.
    rt.runFrames(3, 0.25f);
    EXPECT_EQ(animator.currentStateName(), "Intro");
    EXPECT_NEAR(animator.currentNormalizedTime(), 0.75f, 1e-6f);
    rt.runFrames(2, 0.25f); // reaches 1.0, then moves on the next frame
    EXPECT_EQ(animator.currentStateName(), "Loop");
    EXPECT_FLOAT_EQ(x(), 5.0f);
}

TEST_F(AnimatorTest, ATransitionCrossFadesOverItsDuration) {
    animator.addParameter("Next", Type::Bool);
    animator.addState("Left", slide("left", 1, 0, 0));
    animator.addState("Right", slide("right", 1, 8, 8));
    // The clips hold x at 0 and 8 throughout, so any value in between comes from the blend weight
    // and not from clip time.
    animator.addTransition({.from = "Left", .to = "Right", .conditions = {{"Next", Mode::If}}, .duration = 0.5f});
    rt.frame(0.25f);
    animator.setBool("Next", true);
    // The frame that starts the fade also advances it: 0.25 s of 0.5 s gives weight 0.5, and x = 0
    // * 0.5 + 8 * 0.5 = 4.
    rt.frame(0.25f);
    EXPECT_TRUE(animator.isInTransition());
    EXPECT_NEAR(x(), 4.0f, 1e-5f);
    // The fade's time reaches 0.5 s, its full duration, so the transition ends within this frame
    // and x is entirely that of "Right".
    rt.frame(0.25f);
    EXPECT_FALSE(animator.isInTransition());
    EXPECT_NEAR(x(), 8.0f, 1e-5f);
}

TEST_F(AnimatorTest, PlayJumpsToAState) {
    animator.addState("Idle");
    animator.addState("Shake", slide("shake", 1, 0, 2));
    EXPECT_EQ(animator.currentStateName(), ""); // nothing entered before the first frame
    rt.frame(0.25f);
    EXPECT_EQ(animator.currentStateName(), "Idle");
    animator.play("Shake");
    rt.frame(0.25f);
    EXPECT_EQ(animator.currentStateName(), "Shake");
    // The clip starts from its beginning and the frame after play() counts in full: 2 * 0.25 =
    // 0.5.
    EXPECT_NEAR(x(), 0.5f, 1e-6f);
    // An unknown name leaves the current state in place and is logged once; it does not throw.
    animator.play("Nowhere");
    EXPECT_EQ(animator.currentStateName(), "Shake");
    EXPECT_EQ(log.count("has no state \"Nowhere\""), 1u);
}

TEST_F(AnimatorTest, ABadlyBuiltMachineFailsTheSceneBuild) {
    // Each row holds one mistake in an otherwise valid link, and names is the quoted word that the
    // error text must contain so the culprit can be found.
    struct Case { const char* what; Animator::Transition transition; const char* names; };
    const Case cases[] = {
        {"unknown parameter", {.from = "Idle", .to = "Win", .conditions = {{"Wonn", Mode::If}}}, "\"Wonn\""},
        {"unknown target", {.from = "Idle", .to = "Winn", .conditions = {{"Won", Mode::If}}}, "\"Winn\""},
        {"unknown source", {.from = "Idel", .to = "Win", .conditions = {{"Won", Mode::If}}}, "\"Idel\""},
        {"wrong test for a bool", {.from = "Idle", .to = "Win", .conditions = {{"Won", Mode::Greater}}}, "\"Won\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime r;
        // The builder captures c by reference and runs from loadSceneNow below, inside the same
        // pass of the loop, so the reference is still valid.
        r.registerScene("game", [&](Scene& s) {
            auto& a = s.createObject("Canvas").addComponent<Animator>();
            a.addParameter("Won", Type::Bool);
            a.addState("Idle");
            a.addState("Win");
            a.addTransition(c.transition);
        });
        // While a scene is being built, a mistake has to surface as an exception from
        // loadSceneNow. The message must name both the object and the bad word.
        try {
            r.loadSceneNow("game");
            ADD_FAILURE() << "no SceneBuildError";
        } catch (const SceneBuildError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("\"Canvas\""), std::string::npos) << message;
            EXPECT_NE(message.find(c.names), std::string::npos) << message;
        }
    }
}

TEST_F(AnimatorTest, AtRunTimeBadNamesAreLoggedAndChangeNothing) {
    animator.addParameter("Won", Type::Bool);
    animator.addState("Idle");
    // No scene is being built here, so the mistake is logged instead of thrown. The link has no
    // conditions and would be taken at once if it were usable; the state staying "Idle" over three
    // frames shows that it has no effect.
    animator.addTransition({.from = "Idle", .to = "Win", .conditions = {}});
    animator.setBool("Wonn", true);
    // A setter of the wrong kind must not touch the value: "Won" stays false, and reading it as a
    // float gives 0.
    animator.setTrigger("Won");
    EXPECT_FALSE(animator.getBool("Won"));
    EXPECT_EQ(animator.getFloat("Won"), 0.0f);
    EXPECT_TRUE(log.contains("object \"Canvas\": Animator has no state \"Win\""));
    EXPECT_TRUE(log.contains("object \"Canvas\": Animator has no parameter \"Wonn\""));
    EXPECT_TRUE(log.contains("parameter \"Won\" is a bool, not a trigger"));
    rt.runFrames(3, 0.1f);
    EXPECT_EQ(animator.currentStateName(), "Idle");
}

TEST_F(AnimatorTest, SteadyStateAllocatesNothing) {
    animator.addParameter("Next", Type::Bool);
    auto blink = std::make_shared<AnimationClip>("blink");
    blink->setCurve("", AnimatedProperty::ScaleX, AnimationCurve::linear(0, 1, 0.5f, 2));
    blink->setFloatCurve("", "alpha", [](GameObject&, float) {}, AnimationCurve::linear(0, 0, 0.5f, 1));
    animator.addState("A", blink, 1, true);
    animator.addState("B", slide("b", 1, 0, 3), 1, true);
    animator.addTransition({.from = "A", .to = "B", .conditions = {{"Next", Mode::If}}, .duration = 0.2f});
    animator.addTransition({.from = "B", .to = "A", .conditions = {{"Next", Mode::IfNot}}, .duration = 0.2f});
    // One round goes from A to B and back. Each half lasts 30/60 = 0.5 s, longer than the 0.2 s
    // fade, so a fade has finished before the parameter flips again.
    auto round = [&] {
        animator.setBool("Next", true);
        rt.runFrames(30, 1.0f / 60);
        animator.setBool("Next", false);
        rt.runFrames(30, 1.0f / 60);
    };
    // A warm-up outside the count: memory that is set up on first use, and then kept, is taken
    // here. The three rounds after it must add no allocation, cross-fades included.
    round();
    const std::size_t before = engine_test::allocationCount();
    for (int i = 0; i < 3; ++i) round();
    EXPECT_EQ(engine_test::allocationCount() - before, 0u);
}

} // namespace
