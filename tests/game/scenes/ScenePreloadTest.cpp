// What each screen opens with is decoded ahead of it: prepared as the game stands just before
// the switch, every picture and sound the scene loads from a file in its build and first
// frames was asked for in advance, so that nothing is left to decode in the frame that opens it.
#include "game/scenes/ScenePreload.h"

#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/SettingsStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/career/DataStore.h"
#include "game/career/Tournament.h"
#include "game/match/Global.h"
#include "game/scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>

namespace game::testing {
namespace {

const char* kind(std::type_index type) {
    if (type == typeid(engine::Sprite)) return "sprite";
    if (type == typeid(engine::Texture)) return "texture";
    if (type == typeid(engine::AudioClip)) return "clip";
    return type.name();
}

class ScenePreloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::seed(5);
        engine::SettingsStore::setActive(std::make_shared<engine::MemorySettingsStore>());
        Global::resetForTests();
        DataStore::resetForTests();
    }
    void TearDown() override {
        Global::resetForTests();
        DataStore::resetForTests();
    }

    engine::LogCapture quiet;
};

TEST_F(ScenePreloadTest, EveryFileAScreenOpensWithWasAskedForBeforeIt) {
    for (const char* scene : {"menu_main", "menu_selectlocation", "menu_selectplayer", "menu_tournament", "game"}) {
        SCOPED_TRACE(scene);
        engine::Runtime rt({1136, 640, false});
        rt.resources().setRoot(std::filesystem::path(QT_TEST_BINARY_DIR) / "Resources");
        app::installResourceLoaders(rt.resources());
        registerGame(rt);
        ASSERT_TRUE(setUpMatch("dedalez", "ecce", 3));
        DataStore::setSavedPlayer(0);
        Global::tournament = std::make_shared<Tournament>(3);
        ScenePreload::prefetch(rt, scene);
        rt.loadSceneNow(scene);
        rt.runFrames(30, 1.0f / 60);
        for (const auto& [type, path] : rt.resources().unprefetchedLoads())
            ADD_FAILURE() << kind(type) << " " << path << " was not prefetched";
    }
}

} // namespace
} // namespace game::testing
