/*
 * Replaces the global operator new and delete so that plain, array and aligned allocations bump
 * one atomic counter before the C allocator serves them. While the armed flag is set, each also
 * passes through an empty hook. Bullet's count is kept elsewhere and only forwarded here, after
 * its counter is installed.
 */
#include "bench/AllocationCounter.h"

#include "engine/physics/BulletAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> g_news{0};
}

namespace bench {
// A place to stop in a debugger: called for every allocation while armed.
bool g_armed = false;
__attribute__((noinline)) void allocationWhileArmed() { asm volatile(""); }
} // namespace bench

void* operator new(std::size_t size) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    if (bench::g_armed) bench::allocationWhileArmed();
    // malloc(0) may return null, which would look like exhaustion and throw.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    if (bench::g_armed) bench::allocationWhileArmed();
    // aligned_alloc wants a multiple of the alignment: 50 bytes aligned to 32 become 64.
    if (void* p = std::aligned_alloc(static_cast<std::size_t>(align), (size + static_cast<std::size_t>(align) - 1) & ~(static_cast<std::size_t>(align) - 1))) return p;
    throw std::bad_alloc();
}
// Both allocators' blocks are released with free, so every form is alike.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace bench {
std::size_t newCount() { return g_news.load(std::memory_order_relaxed); }
std::size_t bulletCount() { return engine::bulletAllocationCount(); }
void installCounters() { engine::installBulletAllocationCounter(); }
} // namespace bench
