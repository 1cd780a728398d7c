#pragma once
// Keeps an object (a scene camera, a figure's head) turned towards its target.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class LookAt : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;  // none, or gone: the object keeps its heading

    void update() override;
};

} // namespace game
