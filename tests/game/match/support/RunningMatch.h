#pragma once
// The real match: the "game" scene (which brings the venue's "field" scene) in a runtime of
// its own, brought to the moment the user's first serve is awaited: the match screen has
// switched everything on, the camera's opening has run and the referee has served. Audio
// plays are recorded and every call is kept. The game context must already hold a match
// (setUpMatch); the serve demonstration is switched off so that its ball stays out of the way.

#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/career/DataStore.h"
#include "game/match/Ball.h"
#include "game/match/Referee.h"
#include "game/players/Opponent.h"
#include "game/players/Player.h"
#include "game/presentation/CameraEvents.h"
#include "game/presentation/GameGUI.h"
#include "game/scenes/GameScenes.h"

namespace game::testing {

class RunningMatch {
public:
    RunningMatch() : runtime(std::make_unique<engine::Runtime>()) {
        DataStore::setFirstTime(false);
        registerGame(*runtime);
        runtime->audio().setRecording(true);
        runtime->loadSceneNow("game");
        referee = component<Referee>("Referee");
        ball = component<Ball>("Ball");
        opponent = component<Opponent>("Opponent");
        player = component<Player>("Player");
        gui = component<GameGUI>("GameGUI");
        camera = component<CameraEvents>("Main Camera");
        referee->onCallTaken = [this](const RefereeCallInfo& c) { calls.push_back(c); };
        // The opening lasts a few seconds of game time; long frames get there quickly.
        auto* mesh = ball->gameObject().getComponent<engine::MeshRenderer>();
        while (!(ball->gameObject().activeInHierarchy() && mesh->enabled()) && runtime->time().time < 10) runtime->frame(0.25f);
        rigidbody = ball->rigidbody();
    }

    RunningMatch(const RunningMatch&) = delete;
    RunningMatch& operator=(const RunningMatch&) = delete;

    template <class T>
    T* component(std::string_view object) const {
        engine::GameObject* o = runtime->findIncludingInactive(object);
        return o ? o->getComponent<T>() : nullptr;
    }

    // Exactly n physics steps, one frame each.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            const long before = runtime->physicsStepCount();
            while (runtime->physicsStepCount() == before) runtime->frame(engine::Time::kFixedDeltaTime);
        }
    }

    // Steps until `done` holds or `seconds` of game time have passed; true when it held.
    template <class Pred>
    bool stepUntil(Pred done, float seconds) {
        const int steps = static_cast<int>(std::ceil(seconds / engine::Time::kFixedDeltaTime));
        for (int i = 0; i < steps; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }

    // The ball leaves `from` with `velocity`, struck by `hitter` as far as the rally rules
    // know; the players are not told, so nobody runs after it.
    void shoot(Participant* hitter, glm::vec3 from, glm::vec3 velocity) {
        ball->transform().setPosition(from);
        rigidbody->setKinematic(false);
        rigidbody->setVelocity(velocity);
        ball->ballstate->hit(hitter);
    }

    // A launch from `from` that comes down on `target` (at the ball's resting height) after
    // `seconds` of flight.
    glm::vec3 velocityTowards(glm::vec3 from, glm::vec3 target, float seconds) const {
        const glm::vec3 g = runtime->physics().gravity();
        return (target - from) / seconds - 0.5f * g * seconds;
    }

    std::unique_ptr<engine::Runtime> runtime;
    Referee* referee = nullptr;
    Ball* ball = nullptr;
    engine::Rigidbody* rigidbody = nullptr;
    Opponent* opponent = nullptr;
    Player* player = nullptr;
    GameGUI* gui = nullptr;
    CameraEvents* camera = nullptr;
    std::vector<RefereeCallInfo> calls;
};

} // namespace game::testing
