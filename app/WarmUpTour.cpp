// Built with the window only (QT_HAVE_WINDOW): the warm-up is about a GL driver.
#if defined(QT_HAVE_WINDOW)

#include "app/WarmUpTour.h"

#include "app/ScriptRunner.h"
#include "app/WindowApp.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/glfw/GlfwWindow.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "game/match/Global.h"
#include "game/match/Referee.h"

#include <string>

namespace app {

namespace {

class Tour {
public:
    Tour(engine::Runtime& rt, engine::GLRenderBackend& renderer, engine::QualityTier top)
        : _rt(rt), _renderer(renderer), _top(top), _runner(rt, WarmUpTour::kFps) {}

    bool play() {
        // It begins where the player goes from the main menu, which the game itself is
        // compiling for its first frame while this runs.
        return carousel("menu_selectlocation") && carousel("menu_selectplayer") && tournamentScreen() && match() &&
               endScreen() && backOnMainMenu();
    }
    const std::string& lost() const { return _lost; }

private:
    bool run(const std::string& line) {
        const auto r = _runner.runText(line + "\n");
        if (!r.ok && _lost.empty()) _lost = line + ": " + r.message;
        return r.ok;
    }
    bool wait(double seconds) { return run("wait " + std::to_string(seconds)); }
    // A control is tapped as soon as it can be hit (a screen's loader covers it at first).
    bool tap(const char* name, double withinSeconds = 10) {
        const std::string line = std::string("tap ") + name;
        const int frames = static_cast<int>(withinSeconds * WarmUpTour::kFps);
        for (int i = 0; i < frames; ++i) {
            if (_runner.runText(line + "\n").ok) return true;
            _runner.frames(1);
        }
        _lost = line + ": nothing to tap";
        return false;
    }
    bool step(bool ok) { return ok && wait(1); }
    bool sceneOpens(const char* name) { return run(std::string("wait-scene ") + name + " 30") && lowerTiers(); }
    // The screen as it stands now, drawn at each tier below the game's for two frames, then
    // back at the game's own.
    bool lowerTiers() {
        for (int t = static_cast<int>(_top) - 1; t >= static_cast<int>(engine::QualityTier::Lowest); --t) {
            _renderer.applyQuality(static_cast<engine::QualityTier>(t));
            _runner.frames(2);
        }
        _renderer.applyQuality(_top);
        return true;
    }

    // Turned once each way, so that the pictures either side are drawn too.
    bool carousel(const char* scene) {
        return sceneOpens(scene) && step(tap("Next")) && step(tap("Previous")) && tap("Select");
    }
    bool tournamentScreen() { return sceneOpens("menu_tournament") && wait(2) && tap("Select"); }
    bool match() {
        // The opening flight, the first serve and a few shots, then the pause menu.
        return sceneOpens("game") && run("autoplay on") && wait(10) && lowerTiers() && run("autoplay off") && step(tap("pause")) &&
               step(tap("continueButton"));
    }
    // The referee's own way to the end screen: the match's last set, won.
    bool endScreen() {
        engine::GameObject* object = _rt.findIncludingInactive("Referee");
        auto* referee = object ? object->getComponent<game::Referee>() : nullptr;
        if (!referee) {
            _lost = "no referee in the match";
            return false;
        }
        referee->player1SetPoints = 1;
        referee->winSet(game::Global::player1);
        return wait(6) && tap("continueWin") && sceneOpens("menu_tournament") && wait(1.5);
    }
    bool backOnMainMenu() {
        // The tournament screen's back key leads to the main menu, which now has a saved game.
        return run("key escape") && sceneOpens("menu_main") && wait(1) && step(tap("Credits")) && step(tap("CreditsClose")) &&
               step(tap("Ranking")) && run("key escape") && wait(0.5) && step(tap("Achievements")) && run("key escape") &&
               wait(0.5) && step(tap("Play"));
    }

    engine::Runtime& _rt;
    engine::GLRenderBackend& _renderer;
    engine::QualityTier _top;
    ScriptRunner _runner;
    std::string _lost;
};

} // namespace

int WarmUpTour::run(engine::Runtime& rt, const CommandLine& cl) {
    std::string why;
    WindowApp::Options options;
    options.visible = false;
    options.vsync = false;
    options.quality = cl.quality;
    int code = 0;
    {
        auto window = WindowApp::open(rt, rt.resources().root(), cl.width, cl.height, options, why);
        if (!window) {
            engine::Log::error("shader warm-up: cannot open a window (" + why + ")");
            return 3;
        }
        rt.loadSceneNow("menu_selectlocation");
        const auto top = engine::RenderQuality::tierNamed(window->renderer().quality().name());
        Tour tour(rt, window->renderer(), top.value_or(engine::QualityTier::High));
        if (!tour.play()) {
            engine::Log::error("shader warm-up: lost its way at \"" + tour.lost() + "\"");
            code = 1;
        }
    }
    // Unloading the driver has it finish writing what it compiled to its disk cache.
    engine::GlfwWindow::shutDown();
    return code;
}

} // namespace app

#endif
