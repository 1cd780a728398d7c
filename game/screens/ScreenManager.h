#pragma once
// The scene switcher every screen goes through: it resets the time scale and opens the next
// scene by name. When a second switcher appears (a scene carries its own), the first one
// listed is removed, so exactly one remains.

#include "engine/core/Component.h"

#include <string>

namespace game {

class ScreenManager : public engine::Component {
public:
    void changeLevel(const std::string& name);
    void loadWebpage(const std::string& webpage);

    void awake() override;
};

} // namespace game
