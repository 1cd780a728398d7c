#include "game/presentation/Level.h"

#include <utility>

namespace game {

Level::Level(std::string newName, std::string newMaterial, std::string newProps, std::string newSkin)
    : name(std::move(newName)), material(std::move(newMaterial)), props(std::move(newProps)),
      skin(std::move(newSkin)) {}

} // namespace game
