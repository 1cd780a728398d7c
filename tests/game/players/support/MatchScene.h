#pragma once
// The real match scene, headless, played the way a person plays it: presses, drags and
// releases at screen positions through the runtime's input, the back key, and frames of
// 1/60 s. Each test starts from a new installation (a memory settings store, the game
// context and the save data reset, a fixed seed) with "dedalez" against "ecce" at venue 1;
// a test may change the match before the scene loads (beforeLoad).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "game/career/DataStore.h"
#include "game/match/Ball.h"
#include "game/match/Global.h"
#include "game/match/Participant.h"
#include "game/match/Referee.h"
#include "game/players/Opponent.h"
#include "game/players/Player.h"
#include "game/presentation/CameraEvents.h"
#include "game/presentation/Escenario.h"
#include "game/presentation/GameGUI.h"
#include "game/scenes/GameScenes.h"

namespace game::testing {

class MatchScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    struct Shot {
        Participant* by;
        bool serve;
        glm::vec3 velocity;
    };

    void SetUp() override {
        engine::SettingsStore::setActive(std::make_shared<engine::MemorySettingsStore>());
        Global::resetForTests();
        DataStore::resetForTests();
        engine::Random::seed(7);
        rt = std::make_unique<engine::Runtime>();
        registerScenes(*rt);
        ASSERT_TRUE(setUpMatch("dedalez", "ecce", 1));
        beforeLoad();
        rt->loadSceneNow("game");
        gui = component<GameGUI>("GameGUI");
        player = component<Player>("Player");
        ball = component<Ball>("Ball");
        opponent = component<Opponent>("Opponent");
        referee = component<Referee>("Referee");
        camera = component<CameraEvents>("Main Camera");
        ASSERT_TRUE(gui && player && ball && opponent && referee && camera);
        ball->onShot = [this](Participant* by, bool serve, glm::vec3 v) { shots.push_back({by, serve, v}); };
    }

    void TearDown() override {
        rt.reset();
        Global::resetForTests();
        DataStore::resetForTests();
        engine::SettingsStore::setActive(nullptr);
    }

    // Changes to the match (the game context, the save data) before the scene is built.
    virtual void beforeLoad() {}
    // The scenes the runtime knows: the whole game unless a test leaves some out.
    virtual void registerScenes(engine::Runtime& runtime) { registerGame(runtime); }
    bool sceneOpen(const char* name) const { return rt->sceneByName(name) != nullptr; }

    template <class T>
    T* component(const char* object) const {
        engine::GameObject* o = rt->findIncludingInactive(object);
        return o ? o->getComponent<T>() : nullptr;
    }

    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) rt->frame(dt);
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Runs frames until `done` holds (checked before each frame); false if it never did.
    bool runUntil(const std::function<bool()>& done, float maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds / kFrame); ++i) {
            if (done()) return true;
            rt->frame(kFrame);
        }
        return done();
    }

    engine::PhysicsRaycaster* raycaster() const {
        return component<engine::PhysicsRaycaster>("Main Camera");
    }
    bool touchesOn() const {
        auto* r = raycaster();
        return r && r->isActiveAndEnabled();
    }
    bool ballHovering() const { return ball->rigidbody()->isKinematic() && !ball->_locked; }

    // Until the user's serve is awaited with touches let through, and the touch target has
    // followed the ball.
    void untilUserServe(float maxSeconds = 8) {
        ASSERT_TRUE(runUntil([&] { return player->_isServe && ballHovering() && touchesOn(); }, maxSeconds));
        frames(2);
    }
    // Until the referee has made `count` more calls.
    bool untilCalls(std::size_t count, float maxSeconds) {
        const std::size_t target = calls() + count;
        return runUntil([&] { return calls() >= target; }, maxSeconds);
    }
    std::size_t calls() const { return log.count("REFEREE "); }

    glm::vec2 onScreen(glm::vec3 world) const {
        const glm::vec3 s = engine::Camera::main(*rt)->worldToScreenPoint(world);
        return {s.x, s.y};
    }
    glm::vec2 ballOnScreen() const { return onScreen(ball->transform().position()); }

    // Each sends one pointer event and runs one frame, as a finger does.
    void press(glm::vec2 p) {
        rt->input().pointerDown(p);
        frames(1);
    }
    void drag(glm::vec2 p) {
        rt->input().pointerMove(p);
        frames(1);
    }
    void release(glm::vec2 p) {
        rt->input().pointerUp(p);
        frames(1);
    }
    void backKey() {
        rt->input().keyUp(engine::Key::Escape);
        frames(1);
    }
    // A straight flick from the ball's screen position by `delta` pixels over `steps` drags
    // of one frame each, released at its end.
    void flick(glm::vec2 delta, int steps) {
        const glm::vec2 from = ballOnScreen();
        press(from);
        for (int i = 1; i <= steps; ++i) drag(from + delta * (static_cast<float>(i) / static_cast<float>(steps)));
        release(from + delta);
    }
    // A serve that lands in the service box: a quick upward flick of about a quarter of
    // the screen's diagonal (the wedge aims it into the box).
    void goodServe() { flick({0, 330}, 5); }

    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> rt;
    GameGUI* gui = nullptr;
    Player* player = nullptr;
    Ball* ball = nullptr;
    Opponent* opponent = nullptr;
    Referee* referee = nullptr;
    CameraEvents* camera = nullptr;
    std::vector<Shot> shots;
};

} // namespace game::testing
