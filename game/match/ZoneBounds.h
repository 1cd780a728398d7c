#pragma once
// The bounds of the court's zone objects, by name ("fondo1", "saque3"...), as both court
// players aim with them, and the box that encloses two boxes.

#include "engine/physics/PhysicsTypes.h"

#include <string_view>

namespace game {

struct ZoneBounds {
    // The world bounds of the named active object's collider; an empty box when there is none.
    static engine::Aabb of(std::string_view objectName);
    static engine::Aabb enclose(engine::Aabb a, const engine::Aabb& b);
};

} // namespace game
