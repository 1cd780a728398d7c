/*
 * Keeps the engine's scenes, objects and components alive and steps them one frame at a time.
 * Components enter a list in creation order, are awoken and enabled at once or when the outermost
 * build batch closes, and are started just before the next physics step or update. frame() then
 * runs the clocks, physics, input, updates, timers, tweens, animation and drawing in a fixed
 * order. Destroy and load requests made on the way are only queued, and the end of the frame
 * carries them out, destructions first, so the per-frame walks seldom meet freed objects; slots of
 * destroyed components are nulled and squeezed out later.
 */
#include "engine/core/Runtime.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/HeapPolicy.h"
#include "engine/platform/Input.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace engine {

namespace {
Runtime* g_current = nullptr;

// "GUI/players/dedalez" gives "dedalez"; a path without a slash comes back whole, and one ending
// in a slash gives an empty name.
std::string_view lastSegment(std::string_view path) {
    auto pos = path.rfind('/');
    return pos == std::string_view::npos ? path : path.substr(pos + 1);
}
} // namespace

Runtime* Runtime::current() { return g_current; }

// The runtime becomes current before any subsystem exists, so their constructors can already reach
// it, but the subsystems made further down are still null at that point. The render backend starts
// as a null one, so that frame() can call it without a test.
Runtime::Runtime(const RuntimeConfig& config) : _config(config) {
    g_current = this;
    HeapPolicy::apply();
    _components.reserve(2048);
    for (auto& list : _callbackLists) list.reserve(2048);
    _pendingAwake.reserve(1024);
    _destroyQueue.reserve(256);
    _componentDestroyQueue.reserve(64);
    _resources = std::make_unique<Resources>();
    _physics = std::make_unique<PhysicsSystem>(*this);
    _input = std::make_unique<Input>();
    _eventSystem = std::make_unique<EventSystem>(*this);
    _tweens = std::make_unique<TweenSystem>(*this);
    _animation = std::make_unique<AnimationSystem>(*this);
    _audio = std::make_unique<AudioSystem>(*this);
    _render = std::make_unique<NullRenderBackend>();
    _kept = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
}

Runtime::~Runtime() {
    // The callbacks below may go through Runtime::current(), so this runtime must be the current
    // one even if another ran the last frame.
    g_current = this;
    // Every object gets its disable / destroy callbacks, then everything is freed while
    // the subsystems still exist.
    for (auto& s : _scenes)
        for (auto& root : s->_roots) destroySubtreeCallbacks(*root);
    for (auto& root : _kept->_roots) destroySubtreeCallbacks(*root);
    _scheduler.clear();
    _scenes.clear();
    _kept.reset();
    _components.clear();
    for (auto& list : _callbackLists) list.clear();
    _tweens.reset();
    _animation.reset();
    _audio.reset();
    _eventSystem.reset();
    _physics.reset();
    if (g_current == this) g_current = nullptr;
}

void Runtime::setRenderBackend(std::unique_ptr<RenderBackend> backend) {
    // A null backend is replaced by the one that draws nothing, which keeps _render valid for
    // renderBackend() and frame().
    _render = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

void Runtime::setScreenSize(int width, int height) {
    _config.screenWidth = std::max(1, width);
    _config.screenHeight = std::max(1, height);
}

// --- Components ------------------------------------------------------------------------

void Runtime::registerComponent(Component& c) {
    // The list must gain the component even when its object is inactive, since starts and callback
    // lists are drawn from it. An inactive object's component stays unawoken until something
    // activates it.
    _components.push_back(&c);
    _callbackListsStale = true;
    if (_buildDepth > 0) {
        _pendingAwake.push_back(&c);
        return;
    }
    if (c.gameObject().activeInHierarchy()) activate(c);
}

// Brings a component as far as its state allows: awake once in its life, then onEnable each time
// it goes from off to on. The flags are set before the callbacks, so a callback that leads back
// here does not run the same one twice.
void Runtime::activate(Component& c) {
    if (c._destroyed) return;
    if (_buildDepth > 0 && !c._awoken) {
        // Still being built: awoken when the batch closes.
        if (std::find(_pendingAwake.begin(), _pendingAwake.end(), &c) == _pendingAwake.end()) _pendingAwake.push_back(&c);
        return;
    }
    if (!c._awoken) {
        c._awoken = true;
        c.awake();
        // awake may have destroyed the component or switched its object off; onEnable must not
        // follow then.
        if (c._destroyed || !c.gameObject().activeInHierarchy()) return;
    }
    if (c._enabled && !c._enabledCalled) {
        c._enabledCalled = true;
        // Only a component that has not started yet raises the flag, so re-enabling an old one
        // costs no pass over all components.
        if (!c._started) _startsPending = true;
        c.onEnable();
    }
}

// onDisable answers an earlier onEnable, so a component that was never enabled gets none. The
// started flag stays, and a later activation therefore brings onEnable but no second start.
void Runtime::deactivate(Component& c) {
    if (c._enabledCalled) {
        c._enabledCalled = false;
        c.onDisable();
    }
    _scheduler.stop(c, {});
}

Runtime::BuildBatch::BuildBatch(Runtime& r) : _r(r), _exceptions(std::uncaught_exceptions()) { ++_r._buildDepth; }
// Only the outermost batch acts. An instantiate inside a scene builder goes from depth 2 back to 1
// and leaves its awakes to the scene's batch. The exception count is compared with the one at
// opening: a batch opened during another unwinding, at count 1, still finishes normally if the
// count is 1 at its end, and counts as failed at 2.
Runtime::BuildBatch::~BuildBatch() {
    if (--_r._buildDepth != 0) return;
    // A build that is failing is taken away whole: nothing of it is awoken.
    if (std::uncaught_exceptions() > _exceptions) _r._pendingAwake.clear();
    else _r.finishBuildBatch();
}

// The loop goes by index and reads the size each round because awake can change the list. An
// instantiate called from awake closes a batch of its own, which runs this method again and
// empties the list, and the outer loop then ends.
void Runtime::finishBuildBatch() {
    // Awake may create further components (instantiating templates): they join the list.
    for (std::size_t i = 0; i < _pendingAwake.size(); ++i) {
        Component* c = _pendingAwake[i];
        if (c->_destroyed) continue;
        if (c->gameObject().activeInHierarchy()) activate(*c);
    }
    _pendingAwake.clear();
}

std::size_t Runtime::componentCount() const {
    std::size_t n = 0;
    for (Component* c : _components) n += c ? 1 : 0;
    return n;
}

void Runtime::runPendingStarts() {
    // Only after something was enabled that has not started; a start may enable more.
    while (_startsPending) {
        // Lowered before the pass, so that a start which enables something raises it again. If the
        // third component's start enables the first, the pass is already beyond index 0, and the
        // next round starts it.
        _startsPending = false;
        startPending();
    }
}

// Goes by index since a start may append components, which this same pass then reaches if they are
// enabled. The flag is set before the call, so a component starts once even if its start leads
// back here.
void Runtime::startPending() {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i];
        if (c && c->_enabledCalled && !c->_started) {
            c->_started = true;
            c->start();
        }
    }
}

// --- Objects ---------------------------------------------------------------------------

Scene& Runtime::activeScene() {
    // With no scene loaded, one is made on demand, so callers always get a valid scene. Additive
    // scenes are appended behind the first and do not become the active one.
    if (_scenes.empty()) _scenes.push_back(std::make_unique<Scene>(*this, "Untitled"));
    return *_scenes.front();
}

GameObject& Runtime::createObject(std::string name, GameObject* parent) {
    // A child goes to its parent's scene, which may be the kept one rather than the active scene.
    if (parent) return parent->scene()->createObject(std::move(name), parent);
    return activeScene().createObject(std::move(name));
}

void Runtime::destroy(GameObject& object) {
    if (object._destroyPending) return;
    // The flag keeps the object from being queued twice and hides it from the find functions for
    // the rest of the frame.
    object._destroyPending = true;
    _destroyQueue.push_back(object.id());
}

void Runtime::destroy(Component& component) {
    if (component._destroyed) return;
    // No flag is set here, so a component can be queued twice; flushDestroyed skips the second
    // entry.
    _componentDestroyQueue.push_back(component.id());
}

// Only roots are owned by a scene's list, so a child is first detached from its parent. Ownership
// then moves to the kept scene, which loads do not clear. A root already there is left alone.
void Runtime::keepAcrossLoads(GameObject& root) {
    if (root.parent()) root.setParent(nullptr, true);
    Scene* from = root.scene();
    if (!from || from == _kept.get()) return;
    auto& roots = from->_roots;
    for (auto it = roots.begin(); it != roots.end(); ++it) {
        if (it->get() == &root) {
            // Ownership is taken out before the erase, which would otherwise free the object.
            std::unique_ptr<GameObject> obj = std::move(*it);
            roots.erase(it);
            obj->setSceneRecursive(_kept.get());
            _kept->_roots.push_back(std::move(obj));
            return;
        }
    }
}

namespace {
// Depth-first, the object before its children. An inactive object hides its whole subtree unless
// inactive ones are wanted, so testing each object's own flag is enough; one waiting for
// destruction hides its subtree in both cases.
GameObject* findBelow(GameObject& o, std::string_view name, bool includeInactive) {
    if (!includeInactive && !o.activeSelf()) return nullptr;
    if (o.destroyPending()) return nullptr;
    if (o.name() == name) return &o;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (GameObject* g = findBelow(o.child(i), name, includeInactive)) return g;
    return nullptr;
}
GameObject* findIn(const std::vector<std::unique_ptr<GameObject>>& roots, std::string_view name, bool includeInactive) {
    for (auto& o : roots)
        if (GameObject* g = findBelow(*o, name, includeInactive)) return g;
    return nullptr;
}
} // namespace

// Loaded scenes come before the kept objects, so on equal names the loaded one wins.
GameObject* Runtime::find(std::string_view name) const {
    for (auto& s : _scenes)
        if (GameObject* g = findIn(s->_roots, name, false)) return g;
    return findIn(_kept->_roots, name, false);
}

GameObject* Runtime::findIncludingInactive(std::string_view name) const {
    for (auto& s : _scenes)
        if (GameObject* g = findIn(s->_roots, name, true)) return g;
    return findIn(_kept->_roots, name, true);
}

namespace {
void collectTagged(GameObject& o, std::string_view tag, std::vector<GameObject*>& out) {
    if (!o.activeSelf() || o.destroyPending()) return;
    if (o.tag() == tag) out.push_back(&o);
    for (std::size_t i = 0; i < o.childCount(); ++i) collectTagged(o.child(i), tag, out);
}
} // namespace

void Runtime::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    for (auto& s : _scenes)
        for (auto& r : s->_roots) collectTagged(*r, tag, out);
    for (auto& r : _kept->_roots) collectTagged(*r, tag, out);
}

// Gives the first match in the order of findAllWithTag, after collecting them all.
GameObject* Runtime::findWithTag(std::string_view tag) const {
    std::vector<GameObject*> all;
    findAllWithTag(tag, all);
    return all.empty() ? nullptr : all.front();
}

// --- Templates -------------------------------------------------------------------------

void Runtime::registerTemplate(std::string path, TemplateBuilder builder) { _templates[std::move(path)] = std::move(builder); }

bool Runtime::hasTemplate(std::string_view path) const { return _templates.find(path) != _templates.end(); }

GameObject* Runtime::instantiate(std::string_view path, GameObject* parent) {
    auto it = _templates.find(path);
    if (it == _templates.end()) {
        // The insert succeeds only the first time a path is missed, which limits the log to one
        // line per path.
        if (_missingTemplates.insert(std::string(path)).second)
            Log::error(std::string("no object template \"") + std::string(path) + "\"");
        return nullptr;
    }
    // Opened before the root is made, so that components added by the builder wait for its fields.
    // Unless an outer batch is open, it closes on return, and the awakes have run before the
    // caller gets the pointer.
    BuildBatch batch(*this);
    GameObject& root = createObject(std::string(lastSegment(path)), parent);
    it->second(root);
    return &root;
}

// --- Scenes ----------------------------------------------------------------------------

void Runtime::registerScene(std::string name, SceneBuilder builder) { _sceneBuilders[std::move(name)] = std::move(builder); }

bool Runtime::hasScene(std::string_view name) const { return _sceneBuilders.find(name) != _sceneBuilders.end(); }

Scene* Runtime::sceneByName(std::string_view name) const {
    for (auto& s : _scenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

void Runtime::loadScene(std::string_view name) {
    // Checked at the request, because flushSceneLoads uses the builder it looks up without a test.
    if (!hasScene(name)) {
        Log::error(std::string("cannot load scene \"") + std::string(name) + "\": no scene of that name");
        return;
    }
    _pendingLoads.push_back({std::string(name), false});
    // Only the first request starts the clock; a second one before the switch keeps the earlier
    // time.
    if (_switchTiming && _switchStage == SwitchStage::None) {
        _switchStage = SwitchStage::Asked;
        _switchAsked = std::chrono::steady_clock::now();
    }
}

void Runtime::loadSceneAdditive(std::string_view name) {
    if (!hasScene(name)) {
        Log::error(std::string("cannot load scene \"") + std::string(name) + "\": no scene of that name");
        return;
    }
    _pendingLoads.push_back({std::string(name), true});
}

// The scene joins the list before its builder runs, so lookups made while building can already
// find it.
Scene& Runtime::buildScene(const std::string& name, const SceneBuilder& builder) {
    _scenes.push_back(std::make_unique<Scene>(*this, name));
    Scene& scene = *_scenes.back();
    try {
        BuildBatch batch(*this);
        builder(scene);
    } catch (...) {
        // A scene that failed to build is taken away whole.
        _pendingAwake.clear();
        // Components of the failed build have not been awoken, so they get no onDisable or
        // onDestroy. The call is still needed to take their pointers out of _components before the
        // scene frees them.
        for (auto& root : scene._roots) destroySubtreeCallbacks(*root);
        std::erase(_components, nullptr);
        _scenes.pop_back();
        throw;
    }
    return scene;
}

Scene* Runtime::loadSceneNow(std::string_view name) {
    auto it = _sceneBuilders.find(name);
    if (it == _sceneBuilders.end()) {
        Log::error(std::string("cannot load scene \"") + std::string(name) + "\": no scene of that name");
        return nullptr;
    }
    return &buildScene(it->first, it->second);
}

void Runtime::flushSceneLoads() {
    if (_pendingLoads.empty()) return;
    std::vector<PendingLoad> loads;
    // The requests are taken out first, so a load asked for while these scenes are built waits for
    // the next frame's flush instead of changing the list being walked.
    loads.swap(_pendingLoads);
    for (auto& load : loads) {
        if (!load.additive) {
            for (auto& s : _scenes)
                for (auto& root : s->_roots) destroySubtreeCallbacks(*root);
            // Nothing is freed until every object of every scene has had its callbacks, so an
            // onDestroy can still reach objects of the other scenes. The kept scene is not
            // touched.
            _scenes.clear();
            std::erase(_components, nullptr);
        }
        // A failed build is logged and the remaining loads go on. After a load that is not
        // additive, the old scenes are already gone by then.
        try {
            buildScene(load.name, _sceneBuilders.find(load.name)->second);
        } catch (const std::exception& e) {
            Log::error(std::string("scene \"") + load.name + "\" failed to build: " + e.what());
        }
    }
    // What the closed scenes freed goes back now, before the new one's first frames.
    HeapPolicy::releaseFreePages();
    if (_switchStage == SwitchStage::Asked) _switchStage = SwitchStage::Built;
}

// --- Destruction -----------------------------------------------------------------------

void Runtime::destroySubtreeCallbacks(GameObject& object) {
    // Set before any callback, so that a destroy() of this object from its own onDestroy queues
    // nothing. This method frees no memory; its callers do that afterwards.
    object._destroyPending = true;
    for (auto& c : object._components)
        if (!c->_destroyed) destroyCallbacks(*c);
    for (auto& child : object._children) destroySubtreeCallbacks(*child);
}

// The order matters: onDisable while the component still counts as alive, then the destroyed mark,
// so that destroying it again from onDestroy does nothing. A component never awoken gets no
// onDestroy. The scheduler is cleared last, which also covers what these callbacks left there.
void Runtime::destroyCallbacks(Component& c) {
    if (c._enabledCalled) {
        c._enabledCalled = false;
        c.onDisable();
    }
    c._destroyed = true;
    if (c._awoken) c.onDestroy();
    _scheduler.stop(c, {});
    _scheduler.cancel(c, -1);
    auto it = std::find(_components.begin(), _components.end(), &c);
    // The slot is nulled, not erased, because loops by index may be under way over this list; the
    // gaps are closed later.
    if (it != _components.end()) *it = nullptr;
    _componentsHaveGaps = true;
    _callbackListsStale = true;
    if (_walking) std::replace(_walking->begin(), _walking->end(), &c, static_cast<Component*>(nullptr));
}

void Runtime::destroyNow(GameObject& object) {
    // The callbacks run while the object is still linked, so they can reach its parent and scene.
    destroySubtreeCallbacks(object);
    auto& from = object._parent ? object._parent->_children : object._scene->_roots;
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->get() == &object) {
            std::unique_ptr<GameObject> doomed = std::move(*it);
            from.erase(it);
            doomed.reset();
            return;
        }
    }
}

// Callbacks may queue more destructions, so this repeats until both queues are empty, with
// components handled before each object. Entries are popped before their callbacks run, since
// those may push new ones. Ids are resolved at the last moment because an earlier entry may have
// freed the target.
void Runtime::flushDestroyed() {
    while (!_componentDestroyQueue.empty() || !_destroyQueue.empty()) {
        while (!_componentDestroyQueue.empty()) {
            auto* c = static_cast<Component*>(Object::resolve(_componentDestroyQueue.back()));
            _componentDestroyQueue.pop_back();
            if (!c || c->_destroyed) continue;
            destroyCallbacks(*c);
            auto& list = c->gameObject()._components;
            for (auto jt = list.begin(); jt != list.end(); ++jt)
                if (jt->get() == c) { list.erase(jt); break; }
        }
        if (!_destroyQueue.empty()) {
            auto* o = static_cast<GameObject*>(Object::resolve(_destroyQueue.back()));
            _destroyQueue.pop_back();
            if (o) destroyNow(*o); // null: already freed with a destroyed ancestor
        }
    }
    if (_componentsHaveGaps) std::erase(_components, nullptr);
    _componentsHaveGaps = false;
}

// --- Frames ----------------------------------------------------------------------------

void Runtime::notifyApplicationPause(bool paused) {
    // The count is fixed beforehand, so components created by a callback are not told of this
    // change.
    const std::size_t n = _components.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = _components[i];
        if (c && c->_enabledCalled) c->onApplicationPause(paused);
    }
}

void Runtime::refreshCallbackLists() {
    if (!_callbackListsStale) return;
    _callbackListsStale = false;
    for (auto& list : _callbackLists) list.clear();
    for (Component* c : _components) {
        if (!c) continue;
        // A component is listed unless its skip bit is set: one with only kSkipFixed goes into the
        // update and late lists.
        if (!(c->_skip & Component::kSkipFixed)) _callbackLists[kFixedList].push_back(c);
        if (!(c->_skip & Component::kSkipUpdate)) _callbackLists[kUpdateList].push_back(c);
        if (!(c->_skip & Component::kSkipLate)) _callbackLists[kLateList].push_back(c);
    }
}

template <class Call>
void Runtime::walk(int list, unsigned char skip, Call call) {
    // Components that arrive during the walk wait for the next one, as their start does.
    refreshCallbackLists();
    std::vector<Component*>& components = _callbackLists[list];
    _walking = &components;
    const std::size_t n = components.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components[i];
        // The skip bit is tested again because it can be set after the lists were built.
        // Components enabled but not yet started are passed over, so no per-frame callback comes
        // before start.
        if (c && c->_enabledCalled && c->_started && !(c->_skip & skip)) call(*c);
    }
    _walking = nullptr;
}

void Runtime::physicsStep() {
    // Each step starts what earlier steps enabled, so a new component can take part in the next
    // step of the same frame.
    runPendingStarts();
    walk(kFixedList, Component::kSkipFixed, [](Component& c) { c.fixedUpdate(); });
    _physics->step();
    // Counted before the waiters resume, so they are given the number of the step just finished.
    ++_physicsSteps;
    _scheduler.resumePhysicsStepWaiters(static_cast<double>(_physicsSteps));
}

void Runtime::frame(float realDelta) {
    g_current = this;
    if (realDelta < 0) realDelta = 0;

    _phase = FramePhase::Clocks;
    ++_time.frameCount;
    _time.unscaledDeltaTime = realDelta;
    _time.realtimeSinceStartup += realDelta;
    // The cap comes before the scale and limits how many physics steps follow a long stall. With a
    // time scale of 0 the game clock stands still while the real-time values go on.
    const float gameDelta = std::min(realDelta, Time::kMaximumDeltaTime) * _time.timeScale;
    const double target = _time.time + gameDelta;

    _phase = FramePhase::Starts;
    runPendingStarts();

    _phase = FramePhase::Physics;
    _time.inFixedStep = true;
    _time.deltaTime = Time::kFixedDeltaTime;
    // Step times come from the step count, not from a running sum, so no error builds up. Were the
    // step 0.02 s, a target of 0.05 from zero would run steps at 0.02 and 0.04 and leave 0.01 for
    // the next frame. The small tolerance keeps rounding from delaying a step that falls on the
    // target.
    while (static_cast<double>(_physicsSteps + 1) * Time::kFixedDeltaTime <= target + 1e-9) {
        _time.fixedTime = static_cast<double>(_physicsSteps + 1) * Time::kFixedDeltaTime;
        _time.time = _time.fixedTime;
        physicsStep();
    }
    _time.inFixedStep = false;
    // The steps set the clock to their own times; from here on the frame sees its full time and
    // delta again.
    _time.time = target;
    _time.deltaTime = gameDelta;

    _phase = FramePhase::Input;
    for (auto& pump : _pumps) pump();
    _eventSystem->processInput(*_input);

    _phase = FramePhase::Update;
    // Physics callbacks, pumps and input handlers may have enabled components since the last pass;
    // they start here and get their first update in this frame.
    runPendingStarts();
    walk(kUpdateList, Component::kSkipUpdate, [](Component& c) { c.update(); });

    _phase = FramePhase::Timers;
    _scheduler.runDueCalls(_time.time);
    _scheduler.resumeFrameWaiters(_time.time, _time.realtimeSinceStartup, static_cast<double>(_time.frameCount));

    _phase = FramePhase::Tweens;
    _tweens->advance(gameDelta, realDelta);

    _phase = FramePhase::Animation;
    _animation->advance(gameDelta, realDelta);

    _phase = FramePhase::LateUpdate;
    walk(kLateList, Component::kSkipLate, [](Component& c) { c.lateUpdate(); });

    _phase = FramePhase::Render;
    _audio->update(realDelta);
    if (_drawing) _render->render(*this);
    _input->endFrame();
    // Built is set at the end of the frame that switched scenes, so this is reached in the
    // following frame, after the new scene has been rendered.
    if (_switchStage == SwitchStage::Built) {
        _switchStage = SwitchStage::None;
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _switchAsked).count();
        char line[160];
        std::snprintf(line, sizeof line, "scene %s: first frame after %.1f ms", _scenes.empty() ? "?" : _scenes.front()->name().c_str(), ms);
        Log::debug(line);
    }

    _phase = FramePhase::Flush;
    // Before the loads, so that requested destructions are finished while their scenes still
    // exist.
    flushDestroyed();
    flushSceneLoads();
}

void Runtime::runFrames(int count, float realDelta) {
    for (int i = 0; i < count; ++i) frame(realDelta);
}

} // namespace engine
