#pragma once
// The ball's shadow on the court: a soft ellipse laid on the ground where the sun casts it.
// The ball is too small for the sun's shadow map to draw round (a few texels, filtered in
// four taps, come out as a ragged star), and its shadow is how a player reads its height
// and where it will bounce. The ball's own renderer casts no shadow into the map, so there
// is one shadow, this one. It shows while the ball does and stays on the ground plane
// (y = 0): over a bench or the net it is hidden under them rather than laid on top.
//
// The object's MeshRenderer draws a disc of the ball's radius (mesh::softDisc); this
// component moves it under the ball each frame and stretches it along the sun's bearing, as
// a sphere's shadow is stretched by a sun lower than overhead.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Light;
}

namespace game {

class BallShadow : public engine::Component {
public:
    engine::Ref<engine::GameObject> ball;
    engine::Ref<engine::Light> sun; // the scene's sun; none: straight overhead
    // Above the court's surface and its painted lines, so neither hides the shadow.
    float lift = 0.008f;

    void lateUpdate() override;
};

} // namespace game
