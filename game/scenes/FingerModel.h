#pragma once
// The finger figures. The opponent's figure is a finger with a face, a nail and two arms
// (one holding a racket): below its object, "dedo_animacion" carries the animation with the
// clips "idle", "pegar jump", "hit_left", "hit_right", "hit_straight", "lose",
// "shake_head" and "wait", and "dedo_enemigo" is the skinned body that wears a character's
// skin. The crowd's finger is a simpler, smaller figure.

#include <memory>

namespace engine {
class AnimationClip;
class GameObject;
class Scene;
} // namespace engine

namespace game {

// Builds the figure below `root` (facing +z) and returns the object with the animation.
engine::GameObject& buildFingerFigure(engine::Scene& scene, engine::GameObject& root);
void buildCrowdFinger(engine::GameObject& root);

} // namespace game
