#pragma once
// The first launch's shader warm-up, the game's side. A software GL driver (Mesa's
// llvmpipe) compiles each variant of a program (its blend and depth state, texture formats,
// framebuffer) at its first draw, 65-300 ms each: on a first launch every screen's first
// frame would stall. Compiled variants land in the driver's on-disk shader cache, which
// other processes share, so as soon as its window is open the game starts itself in a
// warm-up mode (WarmUpTour) at idle priority, which takes only the CPU the game leaves
// free: a hidden window walks the screens a new player meets next, and by the time the
// player gets there the driver finds them in its cache.
//
// It runs once per driver, build and quality tier: when the helper exits 0 the game keeps a
// marker in the settings store naming the driver (GL_RENDERER, GL_VERSION), the renderer's
// sources and the tiers warmed ("KEY|medium,low,lowest"); another driver or another
// renderer warms again, and so does a start at a tier not warmed yet: a tier draws into
// other framebuffers with other programs, so its variants are others. The helper walks the
// game's tier and every tier below it, since the automatic choice may step down while the
// player is still on the next screens (the helper's own work can be what tips it). A helper
// that fails or is killed leaves no marker, so the next launch tries again. The setting
// "shaderWarmUp" = "off" turns it off. Only the game writes the marker: the helper never
// opens the player's settings.
//
// afterFrame() is called after every frame; it allocates nothing, and asks the system
// about the helper once a second.

#include "engine/platform/BackgroundProcess.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SettingsStore;
}

namespace app {

class ShaderWarmUp {
public:
    static constexpr std::string_view kSettingKey = "shaderWarmUp"; // "off": never
    static constexpr std::string_view kMarkerKey = "shaderWarmUpDone";
    static constexpr double kPollSeconds = 1.0;

    // What the marker names first: a driver and a build of the renderer.
    static std::string marker(std::string_view glRenderer, std::string_view glVersion, std::string_view rendererHash);
    // This build's renderer (its shaders and the code that picks their variants), hashed.
    static std::string_view rendererHash();
    // The helper's command line: this very program in warm-up mode, the window's size and tier.
    static std::vector<std::string> helperCommand(int width, int height, std::string_view qualityTier);

    // `store` outlives this object. `helper` is started as given (argv[0] a path) and warms
    // the quality tier named `tier`.
    ShaderWarmUp(engine::SettingsStore& store, std::string marker, std::string tier, std::vector<std::string> helper);

    // Not switched off, and no marker for this driver, build and tier.
    bool needed() const;
    // After each frame: the first call starts the helper when needed, later ones reap it and
    // keep the marker when it succeeded.
    void afterFrame(double nowSeconds);

    enum class Outcome { Waiting, NotNeeded, Running, Done, Failed };
    Outcome outcome() const { return _outcome; }
    const engine::BackgroundProcess& helper() const { return _process; }

private:
    void start(double nowSeconds);
    void finish(double nowSeconds);

    engine::SettingsStore& _store;
    std::string _marker;
    std::string _tier;
    std::vector<std::string> _helper;
    engine::BackgroundProcess _process;
    Outcome _outcome = Outcome::Waiting;
    double _started = 0;
    double _nextPoll = 0;
};

} // namespace app
