#pragma once
// The real main menu, headless, driven as a player drives it: taps on its controls through
// the event system, the back key, frames of 1/60 s. Each test starts from a new installation
// (a memory settings store, the game context and the save data reset, a fixed seed); the
// game services are pumped each frame as the game's platform does. The scenes the menu leads
// to stand in as empty scenes when this build has none of its own, so that the fade and the
// switch can be followed to their end.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/Input.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenProbe.h"
#include "game/career/DataStore.h"
#include "game/match/Global.h"
#include "game/scenes/GameScenes.h"
#include "game/screens/Menu.h"

namespace game::testing {

class MainMenuScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        store = std::make_shared<engine::MemorySettingsStore>();
        engine::SettingsStore::setActive(store);
        Global::resetForTests();
        DataStore::resetForTests();
        engine::Random::seed(5);
        engine::Application::clearQuitRequest();
        engine::Application::setURLOpenerForTests([this](std::string_view url) {
            opened.emplace_back(url);
            return true;
        });
        rt = std::make_unique<engine::Runtime>();
        registerGame(*rt);
        for (const char* next : {"menu_selectlocation", "menu_tournament"})
            if (!rt->hasScene(next)) rt->registerScene(next, [](engine::Scene& s) { s.createObject("Stand-in"); });
        rt->addPlatformPump([] {
            if (auto* services = engine::GameServices::active()) services->pump();
        });
    }

    void TearDown() override {
        rt.reset();
        Global::resetForTests();
        DataStore::resetForTests();
        engine::Application::setURLOpenerForTests({});
        engine::Application::clearQuitRequest();
        engine::SettingsStore::setActive(nullptr);
    }

    // Opens the main menu and lets its fade in finish.
    void open() {
        rt->loadSceneNow("menu_main");
        seconds(0.6f);
        menu = rt->find("Menu")->getComponent<Menu>();
        ASSERT_NE(menu, nullptr);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->frame(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

    // A press and a release on the named control, one frame each, as a finger does.
    void tap(std::string_view name) {
        engine::GameObject* o = rt->find(name);
        ASSERT_NE(o, nullptr) << name;
        const auto at = engine::ScreenProbe::uiCentre(*o);
        ASSERT_TRUE(at.has_value()) << name;
        ASSERT_EQ(rt->eventSystem().pick(*at), o) << name << " cannot be hit";
        rt->input().pointerDown(*at);
        frames(1);
        rt->input().pointerUp(*at);
        frames(1);
    }
    void backKey() {
        rt->input().keyUp(engine::Key::Escape);
        frames(1);
    }

    bool sceneOpen(std::string_view name) const { return rt->sceneByName(name) != nullptr; }
    bool active(std::string_view name) const { return rt->find(name) != nullptr; }
    // A saved game as the character screen leaves it: player and venue, maybe no tournament.
    static void saveGame(std::string_view alias, int venue) {
        DataStore::setSavedPlayer(Global::getParticipantIndex(alias));
        DataStore::setSavedLevel(venue);
    }

    engine::LogCapture log;
    std::shared_ptr<engine::MemorySettingsStore> store;
    std::unique_ptr<engine::Runtime> rt;
    Menu* menu = nullptr;
    std::vector<std::string> opened;
};

} // namespace game::testing
