#pragma once
// The loading overlay every screen hides its changes of scene behind: a full-screen picture
// with a canvas group, opaque when a screen opens, faded out to show it, faded in again
// before the next scene. Each screen controller keeps its own fade operations (their names
// differ per screen and tweens call them by name); they share these steps and timings.
//
//   void LevelView::fadeIn() { LoaderFade::start(*this, 1, 0, LoaderFade::kFadeSeconds); }
//   void LevelView::changeLoaderAlpha(float v) { LoaderFade::setAlpha(Loader.get(), v); }

namespace engine {
class Component;
class GameObject;
} // namespace engine

namespace game {

class LoaderFade {
public:
    static constexpr float kFadeSeconds = 0.4f;   // fade in and fade out
    static constexpr float kFadeToSeconds = 0.5f; // fade to a value
    static constexpr float kSwitchDelay = 0.5f;   // from the start of the fade out to the scene change

    // The overlay is active exactly while its alpha is above 0.
    static void setAlpha(engine::GameObject* loader, float value);
    // The overlay's alpha now (0 without an overlay or a canvas group).
    static float alpha(const engine::GameObject* loader);
    // Tweens a number from `from` to `to` over `seconds` of game time with the default ease,
    // on the owner's object, calling the owner's "changeLoaderAlpha" with each value. Returns
    // the tween's id, so that a screen can stop a fade it replaces.
    static int start(engine::Component& owner, float from, float to, float seconds);
};

} // namespace game
