/*
 * Opens scenes by name for the screens, refusing a name the runtime does not have, and passes web
 * addresses on to the platform.
 */
#include "game/screens/ScreenManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"

#include <vector>

namespace game {

void ScreenManager::awake() {
    std::vector<ScreenManager*> all;
    runtime().findObjectsOfType(all);
    // Both tests matter: a lone switcher has to stay, and one listed first must not destroy
    // itself.
    if (all.size() >= 2 && all.front() != this) runtime().destroy(all.front()->gameObject());
}

bool ScreenManager::canChangeLevel(std::string_view name) const {
    if (runtime().hasScene(name)) return true;
    engine::Log::error("ScreenManager: no scene \"" + std::string(name) + "\" to change to; staying on this screen");
    return false;
}

void ScreenManager::changeLevel(const std::string& name) {
    if (!canChangeLevel(name)) return;
    runtime().setTimeScale(1);
    runtime().loadScene(name);
}

void ScreenManager::loadWebpage(const std::string& webpage) { engine::Application::openURL(webpage); }

} // namespace game
