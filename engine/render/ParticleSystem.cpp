#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
// Particles are decoration: they draw from their own generator so that how many of them a
// scene emits never changes the game's random sequence (a seed must replay a match).
float drift(std::uint32_t& s, float amplitude) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return (static_cast<float>(s & 0xffffff) / 16777215.0f * 2.0f - 1.0f) * amplitude;
}
} // namespace

void ParticleSystem::awake() { _pool.resize(capacity > 0 ? capacity : 1); }

void ParticleSystem::onEnable() {
    if (!_registered) runtime().animation().add(this);
    _registered = true;
}

void ParticleSystem::onDisable() {
    if (_registered) runtime().animation().remove(this);
    _registered = false;
}

void ParticleSystem::Emit(int count) {
    if (_pool.empty()) _pool.resize(capacity > 0 ? capacity : 1);
    const glm::vec3 origin = transform().position();
    for (int i = 0; i < count; ++i) {
        if (_count == _pool.size()) { // full: the oldest goes
            _head = (_head + 1) % _pool.size();
            --_count;
        }
        Particle& p = _pool[(_head + _count) % _pool.size()];
        p.position = origin;
        p.velocity = {drift(_noise, startSpeed), drift(_noise, startSpeed), drift(_noise, startSpeed)};
        p.age = 0;
        p.lifetime = lifetime;
        p.size = startSize;
        ++_count;
        ++_emitted;
    }
}

void ParticleSystem::Clear() {
    _head = 0;
    _count = 0;
}

void ParticleSystem::animate(float gameDelta, float) {
    // Oldest first: expired particles leave from the head of the ring.
    for (std::size_t i = 0; i < _count; ++i) {
        Particle& p = _pool[(_head + i) % _pool.size()];
        p.age += gameDelta;
        p.velocity.y -= gravity * gameDelta;
        p.position += p.velocity * gameDelta;
        const float k = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
        p.size = startSize + (endSize - startSize) * (k > 1 ? 1 : k);
    }
    while (_count > 0 && _pool[_head].age >= _pool[_head].lifetime) {
        _head = (_head + 1) % _pool.size();
        --_count;
    }
}

} // namespace engine
