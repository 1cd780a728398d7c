/*
 * Builds the finger figures out of capsules, boxes and scaled spheres, and keys the opponent's
 * animation clips in code. The opponent's figure is a chain of nested objects, and its clips
 * address them by name path from the object that carries the Animation, so a renamed or moved
 * object has to be changed in the clips too. Meshes are made on first use and shared by later
 * figures, while the objects and clips are made anew for each one. The crowd's finger is one mesh
 * placed straight on the object it is given, with no children and no clips.
 */
#include "game/scenes/FingerModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenes/MeshFactory.h"
#include "game/scenes/SceneKit.h"

namespace game {

namespace {
using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::WrapMode;

constexpr float kBodyRadius = 0.3f;
constexpr float kBodyHeight = 1.35f;

// A curve through (time, value) pairs with flat ends and smooth slopes between.
AnimationCurve keys(std::initializer_list<std::pair<float, float>> points) {
    // Each key starts with zero slopes. The loop below replaces those of the inner keys, which
    // leaves the first and last flat.
    std::vector<engine::Keyframe> k;
    for (auto [t, v] : points) k.push_back({t, v, 0, 0});
    // An inner key takes the slope of the line between its two neighbours. For the keys (0, 0),
    // (0.5, 28), (1.6, 28) in "lose", the slope at 0.5 is 28 / 1.6 = 17.5, so the held pose swells
    // a little past 28 and is not quite still. Keys two places apart must differ in time, or this
    // divides by zero. Writing i + 1 < size rather than i < size - 1 also keeps an empty list from
    // wrapping round.
    for (std::size_t i = 1; i + 1 < k.size(); ++i) {
        const float slope = (k[i + 1].value - k[i - 1].value) / (k[i + 1].time - k[i - 1].time);
        k[i].inTangent = k[i].outTangent = slope;
    }
    return AnimationCurve(std::move(k));
}

// Paths start below "dedo_animacion", the object these clips are added to, and must match the
// names buildFingerFigure gives. Rotations are in degrees. The clips move the body and the arms,
// not the figure's root, so the root's own position stays free for whoever moves the opponent
// about the court.
void addClips(engine::Animation& anim) {
    const char* body = "dedo_enemigo";
    const char* armR = "dedo_enemigo/arm_r";
    const char* armL = "dedo_enemigo/arm_l";

    // The first and last keys of a looping clip are equal, and keys() makes both ends flat, so the
    // loop closes without a jump in value or speed.
    AnimationClip idle("idle", WrapMode::Loop);
    idle.setCurve(body, AnimatedProperty::ScaleY, keys({{0, 1}, {0.6f, 1.03f}, {1.2f, 1}}));
    idle.setCurve(body, AnimatedProperty::RotationZ, keys({{0, -2}, {0.6f, 2}, {1.2f, -2}}));
    idle.setCurve(armR, AnimatedProperty::RotationZ, keys({{0, 20}, {0.6f, 26}, {1.2f, 20}}));
    anim.addClip(std::move(idle));

    AnimationClip wait("wait", WrapMode::Loop);
    wait.setCurve(body, AnimatedProperty::PositionY, keys({{0, 0}, {0.25f, 0.08f}, {0.5f, 0}}));
    wait.setCurve(body, AnimatedProperty::ScaleY, keys({{0, 1}, {0.25f, 0.96f}, {0.5f, 1}}));
    anim.addClip(std::move(wait));

    // The body first turns against the stroke, then through it, then back to rest. With turn = 45
    // it goes to -27 degrees at 0.12 s, to 45 at 0.3 s and to 0 at 0.55 s, leaning 11.25 at the
    // stroke. With turn = 0 both body curves stay at zero and only the arm swings.
    auto swing = [&](const char* name, float turn) {
        AnimationClip c(name, WrapMode::Once);
        c.setCurve(body, AnimatedProperty::RotationY, keys({{0, 0}, {0.12f, -turn * 0.6f}, {0.3f, turn}, {0.55f, 0}}));
        c.setCurve(armR, AnimatedProperty::RotationX, keys({{0, 0}, {0.12f, 40}, {0.3f, -70}, {0.55f, 0}}));
        c.setCurve(body, AnimatedProperty::RotationZ, keys({{0, 0}, {0.3f, turn * 0.25f}, {0.55f, 0}}));
        anim.addClip(std::move(c));
    };
    swing("hit_left", 45);
    swing("hit_right", -45);
    swing("hit_straight", 0);

    AnimationClip jump("pegar jump", WrapMode::Once);
    jump.setCurve(body, AnimatedProperty::PositionY, keys({{0, 0}, {0.22f, 0.55f}, {0.45f, 0}}));
    // The scale runs 0.05 s longer than the jump: the body is squashed to 0.92 at 0.45 s, just as
    // the height returns to 0, and needs the rest to recover its shape.
    jump.setCurve(body, AnimatedProperty::ScaleY, keys({{0, 0.9f}, {0.1f, 1.08f}, {0.4f, 1}, {0.45f, 0.92f}, {0.5f, 1}}));
    // The arms start and end at the 20 and -20 degrees buildFingerFigure poses them at, so the
    // clip begins and ends without a jerk.
    jump.setCurve(armR, AnimatedProperty::RotationZ, keys({{0, 20}, {0.22f, 150}, {0.45f, 20}}));
    jump.setCurve(armL, AnimatedProperty::RotationZ, keys({{0, -20}, {0.22f, -150}, {0.45f, -20}}));
    anim.addClip(std::move(jump));

    // The bow is held between 0.5 and 1.6 s, with the same times in both curves so that the squash
    // goes with the tilt.
    AnimationClip lose("lose", WrapMode::Once);
    lose.setCurve(body, AnimatedProperty::RotationX, keys({{0, 0}, {0.5f, 28}, {1.6f, 28}, {2.0f, 0}}));
    lose.setCurve(body, AnimatedProperty::ScaleY, keys({{0, 1}, {0.5f, 0.9f}, {1.6f, 0.9f}, {2.0f, 1}}));
    anim.addClip(std::move(lose));

    AnimationClip shake("shake_head", WrapMode::Once);
    shake.setCurve(body, AnimatedProperty::RotationY,
                   keys({{0, 0}, {0.15f, 22}, {0.35f, -22}, {0.55f, 22}, {0.75f, -22}, {0.9f, 0}}));
    shake.setCurve(body, AnimatedProperty::RotationX, keys({{0, 0}, {0.3f, 10}, {0.9f, 0}}));
    anim.addClip(std::move(shake));
}

// A function-local static, made on the first call and then shared. The reference gives access to
// the shared pointer itself, so assigning through it would change the body of figures built later.
std::shared_ptr<engine::Mesh>& bodyMesh() {
    static auto m = mesh::capsule(kBodyRadius, kBodyHeight, 28, 8);
    return m;
}
} // namespace

engine::GameObject& buildFingerFigure(engine::Scene& s, engine::GameObject& root) {
    auto& animated = s.createObject("dedo_animacion", &root);
    auto& body = s.createObject("dedo_enemigo", &animated);
    auto& skin = body.addComponent<engine::SkinnedMeshRenderer>();
    skin.mesh = bodyMesh();
    // Asked for once per figure and not kept in a static, unlike the arms' material below.
    skin.sharedMaterial = kit::material("Finger Skin", {1, 1, 1, 1});
    skin.sharedMaterial->glossiness = 0.35f;

    const glm::vec4 skinTone(0.96f, 0.78f, 0.64f, 1);
    static auto armMesh = mesh::capsule(0.07f, 0.5f, 12, 4);
    static auto armMat = kit::material("Finger Arms", skinTone);
    for (int side = 0; side < 2; ++side) {
        auto& arm = s.createObject(side == 0 ? "arm_r" : "arm_l", &body);
        // The frame is left-handed: facing +z, the figure's right is +x. Each arm hangs from
        // its shoulder, a little away from the body.
        arm.transform().setLocalPosition({side == 0 ? kBodyRadius : -kBodyRadius, 0.75f, 0});
        arm.transform().setLocalRotation(engine::AnimationClip::eulerToQuaternion({0, 0, side == 0 ? 20.0f : -20.0f}));
        auto& limb = s.createObject("limb", &arm);
        // The limb is offset below the arm object, so turning the arm swings the limb about the
        // shoulder and not about the limb's own origin. The clips rely on this, as they rotate
        // only "arm_r" and "arm_l".
        limb.transform().setLocalPosition({0, -0.5f, 0});
        auto& r = limb.addComponent<engine::MeshRenderer>();
        r.mesh = armMesh;
        r.sharedMaterial = armMat;
        if (side == 0) {
            // The racket in the right hand: a grip, and an oval head of strings in a red rim.
            const mesh::ColoredBox grip[] = {
                {{0, -0.05f, 0}, {0.035f, 0.28f, 0.035f}, {0.15f, 0.15f, 0.18f, 1}},
                {{0, -0.2f, 0}, {0.026f, 0.06f, 0.05f}, {0.85f, 0.15f, 0.12f, 1}},
            };
            // These statics are initialised when the first right arm is built. Later figures reuse
            // them, although the grip array itself is filled again each time.
            static auto gripMesh = mesh::boxes(grip, std::size(grip));
            static auto gripMat = kit::material("Racket", {1, 1, 1, 1});
            static auto oval = mesh::sphere(1, 20, 10);
            static auto rimMat = kit::material("Racket Rim", {0.85f, 0.15f, 0.12f, 1});
            static auto stringsMat = kit::material("Racket Strings", {0.95f, 0.95f, 0.88f, 1});
            auto& rk = s.createObject("racket", &limb);
            // Turned about the handle so that the strings face forwards, as they meet the
            // ball, instead of showing their edge to whoever faces the figure.
            rk.transform().setLocalRotation(engine::AnimationClip::eulerToQuaternion({0, 75, 0}));
            auto& rr = rk.addComponent<engine::MeshRenderer>();
            rr.mesh = gripMesh;
            rr.sharedMaterial = gripMat;
            // The strings stand a little proud of the rim on both faces, the rim shows round them.
            const struct {
                const char* name;
                // Half sizes, applied as scale to a sphere of radius 1. The strings are 0.006
                // thicker than the rim on each face but 0.025 smaller all round, which leaves a
                // red ring of that width.
                glm::vec3 radii;
                const std::shared_ptr<engine::Material>* material;
            } head[] = {{"rim", {0.02f, 0.165f, 0.135f}, &rimMat}, {"strings", {0.026f, 0.14f, 0.11f}, &stringsMat}};
            for (const auto& part : head) {
                auto& o = s.createObject(part.name, &rk);
                // The head reaches up to -0.38 + 0.165 = -0.215 and the red piece of the grip down
                // to -0.23, so the two overlap slightly and no gap shows.
                o.transform().setLocalPosition({0, -0.38f, 0});
                o.transform().setLocalScale(part.radii);
                auto& r = o.addComponent<engine::MeshRenderer>();
                r.mesh = oval;
                r.sharedMaterial = *part.material;
            }
        }
    }
    // The Animation sits on the parent of the body, since the clips' paths begin with
    // "dedo_enemigo".
    auto& anim = animated.addComponent<engine::Animation>();
    addClips(anim);
    return animated;
}

// One mesh and one material serve the whole crowd, so changing either on one finger would change
// them all. The renderer goes on `root` itself, and the caller sets place and scale there.
void buildCrowdFinger(engine::GameObject& root) {
    static auto m = mesh::capsule(0.14f, 0.6f, 14, 4);
    static auto mat = kit::material("Crowd Finger", {1, 1, 1, 1}, kit::texture("Textures/crowd_finger"));
    auto& r = root.addComponent<engine::MeshRenderer>();
    r.mesh = m;
    r.sharedMaterial = mat;
}

} // namespace game
