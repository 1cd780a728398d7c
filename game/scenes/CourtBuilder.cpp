/*
 * Assembles the playing court under a field object: the solid surface with its painted lines, the
 * net, and the invisible trigger volumes that mark service boxes, back courts, out of play and the
 * spike area. The court is centred on the origin of the field, with x across, z along and the net
 * at z = 0. What is seen and what collides are built separately from the same court dimensions, so
 * a changed dimension moves both together.
 */
#include "game/scenes/CourtBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenes/CourtGeometry.h"
#include "game/scenes/MeshFactory.h"
#include "game/scenes/SceneKit.h"

namespace game {

using namespace court;

namespace {
// Places the object itself at the centre and leaves the box unshifted, so the object's position is
// also the middle of the volume. Without a tag the object keeps its default one, and its name is
// what tells it apart.
engine::GameObject& trigger(engine::Scene& s, engine::GameObject& parent, const char* name, glm::vec3 center, glm::vec3 size,
                            const char* tag = nullptr) {
    auto& o = s.createObject(name, &parent);
    o.transform().setLocalPosition(center);
    auto& box = o.addComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    if (tag) o.setTag(tag);
    return o;
}
} // namespace

void paintCourtLines(engine::Scene& s, engine::GameObject& campo) {
    // One mesh of white strips lying a hair above the surface.
    const float y = 0.004f, w = kLineWidth, t = 0.002f;
    const glm::vec4 white(0.97f, 0.97f, 0.95f, 1);
    // Strips are centred on the court's dimensions, so half of each line's width lies on either
    // side. The baselines are one line width longer than the court to fill the corners where they
    // meet the sidelines. With y = 0.004 and t = 0.002 the paint spans 0.003 to 0.005, clear of
    // the surface at 0, which keeps the two from flickering. The centre marks run 0.2 inwards from
    // the middle of each baseline.
    const mesh::ColoredBox strips[] = {
        {{0, y, kHalfLength}, {2 * kHalfWidth + w, t, w}, white},          // baselines
        {{0, y, -kHalfLength}, {2 * kHalfWidth + w, t, w}, white},
        {{kHalfWidth, y, 0}, {w, t, 2 * kHalfLength}, white},              // sidelines
        {{-kHalfWidth, y, 0}, {w, t, 2 * kHalfLength}, white},
        {{0, y, kServiceLine}, {2 * kHalfWidth, t, w}, white},             // service lines
        {{0, y, -kServiceLine}, {2 * kHalfWidth, t, w}, white},
        {{0, y, 0}, {w, t, 2 * kServiceLine}, white},                      // centre service line
        {{0, y, kHalfLength - 0.1f}, {w, t, 0.2f}, white},                 // centre marks
        {{0, y, -kHalfLength + 0.1f}, {w, t, 0.2f}, white},
    };
    auto& lines = s.createObject("lines", &campo);
    auto& r = lines.addComponent<engine::MeshRenderer>();
    r.mesh = mesh::boxes(strips, std::size(strips));
    r.sharedMaterial = kit::material("Court Lines", {1, 1, 1, 1}, nullptr, engine::Shading::Unlit);
    r.sharedMaterial->castShadows = false;
}

// Builds only the visible net. The collider is added by buildCourt, so a caller using this alone
// gets a net that blocks nothing.
engine::GameObject& buildNet(engine::Scene& s, engine::GameObject& parent) {
    auto& net = s.createObject("Net", &parent);
    net.transform().setLocalPosition({0, kNetHeight / 2, 0});
    auto& nr = net.addComponent<engine::MeshRenderer>();
    nr.mesh = mesh::quad({2 * kNetHalfWidth, kNetHeight}, {2 * kNetHalfWidth * 4, kNetHeight * 4});
    nr.sharedMaterial = kit::material("Net", {1, 1, 1, 1}, kit::texture("Textures/net"), engine::Shading::Transparent);
    // The net is a single flat quad, so without this it would vanish when seen from one end of the
    // court.
    nr.sharedMaterial->doubleSided = true;
    // The band along the top and the posts.
    const mesh::ColoredBox netFrame[] = {
        {{0, kNetHeight / 2 - 0.02f, 0}, {2 * kNetHalfWidth, 0.05f, 0.03f}, {0.96f, 0.96f, 0.96f, 1}},
        {{kNetHalfWidth, 0.03f, 0}, {0.07f, kNetHeight + 0.12f, 0.07f}, {0.2f, 0.25f, 0.22f, 1}},
        {{-kNetHalfWidth, 0.03f, 0}, {0.07f, kNetHeight + 0.12f, 0.07f}, {0.2f, 0.25f, 0.22f, 1}},
    };
    auto& frame = s.createObject("NetFrame", &net);
    auto& fr = frame.addComponent<engine::MeshRenderer>();
    fr.mesh = mesh::boxes(netFrame, std::size(netFrame));
    fr.sharedMaterial = kit::material("Net Frame", {1, 1, 1, 1});
    return net;
}

void buildCourt(engine::Scene& s, engine::GameObject& field) {
    // The surface: a collider whose top is y = 0, well beyond the lines, drawn with the venue's
    // texture (Escenario puts it on the shared material).
    auto& campo = s.createObject("campo", &field);
    auto& surface = campo.addComponent<engine::BoxCollider>();
    surface.size = {2 * kSurfaceHalfWidth, kSurfaceThickness, 2 * kSurfaceHalfLength};
    surface.center = {0, -kSurfaceThickness / 2, 0};
    auto& sr = campo.addComponent<engine::MeshRenderer>();
    sr.mesh = mesh::panel({2 * kSurfaceHalfWidth, 2 * kSurfaceHalfLength}, {4, 5.5f});
    sr.sharedMaterial = kit::material("Court Surface", {1, 1, 1, 1});
    sr.sharedMaterial->castShadows = false;
    paintCourtLines(s, campo);

    auto& net = buildNet(s, field);
    auto& nb = net.addComponent<engine::BoxCollider>();
    // Centred on the net object, which is already at half height, so the box runs from the ground
    // to the top of the net.
    nb.size = {2 * kNetHalfWidth, kNetHeight, kNetThickness};

    // The zones: thin slabs on the surface, found by a downward ray (they are triggers so the
    // ball never bounces on them).
    const float yz = kZoneThickness / 2;
    // Depth of the strip between service line and baseline. Centring it at kServiceLine + back / 2
    // makes it meet the service boxes without a gap or overlap.
    const float back = kHalfLength - kServiceLine;
    trigger(s, field, "fondo1", {0, yz, -(kServiceLine + back / 2)}, {2 * kHalfWidth, kZoneThickness, back});
    trigger(s, field, "saque1", {kHalfWidth / 2, yz, -kServiceLine / 2}, {kHalfWidth, kZoneThickness, kServiceLine});
    trigger(s, field, "saque2", {-kHalfWidth / 2, yz, -kServiceLine / 2}, {kHalfWidth, kZoneThickness, kServiceLine});
    trigger(s, field, "fondo2", {0, yz, kServiceLine + back / 2}, {2 * kHalfWidth, kZoneThickness, back});
    trigger(s, field, "saque4", {-kHalfWidth / 2, yz, kServiceLine / 2}, {kHalfWidth, kZoneThickness, kServiceLine});
    trigger(s, field, "saque3", {kHalfWidth / 2, yz, kServiceLine / 2}, {kHalfWidth, kZoneThickness, kServiceLine});

    // Out of play: walls of volume beyond the sides and the ends.
    const float sideDepth = 2 * kLimitHalfLength, endWidth = 2 * kLimitHalfWidth;
    // Each wall's centre is pushed out by half its thickness, so its inner face lies exactly on
    // the limit: with 3, the side walls fill from kOutBeyondSide to kOutBeyondSide + 3.
    const float wall = 3.0f;
    auto& outs = s.createObject("OutVolumes", &field);
    trigger(s, outs, "OutLeft", {-(kOutBeyondSide + wall / 2), kOutHeight / 2, 0}, {wall, kOutHeight, sideDepth}, "Out");
    trigger(s, outs, "OutRight", {kOutBeyondSide + wall / 2, kOutHeight / 2, 0}, {wall, kOutHeight, sideDepth}, "Out");
    trigger(s, outs, "OutFar", {0, kOutHeight / 2, -(kOutBeyondEnd + wall / 2)}, {endWidth, kOutHeight, wall}, "Out");
    trigger(s, outs, "OutNear", {0, kOutHeight / 2, kOutBeyondEnd + wall / 2}, {endWidth, kOutHeight, wall}, "Out");

    // Starts at the net and covers the positive z side only, reaching half a unit past each
    // sideline.
    trigger(s, field, "SpikeArea", {0, kSpikeHeight / 2, kSpikeDepth / 2}, {2 * kHalfWidth + 1, kSpikeHeight, kSpikeDepth},
            "SpikeArea");
}

} // namespace game
