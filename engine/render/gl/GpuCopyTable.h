#pragma once
// The bookkeeping shared by the GPU caches: one entry per resource (a Mesh, a Texture) that
// has been drawn, found again through the resource's `gpuHandle`, uploaded again when its
// `version` changes, and released once nobody has drawn it for a while (a resource tells no
// one when it goes away). A handle is trusted only for the resource it was issued to, so a
// copied resource (which carries the original's handle) or a handle from an earlier renderer
// gets an entry of its own. Entries are boxed, so their addresses stay put while the table
// grows. The caches keep their GL objects in `Payload` and say how to release them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::gl {

template <class Owner, class Payload>
class GpuCopyTable {
public:
    struct Entry {
        const Owner* owner = nullptr; // compared, never followed: the resource may be gone
        std::uint32_t version = 0;
        long lastUsed = 0;
        bool live = false;
        Payload payload{};
    };

    explicit GpuCopyTable(std::size_t reserve) {
        _entries.reserve(reserve);
        _free.reserve(reserve);
    }

    // The owner's entry, marked as drawn this frame; a new one when its handle is not its
    // own. `changed` tells whether the payload must be uploaded (again): the entry then
    // already records the owner's current version.
    Entry& use(const Owner& owner, bool& changed) {
        const std::uint32_t h = owner.gpuHandle;
        Entry* entry = nullptr;
        if (h > 0 && h <= _entries.size() && _entries[h - 1]->live && _entries[h - 1]->owner == &owner) entry = _entries[h - 1].get();
        if (!entry) {
            std::uint32_t index;
            if (!_free.empty()) {
                index = _free.back();
                _free.pop_back();
            } else {
                index = static_cast<std::uint32_t>(_entries.size());
                _entries.push_back(std::make_unique<Entry>());
            }
            entry = _entries[index].get();
            entry->owner = &owner;
            entry->live = true;
            entry->version = owner.version - 1; // forces the upload
            owner.gpuHandle = index + 1;
        }
        entry->lastUsed = _frame;
        changed = entry->version != owner.version;
        if (changed) {
            entry->version = owner.version;
            owner.gpuVersion = owner.version;
        }
        return *entry;
    }

    // Ends a frame. One entry a frame, taken in turn, is looked at: released if it has gone
    // undrawn for more than `evictAfter` frames. Eviction is housekeeping, not urgent.
    template <class Release>
    void endFrame(long evictAfter, Release release) {
        ++_frame;
        if (_entries.empty()) return;
        const std::size_t i = static_cast<std::size_t>(_frame) % _entries.size();
        Entry& e = *_entries[i];
        if (e.live && _frame - e.lastUsed > evictAfter) {
            release(e.payload);
            e = Entry{};
            _free.push_back(static_cast<std::uint32_t>(i));
        }
    }

    template <class Release>
    void releaseAll(Release release) {
        for (auto& e : _entries)
            if (e->live) release(e->payload);
    }

    std::size_t residentCount() const { return _entries.size() - _free.size(); }

private:
    std::vector<std::unique_ptr<Entry>> _entries; // handle h is entry h - 1
    std::vector<std::uint32_t> _free;
    long _frame = 0;
};

} // namespace engine::gl
