/*
 * Puts the game's physic materials and prefab templates into the runtime under the path names by
 * which scenes ask for them. Materials are made at once, while a template is registered as a
 * function that fills in the root object it is given. The furniture templates share one helper
 * that adds a rigid body, a box collider and a mesh to a child of that root. Registration has to
 * come before a scene looks up one of these paths, as the match scene does for the ball's
 * material.
 */
#include "game/scenes/GameResources.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CameraMath.h"
#include "engine/render/MeshRenderer.h"
#include "game/presentation/AudienceFinger.h"
#include "game/scenes/FingerModel.h"
#include "game/scenes/MeshFactory.h"
#include "game/scenes/SceneKit.h"

#include <memory>

namespace game {

namespace {
// The key is the prefix plus the name, so "Ball" is found as "PhysicsMaterials/Ball". One number
// fills both friction values of the material.
void addMaterial(engine::Resources& r, const char* name, float bounce, float friction) {
    r.add<engine::PhysicMaterial>(std::string("PhysicsMaterials/") + name,
                                  std::make_shared<engine::PhysicMaterial>(engine::PhysicMaterial{name, bounce, friction, friction}));
}

// A loose prop: a box-shaped rigid body the ball can knock about.
engine::GameObject& prop(engine::GameObject& root, const char* name, glm::vec3 position, glm::vec3 size, float mass,
                         const std::shared_ptr<engine::Mesh>& meshShape, const std::shared_ptr<engine::Material>& mat) {
    // Created as a child of the template's root, so `position` is relative to wherever the prefab
    // is placed.
    auto& o = root.runtime().createObject(name, &root);
    o.transform().setLocalPosition(position);
    auto& rb = o.addComponent<engine::Rigidbody>();
    rb.mass = mass;
    auto& box = o.addComponent<engine::BoxCollider>();
    box.size = size;
    // Raised by half its height so that the box stands on the object's origin: the chair, 2.5
    // high, has its centre at 1.25 and reaches from 0 to 2.5.
    box.center = {0, size.y / 2, 0};
    box.sharedMaterial = std::make_shared<engine::PhysicMaterial>(engine::PhysicMaterial{"Wood", 0.3f, 0.7f, 0.7f});
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.mesh = meshShape;
    r.sharedMaterial = mat;
    return o;
}

void buildRefereeChair(engine::GameObject& root) {
    const glm::vec4 wood(0.55f, 0.38f, 0.22f, 1), green(0.12f, 0.38f, 0.2f, 1), white(0.95f, 0.95f, 0.92f, 1);
    const mesh::ColoredBox parts[] = {
        {{-0.3f, 0.75f, -0.3f}, {0.08f, 1.5f, 0.08f}, wood}, {{0.3f, 0.75f, -0.3f}, {0.08f, 1.5f, 0.08f}, wood},
        {{-0.3f, 0.75f, 0.3f}, {0.08f, 1.5f, 0.08f}, wood},  {{0.3f, 0.75f, 0.3f}, {0.08f, 1.5f, 0.08f}, wood},
        {{0, 1.5f, 0}, {0.75f, 0.08f, 0.75f}, green},          {{0.33f, 1.85f, 0}, {0.08f, 0.7f, 0.75f}, green},
        {{0, 0.5f, 0.3f}, {0.6f, 0.05f, 0.05f}, wood},          {{0, 1.0f, 0.3f}, {0.6f, 0.05f, 0.05f}, wood},
        {{0, 2.45f, 0}, {0.9f, 0.05f, 0.9f}, white},            {{0.3f, 2.2f, 0.3f}, {0.04f, 0.5f, 0.04f}, white},
    };
    // The parts are merged into one mesh, built once and shared by later chairs. Collision uses
    // the single box passed to prop() instead, so the gaps between the legs are solid to the ball.
    static auto shape = mesh::boxes(parts, std::size(parts));
    static auto mat = kit::material("Referee Chair", {1, 1, 1, 1}, kit::texture("Textures/wood"));
    // With the root at the court's centre, the box begins at x = 3.55 - 0.4 = 3.15, just outside
    // the net posts at 3.0.
    prop(root, "chair", {3.55f, 0, 0.2f}, {0.8f, 2.5f, 0.8f}, 4.0f, shape, mat);
}

void buildBenches(engine::GameObject& root) {
    const glm::vec4 wood(0.6f, 0.42f, 0.25f, 1), metal(0.3f, 0.32f, 0.35f, 1);
    const mesh::ColoredBox parts[] = {
        {{0, 0.42f, 0}, {0.45f, 0.06f, 1.8f}, wood},     {{-0.2f, 0.7f, 0}, {0.06f, 0.45f, 1.8f}, wood},
        {{0, 0.2f, 0.8f}, {0.4f, 0.4f, 0.06f}, metal},   {{0, 0.2f, -0.8f}, {0.4f, 0.4f, 0.06f}, metal},
    };
    static auto shape = mesh::boxes(parts, std::size(parts));
    static auto mat = kit::material("Benches", {1, 1, 1, 1}, kit::texture("Textures/wood"));
    prop(root, "bench_left", {-3.9f, 0, 1.6f}, {0.5f, 0.9f, 1.8f}, 6.0f, shape, mat);
    auto& right = prop(root, "bench_right", {3.9f, 0, 1.6f}, {0.5f, 0.9f, 1.8f}, 6.0f, shape, mat);
    // Both benches use the same mesh, whose backrest is on its -x side. The half turn puts the
    // right bench's backrest on +x, so both backs point away from the court.
    right.transform().setLocalRotation(engine::CameraMath::angleAxis(3.14159265f, glm::vec3(0, 1, 0)));
}

// The finger supplies only the look; AudienceFinger is added to the same root.
void buildAudienceFinger(engine::GameObject& root) {
    buildCrowdFinger(root);
    root.addComponent<AudienceFinger>();
}
} // namespace

void registerGameResources(engine::Runtime& rt) {
    auto& r = rt.resources();
    // Of the three surfaces concrete bounces highest (0.74), clay has the most friction (0.9), and
    // grass has the least of both.
    addMaterial(r, "Court Grass", 0.6f, 0.45f);
    addMaterial(r, "Court Concrete", 0.74f, 0.6f);
    addMaterial(r, "Court Clay", 0.68f, 0.9f);
    addMaterial(r, "Ball", 0.8f, 0.3f);
    rt.registerTemplate("Prefabs/Referee Chair", buildRefereeChair);
    rt.registerTemplate("Prefabs/Benches", buildBenches);
    rt.registerTemplate("Prefabs/AudienceFinger", buildAudienceFinger);
}

} // namespace game
