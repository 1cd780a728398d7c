// The "menu_selectplayer" scene: the character carousel. One finger in the window, standing
// on a small stage that stays put while the finger slides off and back; the flag and the
// name on the plate below.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/CarouselLayout.h"
#include "game/scenes/FingerModel.h"
#include "game/scenes/MeshFactory.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Scenes.h"
#include "game/screens/PlayerView.h"

namespace game {

namespace {
constexpr float kFingerScale = 0.5f;

void buildStage(engine::Scene& s) {
    // A round stage: a dark drum with a pale top and a ring of light round its edge.
    auto& stage = s.createObject("Stage");
    auto& drum = s.createObject("Drum", &stage);
    drum.transform().setLocalScale({1, 0.12f, 1});
    drum.transform().setLocalPosition({0, -0.12f, 0});
    auto& dr = drum.addComponent<engine::MeshRenderer>();
    dr.mesh = mesh::sphere(0.42f, 40, 12);
    dr.sharedMaterial = kit::material("Stage Drum", {0.26f, 0.18f, 0.45f, 1});
    auto& top = s.createObject("Top", &stage);
    top.transform().setLocalPosition({0, 0.0f, 0});
    top.transform().setLocalScale({1, 0.02f, 1});
    auto& tr = top.addComponent<engine::MeshRenderer>();
    tr.mesh = mesh::sphere(0.38f, 40, 8);
    tr.sharedMaterial = kit::material("Stage Top", {1.0f, 0.9f, 0.62f, 1});
    tr.sharedMaterial->glossiness = 0.6f;
}
} // namespace

void buildSelectPlayerScene(engine::Scene& s) {
    auto& viewObject = s.createObject("PlayerView");
    auto& view = viewObject.addComponent<PlayerView>();

    CarouselStyle style;
    style.title = "CHOOSE YOUR PLAYER";
    style.tint = {0.72f, 0.5f, 1.0f, 1};
    style.floorTint = {0.86f, 0.74f, 1.0f, 1};
    style.frame = "GUI/window_frame_player";
    style.windowSize = {400, 340};
    style.frameBorder = 18;
    style.windowSky = {0.45f, 0.27f, 0.78f, 1};
    // From in front, looking along -z, so that world +x is on the left: next (towards +x)
    // sends the finger off to the left and brings the next one in from the right, as the
    // venue carousel does. A finger at x = +-1 is out of the window.
    style.lightDirection = {0.4f, -1.0f, -0.55f}; // from over the camera's shoulder
    style.cameraPosition = {0, 0.62f, 2.3f};
    style.cameraTarget = {0, 0.33f, 0};
    style.fieldOfView = 26;
    style.floorHeight = -0.24f;
    const CarouselParts parts = buildCarouselLayout(s, view, style, view.Loader);

    buildStage(s);
    // The finger, facing the camera (+z): world x = 0 is the middle of the window, x = +-1
    // out of sight.
    auto& finger = s.createObject("Finger");
    finger.transform().setLocalScale(glm::vec3(kFingerScale));
    buildFingerFigure(s, finger);
    view.finger = &finger;

    // The plate: the country's flag, then the name.
    auto& flag = kit::element(s, *parts.plate, "Flag", {0, 0.5f}, {62, 1}, {64, 48});
    view.flag = &flag.addComponent<engine::Image>();
    view.flag->raycastTarget = false;
    // The name starts clear of the flag and ends short of the plate's rim; long names shrink.
    auto& name = kit::element(s, *parts.plate, "PlayerName", {0.5f, 0.5f}, {50, 2}, {300, 56});
    auto& text = kit::label(name, "", 34, {1.0f, 0.96f, 0.82f, 1});
    text.bestFit = true;
    text.minSize = 20;
    text.maxSize = 34;
    view.playerName = &text;
}

} // namespace game
