/*
 * Keeps the settings in an ordered map whose transparent comparison lets a string_view key be
 * looked up without building a string; flush saves nothing, but counts the calls and reports
 * success or a forced failure.
 */
#include "engine/platform/MemorySettingsStore.h"

#include "engine/core/Log.h"

namespace engine {

bool MemorySettingsStore::hasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

std::string MemorySettingsStore::getString(std::string_view key, std::string_view fallback) const {
    auto it = _values.find(key);
    return it != _values.end() ? it->second : std::string(fallback);
}

void MemorySettingsStore::setString(std::string_view key, std::string_view value) {
    auto it = _values.find(key);
    if (it != _values.end()) it->second.assign(value);
    else _values.emplace(std::string(key), std::string(value));
}

void MemorySettingsStore::deleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end()) _values.erase(it);
}

bool MemorySettingsStore::flush() {
    // Counted before the failure test, so a flush that fails is in the count too.
    ++_flushCount;
    if (_failFlushes) {
        Log::error("settings: flush failed (memory store set to fail)");
        return false;
    }
    return true;
}

} // namespace engine
