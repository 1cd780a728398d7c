#include "engine/core/Sequence.h"

#include "engine/core/Runtime.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace engine::detail {

namespace {
// Coroutine frames in size classes of 64 bytes up to 2 KiB, recycled through free lists.
// Larger frames (none in this game) go to the heap directly.
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 32;
constexpr std::size_t kBatch = 64;

struct FreeList {
    std::vector<void*> blocks;
    ~FreeList() {
        for (void* p : blocks) ::operator delete(p);
    }
};
FreeList& freeList(std::size_t cls) {
    static FreeList lists[kClasses];
    return lists[cls];
}
} // namespace

void* allocateSequenceFrame(std::size_t size) {
    const std::size_t cls = (size + kClass - 1) / kClass;
    if (cls >= kClasses) return ::operator new(size);
    auto& list = freeList(cls);
    if (!list.blocks.empty()) {
        void* p = list.blocks.back();
        list.blocks.pop_back();
        return p;
    }
    // The first frame of a size class brings a batch of spares, so that sequences started in
    // steady play (the serve demonstration adds one every 2 s) find a frame ready.
    if (list.blocks.capacity() < kBatch) {
        list.blocks.reserve(kBatch);
        for (std::size_t i = 1; i < kBatch; ++i) list.blocks.push_back(::operator new(cls * kClass));
    }
    return ::operator new(cls * kClass);
}

void freeSequenceFrame(void* p, std::size_t size) {
    const std::size_t cls = (size + kClass - 1) / kClass;
    if (cls >= kClasses) { ::operator delete(p); return; }
    auto& list = freeList(cls);
    if (list.blocks.size() == list.blocks.capacity()) {
        ::operator delete(p); // keep the lists bounded; capacity only grows while warming up
        return;
    }
    list.blocks.push_back(p);
}

double currentGameTime() { return Runtime::current() ? Runtime::current()->time().time : 0.0; }
double currentRealTime() { return Runtime::current() ? Runtime::current()->time().realtimeSinceStartup : 0.0; }
double currentFrame() { return Runtime::current() ? static_cast<double>(Runtime::current()->time().frameCount) : 0.0; }
double currentPhysicsStep() { return Runtime::current() ? static_cast<double>(Runtime::current()->physicsStepCount()) : 0.0; }

} // namespace engine::detail
