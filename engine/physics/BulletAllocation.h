#pragma once
// Counts Bullet's heap allocations. Bullet never uses operator new for its own memory: it
// goes through its aligned allocator, so a counting operator new alone would see nothing.
// The benchmarks and tests install this to prove that a steady-state physics step
// allocates nothing.

#include <cstddef>

namespace engine {

// Routes Bullet's allocations through counting pass-throughs to malloc/free. Safe to call
// before any Bullet object exists, and also later or more than once: the blocks it hands
// out have the same layout as Bullet's default aligned blocks, so memory allocated before
// the call is still freed correctly after it.
void installBulletAllocationCounter();

// Bullet allocations made since the counter was installed (0 if it never was).
std::size_t bulletAllocationCount();

} // namespace engine
