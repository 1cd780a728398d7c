/*
 * Replaces global operator new and delete so that blocks passing through them move two atomic
 * counters, which HeapGauge reads. The operators funnel into take(), takeAligned() and give().
 * Both sides measure a block with malloc_usable_size(), so what is added on allocation is what is
 * taken off on release, and no size has to be stored.
 */
#include "tools/soak/HeapGauge.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

// Relaxed order is enough for both counters, as no other data depends on them.
std::atomic<std::size_t> g_live{0};
// Counts successful allocations and never goes down.
std::atomic<std::size_t> g_count{0};

void* take(std::size_t size) {
    // malloc(0) may return null, which would read as out of memory.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    g_live.fetch_add(::malloc_usable_size(p), std::memory_order_relaxed);
    g_count.fetch_add(1, std::memory_order_relaxed);
    return p;
}

void* takeAligned(std::size_t size, std::align_val_t align) {
    const std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 give 163 / 64 * 64 = 128.
    void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
    if (!p) throw std::bad_alloc();
    g_live.fetch_add(::malloc_usable_size(p), std::memory_order_relaxed);
    g_count.fetch_add(1, std::memory_order_relaxed);
    return p;
}

void give(void* p) {
    if (!p) return;
    // The size must be read before free() ends the block.
    g_live.fetch_sub(::malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}

} // namespace

namespace soak {
std::size_t HeapGauge::liveBytes() { return g_live.load(std::memory_order_relaxed); }
std::size_t HeapGauge::allocations() { return g_count.load(std::memory_order_relaxed); }
} // namespace soak

void* operator new(std::size_t size) { return take(size); }
void* operator new[](std::size_t size) { return take(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try { return take(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try { return take(size); } catch (...) { return nullptr; }
}
void* operator new(std::size_t size, std::align_val_t a) { return takeAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return takeAligned(size, a); }
void operator delete(void* p) noexcept { give(p); }
void operator delete[](void* p) noexcept { give(p); }
void operator delete(void* p, std::size_t) noexcept { give(p); }
void operator delete[](void* p, std::size_t) noexcept { give(p); }
void operator delete(void* p, std::align_val_t) noexcept { give(p); }
void operator delete[](void* p, std::align_val_t) noexcept { give(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { give(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { give(p); }
