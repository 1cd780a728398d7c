// quobble-tennis: the game. With --headless it steps the game at a fixed frame time and
// plays an automation script; in a browser page the game runs in the page's frames.
#include "app/CommandLine.h"
#include "app/GameApp.h"
#if defined(QT_HAVE_BROWSER)
#include "app/BrowserApp.h"

#include <emscripten.h>
#endif

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = app::CommandLine::parse(args, error);
    if (!cl) {
        std::fprintf(stderr, "quobble-tennis: %s\n%s\n", error.c_str(), app::CommandLine::usage());
        return 2;
    }
    if (cl->help) {
        std::printf("%s\n", app::CommandLine::usage());
        return 0;
    }
#if defined(QT_HAVE_BROWSER)
    if (!cl->headless && cl->simulate.empty()) return app::BrowserApp::start(*cl, argv[0]);
    // A headless run ends here; the page, which outlives main(), hears how it ended.
    const int code = app::runGame(*cl, argv[0]);
    EM_ASM({ if (Module.qtExit) Module.qtExit($0); }, code);
    return code;
#else
    return app::runGame(*cl, argv[0]);
#endif
}
