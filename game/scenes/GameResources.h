#pragma once
// The resources the game makes in code: the physic materials of the ball and the three
// court surfaces, and the object templates ("Prefabs/...").

namespace engine {
class Runtime;
}

namespace game {

void registerGameResources(engine::Runtime& runtime);

} // namespace game
