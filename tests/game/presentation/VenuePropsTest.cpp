// The venue's loose props: knocked about during a point, put back before the next serve.
#include <cmath>

#include <gtest/gtest.h>

#include "tests/game/players/support/MatchScene.h"

namespace game::testing {
namespace {

class VenuePropsTest : public MatchScene {
    void beforeLoad() override { DataStore::setFirstTime(false); }
};

TEST_F(VenuePropsTest, AKnockedPropStandsBackInPlaceAtTheNextServe) {
    untilUserServe();
    Escenario* venue = Escenario::goinstance->getComponent<Escenario>();
    ASSERT_NE(venue, nullptr);
    ASSERT_NE(venue->props, nullptr);
    ASSERT_GT(venue->props->childCount(), 0u);
    ASSERT_EQ(venue->initialPositions.size(), venue->props->childCount());
    engine::GameObject& prop = venue->props->child(0);
    auto* body = prop.getComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);

    // A knock outwards, away from the court.
    body->setVelocity({prop.transform().position().x > 0 ? 3.0f : -3.0f, 2, 0});
    body->setAngularVelocity({0, 0, 4});
    seconds(0.5f);
    ASSERT_GT(glm::distance(prop.transform().position(), venue->initialPositions[0]), 0.3f);

    // A soft serve into the user's own half: a fault, and 3 s later the serve comes again.
    press(ballOnScreen());
    release(ballOnScreen());
    ASSERT_TRUE(untilCalls(1, 3));
    ASSERT_TRUE(runUntil([&] { return player->_isServe; }, 3.5f));
    EXPECT_LT(glm::distance(prop.transform().position(), venue->initialPositions[0]), 1e-3f);
    EXPECT_GT(std::abs(glm::dot(prop.transform().rotation(), venue->initialRotations[0])), 1 - 1e-5f);
    frames(30);
    EXPECT_LT(glm::distance(prop.transform().position(), venue->initialPositions[0]), 0.01f); // at rest there
}

} // namespace
} // namespace game::testing
