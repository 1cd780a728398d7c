#pragma once
// Particles emitted on request (Emit(n)) at the object's position and simulated on the
// CPU every frame: each lives for `lifetime` seconds, drifts with a small random velocity
// and gravity, and fades and shrinks towards its end. The pool has a fixed capacity, so
// emitting never allocates; when it is full the oldest particle makes room. A renderer
// draws them as camera-facing billboards.

#include "engine/core/Component.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/Texture.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <vector>

namespace engine {

struct Particle {
    glm::vec3 position{0};
    glm::vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
};

class ParticleSystem : public Component, public Animated {
public:
    std::size_t capacity = 512;
    float lifetime = 0.5f;
    float startSize = 0.12f;
    float endSize = 0.02f;
    float startSpeed = 0.2f;          // random drift
    float gravity = 0;                // units per second squared, downwards
    glm::vec4 startColor{1, 1, 1, 0.8f};
    glm::vec4 endColor{1, 1, 1, 0};
    bool additive = true;
    std::shared_ptr<Texture> texture; // null: a soft round dot

    void Emit(int count);
    void Clear();
    std::size_t particleCount() const { return _count; }
    // Live particles are [0, particleCount()).
    const Particle& particle(std::size_t i) const { return _pool[(_head + i) % _pool.size()]; }
    std::size_t emittedTotal() const { return _emitted; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void animate(float gameDelta, float realDelta) override;

private:
    std::vector<Particle> _pool; // ring buffer
    std::size_t _head = 0;
    std::size_t _count = 0;
    std::size_t _emitted = 0;
    bool _registered = false;
    std::uint32_t _noise = 0x9E3779B9u;
};

} // namespace engine
