#pragma once
// Any one of the menu screens built by its real scene builder, headless, on a new
// installation (a memory settings store, the game context and the save data reset, a fixed
// seed, a signed-in recording game-services client) with a tournament under way, as the
// character screen leaves it, so that the tournament screen has something to stage. The
// scenes a screen leads to stand in as empty scenes.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/SettingsStore.h"
#include "game/career/DataStore.h"
#include "game/career/OrvoScores.h"
#include "game/career/Tournament.h"
#include "game/match/Global.h"
#include "game/scenes/GameScenes.h"
#include "tests/game/career/support/FakeGameServices.h"

namespace game::testing {

class MenuScreenScene {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Sets up the installation; `beforeLoad` (resources to register, say) runs just before
    // `scene` is built. One frame follows the build.
    template <class Setup>
    void open(const std::string& scene, Setup&& beforeLoad) {
        engine::SettingsStore::setActive(std::make_shared<engine::MemorySettingsStore>());
        Global::resetForTests();
        DataStore::resetForTests();
        engine::Random::seed(3);
        rt = std::make_unique<engine::Runtime>();
        registerGame(*rt);
        for (const char* next : {"menu_main", "menu_selectlocation", "menu_selectplayer", "menu_tournament", "game"})
            if (scene != next) rt->registerScene(next, [](engine::Scene& s) { s.createObject("Stand-in"); });
        Global::ensureInitialised();
        services = std::make_shared<FakeGameServices>();
        Global::mScores = std::make_unique<OrvoScores>(services);
        services->settle();
        DataStore::setSavedLevel(1);
        DataStore::setSavedPlayer(0);
        Global::level = 1;
        Global::player1 = Global::getParticipant(0);
        Global::tournament = std::make_shared<Tournament>(1);
        DataStore::setSavedTournament(Global::tournament.get());
        beforeLoad();
        rt->loadSceneNow(scene);
        frames(1);
    }
    void open(const std::string& scene) {
        open(scene, [] {});
    }
    void close() {
        rt.reset();
        Global::resetForTests();
        DataStore::resetForTests();
        engine::SettingsStore::setActive(nullptr);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->frame(kFrame);
    }

    std::shared_ptr<FakeGameServices> services;
    std::unique_ptr<engine::Runtime> rt;
};

} // namespace game::testing
