#pragma once
// The scene builders of the game.

namespace engine {
class Runtime;
class GameObject;
class Scene;
} // namespace engine

namespace game {

void buildGameScene(engine::Scene& scene);
void buildFieldScene(engine::Scene& scene);
void buildMenuScene(engine::Scene& scene);
void buildTournamentScene(engine::Scene& scene);
// One photo of the tournament screen's ladder of opponents ("Prefabs/TournamentPhoto").
void buildTournamentPhoto(engine::GameObject& root);
void buildSelectLocationScene(engine::Scene& scene);
void buildSelectPlayerScene(engine::Scene& scene);
// A ball dropped on a court, each bounce logged: shows the runtime at work on its own.
void registerDemo(engine::Runtime& runtime);

} // namespace game
