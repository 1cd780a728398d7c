/*
 * Looks zones up in the running scene on each call, so nothing is cached between calls.
 */
#include "game/match/ZoneBounds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"

#include <glm/common.hpp>

namespace game {

engine::Aabb ZoneBounds::of(std::string_view name) {
    if (auto* rt = engine::Runtime::current())
        if (auto* o = rt->find(name))
            if (auto* c = o->getComponent<engine::Collider>()) return c->bounds();
    return {};
}

// Works axis by axis: x from -4 to 0 and x from 1 to 3 give -4 to 3, gap included.
engine::Aabb ZoneBounds::enclose(engine::Aabb a, const engine::Aabb& b) {
    a.min = glm::min(a.min, b.min);
    a.max = glm::max(a.max, b.max);
    return a;
}

} // namespace game
