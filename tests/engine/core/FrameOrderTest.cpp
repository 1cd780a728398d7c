// The frame order of FrameOrder.h, observed: physics steps with their callbacks, update,
// due delayed calls and sequences, tweens, animation, late update, then destruction.
#include "engine/core/Binding.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Sequence.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationClip.h"
#include "engine/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// One test steps a Runtime by hand and compares the order of its phases with a fixed list. The
// component's callbacks, the tween's update function and the clip's event each append a word
// through note, which writes to the vector this pointer names. The pointer is null except around
// the measured frame, so the set-up frame leaves no trace.
std::vector<std::string>* g_order = nullptr;
void note(const char* what) {
    if (g_order) g_order->push_back(what);
}

class Phases : public Component {
public:
    void fixedUpdate() override { note("fixed"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDestroy() override { note("destroy"); }
    void delayed() { note("delayed"); }
    void event() { note("animation"); }
    Sequence waiting() {
        co_await nextFrame();
        note("sequence");
    }
    Sequence stepping() {
        co_await nextPhysicsStep();
        note("after step");
    }
    const OperationTable& operations() const override {
        static const OperationTable t{operation<&Phases::delayed>("delayed"), operation<&Phases::event>("event")};
        return t;
    }
};

TEST(FrameOrderTest, OneFrameRunsItsPhasesInTheWrittenOrder) {
    std::vector<std::string> order;
    Runtime rt;
    GameObject& o = rt.createObject("o");
    Phases* p = nullptr;
    {
        // The batch ends before the first frame, so the Animation wakes with its clip added and
        // automatic play already off.
        Runtime::BuildBatch batch(rt);
        p = &o.addComponent<Phases>();
        AnimationClip clip("c");
        // 0.01 s lies inside the measured 0.02 s frame, so that single frame reaches the event.
        clip.addEvent(0.01f, "event");
        clip.setLength(1);
        auto& anim = o.addComponent<Animation>();
        anim.playAutomatically = false;
        anim.addClip(std::move(clip));
    }
    rt.frame(0.001f); // started; no physics step yet
    p->invoke("delayed", 0.0f);
    p->startSequence(p->waiting(), "w");
    p->startSequence(p->stepping(), "s");
    o.getComponent<Animation>()->play("c");
    Tween t = Tween::value(0, 1, 1);
    t.onUpdateFn = [](float) { note("tween"); };
    rt.tweens().start(o, std::move(t));
    // Queued before the measured frame, yet every phase still runs on the object and "destroy"
    // comes last.
    rt.destroy(o);
    g_order = &order;
    rt.frame(0.02f);
    g_order = nullptr;
    const std::vector<std::string> expected{"fixed", "after step", "update", "delayed", "sequence", "tween", "animation", "late", "destroy"};
    EXPECT_EQ(order, expected);
}

} // namespace
