#pragma once
// Builds the court under the venue's scenery object: the surface "campo" with its painted
// lines, the "Net", the six zone slabs a downward ray finds, the "Out" volumes around the
// court and the "SpikeArea" volume at the user's net, all from CourtGeometry.h.

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace game {

void buildCourt(engine::Scene& scene, engine::GameObject& field);
// The parts that are only seen, for court models that are not played on: the painted lines
// (a child "lines" of `campo`) and the "Net" with its band and posts below `parent`.
void paintCourtLines(engine::Scene& scene, engine::GameObject& campo);
engine::GameObject& buildNet(engine::Scene& scene, engine::GameObject& parent);

} // namespace game
