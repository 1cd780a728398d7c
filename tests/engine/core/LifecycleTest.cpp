// The component lifecycle: order of callbacks, activation through the hierarchy,
// destruction deferred to the end of the frame, safe references, scenes and kept objects.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The tests drive a Runtime frame by frame and compare what its components logged, in order, with
// the expected list. Recorder and Walker write through this pointer into the fixture's vector;
// Destroyer and Walker's hook change the set of objects in the middle of an update pass. Frames
// only run when a test asks for them, so a test can clear the log between steps and look at the
// effects of one step alone.
std::vector<std::string>* g_calls = nullptr;

// Writes one "label:callback" entry for each callback. The three per-frame callbacks stay silent
// unless logUpdates is set, so tests about activation need not list them. Outside a batch or a
// scene builder, awake and enable are logged before the caller can change the label, which is why
// those tests expect the default "r".
class Recorder : public Component {
public:
    std::string label = "r";
    void awake() override { log("awake"); }
    void onEnable() override { log("enable"); }
    void start() override { log("start"); }
    void update() override { if (logUpdates) log("update"); }
    void fixedUpdate() override { if (logUpdates) log("fixed"); }
    void lateUpdate() override { if (logUpdates) log("late"); }
    void onDisable() override { log("disable"); }
    void onDestroy() override { log("destroy"); }
    bool logUpdates = false;

private:
    void log(const char* what) { if (g_calls) g_calls->push_back(label + ":" + what); }
};

// TearDown clears the pointer before the members are destroyed, so callbacks run while rt shuts
// down are not recorded. The vector is declared before rt and therefore outlives it.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
    std::vector<std::string> calls;
    Runtime rt;
};

TEST_F(LifecycleTest, AwakeEnableThenStartBeforeTheFirstFrameCallbacks) {
    rt.registerScene("s", [](Scene& s) {
        auto& r = s.createObject("a").addComponent<Recorder>();
        r.logUpdates = true;
        r.label = "a"; // set by the builder before awake: awake must see it
    });
    rt.loadSceneNow("s");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:awake", "a:enable"}));
    calls.clear();
    rt.frame(0.02f);
    // start, one physics step, update, late update.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:start", "a:fixed", "a:update", "a:late"}));
}

TEST_F(LifecycleTest, ActivationFollowsTheHierarchy) {
    GameObject& parent = rt.createObject("parent");
    GameObject& child = rt.createObject("child", &parent);
    {
        Runtime::BuildBatch batch(rt); // fields set before awake, as a scene builder does
        child.addComponent<Recorder>().label = "c";
    }
    // Switching the parent off disables the child's component but leaves the child's own flag on;
    // the two expectations below tell these apart.
    parent.setActive(false);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    child.setActive(false);
    parent.setActive(true); // child still inactive self: nothing happens to it
    // Both flags are on again only here, so this call, and not the parent's switch above, produces
    // the second "c:enable".
    child.setActive(true);
    parent.setActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"c:awake", "c:enable", "c:disable", "c:enable", "c:disable"}));
}

// Makes 500 random switches and moves and, after each, compares activeInHierarchy with an answer
// worked out afresh from the activeSelf flags up the parent chain.
TEST_F(LifecycleTest, ActiveInHierarchyFollowsEverySwitchAndMove) {
    std::vector<GameObject*> objects{&rt.createObject("o0")};
    // Objects 0, 4 and 8 are roots; the rest hang under index i / 2, so o5 goes under o2 and o9
    // under o4. The parent's index is smaller than i, so it already exists.
    for (int i = 1; i < 10; ++i) // a tree: each under an earlier one, or a root
        objects.push_back(&rt.createObject("o" + std::to_string(i), i % 4 == 0 ? nullptr : objects[static_cast<std::size_t>(i / 2)]));
    auto walked = [](const GameObject& o) {
        for (const GameObject* p = &o; p; p = p->parent())
            if (!p->activeSelf()) return false;
        return true;
    };
    std::uint32_t s = 7;
    auto pick = [&s](std::size_t n) {
        // The fixed seed makes a failing step repeatable, and the unsigned arithmetic wraps by
        // definition. The result drops the low eight bits because in a generator with a
        // power-of-two modulus they repeat after short cycles.
        s = s * 1664525u + 1013904223u;
        return static_cast<std::size_t>((s >> 8) % n);
    };
    for (int step = 0; step < 500; ++step) {
        GameObject& o = *objects[pick(objects.size())];
        if (pick(3) == 0) {
            // The range has one value more than there are objects: with ten, p runs from 0 to 10
            // and 10 means no parent. The pick can also be o itself or something below it.
            const std::size_t p = pick(objects.size() + 1);
            o.setParent(p == objects.size() ? nullptr : objects[p], pick(2) == 0); // a cycle is refused
        } else {
            o.setActive(!o.activeSelf());
        }
        // Every object is checked, since one switch or move can change a whole subtree. ASSERT
        // stops at the first mismatch, where the step number still points at the cause.
        for (const GameObject* x : objects) ASSERT_EQ(x->activeInHierarchy(), walked(*x)) << "step " << step << ", " << x->name();
    }
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWaitsForAwakeUntilActivated) {
    GameObject& o = rt.createObject("o");
    o.setActive(false);
    o.addComponent<Recorder>();
    rt.frame(0.016f);
    EXPECT_TRUE(calls.empty());
    // Activation brings the postponed awake and enable, and start follows in the frame after it.
    // The earlier frame must not have used up any of the three.
    o.setActive(true);
    rt.frame(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"r:awake", "r:enable", "r:start"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotEnabledOrStarted) {
    GameObject& o = rt.createObject("o");
    auto& r = o.addComponent<Recorder>();
    // Drops the awake and enable that addComponent has already caused, so the lists below begin
    // with the disable.
    calls.clear();
    r.setEnabled(false);
    rt.frame(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"r:disable"}));
    // The component was disabled before its first frame, so start is still owed and comes after
    // this enable, once.
    r.setEnabled(true);
    rt.frame(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"r:disable", "r:enable", "r:start"}));
}

class Destroyer : public Component {
public:
    std::vector<GameObject*> victims;
    void update() override {
        for (GameObject* v : victims) runtime().destroy(*v);
        // Emptying the list keeps a later update from asking for the same objects again, when they
        // may already be gone.
        victims.clear();
    }
};

TEST_F(LifecycleTest, DestroyingDuringIterationIsDeferredToTheEndOfTheFrame) {
    // Created before the victim, so its update runs first and the victim's own update still lies
    // ahead in the same pass when destroy is called.
    GameObject& killer = rt.createObject("killer");
    auto& d = killer.addComponent<Destroyer>();
    GameObject& victim = rt.createObject("victim");
    auto& r = victim.addComponent<Recorder>();
    r.logUpdates = true;
    r.label = "v";
    rt.frame(0.005f); // starts
    calls.clear();
    d.victims.push_back(&victim);
    Ref<GameObject> ref(&victim);
    rt.frame(0.005f); // no physics step in this frame
    // The victim still updates in the frame it is destroyed in, then goes.
    EXPECT_EQ(calls, (std::vector<std::string>{"v:update", "v:late", "v:disable", "v:destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(rt.find("victim"), nullptr);
}

// Logs its updates; on its nth update it forwards to the base one, as a component that has
// nothing to do every frame may.
class Walker : public Component {
public:
    std::string label;
    // Counts start at 1, so -1 never matches and the component keeps updating.
    int optOutAt = -1;
    std::function<void(Walker&)> onUpdate;
    void update() override {
        if (g_calls) g_calls->push_back(label + ":update");
        if (onUpdate) onUpdate(*this);
        // The call to the base update is the signal that takes this component out of later update
        // passes; late updates go on. The entry is logged before this point, so the update that
        // opts out still appears in the list.
        if (++_updates == optOutAt) Component::update();
    }
    void lateUpdate() override {
        if (g_calls) g_calls->push_back(label + ":late");
    }

private:
    int _updates = 0;
};

TEST_F(LifecycleTest, EachFrameCallsTheComponentsThatAreThereInCreationOrder) {
    auto walker = [&](const char* name) -> Walker& {
        auto& w = rt.createObject(name).addComponent<Walker>();
        w.label = name;
        return w;
    };
    Walker& a = walker("a");
    Walker& b = walker("b");
    walker("c");
    // The warm-up frame is b's first update and frame 1 its second, so b is logged in frame 1 and
    // missing from the updates of frame 2.
    b.optOutAt = 2;
    rt.frame(0.005f); // starts; no physics step in these frames
    // The hook captures this counter by reference and so sees the current frame number. The loop
    // raises it only after checking a frame.
    int frame = 1;
    a.onUpdate = [&](Walker&) {
        // An object made during the update pass gets neither update nor late update in that frame:
        // d is absent from row 2 and present in both passes of row 3.
        if (frame == 2) walker("d");                      // runs from the next frame on
        // Destruction waits for the end of the frame, so row 3 still contains "b:late" and row 4
        // has nothing of b.
        if (frame == 3) rt.destroy(b.gameObject());       // after b stopped updating
    };
    calls.clear();
    // Row n holds the calls of frame n: updates of all components first, then late updates, each
    // in creation order.
    const std::vector<std::string> expected[] = {
        {"a:update", "b:update", "c:update", "a:late", "b:late", "c:late"},
        {"a:update", "c:update", "a:late", "b:late", "c:late"},
        {"a:update", "c:update", "d:update", "a:late", "b:late", "c:late", "d:late"},
        {"a:update", "c:update", "d:update", "e:update", "a:late", "c:late", "d:late", "e:late"},
        {"a:update", "c:update", "d:update", "a:late", "c:late", "d:late", "e:late"},
    };
    for (const auto& e : expected) {
        // Made before the frame begins, e takes part in frame 4 at once. It opts out on that first
        // update, so row 5 keeps only its late update.
        if (frame == 4) walker("e").optOutAt = 1; // between frames: joins at the end
        rt.frame(0.005f);
        EXPECT_EQ(calls, e) << "frame " << frame;
        calls.clear();
        ++frame;
    }
}

// The callbacks come from a base class: the derived class declares none of its own.
class InheritsWalker : public Walker {};

TEST_F(LifecycleTest, CallbacksInheritedFromABaseClassStillRun) {
    auto& w = rt.createObject("w").addComponent<InheritsWalker>();
    w.label = "w";
    rt.frame(0.005f);
    EXPECT_EQ(calls, (std::vector<std::string>{"w:update", "w:late"}));
}

// The child is queued for itself and also goes with its parent; the end of the frame has to cope
// with both requests.
TEST_F(LifecycleTest, DestroyingAChildAndThenItsParentInOneFrameIsSafe) {
    GameObject& parent = rt.createObject("p");
    GameObject& child = rt.createObject("c", &parent);
    Ref<GameObject> c(&child), p(&parent);
    rt.destroy(child);
    rt.destroy(parent);
    rt.frame(0.01f);
    EXPECT_FALSE(c);
    EXPECT_FALSE(p);
}

TEST_F(LifecycleTest, ReferencesReadAsEmptyOnceTheTargetIsGone) {
    GameObject& o = rt.createObject("o");
    auto& r = o.addComponent<Recorder>();
    Ref<Recorder> ref(&r);
    // A reference to the base type made from one to the derived type must go empty together with
    // it.
    Ref<Component> base(ref);
    EXPECT_EQ(ref.get(), &r);
    rt.destroy(o);
    EXPECT_TRUE(ref); // deferred: still there until the end of the frame
    rt.frame(0.01f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(base);
    // A new object reusing the slot does not revive the old reference.
    GameObject& other = rt.createObject("other");
    other.addComponent<Recorder>();
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldPlacement) {
    GameObject& a = rt.createObject("a");
    a.transform().setPosition({1, 2, 3});
    a.transform().setLocalScale({2, 2, 2});
    GameObject& b = rt.createObject("b");
    b.transform().setPosition({5, 0, 0});
    // With true the world placement is kept and the local one recomputed: x becomes (5 - 1) / 2 =
    // 2, and the local scale 1 / 2 times the parent's 2 gives a world scale of 1.
    b.transform().setParent(&a.transform(), true);
    EXPECT_NEAR(b.transform().position().x, 5, 1e-5);
    EXPECT_NEAR(b.transform().position().y, 0, 1e-5);
    EXPECT_NEAR(b.transform().localPosition().x, 2, 1e-5);
    EXPECT_NEAR(b.transform().lossyScale().x, 1, 1e-5);
    // With false the local values are kept instead, so the local x of 2 becomes the world x once
    // there is no parent.
    b.transform().setParent(nullptr, false);
    EXPECT_NEAR(b.transform().position().x, 2, 1e-5);
}

TEST_F(LifecycleTest, FindByNameTagAndType) {
    GameObject& a = rt.createObject("Net");
    a.setTag("Out");
    GameObject& b = rt.createObject("inner", &a);
    b.setTag("Out");
    b.addComponent<Recorder>();
    std::vector<GameObject*> tagged;
    rt.findAllWithTag("Out", tagged);
    EXPECT_EQ(tagged.size(), 2u);
    EXPECT_EQ(rt.find("inner"), &b);
    EXPECT_NE(rt.findObjectOfType<Recorder>(), nullptr);
    // Only the parent is switched off, so the searches below must go by the state through the
    // hierarchy and not by the child's own flag.
    a.setActive(false);
    EXPECT_EQ(rt.find("inner"), nullptr); // inactive objects are not found
    EXPECT_EQ(rt.findIncludingInactive("inner"), &b);
    EXPECT_EQ(rt.findObjectOfType<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, SingleLoadClosesScenesButKeepsKeptObjects) {
    rt.registerScene("one", [](Scene& s) {
        s.createObject("transient").addComponent<Recorder>().label = "t";
        s.createObject("music").addComponent<Recorder>().label = "m";
    });
    rt.registerScene("two", [](Scene& s) { s.createObject("fresh"); });
    rt.loadSceneNow("one");
    rt.keepAcrossLoads(*rt.find("music"));
    // Both components have been awoken and enabled by the immediate load; clearing leaves just
    // what the next frame does.
    calls.clear();
    rt.loadScene("two");
    EXPECT_NE(rt.find("transient"), nullptr); // loads complete at the end of the frame
    rt.frame(0.01f);
    EXPECT_EQ(rt.find("transient"), nullptr);
    EXPECT_NE(rt.find("music"), nullptr);
    EXPECT_NE(rt.find("fresh"), nullptr);
    // Both start because the old scene still gets its whole frame. The change at its end then
    // disables and destroys "t" only; "m" is not even disabled on the way.
    EXPECT_EQ(calls, (std::vector<std::string>{"t:start", "m:start", "t:disable", "t:destroy"}));
}

TEST_F(LifecycleTest, AdditiveLoadCompletesInALaterFrameAndKeepsTheOpenScene) {
    rt.registerScene("game", [](Scene& s) { s.createObject("gui"); });
    rt.registerScene("field", [](Scene& s) { s.createObject("Field"); });
    rt.loadSceneNow("game");
    rt.loadSceneAdditive("field");
    EXPECT_EQ(rt.find("Field"), nullptr);
    rt.frame(0.01f);
    EXPECT_NE(rt.find("Field"), nullptr);
    EXPECT_NE(rt.find("gui"), nullptr);
    EXPECT_EQ(rt.scenes().size(), 2u);
}

TEST_F(LifecycleTest, UnknownSceneLogsOneErrorAndLeavesTheSceneRunning) {
    rt.registerScene("game", [](Scene& s) { s.createObject("gui"); });
    rt.loadSceneNow("game");
    LogCapture log;
    rt.loadScene("menu_nowhere");
    rt.frame(0.01f);
    // Counted after the request and the following frame, so an error logged at both moments would
    // fail.
    EXPECT_EQ(log.count("menu_nowhere"), 1u);
    EXPECT_NE(rt.find("gui"), nullptr);
}

TEST_F(LifecycleTest, ATimedChangeOfSceneIsToldOnceAtTheNewScenesFirstFrame) {
    rt.registerScene("menu", [](Scene& s) { s.createObject("menu"); });
    rt.registerScene("game", [](Scene& s) { s.createObject("gui"); });
    rt.registerScene("field", [](Scene& s) { s.createObject("Field"); });
    rt.loadSceneNow("menu");
    LogCapture log;
    rt.loadScene("game"); // off by default
    // Three frames cover the change at the end of the first and the new scene's own first frame,
    // so a message would have had its chance to appear.
    rt.runFrames(3, 0.01f);
    EXPECT_EQ(log.count("first frame after"), 0u);
    rt.setSwitchTiming(true);
    rt.loadScene("menu");
    rt.frame(0.01f); // the old scene's last frame: the new one is built at its end
    EXPECT_EQ(log.count("first frame after"), 0u);
    rt.frame(0.01f);
    EXPECT_EQ(log.count("scene menu: first frame after "), 1u);
    rt.loadSceneAdditive("field"); // adds to the open scene: no change of scene
    rt.runFrames(3, 0.01f);
    // Still one: the additive load adds no message, and the earlier one is not repeated in later
    // frames.
    EXPECT_EQ(log.count("first frame after"), 1u);
}

} // namespace
