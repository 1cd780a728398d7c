#pragma once
// What a screen opens with from files (its pictures, the menu's music), asked of the
// resources ahead of the switch so that it is decoded on their worker thread while the
// loader fades in, not in the frame that builds the screen. Each screen's list is what its
// builder and its controller's first frames load, for the game's state at the time (the
// venue, the characters, the draw); a picture left off the list is still loaded, only in
// that frame (the test of this class names it).

#include <string_view>

namespace engine {
class Runtime;
}

namespace game {

class ScenePreload {
public:
    // Asks for the files `scene` opens with.
    static void prefetch(engine::Runtime& runtime, std::string_view scene);
    // From now on, once a scene is open, asks for the files of the scenes a tap can lead to
    // from it; and at once for the first scene's and the music. For a game with a window,
    // where pictures take their time: headless runs decode what they use when they use it.
    static void install(engine::Runtime& runtime);
};

} // namespace game
