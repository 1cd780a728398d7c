#pragma once
// A test on the real match scene: a new installation (see CareerFixture) whose client is a
// signed-in recording fake, a match of the first roster entry against "zhitou" at venue 1,
// and the scene brought to the user's first serve.

#include <memory>

#include <gtest/gtest.h>

#include "game/match/Global.h"
#include "game/match/Participant.h"
#include "game/scenes/GameScenes.h"
#include "tests/game/career/support/CareerFixture.h"
#include "tests/game/match/support/RunningMatch.h"

namespace game::testing {

class RunningMatchFixture : public CareerFixture {
protected:
    void SetUp() override {
        CareerFixture::SetUp();
        services = &initialiseWithFake();
        ASSERT_TRUE(setUpMatch("dedalez", "zhitou", 1));
        p1 = Global::player1;
        p2 = Global::player2;
        match = std::make_unique<RunningMatch>();
    }

    // A new scene in place of the current one (table rows each take one).
    void restart() {
        match.reset();
        match = std::make_unique<RunningMatch>();
    }

    void TearDown() override {
        match.reset();
        CareerFixture::TearDown();
    }

    std::unique_ptr<RunningMatch> match;
    Participant* p1 = nullptr;
    Participant* p2 = nullptr;
    FakeGameServices* services = nullptr;
};

} // namespace game::testing
