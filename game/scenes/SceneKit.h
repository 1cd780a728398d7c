#pragma once
// Small helpers the scene builders share: materials, resources by path, UI elements.

#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Scene;
struct AudioClip;
struct PhysicMaterial;
struct Sprite;
struct Texture;
} // namespace engine

namespace game::kit {

std::shared_ptr<engine::Material> material(std::string name, glm::vec4 color, std::shared_ptr<engine::Texture> texture = nullptr,
                                           engine::Shading shading = engine::Shading::Lit);
std::shared_ptr<engine::Texture> texture(const std::string& path);
std::shared_ptr<engine::Sprite> sprite(const std::string& path);
std::shared_ptr<engine::AudioClip> clip(const std::string& path);
std::shared_ptr<engine::PhysicMaterial> physicMaterial(const std::string& path);
// An image on `o` showing the sprite at `spritePath` (none for an empty path: a flat colour, or
// a picture filled in later), tinted `color`.
engine::Image& image(engine::GameObject& o, const std::string& spritePath, glm::vec4 color = glm::vec4(1));

// A UI element: a child with a rectangle anchored at `anchor` (both corners), of `size`, at
// `position` from the anchor.
engine::GameObject& element(engine::Scene& s, engine::GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                            glm::vec2 size);
engine::GameObject& stretched(engine::Scene& s, engine::GameObject& parent, const char* name);
engine::Text& label(engine::GameObject& o, const std::string& text, float size, glm::vec4 color,
                    engine::TextAlignment align = engine::TextAlignment::MiddleCenter, bool bold = true);

// The loader overlay every screen hides its changes of scene behind, on a canvas of its own
// above everything: "Loader" (the object the loader fade drives, with its canvas group), a
// backdrop across the whole screen that takes every touch while it shows, and the loader's
// picture at its own shape in the middle of it.
engine::GameObject& loaderOverlay(engine::Scene& s);

} // namespace game::kit

namespace game::kit {
// A sprite drawn in nine slices: the loaded picture with its borders (left, bottom, right,
// top, in its pixels) set, as a copy, so that other users of the picture are not changed.
std::shared_ptr<engine::Sprite> slicedSprite(const std::string& path, glm::vec4 border);
} // namespace game::kit
