#pragma once
// The crowd: stands of finger figures behind the opponent's end and along both sides,
// built at random from one template when the match scene starts. On applause every figure
// gets a 20% chance per frame to hop and a random applause clip plays, for 2 s. Every frame,
// once everything has moved, the figures turn to watch the ball (or else the main camera).

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace engine {
class AudioSource;
class Transform;
}

namespace game {

class AudienceFinger;
class Ball;

class Audience : public engine::Component {
public:
    static constexpr std::size_t kCapacity = 200;

    std::vector<std::shared_ptr<engine::AudioClip>> applauseAudios;
    std::shared_ptr<engine::AudioClip> restAudio; // not used by any behaviour
    Ball* ball = nullptr;
    std::vector<AudienceFinger*> _fingers;
    engine::AudioSource* sonidoFondo = nullptr; // not used by any behaviour
    engine::AudioSource* sonidoAplausos = nullptr;

    void Applause();
    void StopApplause();
    void Rest() {}
    // Creates figure number `a_number` at a seat; false when the template is missing.
    bool addFinger(float a_x, float a_y, float a_z, int a_number);
    // Generates the stands and returns how many figures were created.
    int buildStands();

    void start() override;
    void lateUpdate() override;
    void onDestroy() override;
    const engine::OperationTable& operations() const override;

private:
    // This frame's turns, worked out for all figures before any is written.
    std::vector<engine::Transform*> _turning;
    std::vector<glm::vec3> _looks;
    std::vector<glm::quat> _turns;
};

} // namespace game
