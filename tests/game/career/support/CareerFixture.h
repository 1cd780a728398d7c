#pragma once
// Every career test starts from a new installation: a fresh memory settings store, the
// game context and the save data reset, the log captured, a fixed random seed. The
// game's client can be swapped for a recording fake that is already signed in.

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/SettingsStore.h"
#include "game/career/DataStore.h"
#include "game/career/OrvoScores.h"
#include "game/match/Global.h"
#include "tests/game/career/support/FakeGameServices.h"

namespace game::testing {

class CareerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_shared<engine::MemorySettingsStore>();
        engine::SettingsStore::setActive(store);
        Global::resetForTests();
        DataStore::resetForTests();
        engine::Random::seed(20240501);
    }

    void TearDown() override {
        Global::resetForTests();
        DataStore::resetForTests();
        engine::SettingsStore::setActive(nullptr);
    }

    // Initialises the game context and replaces its client by a signed-in fake.
    FakeGameServices& initialiseWithFake(bool signedIn = true) {
        Global::ensureInitialised();
        fake = std::make_shared<FakeGameServices>();
        fake->signInSucceeds = signedIn;
        Global::mScores = std::make_unique<OrvoScores>(fake);
        fake->settle();
        return *fake;
    }

    engine::LogCapture log;
    std::shared_ptr<engine::MemorySettingsStore> store;
    std::shared_ptr<FakeGameServices> fake;
};

} // namespace game::testing
