// The legacy clip player on the real runtime: sampling under each wrap mode, cross-fades,
// queued cross-fades, the clocks it runs on, and its steady state.
#include "engine/render/Animation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Notes which clip started when: every test clip calls "mark" with its id at time 0.
class Marks : public Component {
public:
    // The time is the runtime's clock in the frame that delivered the event, not the position
    // within the clip.
    struct Mark { int id; double time; };
    std::vector<Mark> marks;
    void mark(float id) { marks.push_back({static_cast<int>(id), runtime().time().time}); }
    const OperationTable& operations() const override {
        static const OperationTable table{operation<&Marks::mark>("mark")};
        return table;
    }
};

// x keyed from `from` to `to` over `length` seconds.
std::shared_ptr<const AnimationClip> slide(const std::string& name, float length, float from, float to,
                                           WrapMode mode = WrapMode::Once, int id = -1) {
    auto clip = std::make_shared<AnimationClip>(name, mode);
    clip->setCurve("", AnimatedProperty::PositionX, AnimationCurve::linear(0, from, length, to));
    // A negative id, the default, gives a clip without a start mark. The event sits at 0, so the
    // clip's length still comes from the curve's last key.
    if (id >= 0) clip->addEvent(0, "mark", static_cast<float>(id));
    return clip;
}

// One figure with a Marks and an Animation on the same object, so that the "mark" events of its
// clips find their operation. Tests that need a fresh clock for each case build their own Runtime
// instead.
class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() : object(rt.createObject("figure")), marks(object.addComponent<Marks>()),
                      anim(object.addComponent<Animation>()) {}
    float x() const { return object.transform().localPosition().x; }
    void run(int frames, float dt) { rt.runFrames(frames, dt); }

    LogCapture log;
    // Must be declared before the three references below: they are initialised in declaration
    // order from objects created through it. Standing after log, it is also destroyed while the
    // log is still being captured.
    Runtime rt;
    GameObject& object;
    Marks& marks;
    Animation& anim;
};

TEST_F(AnimationTest, SamplesTheClipUnderEachWrapMode) {
    struct Case { WrapMode mode; int quarters; float x; bool playing; };
    // Each quarter is one 0.25 s frame on a 1 s clip whose x equals its local time. PingPong after
    // 7 quarters is at 1.75 s, on the way back at 0.25. Once stops as soon as it reaches the end
    // exactly, at 4 quarters, whereas ClampForever still counts as playing after 10.
    const Case cases[] = {
        {WrapMode::Once, 1, 0.25f, true},          {WrapMode::Once, 4, 1.0f, false},
        {WrapMode::Once, 5, 1.0f, false},          {WrapMode::Loop, 1, 0.25f, true},
        {WrapMode::Loop, 5, 0.25f, true},          {WrapMode::Loop, 7, 0.75f, true},
        {WrapMode::Loop, 10, 0.5f, true},          {WrapMode::PingPong, 5, 0.75f, true},
        {WrapMode::PingPong, 7, 0.25f, true},      {WrapMode::PingPong, 10, 0.5f, true},
        {WrapMode::ClampForever, 3, 0.75f, true},  {WrapMode::ClampForever, 10, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << ", " << c.quarters << " quarters");
        Runtime r;
        GameObject& o = r.createObject("o");
        auto& a = o.addComponent<Animation>();
        a.addClip(slide("c", 1, 0, 1, c.mode));
        a.play("c");
        r.runFrames(c.quarters, 0.25f);
        EXPECT_NEAR(o.transform().localPosition().x, c.x, 1e-5f);
        EXPECT_EQ(a.isPlaying("c"), c.playing);
    }
}

TEST_F(AnimationTest, AOnceClipIsRemovedAtItsEndAndLeavesTheLastFrame) {
    anim.addClip(slide("c", 1, 2, 4));
    anim.play("c");
    run(3, 0.3f);
    // At 0.9 s the clip has not ended; the state's normalized time is the share of the clip
    // already played.
    ASSERT_TRUE(anim.isPlaying("c"));
    EXPECT_NEAR(anim.state("c")->normalizedTime(), 0.9f, 1e-5f);
    run(1, 0.3f); // passes the end: the last frame is shown, not 1.2 s into nothing
    EXPECT_FLOAT_EQ(x(), 4.0f);
    EXPECT_FALSE(anim.isPlaying());
    // Finishing rewinds the state, so its time does not stay at the end.
    EXPECT_EQ(anim.state("c")->time, 0.0f);
    // Moved by hand to a place the clip never reaches, so any further write by the player would
    // show.
    object.transform().setLocalPosition({9, 0, 0});
    run(3, 0.3f);
    EXPECT_FLOAT_EQ(x(), 9.0f); // nothing plays, nothing is written
}

TEST_F(AnimationTest, CrossFadeIsHalfWayAtHalfTheFade) {
    // Both clips hold a constant x, so the position depends on the weights alone and not on where
    // each loop stands.
    anim.addClip(slide("a", 1, 0, 0, WrapMode::Loop));
    anim.addClip(slide("b", 1, 10, 10, WrapMode::Loop));
    anim.play("a");
    run(1, 0.25f);
    anim.crossFade("b", 1.0f);
    // Half of the 1 s fade: 0.5 * 0 + 0.5 * 10 = 5.
    run(2, 0.25f);
    EXPECT_NEAR(anim.state("a")->weight, 0.5f, 1e-6f);
    EXPECT_NEAR(anim.state("b")->weight, 0.5f, 1e-6f);
    EXPECT_NEAR(x(), 5.0f, 1e-5f);
    EXPECT_TRUE(anim.isPlaying("a"));
    run(2, 0.25f);
    EXPECT_FALSE(anim.isPlaying("a")); // faded out and stopped
    EXPECT_NEAR(x(), 10.0f, 1e-5f);
}

TEST_F(AnimationTest, RotationsBlendAsQuaternions) {
    // Half-way between two yaw angles; 170 and -170 are 20 degrees apart across the back,
    // where q and -q must not cancel each other out.
    struct Case { float from, to, expected; };
    // In the second case averaging the plain angles would give 0, the opposite direction; the
    // short way round gives 180. The third pair is 160 degrees apart across the back and also
    // meets at 180.
    const Case cases[] = {{0, 90, 45}, {170, -170, 180}, {-100, 100, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        Runtime r;
        GameObject& o = r.createObject("o");
        auto& a = o.addComponent<Animation>();
        auto first = std::make_shared<AnimationClip>("first", WrapMode::Loop);
        first->setCurve("", AnimatedProperty::RotationY, AnimationCurve{{0, c.from}, {1, c.from}});
        auto second = std::make_shared<AnimationClip>("second", WrapMode::Loop);
        second->setCurve("", AnimatedProperty::RotationY, AnimationCurve{{0, c.to}, {1, c.to}});
        a.addClip(first);
        a.addClip(second);
        a.play("first");
        r.frame(0.25f);
        a.crossFade("second", 0.5f);
        r.frame(0.25f);
        const glm::quat expected = glm::angleAxis(glm::radians(c.expected), glm::vec3(0, 1, 0));
        // q and -q are the same rotation, so the sign of the dot product is ignored.
        EXPECT_NEAR(std::abs(glm::dot(o.transform().localRotation(), expected)), 1.0f, 1e-5f);
        // The blend must be brought back to unit length. For the third case, the plain mean of the
        // two quaternions, once their signs agree, would only be about 0.77 long.
        EXPECT_NEAR(glm::length(o.transform().localRotation()), 1.0f, 1e-5f);
    }
}

TEST_F(AnimationTest, UnkeyedRotationAxesKeepTheObjectsAngles) {
    // Angles on x and z that the clip has no curves for; the result must combine them with the
    // animated y instead of resetting them to 0.
    object.transform().setLocalRotation(AnimationClip::eulerToQuaternion({30, 0, 10}));
    auto spin = std::make_shared<AnimationClip>("spin", WrapMode::ClampForever);
    spin->setCurve("", AnimatedProperty::RotationY, AnimationCurve::linear(0, 0, 1, 60));
    anim.addClip(spin);
    anim.play("spin");
    run(4, 0.25f);
    const glm::quat expected = AnimationClip::eulerToQuaternion({30, 60, 10});
    EXPECT_NEAR(std::abs(glm::dot(object.transform().localRotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(AnimationTest, CurvesReachDescendantsByPathAndFloatsThroughTheirSetter) {
    GameObject& body = rt.createObject("dedo_animacion", &object);
    GameObject& arm = rt.createObject("arm_l", &body);
    float alpha = -1;
    auto clip = std::make_shared<AnimationClip>("wave", WrapMode::ClampForever);
    clip->setCurve("dedo_animacion/arm_l", AnimatedProperty::ScaleZ, AnimationCurve::linear(0, 1, 1, 3));
    // The setter writes to the local alpha by reference, so alpha must outlive the playback. It
    // starts at -1, a value outside the curve, which would remain if the setter were not called.
    clip->setFloatCurve("", "alpha", [&](GameObject&, float v) { alpha = v; }, AnimationCurve::linear(0, 0, 1, 1));
    // Keyed as a number: 1 up to 0.6 s means active, 0 from 0.7 s means inactive. The checks at
    // 0.5 and 0.75 s fall on either side of the change.
    clip->setActiveCurve("dedo_animacion", AnimationCurve{{0, 1}, {0.6f, 1}, {0.7f, 0}});
    // A path that leads nowhere must be reported once, not in each of the three frames, and must
    // not stop the other curves.
    clip->setCurve("dedo_animacion/missing", AnimatedProperty::PositionX, AnimationCurve::linear(0, 0, 1, 1));
    anim.addClip(clip);
    anim.play("wave");
    run(2, 0.25f);
    EXPECT_NEAR(arm.transform().localScale().z, 2.0f, 1e-5f);
    EXPECT_EQ(arm.transform().localScale().x, 1.0f);
    EXPECT_NEAR(alpha, 0.5f, 1e-5f);
    EXPECT_TRUE(body.activeSelf());
    run(1, 0.25f);
    EXPECT_FALSE(body.activeSelf());
    EXPECT_EQ(log.count("\"dedo_animacion/missing\", which is not below it"), 1u);
}

TEST_F(AnimationTest, QueuedCrossFadesPlayInOrderEachWhenTheOthersComplete) {
    anim.addClip(slide("hit_left", 0.5f, 0, 1, WrapMode::Once, 1));
    anim.addClip(slide("pegar jump", 0.5f, 0, 1, WrapMode::Once, 2));
    anim.addClip(slide("idle", 1, 0, 0, WrapMode::Loop, 3));
    anim.crossFade("hit_left", 0.1f);
    anim.crossFadeQueued("pegar jump", 0.1f);
    // The same clip is queued twice on purpose: the entries must not be merged, so it plays two
    // times.
    anim.crossFadeQueued("pegar jump", 0.1f);
    anim.crossFadeQueued("idle", 0.1f);
    EXPECT_TRUE(anim.isPlaying("hit_left"));
    EXPECT_FALSE(anim.isPlaying("pegar jump"));
    run(38, 0.0625f); // to 2.375 s, before idle loops
    ASSERT_EQ(marks.marks.size(), 4u);
    const int ids[] = {1, 2, 2, 3};
    // The first clip is started before any frame has run, so its mark is delivered in the first
    // frame, when the clock reads 0.0625. Each later clip starts when the 0.5 s clip before it
    // ends, and the 0.1 s fades do not pull the starts forward.
    const double starts[] = {0.0625, 0.5, 1.0, 1.5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(marks.marks[static_cast<std::size_t>(i)].id, ids[i]) << i;
        EXPECT_NEAR(marks.marks[static_cast<std::size_t>(i)].time, starts[i], 1e-6) << i;
    }
    EXPECT_TRUE(anim.isPlaying("idle"));
    EXPECT_FALSE(anim.isPlaying("pegar jump"));
}

TEST_F(AnimationTest, AQueuedClipStartsFromTheLastFrameOfTheOneBefore) {
    anim.addClip(slide("jump", 0.5f, 0, 4));
    anim.addClip(slide("idle", 1, 0, 0, WrapMode::Loop));
    anim.play("jump");
    anim.crossFadeQueued("idle", 0.5f);
    // Eight frames of 0.0625 s are exactly 0.5 s, a sum without rounding error, so no time is left
    // over for idle in this frame.
    run(8, 0.0625f); // jump ends exactly now: idle starts at weight 0
    EXPECT_NEAR(x(), 4.0f, 1e-5f);
    // The finished jump has to keep contributing its last frame while it fades: 0.5 * 4 + 0.5 * 0
    // = 2. If it were dropped at its end, x would jump straight to 0.
    run(4, 0.0625f); // half-way through the fade from jump's last frame to idle
    EXPECT_NEAR(x(), 2.0f, 1e-5f);
    run(4, 0.0625f);
    EXPECT_NEAR(x(), 0.0f, 1e-5f);
    EXPECT_EQ(anim.state("jump")->weight, 0.0f);
}

TEST_F(AnimationTest, OneLongFrameRunsThroughSeveralQueuedClipsInOrder) {
    anim.addClip(slide("a", 0.1f, 0, 1, WrapMode::Once, 1));
    anim.addClip(slide("b", 0.1f, 0, 1, WrapMode::Once, 2));
    anim.addClip(slide("idle", 1, 7, 7, WrapMode::Loop, 3));
    anim.play("a");
    // With a fade of 0 each clip takes over at full weight at once, so idle's 7 is unmixed even
    // though it has only just begun.
    anim.crossFadeQueued("b", 0);
    anim.crossFadeQueued("b", 0);
    anim.crossFadeQueued("idle", 0);
    run(1, 0.35f); // 1/3 s of game time: a, b, b, then idle for the last 1/30 s
    // All four starts must be delivered within this one frame, including both runs of "b".
    ASSERT_EQ(marks.marks.size(), 4u);
    EXPECT_EQ(marks.marks[1].id, 2);
    EXPECT_EQ(marks.marks[2].id, 2);
    EXPECT_EQ(marks.marks[3].id, 3);
    EXPECT_TRUE(anim.isPlaying("idle"));
    EXPECT_NEAR(x(), 7.0f, 1e-5f);
}

TEST_F(AnimationTest, PlayAndCrossFadeClearTheQueue) {
    anim.addClip(slide("hit", 0.25f, 0, 1, WrapMode::Once, 1));
    anim.addClip(slide("cheer", 0.25f, 0, 1, WrapMode::Once, 2));
    anim.addClip(slide("idle", 1, 0, 0, WrapMode::Loop, 3));
    anim.play("hit");
    anim.crossFadeQueued("cheer");
    // Discards the waiting "cheer", so the only marks are those of "hit" and "idle".
    anim.crossFade("idle", 0.1f);
    run(10, 0.1f);
    ASSERT_EQ(marks.marks.size(), 2u);
    EXPECT_EQ(marks.marks[1].id, 3);
    EXPECT_FALSE(anim.isPlaying("cheer"));
}

TEST_F(AnimationTest, PlayNowCrossFadesAClipIntoItself) {
    anim.addClip(slide("jump", 1, 0, 1, WrapMode::Once, 1));
    anim.play("jump");
    run(2, 0.25f);
    // The clip is already half-way through, and one state cannot be at two times. The new run is
    // therefore a copy that fades in from time 0 while the first run fades out.
    anim.crossFadeQueued("jump", 0.5f, QueueMode::PlayNow);
    run(1, 0.25f);
    // The first run (at 0.75) and the copy (at 0.25) mix half and half.
    EXPECT_NEAR(x(), 0.5f, 1e-5f);
    // The copy delivers its own start event, which makes two marks from one clip.
    EXPECT_EQ(marks.marks.size(), 2u);
    // Takes the copy to 1.25 s, past its end, so both runs are over and the last frame stays.
    run(4, 0.25f);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_NEAR(x(), 1.0f, 1e-5f);
}

TEST_F(AnimationTest, AQueuedCopyTakesTheClipsSpeedAndWrapMode) {
    anim.addClip(slide("lose", 0.25f, 0, 0));
    anim.addClip(slide("shake_head", 1, 0, 1));
    // Changed on the state rather than in the clip, and before queueing, so the copy has to
    // inherit from the state.
    anim.state("shake_head")->wrapMode = WrapMode::PingPong;
    anim.state("shake_head")->speed = 0.5f;
    anim.crossFade("lose", 0.1f);
    anim.crossFadeQueued("shake_head", 0);
    run(1, 0.25f);  // lose ends; shake_head starts
    run(12, 0.25f); // 3 s at half speed: 1.5 s of clip, back at 0.5
    EXPECT_TRUE(anim.isPlaying("shake_head"));
    // Either setting being lost would show: as a Once clip it would have ended by now, and at full
    // speed ping-pong would stand at 3 s, which is x = 1.
    EXPECT_NEAR(x(), 0.5f, 1e-5f);
}

TEST_F(AnimationTest, StopEndsEverythingAndUnknownClipsAreReported) {
    anim.addClip(slide("idle", 1, 0, 0, WrapMode::Loop));
    anim.play("idle");
    anim.crossFadeQueued("idle");
    EXPECT_TRUE(anim.isPlaying());
    // Both the playing clip and the waiting queue entry are ended; isPlaying is false at once,
    // without a frame in between.
    anim.stop();
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FALSE(anim.play("hit_straight"));
    EXPECT_FALSE(anim.crossFade("hit_straight"));
    EXPECT_FALSE(anim.crossFadeQueued("hit_straight"));
    // One line for each of the three failed calls: these are not reduced to a single report as
    // unknown event operations are.
    EXPECT_EQ(log.count("object \"figure\": Animation has no clip \"hit_straight\""), 3u);
    EXPECT_EQ(anim.state("hit_straight"), nullptr);
    EXPECT_FALSE(anim.isPlaying("hit_straight"));
}

TEST_F(AnimationTest, PlaysTheDefaultClipWhenEnabled) {
    GameObject& o = rt.createObject("menu figure");
    // Switched off while it is being set up, so that the clip and its name are in place when the
    // component becomes enabled.
    o.setActive(false);
    auto& a = o.addComponent<Animation>();
    a.addClip(slide("idle", 1, 0, 3, WrapMode::Loop));
    a.defaultClip = "idle";
    o.setActive(true);
    // Checked before any frame has run: enabling alone must start the clip.
    EXPECT_TRUE(a.isPlaying("idle"));
    rt.runFrames(2, 0.25f);
    // After 0.5 s of a 1 s slide from 0 to 3, x is 1.5.
    EXPECT_NEAR(o.transform().localPosition().x, 1.5f, 1e-5f);
}

TEST_F(AnimationTest, CountsGameTimeUnlessToldToUseRealTime) {
    struct Case { float timeScale; bool realTime; float x; };
    // The clip moves one unit per second, so x is the number of seconds the player counted. 64
    // frames of 1/64 s make one real second: a scale of 0.04 gives 0.04 in game time but 1 in real
    // time.
    const Case cases[] = {
        {1.0f, false, 1.0f}, {0.04f, false, 0.04f}, {0.0f, false, 0.0f},
        {0.04f, true, 1.0f}, {0.0f, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << (c.realTime ? ", real time" : ""));
        Runtime r;
        GameObject& o = r.createObject("o");
        auto& a = o.addComponent<Animation>();
        a.updateInRealTime = c.realTime;
        a.addClip(slide("slow", 10, 0, 10, WrapMode::ClampForever));
        a.play("slow");
        r.setTimeScale(c.timeScale);
        r.runFrames(64, 1.0f / 64);
        EXPECT_NEAR(o.transform().localPosition().x, c.x, 1e-4f);
    }
}

TEST_F(AnimationTest, DisablingFreezesAndEnablingResumes) {
    anim.addClip(slide("c", 1, 0, 1, WrapMode::ClampForever));
    anim.playAutomatically = false;
    anim.play("c");
    run(1, 0.25f);
    anim.setEnabled(false);
    run(2, 0.25f);
    EXPECT_NEAR(x(), 0.25f, 1e-6f);
    anim.setEnabled(true);
    run(1, 0.25f);
    // The 0.25 s from before the pause plus one new frame. Counting the two disabled frames would
    // give 1.0, and starting again would give 0.25.
    EXPECT_NEAR(x(), 0.5f, 1e-6f);
}

TEST_F(AnimationTest, SteadyStateAllocatesNothing) {
    GameObject& body = rt.createObject("body", &object);
    // Mixes a child's rotation, a position, a float setter and an event, so that the allocation
    // check covers these different paths.
    auto idle = std::make_shared<AnimationClip>("idle", WrapMode::Loop);
    idle->setCurve("body", AnimatedProperty::RotationZ, AnimationCurve::linear(0, 0, 1, 20));
    idle->setCurve("", AnimatedProperty::PositionY, AnimationCurve::linear(0, 0, 1, 1));
    idle->setFloatCurve("", "glow", [](GameObject&, float) {}, AnimationCurve::linear(0, 0, 1, 1));
    idle->addEvent(0.5f, "mark", 3);
    anim.addClip(idle);
    anim.addClip(slide("hit_left", 0.3f, 0, 1, WrapMode::Once, 1));
    // Room for the marks of all the rounds, so that the recording vector does not allocate and
    // spoil the count.
    marks.marks.reserve(256);
    anim.play("idle");
    // One full round first, so that every buffer has reached its size.
    auto round = [&] {
        // A round lasts 1 s: the 0.3 s hit runs to its end, then the queued idle takes over, so
        // fades, queueing and looping are all exercised.
        anim.crossFade("hit_left", 0.2f);
        anim.crossFadeQueued("idle", 0.1f);
        run(60, 1.0f / 60);
    };
    round();
    // Taken after the warm-up round; only allocations made by the three repeated rounds are
    // measured.
    const std::size_t before = engine_test::allocationCount();
    for (int i = 0; i < 3; ++i) round();
    EXPECT_EQ(engine_test::allocationCount() - before, 0u);
    // Shows that the clips really moved something; a player that did nothing would pass the
    // allocation check too.
    EXPECT_NE(body.transform().localRotation(), glm::quat(1, 0, 0, 0));
}

} // namespace
