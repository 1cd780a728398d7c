// The replaced operator new must be the one every allocation goes through (a sanitizer's
// or the library's own would bypass it and make allocation checks pass for nothing).

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

struct alignas(64) Wide {
    char bytes[64];
};

TEST(AllocationCounter, SeesEveryFormOfNew)
{
    const std::size_t start = engine_test::allocationCount();
    auto single = std::make_unique<int>(1);
    auto array = std::make_unique<int[]>(8);
    auto wide = std::make_unique<Wide>();
    std::unique_ptr<int> quiet(new (std::nothrow) int(2));
    std::vector<double> grown(100);
    EXPECT_EQ(engine_test::allocationCount() - start, 5u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide.get()) % 64, 0u);

    const std::size_t steady = engine_test::allocationCount();
    grown.clear();
    grown.resize(100);
    EXPECT_EQ(engine_test::allocationCount(), steady);
}

} // namespace
