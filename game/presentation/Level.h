#pragma once
// One venue: the city shown to the user and the names of the court's physic material,
// the props template and the venue texture. Owned by the game context for the process's
// life; the match scenery dresses itself from it.

#include <memory>
#include <string>

namespace engine {
struct PhysicMaterial;
struct Texture;
} // namespace engine

namespace game {

class Level {
public:
    Level(std::string newName, std::string newMaterial, std::string newProps, std::string newSkin);

    // Resource paths; the folders are part of the asset layout.
    std::string materialPath() const { return "PhysicsMaterials/" + material; }
    std::string propsPath() const { return "Prefabs/" + props; }
    std::string skinPath() const { return skin; }

    // The court's physic material, the props template's path (instantiate it), the texture.
    std::shared_ptr<engine::PhysicMaterial> loadMaterial() const;
    std::string loadProps() const { return propsPath(); }
    std::shared_ptr<engine::Texture> loadSkin() const;

    std::string name;
    std::string material;
    std::string props;
    std::string skin;
};

} // namespace game
