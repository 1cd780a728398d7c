#pragma once
// The layout the two selection screens share, built for a 1136 x 640 reference screen and
// kept in proportion on others: a background drawn by the screen's UI camera, the title
// ribbon, the framed 3-D window with the big previous / next arrows either side, a name
// plate under it, the select and back buttons, the light and the window's camera, the
// scene switcher and the loader overlay. The buttons are bound to the screen's Next,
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
    const char* title;
    const char* background;  // sprite path
    const char* frame;       // sprite path, painted at the frame's size in the layout
    glm::vec2 windowSize;    // layout units
    float frameBorder;       // how far the frame reaches beyond the window
    glm::vec4 windowSky;     // the window camera's background
    glm::vec3 cameraPosition;
    glm::vec3 cameraTarget;
    float fieldOfView;
    const char* floor;       // texture of the window's floor
    float floorHeight;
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
