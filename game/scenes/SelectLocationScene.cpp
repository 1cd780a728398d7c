// The "menu_selectlocation" scene: the venue carousel. Two court models take turns in the
// window (one shown, one waiting out of sight), with the venue's name and its three star
// slots on the plate below.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/CameraMath.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/CarouselLayout.h"
#include "game/scenes/CourtModel.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Scenes.h"
#include "game/screens/LevelView.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

namespace {
// A turn that shows the court from its corner rather than square on.
// (The stand on the model's -x side ends up at the back, on the left.)
constexpr float kModelTurn = 1.05f; // radians about y
constexpr float kModelScale = 0.076f;
} // namespace

void buildSelectLocationScene(engine::Scene& s) {
    auto& viewObject = s.createObject("LevelView");
    auto& view = viewObject.addComponent<LevelView>();

    CarouselStyle style;
    style.title = "CHOOSE A TOURNAMENT";
    style.tint = {0.33f, 0.74f, 1.0f, 1};
    style.floorTint = {0.62f, 0.85f, 1.0f, 1};
    style.frame = "GUI/window_frame_venue";
    style.windowSize = {532, 304}; // the camera's shape that keeps the waiting model out of sight
    style.frameBorder = 18;
    style.windowSky = {0.1f, 0.25f, 0.5f, 1};
    // From in front and above, looking along +z (world +x to the right); at this distance a
    // model 1.9 to either side is out of the window.
    style.lightDirection = {0.4f, -1.0f, 0.55f}; // from over the camera's left shoulder
    style.cameraPosition = {0, 1.38f, -1.97f};
    style.cameraTarget = {0, 0, 0.05f};
    style.fieldOfView = 30;
    style.floorHeight = -0.06f;
    const CarouselParts parts = buildCarouselLayout(s, view, style, view.Loader);

    // The models: x = 0 is the middle of the window; the second waits out of sight.
    const glm::quat turn = engine::CameraMath::angleAxis(kModelTurn, glm::vec3(0, 1, 0));
    auto& shown = buildCourtModel(s, "Escenario", kModelScale);
    shown.transform().setRotation(turn);
    auto& waiting = buildCourtModel(s, "EscenarioCambio", kModelScale);
    waiting.transform().setRotation(turn);
    waiting.transform().setPosition({LevelView::kSlideDistance, 0, 0});
    view.escenario = &shown;
    view.escenarioCambio = &waiting;

    // The plate: the venue's name, and the stars it has earned hanging from its rim.
    auto& name = kit::element(s, *parts.plate, "VenueName", {0.5f, 0.5f}, {0, 2}, {400, 60});
    view.tournamentName = &kit::label(name, "", 40, {1.0f, 0.96f, 0.82f, 1});
    auto& stars = kit::element(s, *parts.plate, "Stars", {0.5f, 0}, {0, -22}, {180, 56});
    for (int i = 0; i < 3; ++i) {
        const float x = (static_cast<float>(i) - 1) * 58;
        auto& star = kit::element(s, stars, i == 0 ? "Star1" : i == 1 ? "Star2" : "Star3", {0.5f, 0.5f}, {x, i == 1 ? 4.0f : 0.0f},
                                  {56, 56});
        auto& img = star.addComponent<engine::Image>();
        img.sprite = kit::sprite("GUI/star_off");
        img.raycastTarget = false;
    }
}

} // namespace game
