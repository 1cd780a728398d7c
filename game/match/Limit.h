#pragma once
// An invisible volume around the playing space: when the object it keeps in (the ball)
// leaves it, that object's velocity is reversed and halved, so a wild shot comes back.

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class Referee;

class Limit : public engine::Component {
public:
    engine::GameObject* limited = nullptr;
    Referee* referee = nullptr; // set by the scene; nothing here uses it

    void onTriggerExit(engine::Collider& other) override;
};

} // namespace game
