#pragma once
// The scene switcher every screen goes through: it resets the time scale and opens the next
// scene by name. When a second switcher appears (a scene carries its own), the first one
// listed is removed, so exactly one remains.
//
// A name the runtime cannot load is refused before anything changes: the time scale stays,
// and one line says so. Screens that fade out before they switch ask canChangeLevel first,
// so that a refused switch never leaves the loading picture up over a screen that stays.
//
// The runtime's event system is not a component on this object but the runtime's own
// router; it keeps no press across a switch (the pressed object reads empty once its scene
// is gone), so there is nothing to restart here when a scene opens.
//
// The runtime has no asynchronous scene operations (a load completes at the end of the
// frame that asked for it), so there is no changeLevel form that waits for them.

#include "engine/core/Component.h"

#include <string>
#include <string_view>

namespace game {

class ScreenManager : public engine::Component {
public:
    void changeLevel(const std::string& name);
    void loadWebpage(const std::string& webpage);
    // Whether `name` can be opened; logs the refusal when it cannot.
    bool canChangeLevel(std::string_view name) const;

    void awake() override;
};

} // namespace game
