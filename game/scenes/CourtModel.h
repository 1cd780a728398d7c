#pragma once
// A table-top model of a venue's court for the venue carousel: the surface with its lines
// ("campo"), the "Net", and below a plain group ("Scenery") a plinth, two little stands and
// the umpire's chair. Built from the match court's own geometry, at model scale. The venue
// screen dresses every direct child but the net in the venue's court texture, which is why
// the decoration sits one level down.

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace game {

engine::GameObject& buildCourtModel(engine::Scene& scene, const char* name, float scale);

} // namespace game
