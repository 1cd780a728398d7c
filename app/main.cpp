// quobble-tennis: the game. With --headless it steps the game at a fixed frame time and
// plays an automation script; until the window exists, the plain command runs a short
// headless demo and prints what happens.
#include "app/CommandLine.h"
#include "app/GameApp.h"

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
    return app::runGame(*cl, argv[0]);
}
