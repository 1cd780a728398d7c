// libFuzzer target: any bytes as an automation script, read line by line against the match
// scene in dry-run mode (every line parsed and checked, taps aimed through the event system,
// no frames run and no files written). Reading must never crash, and a refused script names
// a line that exists and says why.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Input.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/SettingsStore.h"
#include "game/scenes/GameScenes.h"

namespace {

engine::Runtime* g_runtime = nullptr;
app::ScriptRunner* g_runner = nullptr;

[[noreturn]] void fail(const char* what, const std::string& message) {
    std::fprintf(stderr, "invariant broken: %s (%s)\n", what, message.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setEcho(false);
    engine::SettingsStore::setActive(std::make_shared<engine::MemorySettingsStore>());
    engine::Random::seed(1);
    g_runtime = new engine::Runtime({1136, 640, false});
    game::registerGame(*g_runtime);
    if (!game::setUpMatch("dedalez", "ecce", 1)) std::abort();
    g_runtime->loadSceneNow("game");
    g_runtime->runFrames(2, 1.0f / 60);
    g_runner = new app::ScriptRunner(*g_runtime, 60);
    g_runner->setDryRun(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto result = g_runner->runText(text);
    g_runtime->input().queued().clear();

    int lines = 0;
    for (char c : text) lines += c == '\n';
    if (!text.empty() && text.back() != '\n') ++lines;
    if (!result.ok) {
        if (result.line < 1 || result.line > lines) fail("a refused line that does not exist", result.message);
        if (result.message.empty()) fail("a refused line without a reason", "");
    }
    if (result.quit && (result.line < 1 || result.line > lines)) fail("quit on a line that does not exist", "");
    return 0;
}
