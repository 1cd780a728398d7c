#include "engine/platform/SettingsStore.h"

#include "engine/platform/MemorySettingsStore.h"

namespace engine {

namespace {
std::shared_ptr<SettingsStore>& activeSlot() {
    static std::shared_ptr<SettingsStore> store = std::make_shared<MemorySettingsStore>();
    return store;
}
} // namespace

SettingsStore& SettingsStore::active() { return *activeSlot(); }

void SettingsStore::setActive(std::shared_ptr<SettingsStore> store) {
    // A null store would break the never-null promise the game relies on; a fresh memory
    // store keeps the game running (unsaved) instead.
    activeSlot() = store ? std::move(store) : std::make_shared<MemorySettingsStore>();
}

std::string SettingsStore::keepCopy(std::string_view key, std::string_view value) {
    std::string candidate(key);
    for (int i = 2; hasKey(candidate); ++i) {
        if (getString(candidate) == value) return candidate;
        candidate = std::string(key) + "." + std::to_string(i);
    }
    setString(candidate, value);
    return candidate;
}

} // namespace engine
