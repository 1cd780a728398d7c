// The "field" scene: the venue's scenery object "Field", dressed by Escenario for the
// chosen venue, with the court, the net, the speed board and the stands around.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/CameraMath.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/presentation/Escenario.h"
#include "game/presentation/Jump.h"
#include "game/scenes/CourtBuilder.h"
#include "game/scenes/CourtGeometry.h"
#include "game/scenes/FingerModel.h"
#include "game/scenes/MeshFactory.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Scenes.h"

namespace game {

namespace {
void buildSpeedBoard(engine::Scene& s, engine::GameObject& field) {
    auto& board = s.createObject("Tennis_Speedtracker", &field);
    board.transform().setLocalPosition({-court::kHalfWidth - 1.6f, 0, -court::kServiceLine});
    const mesh::ColoredBox parts[] = {
        {{0, 0.55f, 0}, {1.3f, 0.5f, 0.12f}, {0.08f, 0.09f, 0.12f, 1}},
        {{-0.55f, 0.15f, 0}, {0.07f, 0.6f, 0.07f}, {0.3f, 0.32f, 0.35f, 1}},
        {{0.55f, 0.15f, 0}, {0.07f, 0.6f, 0.07f}, {0.3f, 0.32f, 0.35f, 1}},
    };
    auto& r = board.addComponent<engine::MeshRenderer>();
    r.mesh = mesh::boxes(parts, std::size(parts));
    r.sharedMaterial = kit::material("Speed Board", {1, 1, 1, 1});
    board.transform().setLocalRotation(engine::CameraMath::angleAxis(0.35f, glm::vec3(0, 1, 0)));
    auto& textObject = s.createObject("SpeedText", &board);
    textObject.transform().setLocalPosition({0, 0.55f, 0.07f});
    auto& text = textObject.addComponent<engine::TextMesh>();
    text.characterSize = 0.28f;
    text.color = {1.0f, 0.72f, 0.1f, 1};
}

void buildStands(engine::Scene& s, engine::GameObject& field) {
    // Decoration, kept below a plain group so the venue's texture never lands on it.
    auto& scenery = s.createObject("Scenery", &field);
    const glm::vec4 seat(0.75f, 0.78f, 0.82f, 1), wall(0.22f, 0.42f, 0.3f, 1);
    // The steps lie under the crowd's seats (Audience): its side stands mirror each other
    // about x = -0.05, so the two sides stand alike, 4.9 from that line, and run from
    // z = -10.6 (the last row's first seat) to 6.
    std::vector<mesh::ColoredBox> parts;
    for (int i = 0; i < 5; ++i) {
        const float step = static_cast<float>(i);
        parts.push_back({{0, 1.2f + 0.35f * step, -6.3f - 1.05f * step}, {16.0f, 0.35f, 1.05f}, seat}); // behind the far end
        parts.push_back({{-5.0f - 1.05f * step, 1.2f + 0.35f * step, -2.3f}, {1.05f, 0.35f, 16.6f}, seat});
        parts.push_back({{4.9f + 1.05f * step, 1.2f + 0.35f * step, -2.3f}, {1.05f, 0.35f, 16.6f}, seat});
    }
    parts.push_back({{0, 0.5f, -6.2f}, {16.0f, 1.0f, 0.2f}, wall});
    parts.push_back({{-4.9f, 0.5f, -2.3f}, {0.2f, 1.0f, 16.6f}, wall});
    parts.push_back({{4.8f, 0.5f, -2.3f}, {0.2f, 1.0f, 16.6f}, wall});
    auto& stands = s.createObject("Stands", &scenery);
    auto& r = stands.addComponent<engine::MeshRenderer>();
    r.mesh = mesh::boxes(parts.data(), parts.size());
    r.sharedMaterial = kit::material("Stands", {1, 1, 1, 1}, kit::texture("Textures/stands"));
    // Two ball kids who hop now and then.
    for (int i = 0; i < 2; ++i) {
        auto& kid = s.createObject(i == 0 ? "BallKidLeft" : "BallKidRight", &scenery);
        kid.transform().setLocalPosition({i == 0 ? -3.4f : 3.4f, 0, -5.8f});
        kid.transform().setLocalScale(glm::vec3(0.55f));
        buildCrowdFinger(kid);
        kid.addComponent<Jump>();
    }
}
} // namespace

void buildFieldScene(engine::Scene& s) {
    auto& field = s.createObject("Field");
    buildCourt(s, field);
    buildSpeedBoard(s, field);
    buildStands(s, field);
    // Escenario last: it dresses the children above when the scene's build ends.
    field.addComponent<Escenario>();
}

} // namespace game
