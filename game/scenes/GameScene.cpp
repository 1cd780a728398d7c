// The "game" scene: the match. The canvas with the score boards, the call banner, the pause
// controls and the loader; the user's player, the ball, the match camera, the opponent and
// the referee (held inactive until the match screen's initAll switches them on); the crowd.
// The venue scenery comes with the "field" scene, which the match screen adds.
#include "assets/audio/VoiceKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Binding.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animation.h"
#include "engine/render/Animator.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match/Ball.h"
#include "game/match/Limit.h"
#include "game/match/Referee.h"
#include "game/players/Opponent.h"
#include "game/players/Player.h"
#include "game/presentation/Audience.h"
#include "game/presentation/BallShadow.h"
#include "game/presentation/CameraEvents.h"
#include "game/presentation/GameGUI.h"
#include "game/scenes/CourtGeometry.h"
#include "game/scenes/FingerModel.h"
#include "game/scenes/MatchTuning.h"
#include "game/scenes/MeshFactory.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Scenes.h"
#include "game/screens/ScreenManager.h"

#include <string>

namespace game {

namespace {
using engine::GameObject;
using engine::Scene;
using glm::vec2;
using glm::vec3;
using glm::vec4;

const vec4 kWhite(1, 1, 1, 1);
const vec4 kYellow(1.0f, 0.86f, 0.2f, 1);
const vec4 kPanel(0.08f, 0.12f, 0.22f, 0.82f);

// The camera's playing position, and where its opening starts.
const vec3 kCameraPlay(0, 2.5f, 9.8f);
// From kCameraPlay the view drops 1.9 over 6.6 units of depth, about 16 degrees downwards along
// the court.
const vec3 kCameraPlayLook(0, 0.6f, 3.2f);
const vec3 kCameraIntroStart(9.5f, 6.5f, 2.5f);
const vec3 kCameraIntroMid(5.0f, 4.0f, 11.0f);

using kit::image;

// A flat colour, or a picture the match fills in later (the photos): there is no resource
// to ask for yet.
engine::Image& plain(GameObject& o, vec4 color = kWhite) { return image(o, "", color); }

// Makes a button with a centred caption and ties its click to the operation `op` on `target`. The
// operation is given by name, so a misspelt one is not caught by the compiler. The caption's size
// follows the height: a button 72 high gets 32.4.
engine::Button& button(Scene& s, GameObject& parent, const char* name, vec2 anchor, vec2 pos, vec2 size, const std::string& text,
                       engine::Component& target, const char* op) {
    auto& o = kit::element(s, parent, name, anchor, pos, size);
    auto& img = image(o, "GUI/button");
    // Sliced drawing stretches the middle of the picture but not its corners, so one picture
    // serves buttons from 72 to 320 wide.
    img.type = engine::Image::Type::Sliced;
    auto& b = o.addComponent<engine::Button>();
    b.onClick = engine::Binding::to(target, op);
    auto& label = kit::stretched(s, o, "Text");
    kit::label(label, text, size.y * 0.45f, kWhite);
    return b;
}

// Builds one player's score panel. "Points" hangs below the board and the two lamps below
// "Points", so a search by path has to go through both levels. Nothing on it takes rays, so a
// swipe that crosses the panel still reaches the court.
GameObject& scoreBoard(Scene& s, GameObject& canvas, const char* name, vec2 anchor, vec2 pos) {
    auto& board = kit::element(s, canvas, name, anchor, pos, {170, 64});
    auto& bg = image(board, "GUI/panel", kPanel);
    bg.type = engine::Image::Type::Sliced;
    bg.raycastTarget = false;
    auto& points = kit::element(s, board, "Points", {0.5f, 0.5f}, {-18, 0}, {100, 56});
    kit::label(points, "0", 40, kWhite);
    for (int i = 0; i < 2; ++i) {
        // The lamps stand one above the other: i = 0 gives y = 14 and i = 1 gives y = -14.
        auto& led = kit::element(s, points, i == 0 ? "led1" : "led2", {1, 0.5f}, {26, 14 - 28.0f * static_cast<float>(i)}, {22, 22});
        image(led, "GUI/led_off").raycastTarget = false;
    }
    return board;
}

// Builds a player's photo frame with the name beside it. `mirrored` puts the name on the left and
// aligns it right, for the badge in the right-hand corner. The image returned is the frame, not
// the picture: that is its child "Photo", which stays plain white until it is given one.
engine::Image& badge(Scene& s, GameObject& canvas, const char* name, vec2 anchor, vec2 pos, bool mirrored) {
    auto& o = kit::element(s, canvas, name, anchor, pos, {92, 92});
    auto& frame = image(o, "GUI/panel", kPanel);
    frame.type = engine::Image::Type::Sliced;
    frame.raycastTarget = false;
    auto& photo = kit::element(s, o, "Photo", {0.5f, 0.5f}, {0, 4}, {80, 80});
    plain(photo).raycastTarget = false;
    auto& name_ = kit::element(s, o, "Name", {0.5f, 0}, {mirrored ? -72.0f : 72.0f, -16}, {240, 28});
    // The longest names shrink to stay on one line inside their rectangle.
    auto& text = kit::label(name_, "", 18, kWhite, mirrored ? engine::TextAlignment::MiddleRight : engine::TextAlignment::MiddleLeft);
    text.bestFit = true;
    text.maxSize = 18;
    text.minSize = 12;
    return frame;
}

// Replaces a clip that cannot be found with a silent one made under the same path. The lists built
// from it therefore keep their length and order, and hold no null clip for a missing recording.
std::shared_ptr<engine::AudioClip> clipOrSilence(const std::string& path) {
    auto c = kit::clip(path);
    return c ? c : engine::AudioClip::silent(path, 0.5f);
}

// Fills the referee's two voice tables and the clips for the end of the match. Keys and values go
// into separate lists that belong together by index, so each pass must push exactly one of each.
void fillReferee(Referee& referee) {
    // The scene data's two lists per table, loaded as the runtime loads a scene's tables.
    for (const auto& call : VoiceKeys::calls) {
        // A key that matches none of the first three counts as Let, so a new kind of call in
        // VoiceKeys needs its own case here or it would be entered as a second Let.
        referee.actionAudios.keys.push_back(call.key == "In" ? RefereeAction::In
                                            : call.key == "Out" ? RefereeAction::Out
                                            : call.key == "Fault" ? RefereeAction::Fault
                                                                  : RefereeAction::Let);
        referee.actionAudios.values.push_back(clipOrSilence(VoiceKeys::callPath(call.key)));
    }
    referee.actionAudios.ready = true;
    // This comes after the loop because both lists must be complete by then; nothing is added to
    // them later.
    referee.actionAudios.onAfterDeserialize();
    for (const auto& line : VoiceKeys::scores) {
        referee.puntosDic.keys.emplace_back(line.key);
        referee.puntosDic.values.push_back(clipOrSilence(VoiceKeys::scorePath(line.key)));
    }
    referee.puntosDic.ready = true;
    referee.puntosDic.onAfterDeserialize();
    // Here the key itself is the path, while calls and scores go through callPath and scorePath.
    referee.youWinClip = clipOrSilence(std::string(VoiceKeys::youWin.key));
    referee.youLoseClip = clipOrSilence(std::string(VoiceKeys::youLose.key));
}

std::vector<std::shared_ptr<engine::AudioClip>> shouts(const std::array<VoiceKeys::Line, 3>& lines) {
    std::vector<std::shared_ptr<engine::AudioClip>> out;
    for (const auto& l : lines) out.push_back(clipOrSilence(std::string(l.key)));
    return out;
}

// Numbers start at 1: clips("Audio/hit", 4) loads "Audio/hit1" to "Audio/hit4". The result has
// `count` entries even when some recordings are missing, because clipOrSilence fills the gaps.
std::vector<std::shared_ptr<engine::AudioClip>> clips(const char* prefix, int count) {
    std::vector<std::shared_ptr<engine::AudioClip>> out;
    for (int i = 1; i <= count; ++i) out.push_back(clipOrSilence(prefix + std::to_string(i)));
    return out;
}

// Keys the camera's position and rotation at three moments, 0, 1.6 and 3.0 s. The clip does not
// start by itself, so something has to play it once the camera is active.
void addIntro(GameObject& camera) {
    // The opening: a sweep from above the side of the court round to the playing position;
    // its last frame hands over to the camera controller (startGame).
    using engine::AnimatedProperty;
    using engine::AnimationClip;
    AnimationClip intro("intro", engine::WrapMode::Once);
    // The clip keys angles, not quaternions, so each view direction is turned into Euler degrees
    // first.
    auto euler = [](vec3 from, vec3 to) { return AnimationClip::quaternionToEuler(engine::CameraMath::lookRotation(to - from)); };
    const vec3 e0 = euler(kCameraIntroStart, {0, 0, -1});
    vec3 e1 = euler(kCameraIntroMid, {0, 0, 0});
    vec3 e2 = euler(kCameraPlay, kCameraPlayLook);
    // Shifts an angle by whole turns until it lies within 180 degrees of `ref`. The sweep needs
    // this in its yaw, which is about -156 at the middle point and ends looking along -z: if that
    // end is reported as 180, it becomes -180, and the camera turns 24 degrees instead of 336 the
    // other way round.
    auto unwrap = [](float& a, float ref) {
        while (a - ref > 180) a -= 360;
        while (a - ref < -180) a += 360;
    };
    // The order matters: the middle angles are settled against the start first, and the end is
    // then compared with the settled middle.
    for (int i = 0; i < 3; ++i) {
        unwrap(e1[i], e0[i]);
        unwrap(e2[i], e1[i]);
    }
    const float t1 = 1.6f, t2 = 3.0f;
    // Flat slopes at both ends let the camera start and stop gently. The middle key gets the
    // average speed of the whole move on both sides, so there is no kink there: for the height,
    // (2.5 - 6.5) / 3 = -1.33 units per second.
    auto curve = [&](float a, float b, float c) {
        return engine::AnimationCurve({{0, a, 0, 0}, {t1, b, (c - a) / t2, (c - a) / t2}, {t2, c, 0, 0}});
    };
    // An empty path means the object that carries the Animation, here the camera itself.
    intro.setCurve("", AnimatedProperty::PositionX, curve(kCameraIntroStart.x, kCameraIntroMid.x, kCameraPlay.x));
    intro.setCurve("", AnimatedProperty::PositionY, curve(kCameraIntroStart.y, kCameraIntroMid.y, kCameraPlay.y));
    intro.setCurve("", AnimatedProperty::PositionZ, curve(kCameraIntroStart.z, kCameraIntroMid.z, kCameraPlay.z));
    intro.setCurve("", AnimatedProperty::RotationX, curve(e0.x, e1.x, e2.x));
    intro.setCurve("", AnimatedProperty::RotationY, curve(e0.y, e1.y, e2.y));
    intro.setCurve("", AnimatedProperty::RotationZ, curve(e0.z, e1.z, e2.z));
    // Placed on the last key through t2, so a longer sweep also delays the start of play. The
    // handler is found by name and has to stay called "startGame".
    intro.addEvent(t2, "startGame");
    auto& anim = camera.addComponent<engine::Animation>();
    anim.playAutomatically = false;
    anim.addClip(std::move(intro));
}

void addEndScreenAnimator(GameObject& canvas) {
    // Playing -> End when "Won" is set: the end screen appears and fades in over 0.6 s.
    using engine::AnimationCurve;
    // ClampForever holds the last key, so the screen stays switched on and fully opaque once the
    // 0.6 s are over.
    engine::AnimationClip show("EndScreenShow", engine::WrapMode::ClampForever);
    // A constant 1 is enough to switch on "EndScreen", which the scene leaves inactive. Its alpha
    // starts at 0 in the same clip, so it does not flash up before the fade.
    show.setActiveCurve("EndScreen", AnimationCurve({{0, 1, 0, 0}, {0.6f, 1, 0, 0}}));
    show.setFloatCurve(
        "EndScreen", "alpha",
        [](GameObject& o, float v) {
            // A missing CanvasGroup is passed over quietly: the screen would then appear without a
            // fade.
            if (auto* g = o.getComponent<engine::CanvasGroup>()) g->alpha = v;
        },
        AnimationCurve({{0, 0, 0, 0}, {0.6f, 1, 0, 0}}));
    // The title grows from 0.2 to 1.15 and settles at 1. X and Y have identical keys and must be
    // changed together, or the letters would be distorted on the way.
    show.setCurve("EndScreen/wins", engine::AnimatedProperty::ScaleX, AnimationCurve({{0, 0.2f, 0, 0}, {0.35f, 1.15f, 0, 0}, {0.6f, 1, 0, 0}}));
    show.setCurve("EndScreen/wins", engine::AnimatedProperty::ScaleY, AnimationCurve({{0, 0.2f, 0, 0}, {0.35f, 1.15f, 0, 0}, {0.6f, 1, 0, 0}}));
    auto& animator = canvas.addComponent<engine::Animator>();
    animator.addParameter("Won", engine::AnimatorParameterType::Bool);
    animator.addState("Playing");
    animator.addState("End", std::move(show));
    // The only transition. Nothing leads back from "End", so clearing "Won" does not hide the end
    // screen again.
    animator.addTransition({"Playing", "End", {{"Won", engine::AnimatorConditionMode::If, 0}}, 0, false, 1});
}

// The opponent's entrance: the figure springs up to full height while it turns once round. It
// moves "dedo_animacion" from the opponent's root, whereas the figure's own clips move the objects
// below that one, so the two sets never write to the same transform. The turn ends at 360 degrees,
// the same pose as at 0.
void addOpponentIntro(GameObject& opponent) {
    using engine::AnimatedProperty;
    engine::AnimationClip intro("OpponentIntro", engine::WrapMode::Once);
    intro.setCurve("dedo_animacion", AnimatedProperty::ScaleY,
                   engine::AnimationCurve({{0, 0.2f, 0, 0}, {0.5f, 1.15f, 0, 0}, {0.8f, 0.95f, 0, 0}, {1.0f, 1, 0, 0}}));
    intro.setCurve("dedo_animacion", AnimatedProperty::RotationY,
                   engine::AnimationCurve({{0, 0, 0, 0}, {1.0f, 360, 0, 0}}));
    auto& anim = opponent.addComponent<engine::Animation>();
    anim.playAutomatically = false;
    anim.addClip(std::move(intro));
}
} // namespace

// Objects are built so that each is there before another needs its address: GameGUI and
// ScreenManager first, since buttons and the referee point to the GUI, then the camera, the ball,
// the players and the canvas. Links that run the other way are filled in once both ends exist.
// These links are plain addresses, so the objects have to outlive whatever holds them.
void buildGameScene(Scene& s) {
    using namespace court;

    auto& guiObject = s.createObject("GameGUI");
    auto& gui = guiObject.addComponent<GameGUI>();
    auto& screens = s.createObject("ScreenManager").addComponent<ScreenManager>();
    gui.screenManager = &screens;

    auto& light = s.createObject("Directional Light");
    auto& sun = light.addComponent<engine::Light>();
    light.transform().setRotation(engine::CameraMath::lookRotation({0.35f, -1.0f, -0.55f}));
    // Shadows matter on the court, its surrounds and the stands with their crowd (up to
    // about 4 m); the players never go beyond the out zones at the ends.
    sun.shadowCenter = {-0.05f, 2.0f, -0.25f};
    // Half sizes round the centre: the shadows cover x from -10 to 9.9, y from 0 to 4 and z from
    // -11.5 to 11. The stands end at z = -11.03 and about 9.7 to each side, so a further row would
    // need a larger box.
    sun.shadowExtent = {9.95f, 2.0f, 11.25f};

    // --- The match camera -----------------------------------------------------------------
    auto& camObject = s.createObject("Main Camera");
    camObject.setTag("MainCamera");
    // The same position and target as the intro's first key, so the picture does not jump when the
    // clip starts.
    camObject.transform().setPosition(kCameraIntroStart);
    camObject.transform().lookAt({0, 0, -1});
    auto& cam = camObject.addComponent<engine::Camera>();
    cam.fieldOfView = 40;
    cam.nearClipPlane = 0.1f;
    cam.farClipPlane = 200;
    // Pointer events reach colliders through this component. Without it the touch area's
    // EventTrigger would get no presses.
    camObject.addComponent<engine::PhysicsRaycaster>();
    camObject.addComponent<engine::ImageEffects>();
    auto& cameraEvents = camObject.addComponent<CameraEvents>();
    cameraEvents.damping = 2.5f;
    addIntro(camObject);

    // --- The ball ---------------------------------------------------------------------------
    auto& ballObject = s.createObject("Ball");
    ballObject.transform().setPosition({kServeX, kServeY, kServeZ});
    auto& rb = ballObject.addComponent<engine::Rigidbody>();
    // The net's collider is only 0.05 thick. At 10 units a second a ball covers 0.2 in a step of
    // 1/50 s, so checks at its resting points alone could miss the net.
    rb.continuous = true;
    rb.mass = 0.5f;
    rb.setKinematic(true); // waits, hidden, for the first serve
    auto& sphere = ballObject.addComponent<engine::SphereCollider>();
    sphere.radius = kBallRadius;
    // This path is filled by registerGameResources, which therefore has to run before the scene is
    // built.
    sphere.sharedMaterial = kit::physicMaterial("PhysicsMaterials/Ball");
    auto& ballMesh = ballObject.addComponent<engine::MeshRenderer>();
    ballMesh.mesh = mesh::sphere(kBallRadius, 24, 16);
    ballMesh.sharedMaterial = kit::material("Ball", kWhite, kit::texture("Textures/ball"));
    ballMesh.sharedMaterial->glossiness = 0.1f;
    ballMesh.sharedMaterial->castShadows = false; // BallShadow draws its shadow
    auto& ballShadowObject = s.createObject("BallShadow");
    auto& ballShadowMesh = ballShadowObject.addComponent<engine::MeshRenderer>();
    // As dark as the sun's shadows on the court, with a soft edge as theirs have.
    ballShadowMesh.mesh = mesh::softDisc(kBallRadius, 0.45f * kBallRadius, 0.55f);
    ballShadowMesh.sharedMaterial = kit::material("Ball Shadow", {0, 0, 0, 1}, nullptr, engine::Shading::Transparent);
    ballShadowMesh.sharedMaterial->castShadows = false;
    // The disc is itself a shadow, so it neither casts one nor takes one; otherwise it would
    // darken a second time inside the shadow of something else.
    ballShadowMesh.sharedMaterial->receiveShadows = false;
    auto& ballShadow = ballShadowObject.addComponent<BallShadow>();
    ballShadow.ball = &ballObject;
    ballShadow.sun = &sun;
    auto& bounce = ballObject.addComponent<engine::AudioSource>();
    bounce.clip = clipOrSilence("Audio/bounce");
    auto& ball = ballObject.addComponent<Ball>();
    // A child of the ball, so the particles start wherever the ball is.
    auto& trailObject = s.createObject("Trail", &ballObject);
    auto& trail = trailObject.addComponent<engine::ParticleSystem>();
    trail.lifetime = 0.35f;
    trail.startSize = 0.2f;
    trail.endSize = 0.05f;
    trail.startSpeed = 0.05f;
    trail.startColor = {1.0f, 0.95f, 0.55f, 0.55f};
    trail.texture = kit::texture("Textures/particle");

    // The surface that takes the finger's swipes. It is a trigger, so rays find it but the ball is
    // not stopped by it. At 1.3 units it is nearly five ball diameters wide, so a swipe need not
    // hit the ball exactly. It is an object of its own, not a child of the ball, and the ball gets
    // its address further down.
    auto& touchArea = s.createObject("FingerTouchArea");
    auto& touchBox = touchArea.addComponent<engine::BoxCollider>();
    touchBox.isTrigger = true;
    touchBox.size = {1.3f, 1.3f, 0.05f};

    // --- The user's player ------------------------------------------------------------------
    auto& playerObject = s.createObject("Player");
    // 0.8 behind the ball, at z = 6.2, and so outside the baseline at 5.5.
    playerObject.transform().setPosition({0, 0, kServeZ + 0.8f});
    auto& player = playerObject.addComponent<Player>();
    player.nearSpeedCurve = tuning::nearSpeed();
    player.farSpeedCurve = tuning::farSpeed();
    player.nearAngleCurve = tuning::nearAngle();
    player.farAngleCurve = tuning::farAngle();
    player.serveAngleCurve = tuning::serveAngle();
    player.nearLimit = tuning::kNearLimit;
    player.farLimit = tuning::kFarLimit;
    player.hitAudios = clips("Audio/hit", 4);
    player.hitChicos = shouts(VoiceKeys::maleShouts);
    player.hitChicas = shouts(VoiceKeys::femaleShouts);
    // Two sources on the same object, for strokes and for serves, so that one sound need not cut
    // off the other. Each pointer is taken from addComponent itself, as looking the source up by
    // type could not tell the two apart.
    player.sonidosGolpe = &playerObject.addComponent<engine::AudioSource>();
    player.sonidosSaque = &playerObject.addComponent<engine::AudioSource>();
    player.tutorialSpeed = {-1.52f, 0, 0};
    auto& tutorialBall = s.createObject("TutorialBall");
    // Switched off at once, before it gets its body and shape, so it takes no part in the physics
    // until it is wanted.
    tutorialBall.setActive(false);
    auto& tbBody = tutorialBall.addComponent<engine::Rigidbody>();
    tbBody.mass = 0.1f;
    auto& tbShape = tutorialBall.addComponent<engine::SphereCollider>();
    tbShape.radius = 0.05f;
    // A trigger, so the demonstration ball cannot push the real one.
    tbShape.isTrigger = true;
    auto& tbParticles = tutorialBall.addComponent<engine::ParticleSystem>();
    tbParticles.lifetime = 0.6f;
    tbParticles.startSize = 0.12f;
    tbParticles.startColor = {0.55f, 0.95f, 1.0f, 0.7f};
    tbParticles.texture = kit::texture("Textures/particle");
    player.TutorialBall = &tbParticles;
    player.ball = &ball;

    // Press, drag and release on the touch area go to three operations of the player. They are
    // bound by name, so renaming one in Player means changing the string here.
    auto& trigger = touchArea.addComponent<engine::EventTrigger>();
    trigger.pointerDown = engine::Binding::to(player, "onTouchHit");
    trigger.drag = engine::Binding::to(player, "onTouchMoved");
    trigger.pointerUp = engine::Binding::to(player, "onTouchReleased");

    // --- The opponent -----------------------------------------------------------------------
    auto& oppObject = s.createObject("Opponent");
    oppObject.transform().setPosition({0, 0, kOpponentBaseZ});
    auto& reach = oppObject.addComponent<engine::BoxCollider>();
    reach.isTrigger = true;
    reach.size = {kOpponentReachWidth, kOpponentReachHeight, kOpponentReachDepth};
    // Half the height as centre makes the volume stand on the ground, from 0 to 2.6. In depth it
    // reaches from 0.8 behind the opponent to 0.1 in front, at the start from z = -5.8 to -4.9.
    reach.center = {0, kOpponentReachHeight / 2, -0.35f}; // a little behind: it meets a bounced ball on the rise
    auto& opponent = oppObject.addComponent<Opponent>();
    opponent.ball = &ball;
    opponent.hitChicos = shouts(VoiceKeys::maleShouts);
    opponent.hitChicas = shouts(VoiceKeys::femaleShouts);
    opponent.sonidosSaque = &oppObject.addComponent<engine::AudioSource>();
    opponent.sonidosPelota = &oppObject.addComponent<engine::AudioSource>();
    opponent.sonidosPelota->clip = clipOrSilence("Audio/hit2");
    buildFingerFigure(s, oppObject);
    // The intro clip addresses "dedo_animacion", which the line above has just created below the
    // opponent.
    addOpponentIntro(oppObject);

    // --- The referee --------------------------------------------------------------------------
    auto& refObject = s.createObject("Referee");
    auto& referee = refObject.addComponent<Referee>();
    refObject.addComponent<engine::AudioSource>();
    refObject.addComponent<engine::AudioSource>();
    fillReferee(referee);
    referee.gameGui = &gui;
    referee.ball = &ball;
    referee.cam = &camObject;
    referee.opponent = &oppObject;

    // The ball was made before the player, the opponent and the referee because all three point to
    // it. Its own pointers back to them can be set only now.
    ball.player = &player;
    ball.opponent = &opponent;
    ball.referee = &referee;
    ball.cam = &camObject;
    ball.FingerTouchArea = &touchArea;
    ball.Trail = &trail;
    cameraEvents.referee = &referee;
    cameraEvents.target = &ballObject;

    // The camera's flight at the end of the match: its two middle points, as designed; the
    // ends are taken from where the camera and the figure are.
    auto& winpath = s.createObject("winpath");
    const vec3 winpoints[] = {kCameraPlay, {3.5f, 3.2f, 2.5f}, {2.0f, 1.2f, -2.0f}, {0.5f, 0.25f, -2.6f}};
    // The points are named p0 to p3 in the order of the flight. The parent stays at the origin, so
    // their local and world positions are the same.
    for (int i = 0; i < 4; ++i) {
        std::string point = "p"; // appended, not "p" + ...: GCC 12's -Wrestrict misreads that at -O3
        point += std::to_string(i);
        s.createObject(point, &winpath).transform().setPosition(winpoints[i]);
    }

    // --- The crowd and the limit ----------------------------------------------------------------
    auto& audienceObject = s.createObject("Audience");
    auto& audience = audienceObject.addComponent<Audience>();
    audience.applauseAudios = clips("Audio/applause", 3);
    // Applause and background noise have separate sources, so a burst of clapping can play over
    // the steady sound.
    audience.sonidoAplausos = &audienceObject.addComponent<engine::AudioSource>();
    audience.sonidoFondo = &audienceObject.addComponent<engine::AudioSource>();

    auto& limitObject = s.createObject("Limit");
    // The centre lies at 14 / 2 - 1 = 6, so the volume reaches from y = -1 to 13. Starting below
    // the court keeps a ball resting on the surface well inside instead of on the boundary.
    limitObject.transform().setPosition({0, kLimitHeight / 2 - 1, 0});
    auto& limitBox = limitObject.addComponent<engine::BoxCollider>();
    // As a trigger it does not hold the ball back by itself; Limit has to react to it.
    limitBox.isTrigger = true;
    limitBox.size = {2 * kLimitHalfWidth, kLimitHeight, 2 * kLimitHalfLength};
    auto& limit = limitObject.addComponent<Limit>();
    limit.limited = &ballObject;
    limit.referee = &referee;

    // --- The user interface camera and the finger trail ----------------------------------------
    auto& guiCamObject = s.createObject("GUICamera");
    // Far below the court, with a view only 3 units deep, this camera has nothing of the match in
    // front of it.
    guiCamObject.transform().setPosition({0, -100, 0});
    auto& guiCam = guiCamObject.addComponent<engine::Camera>();
    guiCam.drawsUI = true;
    guiCam.depth = 1;
    // The colour is not cleared, so the interface is drawn over the match camera's picture instead
    // of replacing it.
    guiCam.clearColor = false;
    guiCam.nearClipPlane = 0.1f;
    guiCam.farClipPlane = 3;
    auto& fingerTrail = s.createObject("FingerTrail").addComponent<engine::TrailRenderer>();
    // One unit in front of the interface camera, between its near plane at 0.1 and its far plane
    // at 3. Moving the camera means moving the trail with it.
    fingerTrail.transform().setPosition({0, -100, 1});

    // --- The canvas -------------------------------------------------------------------------------
    auto& canvasObject = s.createObject("Canvas");
    auto& canvas = canvasObject.addComponent<engine::Canvas>();
    // Halfway between scaling by width and by height, so a change of screen shape affects the
    // layout equally from both.
    canvas.matchWidthOrHeight = 0.5f;
    canvasObject.addComponent<engine::GraphicRaycaster>();
    // The two sides mirror each other: the anchor moves from the left corner to the right and the
    // x offset changes sign. A change to one board or badge needs the same change in the other.
    auto& scorePlayer = scoreBoard(s, canvasObject, "score_player", {0, 1}, {205, -48});
    auto& scoreOpponent = scoreBoard(s, canvasObject, "score_opponent", {1, 1}, {-205, -48});
    auto& photoPlayer = badge(s, canvasObject, "photo_player", {0, 1}, {60, -60}, false);
    auto& photoOpponent = badge(s, canvasObject, "photo_opponent", {1, 1}, {-60, -60}, true);
    auto& banner = kit::element(s, canvasObject, "state", {0.5f, 0.62f}, {0, 0}, {600, 130});
    auto& bannerText = kit::label(banner, "", 96, kYellow);
    // Top centre, between the two score boards: clear of both players' names at any width.
    auto& pauseButton = button(s, canvasObject, "pause", {0.5f, 1}, {0, -48}, {72, 64}, "II", gui, "togglePause");
    auto& tutorial = kit::element(s, canvasObject, "Tutorial", {0.5f, 0}, {0, 110}, {700, 60});
    kit::label(tutorial, "Swipe up across the ball to serve!", 34, kWhite);
    tutorial.setActive(false);
    player.Tutorial = &tutorial;
    // Takes the same place as the serve hint above. Both start hidden, and both showing at once
    // would overlap.
    auto& returnHint = kit::element(s, canvasObject, "ReturnHint", {0.5f, 0}, {0, 110}, {760, 60});
    kit::label(returnHint, "Swipe up across the ball to hit it back!", 34, kWhite);
    returnHint.setActive(false);
    player.ReturnHint = &returnHint;
    // The pause menu's backdrop: the match dimmed behind the title and the two buttons.
    // Presses go through it (the only control below is the pause button, which resumes),
    // so the moment the menu starts to fade the court takes swipes again.
    auto& pauseMenu = kit::stretched(s, canvasObject, "PauseMenu");
    plain(pauseMenu, {0.02f, 0.04f, 0.1f, 0.6f}).raycastTarget = false;
    // The menu is hidden twice, by its alpha and by being inactive. Showing it takes both,
    // switching it on and raising the alpha.
    pauseMenu.addComponent<engine::CanvasGroup>().alpha = 0;
    kit::label(kit::element(s, pauseMenu, "Title", {0.5f, 0}, {0, 370}, {700, 110}), "PAUSED", 84, kYellow);
    pauseMenu.setActive(false);
    // This button and "exit" are children of the canvas, not of PauseMenu, so the menu's fade does
    // not reach them. They are made after it, which draws them on top of the backdrop.
    auto& continueButton = button(s, canvasObject, "continueButton", {0.5f, 0}, {0, 640}, {320, 72}, "CONTINUE", gui, "togglePause");
    auto& exitButton = button(s, canvasObject, "exit", {0.5f, 0}, {0, 640}, {320, 72}, "EXIT", gui, "onExit");
    for (engine::Button* b : {&continueButton, &exitButton}) {
        // With the pivot at the bottom edge, y gives the height of that edge above the canvas's
        // lower border: at 640, a button 72 high ends at 712.
        b->gameObject().getComponent<engine::RectTransform>()->pivot = {0.5f, 0};
        b->gameObject().setActive(false);
    }

    // The end screen: shown by the canvas animator when "Won" is set (the match screen's win).
    auto& endScreen = kit::stretched(s, canvasObject, "EndScreen");
    // Inactive and with alpha 0, which agrees with the start of the "EndScreenShow" clip that
    // brings it in.
    endScreen.setActive(false);
    auto& endGroup = endScreen.addComponent<engine::CanvasGroup>();
    endGroup.alpha = 0;
    auto& shade = kit::stretched(s, endScreen, "Shade");
    // Unlike the pause backdrop this one still takes rays, so presses beside the buttons stop here
    // and do not reach the court. It is the first child, so that the pictures and buttons lie
    // above it.
    plain(shade, {0.02f, 0.04f, 0.1f, 0.45f});
    auto& winsObject = kit::element(s, endScreen, "wins", {0.5f, 0.82f}, {0, 0}, {700, 110});
    auto& winsText = kit::label(winsObject, "", 84, kYellow);
    auto& bigPlayer = kit::element(s, endScreen, "big_photo_player", {0.3f, 0.48f}, {0, 0}, {230, 230});
    auto& bigPlayerImage = plain(bigPlayer);
    kit::label(kit::element(s, bigPlayer, "Name", {0.5f, 0}, {0, -24}, {320, 36}), "", 26, kWhite);
    auto& bigOpponent = kit::element(s, endScreen, "big_photo_opponent", {0.7f, 0.48f}, {0, 0}, {230, 230});
    auto& bigOpponentImage = plain(bigOpponent);
    kit::label(kit::element(s, bigOpponent, "Name", {0.5f, 0}, {0, -24}, {320, 36}), "", 26, kWhite);
    // With centred pivots the row leaves 15 units between neighbours: the side buttons end at 175
    // from the middle and this one at 160. A wider button would need new offsets beside it.
    auto& continueWin = button(s, endScreen, "continueWin", {0.5f, 0.14f}, {0, 0}, {320, 76}, "CONTINUE", gui, "onContinueWin");
    button(s, endScreen, "btFacebook", {0.5f, 0.14f}, {-250, 0}, {150, 64}, "SHARE", gui, "onBtFacebook");
    button(s, endScreen, "btTwitter", {0.5f, 0.14f}, {250, 0}, {150, 64}, "TWEET", gui, "onBtTwitter");
    // Added after "EndScreen" and "wins", the objects its clip addresses by path from the canvas.
    addEndScreenAnimator(canvasObject);

    // --- The loader overlay, above everything ----------------------------------------------------
    auto& loader = kit::loaderOverlay(s);

    // The GUI was the first object made, so that others could point to it. What it shows and
    // controls exists only now, and its pointers are filled here in one go.
    gui.canvas = &canvas;
    gui.photo_player = &photoPlayer;
    gui.photo_opponent = &photoOpponent;
    gui.big_photo_player = &bigPlayerImage;
    gui.big_photo_opponent = &bigOpponentImage;
    gui.wins = &winsText;
    gui.continueWin = &continueWin;
    gui.state = &bannerText;
    gui.continueButton = &continueButton;
    gui.pauseButton = &pauseButton;
    gui.pauseMenu = &pauseMenu;
    gui.exit = &exitButton;
    gui.fingerTrail = &fingerTrail;
    gui.GUICamera = &guiCam;
    gui.score_player = &scorePlayer;
    gui.score_opponent = &scoreOpponent;
    gui.Loader = &loader;
    gui.referee = &referee;
    gui.goPlayer = &playerObject;
    gui.goBall = &ballObject;
    gui.goMainCamera = &camObject;
    gui.goCanvas = &canvasObject;
    gui.goOpponent = &oppObject;
    gui.goReferee = &refObject;
    // This has to stay the last step: by now every component is attached and every link set, so
    // whatever wakes when these objects are switched on finds its partners in place. Children go
    // dark with their parents, such as the figure below the opponent and the whole interface below
    // the canvas. The GUI, the light, the crowd, the limit and the interface camera are not in the
    // list and stay active.
    for (GameObject* o : {&playerObject, &ballObject, &camObject, &canvasObject, &oppObject, &refObject}) o->setActive(false);
}

} // namespace game
