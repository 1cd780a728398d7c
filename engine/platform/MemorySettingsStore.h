#pragma once
// The settings store kept in memory only: the store the game sees until the platform
// installs a file-backed one, and the stand-in for it in tests, which can count the
// flushes the game asks for and make them fail.

#include "engine/platform/SettingsStore.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class MemorySettingsStore final : public SettingsStore {
public:
    bool hasKey(std::string_view key) const override;
    std::string getString(std::string_view key, std::string_view fallback = {}) const override;
    void setString(std::string_view key, std::string_view value) override;
    void deleteKey(std::string_view key) override;
    // Counts the call; returns false (with one log line) while failing flushes is on.
    bool flush() override;

    int flushCount() const { return _flushCount; }
    std::size_t size() const { return _values.size(); }
    // Lets a test exercise the caller's handling of a storage failure.
    void setFailFlushes(bool fail) { _failFlushes = fail; }

private:
    std::map<std::string, std::string, std::less<>> _values;
    int _flushCount = 0;
    bool _failFlushes = false;
};

} // namespace engine
