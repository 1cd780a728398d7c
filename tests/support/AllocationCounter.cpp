/*
 * Replaces the global operator new and delete so that allocations can be counted. The throwing
 * forms of new go straight to one of two allocate overloads, plain or aligned, and the nothrow
 * forms reach the same two through a wrapper that turns an exception into null. Both overloads
 * raise one shared counter, which allocationCount reads. Deletes leave the counter alone, so it
 * never falls when memory is released.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialised, so allocations made by other files' static constructors are counted
// whatever the initialisation order.
std::atomic<std::size_t> gNews{0};

void* allocate(std::size_t size)
{
    // Counted once per request, before the attempt: retries add nothing, and a request that fails
    // still counts.
    gNews.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the loop below would take for exhaustion.
    if (size == 0)
        size = 1;
    for (;;) {
        if (void* p = std::malloc(size))
            return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        // The handler may have released memory, so try again; the loop ends by success or by an
        // exception.
        handler();
    }
}

void* allocate(std::size_t size, std::align_val_t alignment)
{
    gNews.fetch_add(1, std::memory_order_relaxed);
    std::size_t align = static_cast<std::size_t>(alignment);
    // posix_memalign rejects alignments below pointer size: with 8-byte pointers, 4 becomes 8,
    // while 64 stays.
    if (align < sizeof(void*))
        align = sizeof(void*);
    if (size == 0)
        size = 1;
    for (;;) {
        void* p = nullptr;
        if (posix_memalign(&p, align, size) == 0)
            return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

template <class... Args>
void* allocateNoThrow(Args... args) noexcept
{
    try {
        return allocate(args...);
    } catch (...) {
        // Also catches what a new handler throws; escaping this noexcept function would terminate
        // the program.
        return nullptr;
    }
}

} // namespace

namespace engine_test {
std::size_t allocationCount() { return gNews.load(std::memory_order_relaxed); }
} // namespace engine_test

// Every replaceable form, so that none falls back to a library version that this file's
// delete would not match.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateNoThrow(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateNoThrow(size); }
void* operator new(std::size_t size, std::align_val_t align) { return allocate(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocate(size, align); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return allocateNoThrow(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return allocateNoThrow(size, align);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
// Memory from posix_memalign is released with plain free, so the alignment is not needed here.
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
