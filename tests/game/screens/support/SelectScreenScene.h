#pragma once
// One of the selection screens ("menu_selectlocation", "menu_selectplayer") built by its real
// scene builder, headless, and played as a person plays it: taps on its named controls
// through the event system, the back key, frames of 1/60 s. Each test starts from a new
// installation (a memory settings store, the game context and the save data reset, a fixed
// seed, a signed-in recording game-services client) and may change things before the scene
// is built (beforeLoad). The pictures the screens swap are registered under their names.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Input.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenProbe.h"
#include "game/career/DataStore.h"
#include "game/career/OrvoScores.h"
#include "game/match/Global.h"
#include "game/match/Participant.h"
#include "game/scenes/GameScenes.h"
#include "game/screens/LoaderFade.h"
#include "tests/game/career/support/FakeGameServices.h"

namespace game::testing {

class SelectScreenScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void TearDown() override {
        rt.reset();
        Global::resetForTests();
        DataStore::resetForTests();
        engine::SettingsStore::setActive(nullptr);
    }

    // Builds `scene` on a new installation; `beforeLoad` runs once the game context is up.
    template <class Setup>
    void open(const char* scene, Setup&& beforeLoad) {
        engine::SettingsStore::setActive(std::make_shared<engine::MemorySettingsStore>());
        Global::resetForTests();
        DataStore::resetForTests();
        engine::Random::seed(11);
        rt = std::make_unique<engine::Runtime>();
        registerGame(*rt);
        Global::ensureInitialised();
        registerPictures();
        services = std::make_shared<FakeGameServices>();
        Global::mScores = std::make_unique<OrvoScores>(services);
        services->settle();
        beforeLoad();
        rt->loadSceneNow(scene);
        frames(1);
    }
    void open(const char* scene) {
        open(scene, [] {});
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->frame(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

    engine::GameObject& object(const char* name) const {
        engine::GameObject* o = rt->findIncludingInactive(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // A press and a release on the control's centre, one frame each, through the event
    // system (so whatever covers the control gets the tap instead).
    void tap(const char* name) {
        const auto at = engine::ScreenProbe::uiCentre(object(name));
        ASSERT_TRUE(at.has_value()) << name;
        rt->input().pointerDown(*at);
        frames(1);
        rt->input().pointerUp(*at);
        frames(1);
    }
    void backKey() {
        rt->input().keyUp(engine::Key::Escape);
        frames(1);
    }
    std::string textOf(const char* name) const { return engine::ScreenProbe::text(object(name)).value_or("<none>"); }
    float loaderAlpha() const { return LoaderFade::alpha(rt->findIncludingInactive("Loader")); }
    // Asked for: refused where this build has no such scene, opened where it has.
    bool asked(const std::string& scene) const {
        return log.contains("cannot load scene \"" + scene + "\"") || rt->sceneByName(scene) != nullptr;
    }
    bool opened(const char* scene) const { return rt->sceneByName(scene) != nullptr; }

    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> rt;
    std::shared_ptr<FakeGameServices> services;

private:
    void registerPictures() {
        auto& r = rt->resources();
        for (int venue = 1; venue <= 5; ++venue) {
            const std::string name = "nivel" + std::to_string(venue);
            r.add(name, engine::Texture::solid(name, 10, static_cast<std::uint8_t>(40 * venue), 10));
        }
        for (const char* name : {"Textures/net", "Textures/stage_floor"})
            r.add(name, engine::Texture::solid(name, 90, 90, 90));
        for (const char* name : {"GUI/star_on", "GUI/star_off", "GUI/loader"}) {
            auto s = std::make_shared<engine::Sprite>();
            s->name = name;
            r.add(name, s);
        }
        for (const Participant* p : Global::participants()) {
            r.add(p->skinName(), engine::Texture::solid(p->skinName(), 200, 150, 120));
            auto flag = std::make_shared<engine::Sprite>();
            flag->name = "GUI/players/" + p->country;
            r.add(flag->name, flag);
        }
    }
};

} // namespace game::testing
