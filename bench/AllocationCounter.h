#pragma once
// Counts heap allocations made through operator new (replaced in this binary) and through
// Bullet's own allocator, so a benchmark can report allocations per steady-state frame.

#include <cstddef>

namespace bench {

std::size_t newCount();
std::size_t bulletCount();
inline std::size_t allocationCount() { return newCount() + bulletCount(); }
void installCounters();
// While set, every operator new passes through allocationWhileArmed (break there to see who).
extern bool g_armed;
void allocationWhileArmed();

} // namespace bench
