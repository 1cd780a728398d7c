/*
 * Counts down a random wait, then integrates one hop under constant downward acceleration until
 * the figure drops below its start height and the wait begins again. Positive speed means
 * downwards.
 */
#include "game/presentation/Jump.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace game {

const engine::OperationTable& Jump::operations() const {
    static const engine::OperationTable table{engine::operation<&Jump::jump>("jump")};
    return table;
}

void Jump::start() {
    ttj = static_cast<float>(engine::Random::range(1, 5));
    originalPos = currentPos = transform().position();
}

void Jump::update() {
    const float dt = runtime().time().deltaTime;
    if (ttj > 0) {
        ttj -= dt;
        if (ttj <= 0) speed = -3;
        return;
    }
    currentPos.y -= speed * dt;
    speed += 10 * dt;
    // Landing snaps to the stored start, so the last frame's overshoot never adds up over many
    // hops.
    if (currentPos.y < originalPos.y) {
        ttj = static_cast<float>(engine::Random::range(1, 5));
        currentPos = originalPos;
    }
    transform().setPosition(currentPos);
}

} // namespace game
