// The finger figures of the menu screens, headless: each one stands with its face (its +z
// side, where the skin's face is painted) turned to the camera that shows it, not its nail,
// and holds its racket in its right hand, as the opponent does in the match (the same figure).
#include <ostream>
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "tests/game/screens/support/MenuScreenScene.h"

namespace {

struct Figure {
    const char* scene;
    const char* figure; // the figure's root
    const char* camera; // the camera it is seen through
};
void PrintTo(const Figure& f, std::ostream* os) { *os << f.scene << " " << f.figure; }
const Figure kFigures[] = {
    {"menu_main", "MenuFinger", "Main Camera"},
    {"menu_selectplayer", "Finger", "WindowCamera"},
    {"menu_tournament", "Player", "Main Camera"},
    {"menu_tournament", "Opponent", "Main Camera"},
};

class FigureFacingTest : public ::testing::TestWithParam<Figure>, protected game::testing::MenuScreenScene {
protected:
    void SetUp() override { open(GetParam().scene); }
    void TearDown() override { close(); }
};

TEST_P(FigureFacingTest, ShowsItsFaceToTheCamera) {
    engine::GameObject* root = rt->find(GetParam().figure);
    ASSERT_NE(root, nullptr);
    engine::GameObject* body = root->findDeep("dedo_enemigo");
    ASSERT_NE(body, nullptr);
    engine::GameObject* camera = rt->find(GetParam().camera);
    ASSERT_NE(camera, nullptr);
    const engine::Transform& t = body->transform();
    glm::vec3 facing = t.forward(), toCamera = camera->transform().position() - t.position();
    facing.y = toCamera.y = 0;
    // Within 60 degrees of square on, seen from above.
    EXPECT_GT(glm::dot(glm::normalize(facing), glm::normalize(toCamera)), 0.5f);
}

TEST_P(FigureFacingTest, HoldsTheRacketInItsRightHand) {
    engine::GameObject* root = rt->find(GetParam().figure);
    ASSERT_NE(root, nullptr);
    engine::GameObject* body = root->findDeep("dedo_enemigo");
    engine::GameObject* racket = root->findDeep("racket");
    auto* camera = rt->find(GetParam().camera)->getComponent<engine::Camera>();
    ASSERT_TRUE(body && racket && camera);
    // Facing the camera, the figure's right hand is on the viewer's left.
    const glm::vec3 bodyOnScreen = camera->worldToScreenPoint(body->transform().position());
    const glm::vec3 racketOnScreen = camera->worldToScreenPoint(racket->transform().position());
    EXPECT_LT(racketOnScreen.x, bodyOnScreen.x);
}

INSTANTIATE_TEST_SUITE_P(Screens, FigureFacingTest, ::testing::ValuesIn(kFigures), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.scene; *c; ++c)
        if (*c != '_') name += *c;
    return name + info.param.figure;
});

} // namespace
