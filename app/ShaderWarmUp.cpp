// Native only: the browser has no processes to start, and its driver no cache to warm.
#if !defined(__EMSCRIPTEN__)

#include "app/ShaderWarmUp.h"

#include "app/RendererSourceHash.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/RenderQuality.h"

#include <cstdio>
#include <utility>

namespace app {

namespace {
// The tiers a stored marker lists when it names this driver and build; empty otherwise.
std::string_view warmedTiers(std::string_view stored, std::string_view key) {
    if (stored.size() <= key.size() || stored.substr(0, key.size()) != key || stored[key.size()] != '|') return {};
    return stored.substr(key.size() + 1);
}

bool lists(std::string_view tiers, std::string_view tier) {
    while (!tiers.empty()) {
        const auto comma = tiers.find(',');
        if (tiers.substr(0, comma) == tier) return true;
        if (comma == std::string_view::npos) break;
        tiers.remove_prefix(comma + 1);
    }
    return false;
}

// What a marker lists once a helper started at `tier` is done: the tiers it had, and `tier`
// with every tier below it, which the helper walks too (the automatic choice may step down
// to them while the player is on the next screens), in the order high to lowest.
std::string tiersAfter(std::string_view had, std::string_view tier) {
    using engine::QualityTier;
    const auto top = engine::RenderQuality::tierNamed(tier);
    std::string out;
    for (QualityTier t : {QualityTier::High, QualityTier::Medium, QualityTier::Low, QualityTier::Lowest}) {
        const std::string_view name = engine::RenderQuality::nameOf(t);
        if (!lists(had, name) && !(top && t <= *top)) continue;
        if (!out.empty()) out += ',';
        out += name;
    }
    if (!top) out.append(out.empty() ? "" : ",").append(tier);
    return out;
}
} // namespace

std::string ShaderWarmUp::marker(std::string_view glRenderer, std::string_view glVersion, std::string_view rendererHash) {
    std::string m;
    m.reserve(glRenderer.size() + glVersion.size() + rendererHash.size() + 2);
    m.append(glRenderer).append("|").append(glVersion).append("|").append(rendererHash);
    return m;
}

std::string_view ShaderWarmUp::rendererHash() { return kRendererSourceHash; }

std::vector<std::string> ShaderWarmUp::helperCommand(int width, int height, std::string_view qualityTier) {
    // The running program itself, whatever it was started as and from where.
    return {"/proc/self/exe", "--warm-shaders", "--size", std::to_string(width) + "x" + std::to_string(height), "--quality",
            std::string(qualityTier)};
}

ShaderWarmUp::ShaderWarmUp(engine::SettingsStore& store, std::string marker, std::string tier, std::vector<std::string> helper)
    : _store(store), _marker(std::move(marker)), _tier(std::move(tier)), _helper(std::move(helper)) {}

bool ShaderWarmUp::needed() const {
    if (_store.getString(kSettingKey) == "off") return false;
    return !lists(warmedTiers(_store.getString(kMarkerKey), _marker), _tier);
}

void ShaderWarmUp::afterFrame(double now) {
    if (_outcome == Outcome::Waiting) start(now);
    if (_outcome != Outcome::Running || now < _nextPoll) return;
    _nextPoll = now + kPollSeconds;
    if (_process.poll() != engine::BackgroundProcess::State::Running) finish(now);
}

void ShaderWarmUp::start(double now) {
    if (!needed()) {
        _outcome = Outcome::NotNeeded;
        return;
    }
    std::string error;
    if (!_process.start(_helper, error)) {
        engine::Log::warning("shader warm-up: cannot start (" + error + "); the next launch tries again");
        _outcome = Outcome::Failed;
        return;
    }
    engine::Log::debug("shader warm-up: started (pid " + std::to_string(_process.pid()) + ")");
    _outcome = Outcome::Running;
    _started = now;
    _nextPoll = now + kPollSeconds;
}

void ShaderWarmUp::finish(double now) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f s", now - _started);
    if (_process.state() == engine::BackgroundProcess::State::Exited && _process.result() == 0) {
        _outcome = Outcome::Done;
        const std::string stored = _store.getString(kMarkerKey);
        const std::string value = _marker + "|" + tiersAfter(warmedTiers(stored, _marker), _tier);
        _store.setString(kMarkerKey, value);
        _store.flush();
        engine::Log::debug(std::string("shader warm-up: done in ") + seconds);
        return;
    }
    _outcome = Outcome::Failed;
    const bool killed = _process.state() == engine::BackgroundProcess::State::Killed;
    engine::Log::warning(std::string("shader warm-up: ") + (killed ? "killed by signal " : "exited with code ") +
                         std::to_string(_process.result()) + " after " + seconds + "; the next launch tries again");
}

} // namespace app

#endif
