#pragma once
// The common base of the screen controllers (the match screen, the menus). It adds nothing:
// it names what the controllers are.

#include "engine/core/Component.h"

namespace game {

class View : public engine::Component {};

} // namespace game
