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

} // namespace game
