#pragma once
// How a collider's surface bounces and grips. Designers tune these per surface (the court
// of each venue, the ball, the props); when two surfaces touch, the world uses the
// average of the two values, not Bullet's product, because that is what the tuned
// numbers were chosen for.

#include <string>

namespace engine {

struct PhysicMaterial {
    std::string name;
    float bounciness = 0.0f;       // 0 = no rebound, 1 = keeps all normal speed; clamped to [0, 1]
    float dynamicFriction = 0.6f;  // the coefficient Bullet uses (it has one friction value)
    float staticFriction = 0.6f;   // kept for the designers' data; Bullet has no separate one
};

} // namespace engine
