// Animation events: each fires once per pass of the clip's time, whatever the frame step
// and wrap mode; it calls a named operation of the animated object; unknown names fail
// the scene build and are logged (once) at run time.
#include "engine/render/Animation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Counts events by the number they carry. The index goes unchecked into eight slots, so a test may
// only send values from 0 to 7.
class Counter : public Component {
public:
    std::vector<int> counts = std::vector<int>(8, 0);
    void hit(float index) { ++counts[static_cast<std::size_t>(index)]; }
    const OperationTable& operations() const override {
        // Built on the first call and shared by all instances; the string is the name a clip's
        // event has to give.
        static const OperationTable table{operation<&Counter::hit>("hit")};
        return table;
    }
};

// Stands for the camera controller: records where the camera is when the intro ends.
class CameraController : public Component {
public:
    int started = 0;
    glm::vec3 basePosition{0};
    void startGame() {
        ++started;
        // Copies the position at the moment of the call, which lets a test see whether the pose
        // was written before the event fired.
        basePosition = transform().localPosition();
    }
    const OperationTable& operations() const override {
        static const OperationTable table{operation<&CameraController::startGame>("startGame")};
        return table;
    }
    std::string_view typeName() const override { return "CameraController"; }
};

// Moves z from -20 to -8 over one second, with the event on the very last instant. The operation
// can be replaced so that a test can name one that does not exist.
std::shared_ptr<AnimationClip> introClip(const std::string& operation = "startGame") {
    auto clip = std::make_shared<AnimationClip>("intro");
    clip->setCurve("", AnimatedProperty::PositionZ, AnimationCurve::linear(0, -20, 1, -8));
    clip->addEvent(1.0f, operation);
    return clip;
}

TEST(AnimationEventTest, EachEventFiresOncePerPassOfTheClipsTime) {
    struct Case {
        const char* what;
        WrapMode mode;
        float length;
        std::vector<float> events;
        float dt;
        int frames;
        std::vector<int> expected;
    };
    // Some counts traced: three frames of 1/3 s cover 1 s, four passes of the 0.25 s loop, so the
    // event fires at 0.1, 0.35, 0.6 and 0.85. Eight quarters of a 1 s loop reach time 0 at 0, 1
    // and 2 s but the end only at 1 and 2 s, hence 3 and 2. Sixteen quarters of ping-pong touch
    // the start at 0, 2 and 4 s and the end at 1 and 3 s.
    const Case cases[] = {
        {"start, middle and exact end of a once clip", WrapMode::Once, 1, {0, 0.5f, 1}, 0.25f, 8, {1, 1, 1}},
        {"the end reached part-way through a frame", WrapMode::Once, 1, {1}, 0.3f, 5, {1}},
        {"one frame passes the event", WrapMode::Once, 1, {0.3f}, 1.0f / 3, 4, {1}},
        {"a frame passes several loops", WrapMode::Loop, 0.25f, {0.1f}, 1.0f / 3, 3, {4}},
        {"both ends of a loop", WrapMode::Loop, 1, {0, 1}, 0.25f, 8, {3, 2}},
        {"turning points of a ping-pong", WrapMode::PingPong, 1, {0, 1}, 0.25f, 16, {3, 2}},
        {"a held clip does not repeat its end", WrapMode::ClampForever, 1, {1}, 0.25f, 12, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime rt;
        GameObject& o = rt.createObject("o");
        auto& counter = o.addComponent<Counter>();
        auto& anim = o.addComponent<Animation>();
        auto clip = std::make_shared<AnimationClip>("c", c.mode);
        // Set explicitly because the length would otherwise come from the last event: the clip
        // with its only event at 0.3 would be 0.3 s long instead of 1 s.
        clip->setLength(c.length);
        // Each event carries its own position in the list, so counts[i] belongs to events[i].
        for (std::size_t i = 0; i < c.events.size(); ++i) clip->addEvent(c.events[i], "hit", static_cast<float>(i));
        anim.addClip(clip);
        anim.play("c");
        rt.runFrames(c.frames, c.dt);
        for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(counter.counts[i], c.expected[i]) << "event " << i;
    }
}

TEST(AnimationEventTest, TheIntrosEndCallsStartGameWithTheCameraOnItsLastKey) {
    Runtime rt;
    rt.registerScene("game", [](Scene& s) {
        GameObject& cam = s.createObject("Main Camera");
        cam.addComponent<CameraController>();
        auto& anim = cam.addComponent<Animation>();
        anim.addClip(introClip());
        // Nothing calls play in this test; the default clip has to start by itself once the scene
        // is loaded.
        anim.defaultClip = "intro";
    });
    rt.loadSceneNow("game");
    GameObject* cam = rt.find("Main Camera");
    ASSERT_NE(cam, nullptr);
    auto* controller = cam->getComponent<CameraController>();
    // Three frames reach 0.9 s, just short of the event at 1 s.
    rt.runFrames(3, 0.3f);
    EXPECT_EQ(controller->started, 0);
    rt.runFrames(1, 0.3f); // the clip ends during this frame
    EXPECT_EQ(controller->started, 1);
    // The frame runs to 1.2 s, yet the recorded z is exactly the last key. That holds only if the
    // final pose is written before the event is delivered.
    EXPECT_FLOAT_EQ(controller->basePosition.z, -8.0f);
    rt.runFrames(5, 0.3f);
    EXPECT_EQ(controller->started, 1);
    EXPECT_FALSE(cam->getComponent<Animation>()->isPlaying());
}

TEST(AnimationEventTest, AnUnknownOperationFailsTheSceneBuildNamingObjectAndOperation) {
    Runtime rt;
    LogCapture log;
    rt.registerScene("game", [](Scene& s) {
        GameObject& cam = s.createObject("Main Camera");
        cam.addComponent<CameraController>();
        cam.addComponent<Animation>().addClip(introClip("startGmae"));
    });
    // Caught by hand rather than with EXPECT_THROW because the message is inspected: it must name
    // both the object and the misspelt operation.
    try {
        rt.loadSceneNow("game");
        FAIL() << "no SceneBuildError";
    } catch (const SceneBuildError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("\"Main Camera\""), std::string::npos) << message;
        EXPECT_NE(message.find("\"startGmae\""), std::string::npos) << message;
    }
    // A failed build must leave no object behind; the search includes inactive ones so that a
    // leftover that was merely switched off would be found as well.
    EXPECT_EQ(rt.findIncludingInactive("Main Camera"), nullptr);
}

TEST(AnimationEventTest, AtRunTimeAnUnknownOperationIsLoggedOnceAndSkipped) {
    Runtime rt;
    LogCapture log;
    GameObject& o = rt.createObject("panel");
    auto& counter = o.addComponent<Counter>();
    auto& anim = o.addComponent<Animation>();
    auto clip = std::make_shared<AnimationClip>("blink", WrapMode::Loop);
    clip->setLength(0.5f);
    clip->addEvent(0.1f, "flash");
    clip->addEvent(0.2f, "hit", 0);
    anim.addClip(clip);
    anim.play("blink");
    // Two seconds make four passes of the 0.5 s loop. The unknown "flash" comes before "hit" in
    // each pass, so four hits show that a missing operation does not hold up later events, while
    // its log line appears once.
    rt.runFrames(8, 0.25f);
    EXPECT_EQ(counter.counts[0], 4);
    EXPECT_EQ(log.count("object \"panel\": no component has operation \"flash\""), 1u);
}

TEST(AnimationEventTest, AComponentAddedAfterTheClipAtRunTimeIsFoundWhenTheEventFires) {
    Runtime rt;
    LogCapture log;
    GameObject& cam = rt.createObject("Main Camera");
    auto& anim = cam.addComponent<Animation>();
    // No component offers "startGame" yet. On an object created at run time this must pass
    // silently, unlike in a scene build, since the name is looked up when the event fires.
    anim.addClip(introClip());
    auto& controller = cam.addComponent<CameraController>();
    anim.play("intro");
    rt.runFrames(5, 0.25f);
    EXPECT_EQ(controller.started, 1);
    EXPECT_TRUE(log.lines().empty());
}

TEST(AnimationEventTest, AnEventMayStartAnotherClip) {
    // The common case of chaining from an event: the call lands after the frame's pose.
    class Chain : public Component {
    public:
        // Runs while the Animation is delivering an event of the first clip, so play must cope
        // with being called from inside that delivery.
        void next() { gameObject().getComponent<Animation>()->play("second"); }
        const OperationTable& operations() const override {
            static const OperationTable table{operation<&Chain::next>("next")};
            return table;
        }
    };
    Runtime rt;
    GameObject& o = rt.createObject("o");
    o.addComponent<Chain>();
    auto& anim = o.addComponent<Animation>();
    auto first = std::make_shared<AnimationClip>("first");
    first->setCurve("", AnimatedProperty::PositionX, AnimationCurve::linear(0, 0, 0.5f, 1));
    first->addEvent(0.5f, "next");
    auto second = std::make_shared<AnimationClip>("second", WrapMode::ClampForever);
    second->setCurve("", AnimatedProperty::PositionX, AnimationCurve::linear(0, 5, 1, 6));
    anim.addClip(first);
    anim.addClip(second);
    anim.play("first");
    rt.runFrames(2, 0.25f);
    // The first clip's last pose is still on the object, although "second" is already the one
    // playing; its first pose comes with the next frame.
    EXPECT_FLOAT_EQ(o.transform().localPosition().x, 1.0f);
    EXPECT_TRUE(anim.isPlaying("second"));
    rt.runFrames(2, 0.25f);
    // Half a second into the second clip: 5 + 0.5 * (6 - 5) = 5.5.
    EXPECT_FLOAT_EQ(o.transform().localPosition().x, 5.5f);
}

} // namespace
