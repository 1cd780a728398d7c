#include "game/scenes/CourtModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenes/CourtBuilder.h"
#include "game/scenes/CourtGeometry.h"
#include "game/scenes/MeshFactory.h"
#include "game/scenes/SceneKit.h"

#include <vector>

namespace game {

namespace {
using namespace court;
using glm::vec3;
using glm::vec4;

// The playing surface reaches this far beyond the lines (court units).
constexpr float kApronSide = 1.1f;
constexpr float kApronEnd = 1.5f;
constexpr float kSurfaceHalfX = kHalfWidth + kApronSide;
constexpr float kSurfaceHalfZ = kHalfLength + kApronEnd;

void buildScenery(engine::Scene& s, engine::GameObject& root) {
    auto& scenery = s.createObject("Scenery", &root);
    const vec4 plinth(0.16f, 0.2f, 0.26f, 1), rim(0.92f, 0.93f, 0.95f, 1);
    const vec4 seat(0.2f, 0.42f, 0.78f, 1), seatLight(0.9f, 0.92f, 0.95f, 1), wall(0.16f, 0.42f, 0.3f, 1);
    const vec4 wood(0.55f, 0.38f, 0.22f, 1), green(0.12f, 0.38f, 0.2f, 1);
    std::vector<mesh::ColoredBox> parts;
    // The plinth the model stands on, with a pale rim round its top.
    parts.push_back({{-0.75f, -0.36f, 0}, {2 * kSurfaceHalfX + 2.3f, 0.7f, 2 * kSurfaceHalfZ + 0.8f}, plinth});
    parts.push_back({{-0.75f, -0.05f, 0}, {2 * kSurfaceHalfX + 2.4f, 0.06f, 2 * kSurfaceHalfZ + 0.9f}, rim});
    // A stand of four rows along the far side, behind a low green wall.
    parts.push_back({{-kSurfaceHalfX - 0.15f, 0.25f, 0}, {0.2f, 0.5f, 2 * kSurfaceHalfZ - 1.0f}, wall});
    for (int row = 0; row < 4; ++row) {
        const float r = static_cast<float>(row);
        parts.push_back({{-kSurfaceHalfX - 0.55f - 0.45f * r, 0.3f + 0.28f * r, 0},
                         {0.45f, 0.6f + 0.56f * r, 2 * kSurfaceHalfZ - 2.0f},
                         row % 2 == 0 ? seat : seatLight});
    }
    // The umpire's chair by the net, on the near side.
    const float cx = kHalfWidth + 0.7f;
    for (float dx : {-0.25f, 0.25f})
        for (float dz : {-0.25f, 0.25f}) parts.push_back({{cx + dx, 0.6f, dz}, {0.08f, 1.2f, 0.08f}, wood});
    parts.push_back({{cx, 1.2f, 0}, {0.65f, 0.08f, 0.65f}, green});
    parts.push_back({{cx + 0.28f, 1.5f, 0}, {0.08f, 0.55f, 0.65f}, green});
    auto& r = s.createObject("Stands", &scenery).addComponent<engine::MeshRenderer>();
    r.mesh = mesh::boxes(parts.data(), parts.size());
    r.sharedMaterial = kit::material("Court Model Scenery", {1, 1, 1, 1});
}
} // namespace

engine::GameObject& buildCourtModel(engine::Scene& s, const char* name, float scale) {
    auto& root = s.createObject(name);
    root.transform().setLocalScale(vec3(scale));

    // The surface: dressed in the venue's texture, repeating as densely as on the match court.
    auto& campo = s.createObject("campo", &root);
    auto& surface = campo.addComponent<engine::MeshRenderer>();
    const float tile = 2 * kSurfaceHalfWidth / 4; // court units per repeat of the match court
    surface.mesh = mesh::panel({2 * kSurfaceHalfX, 2 * kSurfaceHalfZ}, {2 * kSurfaceHalfX / tile, 2 * kSurfaceHalfZ / tile});
    surface.sharedMaterial = kit::material("Court Model Surface", {1, 1, 1, 1}, kit::texture("nivel1"));
    surface.sharedMaterial->castShadows = false;
    paintCourtLines(s, campo);
    buildNet(s, root);
    buildScenery(s, root);
    return root;
}

} // namespace game
