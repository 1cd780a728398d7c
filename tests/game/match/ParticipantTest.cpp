/*
 * Checks the record of one player: its state when new, what a clone takes over and what it starts
 * afresh, and the winning figure made from its ratings plus a random draw.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/match/Participant.h"

namespace game {
namespace {

TEST(Participant, StartsOutsideAnyTournament) {
    // The four ratings are speed, acc, risk and force, in that order, followed by fame.
    Participant p("ecce", "Ecce Finger", 0.65f, 0.4f, 0.45f, 0.2f, 1, "spain", "hombre");
    EXPECT_FALSE(p.isUser);
    EXPECT_EQ(p.kickedOutInRound, Participant::NOT_KICKED);
    EXPECT_EQ(p.kickedOutInRound, -1);
    EXPECT_EQ(p.fame(), 1);
    EXPECT_EQ(p.skinName(), "PlayerSkin/textura_ecce");
}

TEST(Participant, CloneIsANewEntrantWithFreshFlags) {
    Participant original("knuckleby", "Pinkette Knuckleby", 1.1f, 1.2f, 0.1f, 0.9f, 3, "usa", "mujer");
    // Both flags are moved off their defaults, so a clone that copied them would be caught.
    original.isUser = true;
    original.kickedOutInRound = 4;

    const auto copy = original.clone();
    ASSERT_NE(copy.get(), &original);
    EXPECT_FALSE(copy->isUser);
    EXPECT_EQ(copy->kickedOutInRound, Participant::NOT_KICKED);
    EXPECT_EQ(copy->alias, "knuckleby");
    EXPECT_EQ(copy->name, "Pinkette Knuckleby");
    EXPECT_EQ(copy->country, "usa");
    EXPECT_EQ(copy->sexo, Participant::MUJER);
    EXPECT_EQ(copy->fame(), 3);
    EXPECT_FLOAT_EQ(copy->speed, 1.1f);
    EXPECT_FLOAT_EQ(copy->acc, 1.2f);
    EXPECT_FLOAT_EQ(copy->risk, 0.1f);
    EXPECT_FLOAT_EQ(copy->force, 0.9f);
}

TEST(Participant, ChanceToWinAddsOneUniformDrawToTheRatings) {
    Participant p("dedalez", "Pulgarin Dedalez", 1.3f, 1.3f, 0.07f, 1.0f, 3, "spain", "hombre");
    const float base = 1.3f + 1.3f + 0.07f + 1.0f;
    // Both start outside the possible range, so the first draw replaces them.
    float lowest = 10.0f, highest = 0.0f;
    engine::Random::seed(7);
    for (int i = 0; i < 5000; ++i) {
        const float c = p.changeToWin();
        lowest = std::min(lowest, c);
        highest = std::max(highest, c);
    }
    // The ratings add up to 3.67 and the draw adds 0 to 1, so results lie between 3.67 and 4.67;
    // the small margin covers float rounding.
    EXPECT_GE(lowest, 3.67f - 1e-5f);
    EXPECT_LE(highest, 4.67f + 1e-5f);
    // The draw really spans 0..1, not a fixed offset.
    EXPECT_LT(lowest, base + 0.05f);
    EXPECT_GT(highest, base + 0.95f);

    // The same seed gives the same figure: the draw comes from the game's one random source.
    engine::Random::seed(99);
    // Seeding again before the second call rewinds the sequence; without it the next draw would
    // differ.
    const float first = p.changeToWin();
    engine::Random::seed(99);
    EXPECT_EQ(p.changeToWin(), first);
}

} // namespace
} // namespace game
