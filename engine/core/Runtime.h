#pragma once
// The runtime: owns the scenes and every subsystem, and runs one frame at a time in the
// order written down in FrameOrder.h. It never blocks: the platform calls frame() once per
// display frame (in the browser, from the page's animation callback).
//
// One runtime is current at a time (Runtime::current()); the few static operations of the
// game that need the runtime (the main camera, the time scale) reach it through that.

#include "engine/core/Component.h"
#include "engine/core/FrameOrder.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

#include <glm/vec2.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Component;
class PhysicsSystem;
class Input;
class EventSystem;
class TweenSystem;
class AnimationSystem;
class AudioSystem;
class RenderBackend;
class Resources;

struct RuntimeConfig {
    int screenWidth = 1136;
    int screenHeight = 640;
    bool handheld = false; // device kind: a touch-screen phone rather than a desktop
};

class Runtime {
public:
    explicit Runtime(const RuntimeConfig& config = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* current();

    // --- Frames ------------------------------------------------------------------------
    void frame(float realDeltaSeconds);
    void runFrames(int count, float realDeltaSeconds);
    FramePhase phase() const { return _phase; }

    // --- Scenes ------------------------------------------------------------------------
    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    // Both complete at the end of this frame (the new objects run from the next frame on).
    // An unknown name logs one error and leaves everything as it is.
    void loadScene(std::string_view name);
    void loadSceneAdditive(std::string_view name);
    // Builds a scene at once (tests and the first scene of the game).
    Scene* loadSceneNow(std::string_view name);
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return _scenes; }
    // Off by default. On: one debug line per change of scene (not an additive load), the
    // real time from the loadScene call (the screen's fade has ended) to the end of the new
    // scene's first frame, drawn and shown: "scene NAME: first frame after 48.2 ms".
    void setSwitchTiming(bool on) { _switchTiming = on; }
    Scene* sceneByName(std::string_view name) const;
    // Where objects created outside any scene build go: the first loaded scene.
    Scene& activeScene();
    void keepAcrossLoads(GameObject& root);

    // --- Objects -----------------------------------------------------------------------
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Deferred to the end of the frame; the object and its children are gone from then on.
    void destroy(GameObject& object);
    void destroy(Component& component);
    // Active objects only, depth-first over the loaded scenes in load order.
    GameObject* find(std::string_view name) const;
    GameObject* findIncludingInactive(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    template <class T>
    T* findObjectOfType() const {
        for (Component* c : _components)
            if (c && c->isActiveAndEnabled())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    void findObjectsOfType(std::vector<T*>& out) const {
        for (Component* c : _components)
            if (c && c->isActiveAndEnabled())
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }

    // Object templates ("Prefabs/...") are built by a function that fills the new root.
    using TemplateBuilder = std::function<void(GameObject& root)>;
    void registerTemplate(std::string path, TemplateBuilder builder);
    bool hasTemplate(std::string_view path) const;
    // A new instance (root of the active scene, or child of `parent`); null with one log
    // line when no template has that path.
    GameObject* instantiate(std::string_view path, GameObject* parent = nullptr);

    // While a build batch is open, new components wait for awake until it closes, so that
    // the fields a builder sets are in place first. Scene loads and instantiation open one.
    bool buildingScene() const { return _buildDepth > 0; }
    class BuildBatch {
    public:
        explicit BuildBatch(Runtime& r);
        ~BuildBatch();
        BuildBatch(const BuildBatch&) = delete;
        BuildBatch& operator=(const BuildBatch&) = delete;
    private:
        Runtime& _r;
        int _exceptions;
    };

    // --- Clocks, screen, subsystems ----------------------------------------------------
    Time& time() { return _time; }
    const Time& time() const { return _time; }
    float timeScale() const { return _time.timeScale; }
    void setTimeScale(float scale) { _time.timeScale = scale < 0 ? 0 : scale; }
    glm::ivec2 screenSize() const { return {_config.screenWidth, _config.screenHeight}; }
    void setScreenSize(int width, int height);
    bool handheld() const { return _config.handheld; }

    Scheduler& scheduler() { return _scheduler; }
    PhysicsSystem& physics() { return *_physics; }
    Input& input() { return *_input; }
    EventSystem& eventSystem() { return *_eventSystem; }
    TweenSystem& tweens() { return *_tweens; }
    AnimationSystem& animation() { return *_animation; }
    AudioSystem& audio() { return *_audio; }
    Resources& resources() { return *_resources; }
    void setRenderBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& renderBackend() { return *_render; }
    // Off: frames step the game as ever but draw nothing (a test hurrying through what it
    // does not look at).
    void setDrawing(bool on) { _drawing = on; }

    // Platform hooks that run in the input phase (game services' completions, say).
    using Pump = std::function<void()>;
    void addPlatformPump(Pump pump) { _pumps.push_back(std::move(pump)); }
    // The application went to the background (true) or came back (false).
    void notifyApplicationPause(bool paused);

    std::size_t componentCount() const;
    void noteStartPending() { _startsPending = true; }
    long physicsStepCount() const { return _physicsSteps; }

private:
    friend class GameObject;
    friend class Component;

    void registerComponent(Component& c);
    void awakeAndEnable(Component& c);
    void activate(Component& c);
    void deactivate(Component& c);
    void runPendingStarts();
    void startPending();
    void physicsStep();
    void flushDestroyed();
    void flushSceneLoads();
    void destroyNow(GameObject& object);
    void destroySubtreeCallbacks(GameObject& object);
    // A component's last callbacks (onDisable, onDestroy), its timers and sequences gone.
    void destroyCallbacks(Component& c);
    void finishBuildBatch();
    Scene& buildScene(const std::string& name, const SceneBuilder& builder);
    // A component turned out to lack a per-frame callback.
    void noteCallbacksChanged() { _callbackListsStale = true; }
    void refreshCallbackLists();
    template <class Call>
    void walk(int list, unsigned char skip, Call call);

    RuntimeConfig _config;
    Time _time;
    FramePhase _phase = FramePhase::Flush;
    Scheduler _scheduler;
    std::unique_ptr<PhysicsSystem> _physics;
    std::unique_ptr<Input> _input;
    std::unique_ptr<EventSystem> _eventSystem;
    std::unique_ptr<TweenSystem> _tweens;
    std::unique_ptr<AnimationSystem> _animation;
    std::unique_ptr<AudioSystem> _audio;
    std::unique_ptr<RenderBackend> _render;
    bool _drawing = true;
    std::unique_ptr<Resources> _resources;

    std::map<std::string, SceneBuilder, std::less<>> _sceneBuilders;
    std::map<std::string, TemplateBuilder, std::less<>> _templates;
    std::set<std::string, std::less<>> _missingTemplates; // each reported once
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _kept; // objects kept across loads
    struct PendingLoad { std::string name; bool additive; };
    std::vector<PendingLoad> _pendingLoads;

    std::vector<Component*> _components; // creation order; null where destroyed
    bool _componentsHaveGaps = false;
    // The components that may have each per-frame callback (fixed, update, late), in
    // creation order: a frame walks these rather than every component, most of which have
    // none. Rebuilt from _components before a walk once a component came or went or turned
    // out to lack one; a component destroyed during a walk is nulled in the list walked.
    enum : int { kFixedList, kUpdateList, kLateList, kCallbackLists };
    std::vector<Component*> _callbackLists[kCallbackLists];
    std::vector<Component*>* _walking = nullptr;
    bool _callbackListsStale = true;
    std::vector<Component*> _pendingAwake;
    std::vector<ObjectId> _destroyQueue;          // ids: an entry may be freed with its parent first
    std::vector<ObjectId> _componentDestroyQueue;
    std::vector<Pump> _pumps;
    int _buildDepth = 0;
    long _physicsSteps = 0;
    bool _startsPending = false;
    bool _switchTiming = false;
    enum class SwitchStage { None, Asked, Built } _switchStage = SwitchStage::None;
    std::chrono::steady_clock::time_point _switchAsked;
};

} // namespace engine
