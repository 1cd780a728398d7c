#pragma once
// Counts calls of the global operator new in the test binary. The replacement is a plain
// pass-through to malloc/free for every form of new and delete, so every other test runs
// exactly as it would without it; a test that wants to prove a code path allocates
// nothing reads the count before and after.

#include <cstddef>

namespace engine_test {

// Every operator new (all forms) since the binary started.
std::size_t allocationCount();

} // namespace engine_test
