// The user's player in the real match scene, touched only through the runtime's pointer
// events on the ball's touch target: which touches begin a swipe, which drags count, when
// the shot leaves, the fallback shot, abandonment, the speed board, the tutorial and the
// return hint.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "tests/game/players/support/MatchScene.h"

namespace game::testing {
namespace {

class PlayerTouchTest : public MatchScene {
protected:
    std::string speedBoard() const {
        auto* text = rt->find("Tennis_Speedtracker")->getComponentInChildren<engine::TextMesh>(true);
        return text ? text->text : "?";
    }
    // Until the opponent's return has bounced on the user's half and is on its way up again,
    // beyond the spike area, with the rally still open.
    bool untilReturnToPlay() {
        return runUntil(
            [&] {
                const glm::vec3 p = ball->transform().position();
                return !ball->isMovingTowardsOpponent && !ball->_locked && p.z > 2.9f && ball->rigidbody()->velocity().y > 0;
            },
            4);
    }
};

TEST_F(PlayerTouchTest, DragsOfSensitivityOrLessNeverFireTheShotButAreCountedAtTheRelease) {
    untilUserServe();
    const glm::vec2 from = ballOnScreen();
    press(from);
    ASSERT_TRUE(player->touchStarted);
    // 30 drags of 4 pixels over half a second: none moves more than 5 pixels since the
    // previous event, so none counts, and none fires the shot although 0.1 s has passed.
    for (int i = 1; i <= 30; ++i) drag(from + glm::vec2(0, 4.0f * static_cast<float>(i)));
    EXPECT_TRUE(shots.empty());
    EXPECT_TRUE(player->touchStarted);
    EXPECT_EQ(player->touchMovement, glm::vec3(0));
    release(from + glm::vec2(0, 120));
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(shots[0].serve);
    // The release adds the whole displacement since the last counted position: the press.
    EXPECT_EQ(player->touchMovement, glm::vec3(0, -120, 0));
    EXPECT_TRUE(log.contains("NM ->0.0920"));
}

TEST_F(PlayerTouchTest, TheFirstCountedDragAfterTheTimeLimitFiresTheShotOnce) {
    untilUserServe();
    const glm::vec2 from = ballOnScreen();
    press(from);
    glm::vec2 p = from;
    for (int i = 0; i < 5; ++i) drag(p += glm::vec2(0, 20)); // 5 frames: within 0.1 s
    EXPECT_TRUE(shots.empty());
    frames(2);                     // now past 0.1 s since the press
    drag(p += glm::vec2(0, 3));    // does not count: no shot
    EXPECT_TRUE(shots.empty());
    drag(p += glm::vec2(0, 20));   // counts: the shot leaves with the finger still down
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FALSE(player->touchStarted);
    EXPECT_FALSE(player->_isServe);
    EXPECT_EQ(player->touchMovement, glm::vec3(0, -123, 0));
    drag(p += glm::vec2(0, 20));
    release(p);
    EXPECT_EQ(shots.size(), 1u);
}

TEST_F(PlayerTouchTest, PressAndReleaseWithoutMovementSendsTheSoftBall) {
    untilUserServe();
    const glm::vec2 at = ballOnScreen();
    press(at);
    release(at);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].velocity, glm::vec3(0, 2, -5));
    EXPECT_EQ(speedBoard(), std::to_string(std::lround(20 * glm::length(glm::vec3(0, 2, -5)))));
}

TEST_F(PlayerTouchTest, TouchOnALockedBallOrOnTheOpponentsHalfBeginsNothing) {
    untilUserServe();
    ball->lockBall();
    const glm::vec2 at = ballOnScreen();
    press(at);
    EXPECT_FALSE(player->touchStarted);
    drag(at + glm::vec2(0, 50));
    EXPECT_EQ(player->touchMovement, glm::vec3(0)); // drags of no swipe add nothing
    release(at + glm::vec2(0, 80));
    EXPECT_TRUE(shots.empty());
    EXPECT_EQ(player->touchMovement, glm::vec3(0, -80, 0)); // the release adds its displacement
    EXPECT_FALSE(log.contains("TOUCH START"));

    ball->unLockBall();
    goodServe();
    ASSERT_EQ(shots.size(), 1u);
    ASSERT_TRUE(runUntil([&] { return ball->transform().position().z < -0.5f; }, 2));
    ASSERT_FALSE(ball->_locked);
    press(ballOnScreen());
    EXPECT_FALSE(player->touchStarted);
    release(ballOnScreen());
    EXPECT_EQ(shots.size(), 1u);
    EXPECT_EQ(log.count("TOUCH START"), 1u);
}

TEST_F(PlayerTouchTest, ASwipeStillOnWhenTheBallCrossesToTheOpponentIsAbandoned) {
    untilUserServe();
    goodServe();
    ASSERT_EQ(shots.size(), 1u);
    const float tiredness = opponent->_tirednessFactor;
    // A second press on the user's own shot while it is still on the user's half is taken...
    press(ballOnScreen());
    ASSERT_TRUE(player->touchStarted);
    // ...and given up once the ball is over the net on its way to the opponent, which hands
    // the rally over once more.
    ASSERT_TRUE(runUntil([&] { return !player->touchStarted; }, 1.5f));
    EXPECT_LT(ball->transform().position().z, Ball::netZ);
    EXPECT_FALSE(player->_myTurn);
    EXPECT_FLOAT_EQ(opponent->_tirednessFactor, tiredness * 0.99f);
    release(ballOnScreen());
    EXPECT_EQ(shots.size(), 1u);
}

TEST_F(PlayerTouchTest, TheSpeedBoardShowsTheUsersServesOnly) {
    untilUserServe();
    EXPECT_EQ(speedBoard(), "");
    flick({-60, 330}, 5);
    ASSERT_EQ(shots.size(), 1u);
    const std::string serve = std::to_string(std::lround(20 * glm::length(shots[0].velocity)));
    EXPECT_EQ(speedBoard(), serve);
    // The opponent returns the serve; the user's rally shot leaves the board as it was.
    ASSERT_TRUE(untilReturnToPlay());
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[1].by, Global::player2);
    flick({0, 250}, 5);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[2].by, Global::player1);
    EXPECT_FALSE(shots[2].serve);
    EXPECT_EQ(speedBoard(), serve);
}

class PlayerShoutTest : public PlayerTouchTest {
    void beforeLoad() override { Global::player1 = Global::getParticipant(std::string_view("knuckleby")); }
};

// The serve shout is the user's character's: a woman's here, against a man.
TEST_F(PlayerShoutTest, TouchDownPlaysTheRacketAndTheUsersServeShout) {
    ASSERT_EQ(Global::player1->sexo, Participant::MUJER);
    ASSERT_EQ(Global::player2->sexo, Participant::HOMBRE);
    untilUserServe();
    press(ballOnScreen());
    EXPECT_TRUE(player->sonidosGolpe->isPlaying());
    EXPECT_NE(std::find(player->hitAudios.begin(), player->hitAudios.end(), player->sonidosGolpe->clip), player->hitAudios.end());
    EXPECT_TRUE(player->sonidosSaque->isPlaying());
    EXPECT_NE(std::find(player->hitChicas.begin(), player->hitChicas.end(), player->sonidosSaque->clip), player->hitChicas.end());
}

class PlayerTutorialTest : public PlayerTouchTest {
protected:
    engine::ParticleSystem* tutorialBall() const { return player->TutorialBall; }
    std::size_t emittedOverOneFrame() {
        const std::size_t before = tutorialBall()->emittedTotal();
        frames(1);
        return tutorialBall()->emittedTotal() - before;
    }
};

// While the save's first-time flag is set, each of the user's serves shows a demonstration
// ball, thrown again every 2 s with a denser trail each time, until the user touches the ball.
TEST_F(PlayerTutorialTest, RunsFromTheServeRepeatsAndEndsAtTheTouch) {
    ASSERT_TRUE(DataStore::isFirstTime());
    untilUserServe();
    ASSERT_TRUE(referee->serveRightSide);
    engine::GameObject& demo = tutorialBall()->gameObject();
    EXPECT_TRUE(demo.activeSelf());
    EXPECT_TRUE(player->Tutorial->activeSelf());
    const glm::vec3 v = demo.getComponent<engine::Rigidbody>()->velocity();
    EXPECT_NEAR(v.x, 1.52f, 1e-4f);
    EXPECT_NEAR(v.z, -10.1f, 1e-4f);
    EXPECT_EQ(emittedOverOneFrame(), 5u);

    // 2 s after the serve it is thrown again from the ball, and a second trail joins.
    ASSERT_TRUE(runUntil([&] { return emittedOverOneFrame() == 10u; }, 2.2f));
    EXPECT_LT(glm::distance(demo.transform().position(), ball->transform().position()), 0.5f);
    ASSERT_TRUE(runUntil([&] { return emittedOverOneFrame() == 15u; }, 2.2f));

    press(ballOnScreen());
    EXPECT_FALSE(demo.activeSelf());
    EXPECT_FALSE(player->Tutorial->activeSelf());
    EXPECT_EQ(emittedOverOneFrame(), 0u);
    seconds(2.5f);
    EXPECT_FALSE(demo.activeSelf());
    EXPECT_EQ(emittedOverOneFrame(), 0u);
}

class PlayerNoTutorialTest : public PlayerTouchTest {
    void beforeLoad() override { DataStore::setFirstTime(false); }
};

TEST_F(PlayerNoTutorialTest, ServesWithoutTheTutorialOnceItIsDone) {
    untilUserServe();
    EXPECT_FALSE(player->TutorialBall->gameObject().activeSelf());
    EXPECT_FALSE(player->Tutorial->activeSelf());
    seconds(2.5f);
    EXPECT_FALSE(player->TutorialBall->gameObject().activeSelf());
}

class PlayerReturnHintTest : public PlayerTutorialTest {
protected:
    // The serve tutorial done, so that its demonstration ball is the return hint's alone.
    void beforeLoad() override { DataStore::setFirstTime(false); }
    bool hintShown() const { return player->ReturnHint->activeSelf(); }
    // The user's serve, then frames until the opponent's return is over the net.
    void untilReturnComesOver() {
        untilUserServe();
        goodServe();
        ASSERT_TRUE(runUntil([&] { return shots.size() == 2; }, 4));
        ASSERT_EQ(shots[1].by, Global::player2);
        EXPECT_FALSE(hintShown()) << "shown while the ball is still on the opponent's half";
        ASSERT_TRUE(runUntil([&] { return ball->transform().position().z >= Ball::netZ; }, 2));
        frames(1);
    }
};

// Until the user's first return, every ball the opponent plays over brings a short text and
// a demonstration ball from the incoming ball's landing towards the opponent's court.
TEST_F(PlayerReturnHintTest, ShowsWhenTheOpponentsBallComesOverUntilTheFirstReturn) {
    ASSERT_TRUE(DataStore::isReturnHintDue());
    untilReturnComesOver();
    EXPECT_TRUE(hintShown());
    engine::GameObject& demo = tutorialBall()->gameObject();
    ASSERT_TRUE(demo.activeSelf());
    EXPECT_GT(demo.transform().position().z, Ball::netZ);
    EXPECT_LT(demo.getComponent<engine::Rigidbody>()->velocity().z, 0);
    EXPECT_EQ(emittedOverOneFrame(), 5u);

    // The touch ends the demonstration; the shot that leaves is the first return.
    ASSERT_TRUE(untilReturnToPlay());
    flick({0, 250}, 5);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[2].by, Global::player1);
    EXPECT_FALSE(hintShown());
    EXPECT_FALSE(demo.activeSelf());
    EXPECT_FALSE(DataStore::isReturnHintDue());
    EXPECT_NE(DataStore::BuildJSON().find(R"("returnHint":false)"), std::string::npos);

    // Later balls from the opponent come without it.
    EXPECT_FALSE(runUntil([&] { return hintShown() || demo.activeSelf(); }, 6));
}

// A ball the user lets go: the hint goes with the call and is still due next time.
TEST_F(PlayerReturnHintTest, EndsWithThePointAndStaysDueWithoutAReturn) {
    untilReturnComesOver();
    ASSERT_TRUE(hintShown());
    ASSERT_TRUE(untilCalls(1, 4));
    frames(1);
    EXPECT_FALSE(hintShown());
    EXPECT_FALSE(tutorialBall()->gameObject().activeSelf());
    EXPECT_EQ(emittedOverOneFrame(), 0u);
    EXPECT_TRUE(DataStore::isReturnHintDue());
}

class PlayerNoReturnHintTest : public PlayerReturnHintTest {
    void beforeLoad() override {
        PlayerReturnHintTest::beforeLoad();
        DataStore::setReturnHintDue(false);
    }
};

TEST_F(PlayerNoReturnHintTest, NeverShowsOnceTheUserHasReturnedABall) {
    untilReturnComesOver();
    EXPECT_FALSE(runUntil([&] { return hintShown() || tutorialBall()->gameObject().activeSelf(); }, 1));
}

} // namespace
} // namespace game::testing
