#pragma once
// The GPU caches' housekeeping, called once at the end of every frame: one entry, taken in
// turn, is looked at, and if it is live but has not been used for more than `evictAfter`
// frames its GPU copy is released and its slot put on the free list. One entry a frame is
// plenty: eviction is housekeeping, not urgent. Entries need `live` and `lastUsed`.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::gl {

template <class Entry, class Release>
void evictOneStale(std::vector<std::unique_ptr<Entry>>& entries, std::vector<std::uint32_t>& free, long frame, long evictAfter,
                   Release release) {
    if (entries.empty()) return;
    const std::size_t i = static_cast<std::size_t>(frame) % entries.size();
    Entry& e = *entries[i];
    if (e.live && frame - e.lastUsed > evictAfter) {
        release(e);
        free.push_back(static_cast<std::uint32_t>(i));
    }
}

} // namespace engine::gl
