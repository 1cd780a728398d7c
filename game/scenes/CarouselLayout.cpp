#include "game/scenes/CarouselLayout.h"

#include "engine/core/Binding.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/MeshFactory.h"
#include "game/scenes/SceneKit.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SelectView.h"

namespace game {

namespace {
using engine::GameObject;
using engine::Scene;
using glm::vec2;
using glm::vec4;

const vec4 kWhite(1, 1, 1, 1);
// The title ribbon, from the top edge; the frame hangs this far under it, whatever the
// window's height, and the plate (and the venue's stars) take the room below.
constexpr float kTitleHeight = 112;
constexpr float kTitleDrop = 58;
constexpr float kUnderTitle = 6;

using kit::image;

engine::Button& button(Scene& s, GameObject& parent, const char* name, vec2 anchor, vec2 pos, vec2 size, const char* sprite,
                       SelectView& view, const char* op) {
    auto& o = kit::element(s, parent, name, anchor, pos, size);
    image(o, sprite);
    auto& b = o.addComponent<engine::Button>();
    b.onClick = engine::Binding::to(view, op);
    // Pressed, the picture darkens and warms a little, like a key pushed in.
    b.pressedColor = {0.72f, 0.66f, 0.6f, 1};
    return b;
}
} // namespace

CarouselParts buildCarouselLayout(Scene& s, SelectView& view, const CarouselStyle& style, GameObject*& loaderOut) {
    view.screenManager = &s.createObject("ScreenManager").addComponent<ScreenManager>();

    auto& light = s.createObject("Directional Light");
    auto& sun = light.addComponent<engine::Light>();
    sun.shadows = true;
    sun.ambient = {0.5f, 0.5f, 0.58f}; // a studio: the models' shaded sides stay readable
    light.transform().setRotation(engine::CameraMath::lookRotation(style.lightDirection));

    // --- The cameras: the layout's, then the window's over it ---------------------------------
    auto& screenCamObject = s.createObject("ScreenCamera");
    screenCamObject.transform().setPosition({0, -100, 0});
    auto& screenCam = screenCamObject.addComponent<engine::Camera>();
    screenCam.drawsUI = true;
    screenCam.depth = 0;
    screenCam.backgroundColor = {0.04f, 0.1f, 0.22f, 1};
    screenCam.nearClipPlane = 0.1f;
    screenCam.farClipPlane = 3;

    auto& windowCamObject = s.createObject("WindowCamera");
    windowCamObject.transform().setPosition(style.cameraPosition);
    windowCamObject.transform().lookAt(style.cameraTarget);
    auto& windowCam = windowCamObject.addComponent<engine::Camera>();
    windowCam.depth = 1;
    windowCam.fieldOfView = style.fieldOfView;
    windowCam.nearClipPlane = 0.1f;
    windowCam.farClipPlane = 50;
    windowCam.backgroundColor = style.windowSky;
    windowCam.rect = {0, 0, 0.1f, 0.1f};

    // The floor of the window's little stage, lit in the middle, reaching past what it sees.
    auto& floor = s.createObject("Floor");
    floor.transform().setPosition({0, style.floorHeight, 0});
    auto& floorRenderer = floor.addComponent<engine::MeshRenderer>();
    floorRenderer.mesh = mesh::panel({16, 16});
    floorRenderer.sharedMaterial = kit::material("Stage Floor", style.floorTint, kit::texture("Textures/stage_floor"));
    floorRenderer.sharedMaterial->castShadows = false;

    // --- The background, drawn by the layout's camera under the window ------------------------
    auto& backObject = s.createObject("BackgroundCanvas");
    auto& backCanvas = backObject.addComponent<engine::Canvas>();
    backCanvas.screenMatchMode = engine::ScreenMatchMode::Expand;
    backCanvas.worldCamera = &screenCam;
    auto& background = image(kit::stretched(s, backObject, "Background"), "GUI/select_background");
    background.color = style.tint;
    background.raycastTarget = false;

    // --- The controls, over everything but the loader -----------------------------------------
    auto& canvasObject = s.createObject("Canvas");
    auto& canvas = canvasObject.addComponent<engine::Canvas>();
    // Expanding: the reference layout keeps its height on wide screens and its width on
    // 4:3 ones, so the window never climbs into the ribbon nor the plate off the bottom.
    canvas.screenMatchMode = engine::ScreenMatchMode::Expand;
    canvas.sortingOrder = 1;
    canvasObject.addComponent<engine::GraphicRaycaster>();

    auto& title = kit::element(s, canvasObject, "Title", {0.5f, 1}, {0, -kTitleDrop}, {620, kTitleHeight});
    image(title, "GUI/title_ribbon").raycastTarget = false;
    kit::label(kit::element(s, title, "Text", {0.5f, 0.5f}, {0, 6}, {560, 60}), style.title, 36, kWhite);

    // The window: centred in a rectangle that spans the canvas, as CreateViewport expects.
    auto& area = kit::stretched(s, canvasObject, "WindowArea");
    const vec2 frameSize = style.windowSize + vec2(2 * style.frameBorder);
    const float titleBottom = canvas.referenceResolution.y * 0.5f - kTitleDrop - kTitleHeight * 0.5f;
    const vec2 windowCentre(0, titleBottom - kUnderTitle - frameSize.y * 0.5f);
    auto& window = kit::element(s, area, "Window", {0.5f, 0.5f}, windowCentre, style.windowSize);
    image(kit::element(s, window, "Frame", {0.5f, 0.5f}, {0, 0}, frameSize), style.frame).raycastTarget = false;

    const float arrowX = style.windowSize.x * 0.5f + style.frameBorder + 78;
    view.button_previous = &button(s, canvasObject, "Previous", {0.5f, 0.5f}, {-arrowX, windowCentre.y}, {124, 124},
                                   "GUI/arrow_previous", view, "Previous");
    view.button_next = &button(s, canvasObject, "Next", {0.5f, 0.5f}, {arrowX, windowCentre.y}, {124, 124}, "GUI/arrow_next", view,
                               "Next");
    auto& plate = kit::element(s, canvasObject, "Plate", {0.5f, 0.5f},
                               {0, windowCentre.y - frameSize.y * 0.5f - 42}, {440, 76});
    image(plate, "GUI/name_plate").raycastTarget = false;

    view.button_select = &button(s, canvasObject, "Select", {1, 0}, {-168, 66}, {276, 92}, "GUI/button_select", view, "Select");
    auto& caption = kit::label(kit::element(s, view.button_select->gameObject(), "Text", {0.5f, 0.5f}, {0, 4}, {240, 60}), "SELECT",
                               38, kWhite);
    caption.raycastTarget = false;
    view.button_back = &button(s, canvasObject, "Back", {0, 1}, {66, -62}, {92, 92}, "GUI/button_back", view, "onBack");

    // --- The loader overlay, above everything ---------------------------------------------------
    loaderOut = &kit::loaderOverlay(s);

    view.camScreen = &screenCam;
    view.camWindow = &windowCam;
    view.canvas = &canvas;
    view.viewport = window.getComponent<engine::RectTransform>();
    return {&window, &plate};
}

} // namespace game
