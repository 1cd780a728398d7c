#pragma once
// The layout the two selection screens share, built for a 1136 x 640 reference screen and
// expanded on others (the spare room goes to the long side): a background drawn by the
// screen's UI camera, the title ribbon, the framed 3-D window with the big previous / next
// arrows either side, a name plate under it, the select and back buttons, the light and
// the window's camera, the scene switcher and the loader overlay. The buttons are bound to the screen's Next,
// Previous, Select and onBack; the screen's own content goes into the window (3-D) and on
// the plate.
//
// The window camera starts with a tenth of the screen: SelectView's CreateViewport scales
// the camera's rectangle by ten as it places it on the window.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace game {

class SelectView;

struct CarouselStyle {
    const char* title = "";
    glm::vec4 tint{1};            // the screen's colour over the shared background
    glm::vec4 floorTint{1};       // and over the floor of its window
    const char* frame = "";       // sprite path, painted at the frame's size in the layout
    glm::vec2 windowSize{560, 320}; // layout units
    float frameBorder = 18;       // how far the frame reaches beyond the window
    glm::vec4 windowSky{0.2f, 0.45f, 0.75f, 1}; // the window camera's background
    glm::vec3 lightDirection{0, -1, 0};         // the way the light travels
    glm::vec3 cameraPosition{0, 1, -2};
    glm::vec3 cameraTarget{0};
    float fieldOfView = 30;
    float floorHeight = 0;
};

struct CarouselParts {
    engine::GameObject* window = nullptr; // the layout's window (its rectangle is the viewport)
    engine::GameObject* plate = nullptr;  // the name plate under the window
};

// Fills the fields of `view` that the layout provides (buttons, cameras, canvas, viewport,
// the scene switcher) and returns where the screen's own parts go. The loader overlay is
// the object "Loader", returned through `loader`.
CarouselParts buildCarouselLayout(engine::Scene& scene, SelectView& view, const CarouselStyle& style, engine::GameObject*& loader);

} // namespace game
