// A small scene that shows the runtime at work before the match exists: a ball dropped on a
// court surface, each bounce written to the log.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/scenes/Scenes.h"

#include <cstdio>

namespace game {

namespace {
class BounceReporter : public engine::Component {
public:
    // The runtime calls this on the ball, which carries the component, so c.gameObject is the
    // other party and transform() the ball's own. The height logged is that of the ball's centre:
    // on a court whose top is at y = 0, a touch reads about 0.134, the radius, and not zero.
    void onCollisionEnter(const engine::Collision& c) override {
        // snprintf cuts a longer text at 159 characters plus the terminator, so a long object name
        // shortens the line and cannot overrun it.
        char line[160];
        std::snprintf(line, sizeof line, "t=%.2f s  ball bounces on \"%s\" at height %.3f, speed %.2f", runtime().time().time,
                      c.gameObject->name().c_str(), transform().position().y, glm::length(c.relativeVelocity));
        engine::Log::debug(line);
    }
};

void buildDemo(engine::Scene& scene) {
    auto& cam = scene.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<engine::Camera>();
    cam.transform().setPosition({0, 3, 8});
    cam.transform().lookAt({0, 0, 0});

    auto& court = scene.createObject("campo");
    auto& box = court.addComponent<engine::BoxCollider>();
    box.size = {10, 0.2f, 24};
    box.sharedMaterial = std::make_shared<engine::PhysicMaterial>(engine::PhysicMaterial{"Court Grass", 0.7f, 0.4f, 0.4f});
    // The box is centred on its object and 0.2 thick, so lowering it by 0.1 puts its upper face
    // exactly at y = 0.
    court.transform().setPosition({0, -0.1f, 0});

    auto& ball = scene.createObject("Ball");
    auto& rb = ball.addComponent<engine::Rigidbody>();
    rb.continuous = true;
    auto& sphere = ball.addComponent<engine::SphereCollider>();
    sphere.radius = 0.1342958f;
    sphere.sharedMaterial = std::make_shared<engine::PhysicMaterial>(engine::PhysicMaterial{"Ball", 0.8f, 0.3f, 0.3f});
    ball.addComponent<BounceReporter>();
    // The centre starts at 2.5 and the first contact comes at 0.134, a drop of about 2.37.
    ball.transform().setPosition({0, 2.5f, 0});
}
} // namespace

void registerDemo(engine::Runtime& runtime) { runtime.registerScene("demo", buildDemo); }

} // namespace game
