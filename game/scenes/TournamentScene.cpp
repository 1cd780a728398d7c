// The "menu_tournament" scene: the tournament screen. A lit stage with the two facing
// fingers on their podiums in front of an arena backdrop, and over it the layout: the
// venue and round, the name plates, the photo ladder of the opponents still ahead, the
// select control, the winner's banner and the share controls (both held back until the
// tournament is decided), and the loader.
//
// The stage is laid out in the layout's own units: the canvas follows the screen's height,
// and the camera sees exactly 640 stage units from bottom to top at the stage's plane, so
// a point of the stage and the same point of the layout meet on every screen shape. That
// is what lets the photo ladder be placed from the opponent figure's position.
#include "engine/core/Binding.h"
#include "engine/core/GameObject.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/FingerModel.h"
#include "game/scenes/MeshFactory.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Scenes.h"
#include "game/screens/TournamentView.h"

#include <cmath>
#include <string>

namespace game {

namespace {
using engine::GameObject;
using engine::Scene;
using glm::vec2;
using glm::vec3;
using glm::vec4;

const vec4 kWhite(1, 1, 1, 1);
const vec4 kGold(1.0f, 0.84f, 0.25f, 1);
const vec4 kPlate(0.06f, 0.10f, 0.22f, 0.88f);

// The camera looks at the stage's plane from this far, with this vertical field of view.
constexpr float kCameraDistance = 10;
constexpr float kFieldOfView = 30;
// World units per stage unit: 640 stage units fill the view's height at the stage plane.
const float kStageScale = 2 * kCameraDistance * engine::PortableMath::tan(glm::radians(kFieldOfView / 2)) / 640;

// Where the figures stand, in stage units (the feet).
const vec3 kPlayerPlace(-200, -140, 0);
const vec3 kOpponentPlace(160, -140, 0);
const vec3 kBeatenPlace(-20, -140, 80);
constexpr float kFigureScale = 150; // the finger's 1.35 units of height become ~200
// The name plates under the figures, from the screen's middle; the select control fits
// below them, clear of the bottom edge.
constexpr float kPlateY = -201;
// One photo of the ladder as built, before the screen scales it.
const vec2 kPhotoCard(190, 188);
// The ladder is drawn at this scale, so that the longest one (six photos, before the first
// match) stands clear of the top and bottom edges; its middle is the screen's, and its
// photos' middle line this far in from the screen's right edge.
constexpr float kLadderScale = 0.86f;
constexpr int kMostPhotos = 6;
constexpr float kLadderInset = 56;

// Pictures here only decorate: taps go to the controls alone.
engine::Image& image(GameObject& o, const std::string& spritePath, vec4 color = kWhite) {
    auto& img = kit::image(o, spritePath, color);
    img.raycastTarget = false;
    return img;
}

// A one-line caption that shrinks to fit long names.
engine::Text& fitted(engine::Text& t, float minSize) {
    t.bestFit = true;
    t.maxSize = t.fontSize;
    t.minSize = minSize;
    return t;
}

engine::Image& panel(GameObject& o, vec4 color) {
    auto& img = image(o, "GUI/panel", color);
    img.type = engine::Image::Type::Sliced;
    return img;
}

engine::Button& button(Scene& s, GameObject& parent, const char* name, vec2 anchor, vec2 pos, vec2 size, const char* sprite,
                       engine::Component& target, const char* op) {
    auto& o = kit::element(s, parent, name, anchor, pos, size);
    auto& img = image(o, sprite);
    img.raycastTarget = true;
    if (std::string(sprite) == "GUI/button") img.type = engine::Image::Type::Sliced;
    auto& b = o.addComponent<engine::Button>();
    b.onClick = engine::Binding::to(target, op);
    return b;
}

// A portrait in a gold ring: the medallion of a name plate, and of a photo of the ladder.
GameObject& medallion(Scene& s, GameObject& parent, const char* name, vec2 anchor, vec2 pos, float size) {
    auto& o = kit::element(s, parent, name, anchor, pos, {size, size});
    auto& face = kit::element(s, o, "Photo", {0.5f, 0.5f}, {0, 0}, {size * 0.8f, size * 0.8f});
    image(face, "");
    image(kit::stretched(s, o, "Ring"), "GUI/medal_ring");
    return o;
}

// A name plate under a finger: medallion, name and flag on a panel, faded as one.
GameObject& namePlate(Scene& s, GameObject& canvas, const char* name, const char* medal, vec2 pos, bool mirrored,
                      engine::Text*& nameText, GameObject*& medalObject) {
    auto& plate = kit::element(s, canvas, name, {0.5f, 0.5f}, pos, {280, 70});
    plate.addComponent<engine::CanvasGroup>();
    auto& bg = kit::stretched(s, plate, "Background");
    panel(bg, kPlate);
    const float side = mirrored ? 1.0f : -1.0f;
    // The opponent's medallion sits a little inwards: the photo ladder stands beside it on
    // narrow screens.
    medalObject = &medallion(s, plate, medal, {0.5f, 0.5f}, {side * (mirrored ? 110.0f : 118.0f), 6}, mirrored ? 94.0f : 100.0f);
    auto& label = kit::element(s, plate, "Name", {0.5f, 0.5f}, {-side * 32, 10}, {184, 32});
    nameText = &fitted(kit::label(label, "", 25, kWhite, mirrored ? engine::TextAlignment::MiddleRight : engine::TextAlignment::MiddleLeft), 14);
    auto& flag = kit::element(s, plate, "Flag", {0.5f, 0.5f}, {-side * 106, -18}, {30, 22});
    image(flag, "");
    auto& role = kit::element(s, plate, "Role", {0.5f, 0.5f}, {-side * 30, -18}, {110, 22});
    kit::label(role, mirrored ? "OPPONENT" : "YOU", 16, {0.65f, 0.8f, 1, 1},
               mirrored ? engine::TextAlignment::MiddleRight : engine::TextAlignment::MiddleLeft);
    return plate;
}

// The figure's place is on the object that carries its clips, so that the screen reads the
// opponent's place from the opponent figure itself.
engine::Animation& figure(Scene& s, GameObject& stage, const char* name, vec3 place, float yaw) {
    auto& root = s.createObject(name, &stage);
    auto& animated = buildFingerFigure(s, root);
    animated.transform().setLocalPosition(place);
    animated.transform().setLocalRotation(engine::AnimationClip::eulerToQuaternion({0, yaw, 0}));
    animated.transform().setLocalScale(vec3(kFigureScale));
    auto* anim = animated.getComponent<engine::Animation>();
    anim->defaultClip = "idle";
    anim->playAutomatically = true;
    return *anim;
}

void podium(Scene& s, GameObject& stage, const char* name, vec3 place, const std::shared_ptr<engine::Material>& mat) {
    static auto disc = mesh::sphere(1, 32, 12);
    auto& o = s.createObject(name, &stage);
    o.transform().setLocalPosition(place + vec3(0, -6, 0));
    o.transform().setLocalScale({105, 12, 70});
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.mesh = disc;
    r.sharedMaterial = mat;
}

// "Next": the beaten opponent stands by, then sinks out of sight; its caption goes with it.
// "Win": the glow behind the banner breathes in.
void addScreenAnimator(GameObject& root) {
    using engine::AnimationClip;
    using engine::AnimationCurve;
    AnimationClip next("TournamentNext", engine::WrapMode::ClampForever);
    next.setActiveCurve("Stage/LastOpponent", AnimationCurve({{0, 1, 0, 0}, {3.2f, 1, 0, 0}, {3.21f, 0, 0, 0}}));
    next.setCurve("Stage/LastOpponent", engine::AnimatedProperty::PositionY,
                  AnimationCurve({{0, 0, 0, 0}, {2.4f, 0, 0, 0}, {3.2f, -420, 0, 0}}));
    next.setActiveCurve("Canvas/Beaten", AnimationCurve({{0, 1, 0, 0}, {2.6f, 1, 0, 0}, {2.61f, 0, 0, 0}}));
    next.setFloatCurve(
        "Canvas/Beaten", "alpha",
        [](GameObject& o, float v) {
            if (auto* g = o.getComponent<engine::CanvasGroup>()) g->alpha = v;
        },
        AnimationCurve({{0, 0, 0, 0}, {0.4f, 1, 0, 0}, {2.0f, 1, 0, 0}, {2.6f, 0, 0, 0}}));
    AnimationClip win("TournamentWin", engine::WrapMode::Loop);
    win.setActiveCurve("Canvas/WinGlow", AnimationCurve({{0, 1, 0, 0}, {4, 1, 0, 0}}));
    win.setFloatCurve(
        "Canvas/WinGlow", "alpha",
        [](GameObject& o, float v) {
            if (auto* img = o.getComponent<engine::Image>()) img->color.w = v;
        },
        AnimationCurve({{0, 0.55f, 0, 0}, {2, 0.95f, 0, 0}, {4, 0.55f, 0, 0}}));
    auto& animator = root.addComponent<engine::Animator>();
    animator.addParameter("Next", engine::AnimatorParameterType::Bool);
    animator.addParameter("Win", engine::AnimatorParameterType::Bool);
    animator.addState("Stage");
    animator.addState("Next", std::move(next));
    animator.addState("Win", std::move(win), 1, true);
    animator.addTransition({"Stage", "Next", {{"Next", engine::AnimatorConditionMode::If, 0}}, 0, false, 1});
    animator.addTransition({"Stage", "Win",
                            {{"Win", engine::AnimatorConditionMode::If, 0}, {"Next", engine::AnimatorConditionMode::IfNot, 0}}, 0, false, 1});
    // Off until the screen stages something (showBeginning, showNext, animateFinal).
    animator.setEnabled(false);
}
} // namespace

void buildTournamentPhoto(GameObject& root) {
    // One photo of the ladder: a card with the opponent's portrait and name, drawn at the
    // ladder's scale (the screen multiplies it by 0.45).
    auto& s = *root.scene();
    auto& r = root.addComponent<engine::RectTransform>();
    r.anchorMin = r.anchorMax = {0.5f, 0.5f};
    r.sizeDelta = kPhotoCard;
    image(root, "GUI/photo_card");
    auto& face = kit::element(s, root, "Photo", {0.5f, 1}, {0, -76}, {132, 132});
    image(face, "");
    auto& name = kit::element(s, root, "Name", {0.5f, 0}, {0, 28}, {164, 34});
    fitted(kit::label(name, "", 30, {0.1f, 0.12f, 0.2f, 1}), 18);
}

void buildTournamentScene(Scene& s) {
    auto& root = s.createObject("TournamentView");
    auto& view = root.addComponent<TournamentView>();

    // --- The stage ----------------------------------------------------------------------------
    auto& camObject = s.createObject("Main Camera");
    camObject.setTag("MainCamera");
    // Behind -z, looking along +z: the stage's x then runs left to right on the screen, as the
    // layout's does.
    camObject.transform().setPosition({0, 0, -kCameraDistance});
    camObject.transform().lookAt({0, 0, 0});
    auto& cam = camObject.addComponent<engine::Camera>();
    cam.fieldOfView = kFieldOfView;
    cam.nearClipPlane = 1;
    cam.farClipPlane = 40;
    cam.backgroundColor = {0.04f, 0.06f, 0.16f, 1};

    auto& light = s.createObject("Directional Light");
    auto& sun = light.addComponent<engine::Light>();
    sun.intensity = 1.3f;
    sun.shadows = false; // the figures would throw their shadows on the backdrop
    light.transform().setRotation(engine::CameraMath::lookRotation({0.3f, -0.55f, 1.0f}));

    auto& stage = s.createObject("Stage", &root);
    stage.transform().setLocalScale(vec3(kStageScale));
    auto& backdrop = s.createObject("Backdrop", &stage);
    backdrop.transform().setLocalPosition({0, 60, 700});
    backdrop.transform().setLocalRotation(engine::AnimationClip::eulerToQuaternion({0, 180, 0}));
    auto& backdropMesh = backdrop.addComponent<engine::MeshRenderer>();
    backdropMesh.mesh = mesh::quad({2400, 1200});
    backdropMesh.sharedMaterial = kit::material("Arena", kWhite, kit::texture("Textures/tournament_backdrop"), engine::Shading::Unlit);
    backdropMesh.sharedMaterial->castShadows = false;
    auto gold = kit::material("Podium", {0.98f, 0.76f, 0.22f, 1});
    gold->glossiness = 0.6f;
    auto silver = kit::material("Podium Opponent", {0.72f, 0.78f, 0.9f, 1});
    silver->glossiness = 0.6f;
    podium(s, stage, "PlayerPodium", kPlayerPlace, gold);
    podium(s, stage, "OpponentPodium", kOpponentPlace, silver);

    // The figures face +z; turned round to the camera, and a little towards each other.
    view.player = &figure(s, stage, "Player", kPlayerPlace, 180 - 28);
    view.opponent = &figure(s, stage, "Opponent", kOpponentPlace, 180 + 28);
    view.lastOpponent = &figure(s, stage, "LastOpponent", kBeatenPlace, 180 - 8);
    view.lastOpponent->transform().parent()->gameObject().setActive(false);

    // --- The layout ---------------------------------------------------------------------------
    auto& canvasObject = s.createObject("Canvas", &root);
    auto& canvas = canvasObject.addComponent<engine::Canvas>();
    canvas.matchWidthOrHeight = 1;
    canvasObject.addComponent<engine::GraphicRaycaster>();

    // The heading keeps to the middle, clear of the share controls in the corner on 4:3.
    auto& header = kit::element(s, canvasObject, "Header", {0.5f, 1}, {0, -46}, {460, 80});
    auto& venue = kit::element(s, header, "VenueText", {0.5f, 1}, {0, -28}, {460, 44});
    fitted(kit::label(venue, "", 40, kGold), 24);
    auto& round = kit::element(s, header, "RoundText", {0.5f, 0}, {0, 12}, {460, 28});
    fitted(kit::label(round, "", 22, kWhite), 14);

    auto& vs = kit::element(s, canvasObject, "VS", {0.5f, 0.5f}, {-12, -60}, {92, 92});
    image(vs, "GUI/vs_badge");

    engine::Text* playerName = nullptr;
    engine::Text* opponentName = nullptr;
    GameObject* playerMedal = nullptr;
    GameObject* opponentMedal = nullptr;
    auto& playerPlate = namePlate(s, canvasObject, "PlayerFrame", "PlayerMedal", {kPlayerPlace.x, kPlateY}, false, playerName, playerMedal);
    auto& opponentPlate =
        namePlate(s, canvasObject, "OpponentFrame", "OpponentMedal", {kOpponentPlace.x, kPlateY}, true, opponentName, opponentMedal);
    playerName->gameObject().setName("PlayerText");
    opponentName->gameObject().setName("OpponentText");

    // The beaten opponent's caption, shown while the "Next" staging runs.
    auto& beaten = kit::element(s, canvasObject, "Beaten", {0.5f, 0.5f}, {kBeatenPlace.x, 70}, {300, 64});
    beaten.addComponent<engine::CanvasGroup>().alpha = 0;
    beaten.setActive(false);
    panel(kit::stretched(s, beaten, "Background"), {0.45f, 0.06f, 0.08f, 0.85f});
    auto& beatenCaption = kit::element(s, beaten, "Caption", {0.5f, 1}, {0, -16}, {280, 24});
    kit::label(beatenCaption, "KNOCKED OUT", 17, {1, 0.75f, 0.7f, 1});
    auto& beatenName = kit::element(s, beaten, "LastOpponentText", {0.5f, 0}, {0, 20}, {280, 30});
    view.lastOpponentText = &kit::label(beatenName, "", 24, kWhite);

    // The ladder: the screen stacks its photos upwards from the opponent's place, in the
    // anchor's units; the origin is set so that the lowest rung lands where the longest
    // ladder, scaled, is centred on the screen's height.
    const float photoHeight = kPhotoCard.y * TournamentView::kPhotoScale;
    const float ladderHeight = (TournamentView::kPhotoPitch * (kMostPhotos - 1) + photoHeight) * kLadderScale;
    const vec2 lowestRung(-kLadderInset, (photoHeight * kLadderScale - ladderHeight) * 0.5f);
    auto& ladder = kit::element(s, canvasObject, "Anchor", {1, 0.5f}, lowestRung - vec2(kOpponentPlace) * kLadderScale, {0, 0});
    ladder.transform().setLocalScale(vec3(kLadderScale, kLadderScale, 1));
    auto* photoTemplate = s.runtime().instantiate(TournamentView::kPhotoTemplate, &ladder);
    photoTemplate->setName("PhotoTemplate");
    photoTemplate->setActive(false);

    auto& select = button(s, canvasObject, "Select", {0.5f, 0}, {0, 46}, {250, 64}, "GUI/button", view, "onSelect");
    auto& caption = kit::element(s, select.gameObject(), "ButtonText", {0.5f, 0.5f}, {0, 2}, {230, 52});
    view.buttonText = &kit::label(caption, "PLAY MATCH", 28, kWhite);

    // The end staging: a glow and the banner, the winner's medallion lands on it.
    auto& glow = kit::element(s, canvasObject, "WinGlow", {0.5f, 0.5f}, {0, 130}, {760, 380});
    image(glow, "GUI/winner_glow");
    glow.setActive(false);
    auto& banner = kit::element(s, canvasObject, "WinnerBanner", {0.5f, 0.5f}, {0, 150}, {460, 156});
    image(banner, "GUI/winner_banner");
    auto& headline = kit::element(s, banner, "BannerText", {0.5f, 0.5f}, {0, 20}, {340, 56});
    view.bannerText = &kit::label(headline, "CHAMPION", 42, {0.35f, 0.12f, 0.02f, 1});
    banner.setActive(false);

    // The share controls wait above the top edge and slide down into view.
    auto& facebook = button(s, canvasObject, "Facebook", {1, 1}, {-136, 40}, {76, 76}, "GUI/share_facebook", view, "onBtFacebook");
    auto& twitter = button(s, canvasObject, "Twitter", {1, 1}, {-52, 40}, {76, 76}, "GUI/share_twitter", view, "onBtTwitter");
    facebook.gameObject().setActive(false);
    twitter.gameObject().setActive(false);

    // --- The loader, above everything ---------------------------------------------------------
    // "LOADING..." sits on the loader's canvas beside the overlay: the screen shows it at once
    // when the match is chosen, while the overlay fades in.
    auto& loader = kit::loaderOverlay(s);
    GameObject& loaderCanvasObject = *loader.parent();
    auto& loading = kit::element(s, loaderCanvasObject, "Loading", {0.5f, 0}, {0, 60}, {500, 50});
    auto& loadingText = kit::label(loading, "LOADING...", 34, kWhite);

    view.winnerBanner = banner.getComponent<engine::RectTransform>();
    view.anchor = ladder.getComponent<engine::RectTransform>();
    view.photo = photoTemplate->getComponent<engine::RectTransform>();
    view.playerText = playerName;
    view.opponentText = opponentName;
    view.Loader = &loader;
    view.DedoJugador = playerMedal;
    view.DedoOponente = opponentMedal;
    view.cuadroJugador = &playerPlate;
    view.cuadroOponente = &opponentPlate;
    view.btFacebook = &facebook.gameObject();
    view.btTwitter = &twitter.gameObject();
    view.Loading = &loadingText;
    view.venueText = venue.getComponent<engine::Text>();
    view.roundText = round.getComponent<engine::Text>();
    addScreenAnimator(root);
}

} // namespace game
