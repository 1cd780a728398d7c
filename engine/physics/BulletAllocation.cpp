#include "engine/physics/BulletAllocation.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace engine {
namespace {

std::atomic<std::size_t> gAllocations{0};

void* countedAlloc(std::size_t size)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

void countedFree(void* block) { std::free(block); }

// Same layout as Bullet's default aligned allocator: the malloc'd pointer is stored just
// below the aligned block. Either side can therefore free the other's blocks, which is
// what makes installing the counter late harmless.
void* countedAlignedAlloc(std::size_t size, int alignment)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = alignment > 0 ? static_cast<std::size_t>(alignment) : 16;
    char* real = static_cast<char*>(std::malloc(size + sizeof(void*) + (align - 1)));
    if (!real)
        return nullptr;
    const auto first = reinterpret_cast<std::uintptr_t>(real + sizeof(void*));
    const std::uintptr_t aligned = (first + (align - 1)) & ~static_cast<std::uintptr_t>(align - 1);
    void* block = reinterpret_cast<void*>(aligned);
    static_cast<void**>(block)[-1] = real;
    return block;
}

void countedAlignedFree(void* block)
{
    if (block)
        std::free(static_cast<void**>(block)[-1]);
}

} // namespace

void installBulletAllocationCounter()
{
    btAlignedAllocSetCustom(countedAlloc, countedFree);
    btAlignedAllocSetCustomAligned(countedAlignedAlloc, countedAlignedFree);
}

std::size_t bulletAllocationCount() { return gAllocations.load(std::memory_order_relaxed); }

} // namespace engine
