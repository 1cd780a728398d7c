// The "menu_main" scene: the main menu over a court at dusk with a finger waiting at the
// net. The menu canvas (title, Play, the round controls, the outside pages, the continue
// panel), the credits on their own canvas above the loader so that the dimmed overlay sits
// between them and the menu, the loader overlay, the music object that outlives the scene,
// the scene switcher and the (normally hidden) log console.
#include "engine/audio/AudioSource.h"
#include "engine/core/Binding.h"
#include "engine/core/GameObject.h"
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
#include "game/presentation/CameraWaggle.h"
#include "game/scenes/CourtBuilder.h"
#include "game/scenes/CourtGeometry.h"
#include "game/scenes/FingerModel.h"
#include "game/scenes/MeshFactory.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Scenes.h"
#include "game/screens/Menu.h"
#include "game/screens/ScreenConsole.h"
#include "game/screens/ScreenManager.h"

#include <algorithm>
#include <string>

namespace game {

namespace {
using engine::GameObject;
using engine::Scene;
using engine::TextAlignment;
using glm::vec2;
using glm::vec3;
using glm::vec4;

const vec4 kWhite(1, 1, 1, 1);
const vec4 kYellow(1.0f, 0.86f, 0.2f, 1);
const vec4 kSoft(0.74f, 0.82f, 0.94f, 1);
const vec4 kPanel(0.07f, 0.11f, 0.22f, 0.95f);
const vec4 kShadow(0.02f, 0.04f, 0.12f, 0.75f);

engine::Image& image(GameObject& o, const char* sprite, vec4 color = kWhite) { return kit::image(o, sprite ? sprite : "", color); }

// The panel and the buttons stretch in nine slices, their rounded corners kept crisp.
const glm::vec4 kPanelBorder(22, 22, 22, 22);
const glm::vec4 kButtonBorder(30, 30, 30, 30);

engine::Image& sliced(GameObject& o, const char* sprite, glm::vec4 border, vec4 color = kWhite) {
    auto& img = o.addComponent<engine::Image>();
    img.sprite = kit::slicedSprite(sprite, border);
    img.color = color;
    img.type = engine::Image::Type::Sliced;
    return img;
}

// A text with a soft drop shadow under it, for titles over the 3-D backdrop.
engine::Text& shadowed(Scene& s, GameObject& parent, const char* name, vec2 anchor, vec2 pos, vec2 size, const std::string& value,
                       float fontSize, vec4 color) {
    auto& shadow = kit::element(s, parent, (std::string(name) + "Shadow").c_str(), anchor, pos + vec2(3, -4), size);
    kit::label(shadow, value, fontSize, kShadow);
    return kit::label(kit::element(s, parent, name, anchor, pos, size), value, fontSize, color);
}

// A pill-shaped button with a caption, in one of the button pictures.
engine::Button& button(Scene& s, GameObject& parent, const char* name, vec2 anchor, vec2 pos, vec2 size, const std::string& caption,
                       engine::Component& target, const char* op, const char* sprite = "GUI/button") {
    auto& o = kit::element(s, parent, name, anchor, pos, size);
    sliced(o, sprite, kButtonBorder);
    auto& b = o.addComponent<engine::Button>();
    b.onClick = engine::Binding::to(target, op);
    // The caption keeps off the rounded ends and shrinks to one line where it is long; its
    // box is one line high, so a long caption never breaks in two.
    const float fontSize = std::min(size.y * 0.42f, 19.0f + size.y * 0.2f);
    auto& text = kit::label(kit::element(s, o, "Text", {0.5f, 0.5f}, {0, 0}, {size.x - size.y * 0.5f, fontSize * 1.4f}), caption,
                            fontSize, kWhite);
    text.bestFit = true;
    text.maxSize = fontSize;
    text.minSize = fontSize * 0.7f;
    return b;
}

// A round picture button with a small caption under it.
engine::Button& roundButton(Scene& s, GameObject& parent, const char* name, vec2 anchor, vec2 pos, const char* sprite,
                            const char* caption, engine::Component& target, const char* op) {
    auto& o = kit::element(s, parent, name, anchor, pos, {88, 88});
    image(o, sprite).preserveAspect = true;
    auto& b = o.addComponent<engine::Button>();
    b.onClick = engine::Binding::to(target, op);
    // A long caption shrinks to its box rather than run off the screen's edge.
    auto& label = kit::element(s, o, "Caption", {0.5f, 0}, {0, -13}, {112, 22});
    auto& text = kit::label(label, caption, 15, kWhite);
    text.bestFit = true;
    text.maxSize = 15;
    text.minSize = 11;
    return b;
}

void buildBackdrop(Scene& s) {
    auto& light = s.createObject("Directional Light");
    auto& sun = light.addComponent<engine::Light>();
    sun.color = {1.0f, 0.9f, 0.78f};
    light.transform().setRotation(engine::CameraMath::lookRotation({0.55f, -0.8f, -0.45f}));

    auto& camObject = s.createObject("Main Camera");
    camObject.setTag("MainCamera");
    auto& cam = camObject.addComponent<engine::Camera>();
    cam.fieldOfView = 42;
    cam.nearClipPlane = 0.1f;
    cam.farClipPlane = 200;
    camObject.transform().setPosition({3.6f, 1.9f, 8.2f});
    auto& waggle = camObject.addComponent<CameraWaggle>();
    waggle.speed = 0.25f;
    waggle.lookAt = {0.2f, 0.7f, 0.4f};
    camObject.transform().lookAt(waggle.lookAt);

    // The court of the first venue, as the match shows it, without its scenery manager.
    auto& field = s.createObject("Backdrop");
    buildCourt(s, field);
    auto skin = kit::texture("nivel1");
    for (std::size_t i = 0; i < field.childCount(); ++i) {
        GameObject& child = field.child(i);
        if (child.name() == "Net") continue;
        if (auto* r = child.getComponent<engine::MeshRenderer>()) {
            if (!r->sharedMaterial) r->sharedMaterial = kit::material(child.name(), kWhite);
            r->sharedMaterial->mainTexture = skin;
        }
    }

    // A finger waiting inside the near service box, racket in hand, its face (the figure's +z
    // side) turned to the camera, a little short of square on. It stands right of the Play
    // control and below the title on every screen shape from 4:3 to 19.5:9 (the camera's
    // vertical view is fixed, so a wider screen brings it nearer the middle), at a little
    // under full size so that its head stays clear of the title.
    auto& figure = s.createObject("MenuFinger");
    figure.transform().setPosition({-0.8f, 0, 3.7f});
    figure.transform().setRotation(engine::CameraMath::angleAxis(0.5f, vec3(0, 1, 0)));
    figure.transform().setLocalScale(vec3(0.85f));
    GameObject& animated = buildFingerFigure(s, figure);
    if (auto* skinned = figure.getComponentInChildren<engine::SkinnedMeshRenderer>(true))
        skinned->material()->mainTexture = kit::texture("PlayerSkin/textura_dedalez");
    if (auto* anim = animated.getComponent<engine::Animation>()) {
        anim->playAutomatically = false;
        anim->play("idle");
    }
    auto& ball = s.createObject("MenuBall");
    ball.transform().setPosition({-0.05f, court::kBallRadius, 4.05f}); // at the finger's feet
    auto& ballMesh = ball.addComponent<engine::MeshRenderer>();
    ballMesh.mesh = mesh::sphere(court::kBallRadius, 24, 16);
    ballMesh.sharedMaterial = kit::material("Ball", kWhite, kit::texture("Textures/ball"));
}

void addContinueAnimator(GameObject& canvas) {
    // Idle -> Continue on "Continue": the panel appears, fades in and pops to size.
    // Continue -> Hidden on "Hide"; Hidden -> Continue on "Continue" again.
    using engine::AnimationCurve;
    auto alpha = [](GameObject& o, float v) {
        if (auto* g = o.getComponent<engine::CanvasGroup>()) g->alpha = v;
    };
    engine::AnimationClip show("ContinueShow", engine::WrapMode::ClampForever);
    show.setActiveCurve("ContinuePanel", AnimationCurve({{0, 1, 0, 0}, {0.3f, 1, 0, 0}}));
    show.setFloatCurve("ContinuePanel", "alpha", alpha, AnimationCurve({{0, 0, 0, 0}, {0.25f, 1, 0, 0}}));
    for (auto axis : {engine::AnimatedProperty::ScaleX, engine::AnimatedProperty::ScaleY})
        show.setCurve("ContinuePanel/Card", axis, AnimationCurve({{0, 0.6f, 0, 0}, {0.2f, 1.06f, 0, 0}, {0.3f, 1, 0, 0}}));
    engine::AnimationClip hide("ContinueHide", engine::WrapMode::ClampForever);
    hide.setActiveCurve("ContinuePanel", AnimationCurve({{0, 1, 0, 0}, {0.15f, 1, 0, 0}, {0.16f, 0, 0, 0}}));
    hide.setFloatCurve("ContinuePanel", "alpha", alpha, AnimationCurve({{0, 1, 0, 0}, {0.15f, 0, 0, 0}}));
    auto& animator = canvas.addComponent<engine::Animator>();
    animator.addParameter("Continue", engine::AnimatorParameterType::Trigger);
    animator.addParameter("Hide", engine::AnimatorParameterType::Trigger);
    animator.addState("Idle");
    animator.addState("Continue", std::move(show));
    animator.addState("Hidden", std::move(hide));
    animator.addTransition({"Idle", "Continue", {{"Continue", engine::AnimatorConditionMode::If, 0}}, 0, false, 1});
    animator.addTransition({"Continue", "Hidden", {{"Hide", engine::AnimatorConditionMode::If, 0}}, 0, false, 1});
    animator.addTransition({"Hidden", "Continue", {{"Continue", engine::AnimatorConditionMode::If, 0}}, 0, false, 1});
}

void buildContinuePanel(Scene& s, GameObject& canvas, Menu& menu) {
    auto& panelRoot = kit::stretched(s, canvas, "ContinuePanel");
    panelRoot.addComponent<engine::CanvasGroup>();
    image(kit::stretched(s, panelRoot, "Shade"), nullptr, {0.01f, 0.03f, 0.09f, 0.6f});
    auto& card = kit::element(s, panelRoot, "Card", {0.5f, 0.5f}, {0, -10}, {600, 350});
    sliced(card, "GUI/panel", kPanelBorder, kPanel);
    kit::label(kit::element(s, card, "Title", {0.5f, 1}, {0, -56}, {540, 60}), "WELCOME BACK!", 46, kYellow);
    menu.continueMessage = &kit::label(kit::element(s, card, "Message", {0.5f, 1}, {0, -124}, {520, 60}),
                                       "Your tournament is waiting for you.", 22, kSoft, TextAlignment::MiddleCenter, false);
    button(s, card, "Continue", {0.5f, 0}, {0, 132}, {380, 82}, "CONTINUE", menu, "onContinue", "GUI/button_green");
    button(s, card, "NewTournament", {0.5f, 0}, {0, 52}, {380, 62}, "NEW TOURNAMENT", menu, "onNewTournament", "GUI/button_blue");
    auto& close = kit::element(s, card, "ContinueClose", {1, 1}, {-22, -22}, {64, 64});
    image(close, "GUI/icon_close").preserveAspect = true;
    close.addComponent<engine::Button>().onClick = engine::Binding::to(menu, "hideContinue");
    panelRoot.setActive(false);
}

GameObject& buildCredits(Scene& s, Menu& menu) {
    auto& creditsCanvasObject = s.createObject("CreditsCanvas");
    auto& creditsCanvas = creditsCanvasObject.addComponent<engine::Canvas>();
    creditsCanvas.sortingOrder = 11; // over the loader, which dims the menu behind the credits
    // Expanding: the tall panel keeps its room above and below on wide screens.
    creditsCanvas.screenMatchMode = engine::ScreenMatchMode::Expand;
    creditsCanvasObject.addComponent<engine::GraphicRaycaster>();
    auto& credits = kit::element(s, creditsCanvasObject, "Creditos", {0.5f, 0.5f}, {0, Menu::kCreditsHidden}, {680, 560});
    sliced(credits, "GUI/panel", kPanelBorder, kPanel);
    kit::label(kit::element(s, credits, "Title", {0.5f, 1}, {0, -50}, {600, 54}), "QUOBBLE TENNIS", 42, kYellow);
    kit::label(kit::element(s, credits, "Subtitle", {0.5f, 1}, {0, -90}, {600, 28}), "CREDITS", 22, kSoft);
    struct Role {
        const char* role;
        const char* who;
    };
    const Role roles[] = {
        {"GAME DESIGN", "The Quobble Tennis team"},
        {"PROGRAMMING", "The Quobble Tennis team"},
        {"ART", "Painted in code by the game's own picture generator"},
        {"SOUND & MUSIC", "Synthesised by the game's own sound generator"},
        {"VOICES", "Speech synthesis, shaped by the game's sound generator"},
    };
    float y = -146;
    for (const Role& r : roles) {
        kit::label(kit::element(s, credits, r.role, {0.5f, 1}, {0, y}, {620, 26}), r.role, 18, kYellow);
        kit::label(kit::element(s, credits, (std::string(r.role) + " by").c_str(), {0.5f, 1}, {0, y - 25}, {620, 28}), r.who, 21,
                   kWhite, TextAlignment::MiddleCenter, false);
        y -= 58;
    }
    kit::label(kit::element(s, credits, "Thanks", {0.5f, 1}, {0, -448}, {600, 30}), "Thanks for playing!", 22, kSoft,
               TextAlignment::MiddleCenter, false);
    button(s, credits, "CreditsClose", {0.5f, 0}, {0, 48}, {240, 62}, "CLOSE", menu, "hideCredits");
    credits.setActive(false);
    return credits;
}
} // namespace

void buildMenuScene(Scene& s) {
    auto& menuObject = s.createObject("Menu");
    auto& menu = menuObject.addComponent<Menu>();
    menu.screenManager = &s.createObject("ScreenManager").addComponent<ScreenManager>();

    buildBackdrop(s);

    // The music object: kept across scenes by the first menu that holds it.
    auto& music = s.createObject("MenuMusic");
    music.setTag("Music");
    auto& source = music.addComponent<engine::AudioSource>();
    source.clip = kit::clip("Music/theme");
    source.loop = true;
    menu.musicaLoop = &source;

    // --- The menu canvas --------------------------------------------------------------------
    auto& canvasObject = s.createObject("Canvas");
    auto& canvas = canvasObject.addComponent<engine::Canvas>();
    canvas.matchWidthOrHeight = 0.5f;
    canvasObject.addComponent<engine::GraphicRaycaster>();
    menu.canvas = &canvas;

    auto& vignette = kit::stretched(s, canvasObject, "Vignette");
    image(vignette, "GUI/vignette").raycastTarget = false;

    auto& title = kit::element(s, canvasObject, "Title", {0.5f, 1}, {0, -146}, {700, 246});
    image(title, "GUI/logo").raycastTarget = false;
    shadowed(s, title, "Quobble", {0.5f, 0.5f}, {66, 30}, {540, 100}, "QUOBBLE", 88, kWhite);
    shadowed(s, title, "Tennis", {0.5f, 0.5f}, {66, -50}, {540, 60}, "T E N N I S", 40, kYellow);

    button(s, canvasObject, "Play", {0.5f, 0}, {0, 196}, {360, 104}, "PLAY", menu, "onPlay", "GUI/button_green");

    menu.button_options = &roundButton(s, canvasObject, "Sound", {0, 0}, {66, 84}, "GUI/boton_sonido_on", "SOUND", menu,
                                       "changeAudioSettings");
    roundButton(s, canvasObject, "Credits", {0, 0}, {182, 84}, "GUI/icon_credits", "CREDITS", menu, "showCredits");
    roundButton(s, canvasObject, "Achievements", {1, 0}, {-66, 84}, "GUI/icon_achievements", "ACHIEVEMENTS", menu, "onBtLogros");
    roundButton(s, canvasObject, "Ranking", {1, 0}, {-182, 84}, "GUI/icon_ranking", "RANKING", menu, "onBtRanking");

    menu.btFacebook = &button(s, canvasObject, "Facebook", {0.5f, 0}, {-172, 62}, {160, 48}, "FACEBOOK", menu, "onBtFacebook",
                              "GUI/button_blue");
    menu.btTwitter = &button(s, canvasObject, "Twitter", {0.5f, 0}, {0, 62}, {160, 48}, "TWITTER", menu, "onBtTwitter",
                             "GUI/button_blue");
    button(s, canvasObject, "MoreGames", {0.5f, 0}, {172, 62}, {160, 48}, "MORE GAMES", menu, "OnBtMoreGames", "GUI/button_blue");

    buildContinuePanel(s, canvasObject, menu);
    addContinueAnimator(canvasObject);

    // --- The loader overlay, then the credits above it ----------------------------------------
    menu.Loader = &kit::loaderOverlay(s);

    menu.Creditos = &buildCredits(s, menu);

    // --- The log console, for diagnosis on a device -------------------------------------------
    auto& consoleCanvasObject = s.createObject("ConsoleCanvas");
    auto& consoleCanvas = consoleCanvasObject.addComponent<engine::Canvas>();
    consoleCanvas.sortingOrder = 20;
    consoleCanvas.matchWidthOrHeight = 0.5f;
    auto& console = kit::element(s, consoleCanvasObject, "ScreenConsole", {0.5f, 1}, {0, -20}, {1100, 36});
    kit::label(console, "", 16, {0.7f, 1.0f, 0.7f, 1}, TextAlignment::UpperLeft, false);
    console.addComponent<ScreenConsole>();
    consoleCanvasObject.setActive(ScreenConsole::wanted());
}

} // namespace game
