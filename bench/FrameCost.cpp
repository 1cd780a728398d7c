// quobble-frame: what a frame of the match costs in a real window. Opens the "game" scene at
// the given size with the OpenGL ES 3 renderer (under Xvfb: Mesa's llvmpipe), lets the
// autoplayer play through the pointer path, and after a warm-up measures a fixed number of
// frames as fast as they come (no vsync): frames per second, CPU per frame of the whole
// process (every thread: the rasteriser's too) and of the main thread, draw calls, the GPU
// memory the renderer holds, heap allocations per frame, the peak resident set and where the
// resident memory is (MemoryReport.h; quobble-gl-floor prints the GL driver's share). With
// --startup it measures instead the time from the process's start to the first frame on the
// screen that is not a single colour, for the first scene (or the one named by --scene).
//
//   quobble-frame [--size WxH] [--frames N] [--warmup N] [--quality NAME] [--scene NAME]
//                 [--startup] [--screenshot FILE]
#include "app/GameApp.h"
#include "app/MatchSimulation.h"
#include "app/WindowApp.h"
#include "bench/AllocationCounter.h"
#include "bench/MemoryReport.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/glfw/GlfwWindow.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "engine/render/RenderQuality.h"
#include "game/players/AutoPlayer.h"
#include "game/presentation/CameraEvents.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/ScenePreload.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Options {
    int width = 1136, height = 640;
    int frames = 600, warmup = 240;
    std::string quality = "high";
    std::string scene;
    std::string screenshot;
    bool startup = false;
};

const char* kUsage = "usage: quobble-frame [--size WxH] [--frames N] [--warmup N] [--quality auto|high|medium|low|lowest]\n"
                     "                     [--scene NAME] [--startup] [--screenshot FILE]";

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--size" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2 || o.width < 16 || o.height < 16) return false;
        } else if (a == "--frames" && hasValue) {
            o.frames = std::atoi(argv[++i]);
            if (o.frames < 1) return false;
        } else if (a == "--warmup" && hasValue) {
            o.warmup = std::atoi(argv[++i]);
            if (o.warmup < 0) return false;
        } else if (a == "--quality" && hasValue) {
            o.quality = argv[++i];
            if (o.quality != engine::RenderQuality::kAuto && !engine::RenderQuality::tierNamed(o.quality)) return false;
        } else if (a == "--scene" && hasValue) {
            o.scene = argv[++i];
        } else if (a == "--screenshot" && hasValue) {
            o.screenshot = argv[++i];
        } else if (a == "--startup") {
            o.startup = true;
        } else {
            return false;
        }
    }
    return true;
}

double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU time of every thread of the process, and of the calling thread alone.
double processCpu() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}
double threadCpu() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Seconds since this process started, from the kernel's record of its start (clock ticks
// since boot) and the boot-time clock, so that what ran before main() counts too.
double secondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Fields after the name start at 3 (state); the start time is field 22.
    for (int i = 3; i < 22 && fields >> field;) ++i;
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return -1;
    return seconds(CLOCK_BOOTTIME) - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool uniform(const std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 4; i + 3 < rgba.size(); i += 4)
        if (std::memcmp(&rgba[i], &rgba[0], 3) != 0) return false;
    return true;
}

double megabytes(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

} // namespace

int main(int argc, char** argv) {
    const double atMain = secondsSinceProcessStart();
    bench::installCounters();
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    engine::LogCapture quiet;
    engine::Random::seed(5);
    auto settings = std::make_shared<engine::MemorySettingsStore>();
    settings->setString(engine::RenderQuality::kSettingKey, o.quality);
    engine::SettingsStore::setActive(settings);
    bench::MemoryMilestones milestones;
    engine::Runtime rt({o.width, o.height, false});
    const std::filesystem::path resources = std::filesystem::path(QT_BENCH_BINARY_DIR) / "Resources";
    rt.resources().setRoot(resources);
    app::installResourceLoaders(rt.resources());
    game::registerGame(rt);
    if (!game::setUpMatch("dedalez", "ecce", 1)) {
        std::fprintf(stderr, "quobble-frame: the match cannot be set up\n");
        return 1;
    }
    std::string error;
    // As the game does: what the first scene opens with decodes while the window opens.
    if (o.startup) game::ScenePreload::prefetch(rt, o.scene.empty() ? game::firstScene() : o.scene);
    auto window = app::WindowApp::open(rt, resources, o.width, o.height, error);
    if (!window) {
        std::fprintf(stderr, "quobble-frame: no window: %s\n", error.c_str());
        return 1;
    }
    milestones.mark("window and renderer");
    window->window().setVsync(false);
    engine::GLRenderBackend& renderer = window->renderer();
    constexpr float dt = 1.0f / 60;

    if (o.startup) {
        const double atWindow = secondsSinceProcessStart();
        const std::string first = o.scene.empty() ? game::firstScene() : o.scene;
        rt.loadSceneNow(first);
        const double atScene = secondsSinceProcessStart();
        std::vector<std::uint8_t> rgba;
        glm::ivec2 size;
        for (int i = 0; i < 600; ++i) {
            rt.frame(dt);
            if (renderer.readPixels(rgba, size) && !uniform(rgba)) {
                const double atFrame = secondsSinceProcessStart();
                std::printf("start to first non-uniform frame of \"%s\": %.3f s (frame %d)\n", first.c_str(), atFrame, i + 1);
                std::printf("  to main %.3f s, window and renderer %.3f s, scene built %.3f s, frames %.3f s\n", atMain,
                            atWindow - atMain, atScene - atWindow, atFrame - atScene);
                return 0;
            }
        }
        std::printf("no non-uniform frame in 600 frames\n");
        return 1;
    }

    rt.loadSceneNow(o.scene.empty() ? "game" : o.scene);
    milestones.mark("scene built");
    game::AutoPlayer autoplayer(rt, 0.7f);
    for (int i = 0; i < 1200 && !game::CameraEvents::isGameStarted; ++i) rt.frame(dt);
    milestones.mark("opening flight over");
    for (int i = 0; i < o.warmup; ++i) {
        autoplayer.tick();
        rt.frame(dt);
    }
    milestones.mark("warm-up over");

    rt.resources().finishPrefetches(); // the next screens' pictures, decoded on the worker
    double drawCalls = 0, meshesDrawn = 0;
    const std::size_t allocationsBefore = bench::allocationCount();
    const double processBefore = processCpu(), threadBefore = threadCpu();
    const auto wallBefore = std::chrono::steady_clock::now();
    for (int i = 0; i < o.frames; ++i) {
        autoplayer.tick();
        rt.frame(dt);
        drawCalls += static_cast<double>(renderer.lastFrame().drawCalls);
        meshesDrawn += static_cast<double>(renderer.lastFrame().meshesDrawn);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    const double n = o.frames;
    const double processMs = (processCpu() - processBefore) * 1e3 / n, threadMs = (threadCpu() - threadBefore) * 1e3 / n;
    const double allocations = static_cast<double>(bench::allocationCount() - allocationsBefore) / n;
    const auto gpu = renderer.gpuMemory();
    if (!o.screenshot.empty()) renderer.screenshot(o.screenshot);

    const char* lp = std::getenv("LP_NUM_THREADS");
    std::printf("window %dx%d, quality %s, LP_NUM_THREADS=%s, %d frames\n", o.width, o.height, renderer.quality().name(), lp ? lp : "(unset)", o.frames);
    std::printf("  fps                      %8.1f\n", n / wall);
    std::printf("  process CPU per frame    %8.2f ms  (%.2f cores)\n", processMs, processMs * n / (wall * 1e3));
    std::printf("  main thread CPU per frame%8.2f ms\n", threadMs);
    std::printf("  draw calls per frame     %8.1f  (meshes drawn %.1f)\n", drawCalls / n, meshesDrawn / n);
    std::printf("  GPU textures             %8.2f MB\n", megabytes(gpu.textures));
    std::printf("  GPU buffers              %8.2f MB\n", megabytes(gpu.buffers));
    std::printf("  GPU render targets       %8.2f MB\n", megabytes(gpu.targets));
    std::printf("  allocations per frame    %8.2f\n", allocations);
    milestones.mark("measured frames over");
    milestones.print(stdout);
    bench::printMemoryReport(stdout);
    return 0;
}
