#pragma once
// The game in a browser page: the WebGL 2 renderer and the page's input in the runtime,
// and one frame per animation callback. start() returns at once; the app and its runtime
// live on (main() has returned by the time the first frame runs).
//
// The page's storage lives in IndexedDB: while a save is being copied there the game
// holds (up to kMaxHoldSeconds), so that nothing happens after a save that the save would
// not survive.
//
// The page downloads what the main menu's first frame needs, then the rest; until the
// rest is there the page keeps taps from the game (a screen opened sooner would miss its
// pictures), and the menu's music starts when it arrives.

#include "app/CommandLine.h"

namespace app {

class BrowserApp {
public:
    static constexpr double kMaxHoldSeconds = 0.5;
    // The main menu's music, which arrives after the first frame (see qt_resources_arrived).
    static constexpr const char* kMenuMusic = "Music/theme";

    // 0 once the game runs, else the process's exit code (a bad command line, no WebGL 2).
    static int start(const CommandLine& commandLine, const char* argv0);
};

} // namespace app
