/*
 * Takes over a venue's names and turns two of them, the physic material and the texture, into
 * assets through the current runtime's resources.
 */
#include "game/presentation/Level.h"

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/render/Texture.h"

#include <utility>

namespace game {

Level::Level(std::string newName, std::string newMaterial, std::string newProps, std::string newSkin)
    : name(std::move(newName)), material(std::move(newMaterial)), props(std::move(newProps)),
      skin(std::move(newSkin)) {}

// With no current runtime this gives null instead of failing, as loadSkin does, so callers must
// check the result.
std::shared_ptr<engine::PhysicMaterial> Level::loadMaterial() const {
    auto* rt = engine::Runtime::current();
    return rt ? rt->resources().load<engine::PhysicMaterial>(materialPath()) : nullptr;
}

std::shared_ptr<engine::Texture> Level::loadSkin() const {
    auto* rt = engine::Runtime::current();
    return rt ? rt->resources().load<engine::Texture>(skinPath()) : nullptr;
}

} // namespace game
