// The referee in the real match scene: what follows a call and when (banner and clip at
// once, the reaction at 1 s and the next serve at 3 s of game time, the announcement at
// 1.5 s of the audio clock), and the match screen at the match point.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animation.h"
#include "engine/ui/Text.h"
#include "tests/game/match/support/RunningMatchFixture.h"

namespace game {
namespace {

class RefereeTimeline : public testing::RunningMatchFixture {
protected:
    // Real time of the first recorded play of `clip` on `source` at or after `since`; NAN if none.
    double playedAt(const char* source, const std::string& clipPrefix, double since) const {
        for (const auto& p : match->runtime->audio().plays())
            if (p.source == source && p.clip.rfind(clipPrefix, 0) == 0 && p.realTime >= since - 1e-9) return p.realTime;
        return NAN;
    }
    std::string points(engine::GameObject* board) const {
        return board->findChild("Points")->getComponent<engine::Text>()->text;
    }
};

TEST_F(RefereeTimeline, WhatFollowsACallAndWhen) {
    struct Row {
        float timeScale;     // at half speed game time runs slower; the audio clock does not
        bool userWins;       // the opponent's shot goes out, or the user's
        const char* board;   // user-opponent
        const char* opponentAnimation;
        const char* announcement;
    };
    const Row rows[] = {
        {1.0f, true, "15-0", "shake_head", "Voices/score/15-0"},
        {0.5f, false, "0-15", "pegar jump", "Voices/score/0-15"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "time scale " << row.timeScale << (row.userWins ? ", user" : ", opponent"));
        restart();
        auto& rt = *match->runtime;
        rt.setTimeScale(row.timeScale);
        auto* opponentAnimation = match->opponent->anim;
        ASSERT_NE(opponentAnimation, nullptr);

        const double t0 = rt.time().realtimeSinceStartup;
        match->referee->takeAction(RefereeAction::Out, row.userWins ? p2 : p1, false);

        // At once: the ball is locked, the board and the banner show the call, its clip plays.
        EXPECT_TRUE(match->ball->_locked);
        EXPECT_TRUE(match->gui->state->gameObject().activeSelf());
        EXPECT_EQ(match->gui->state->text, "OUT");
        EXPECT_EQ(points(match->gui->score_player) + "-" + points(match->gui->score_opponent), row.board);
        EXPECT_EQ(playedAt("Referee", "Voices/Out", t0), t0);

        double reaction = NAN, opponentReacts = NAN, serve = NAN;
        const float dt = 0.02f;
        const double gameSecond = 1.0 / row.timeScale;
        while (rt.time().realtimeSinceStartup < t0 + 3 * gameSecond + 0.2) {
            rt.frame(dt);
            const double now = rt.time().realtimeSinceStartup;
            if (std::isnan(reaction) && match->camera->isAudiencePosition) reaction = now;
            if (std::isnan(opponentReacts) && opponentAnimation->isPlaying(row.opponentAnimation)) opponentReacts = now;
            if (std::isnan(serve) && !match->ball->_locked && match->rigidbody->isKinematic()) serve = now;
        }
        const double tolerance = 1.5 * dt;
        EXPECT_NEAR(reaction - t0, gameSecond, tolerance);
        EXPECT_NEAR(opponentReacts - t0, gameSecond, tolerance);
        EXPECT_NEAR(playedAt("Audience", "Audio/applause", t0) - t0, gameSecond, tolerance);
        EXPECT_NEAR(playedAt("Referee", row.announcement, t0) - t0, 1.5, tolerance);
        EXPECT_NEAR(serve - t0, 3 * gameSecond, tolerance);
        // A point changes the side: the next serve is the user's from the left.
        EXPECT_EQ(match->ball->servepos.x, -match->ball->startpos.x);
        EXPECT_TRUE(match->ball->ballstate->isServe);
    }
}

TEST_F(RefereeTimeline, TheMatchPointGoesToTheMatchScreen) {
    auto& rt = *match->runtime;
    for (int i = 0; i < 4; ++i) match->referee->takeAction(RefereeAction::Out, p2, false);
    // A set that does not decide the match: the board starts again.
    EXPECT_EQ(points(match->gui->score_player), "0");
    EXPECT_EQ(points(match->gui->score_opponent), "0");
    for (int i = 0; i < 3; ++i) match->referee->takeAction(RefereeAction::Out, p2, false);
    rt.runFrames(60, 0.02f);
    EXPECT_FALSE(match->gui->matchOver());
    ASSERT_FALSE(match->referee->isInvoking("playerWinScene"));

    match->referee->takeAction(RefereeAction::Out, p2, false);
    EXPECT_TRUE(match->gui->matchOver());
    EXPECT_EQ(match->gui->_playerWon, p1);
    EXPECT_EQ(match->referee->player1SetPoints, 2);
    EXPECT_EQ(match->referee->player2SetPoints, 0);
    EXPECT_EQ(points(match->gui->score_player), "AD");
    EXPECT_EQ(points(match->gui->score_opponent), "0");
    EXPECT_TRUE(match->ball->_locked);
    EXPECT_FALSE(match->referee->isInvoking("playerWinScene"));
}

} // namespace
} // namespace game
