#pragma once
// The bytes live on the heap through operator new, counted by this binary's replacement of
// the global operators. A leak shows here whatever the allocator (or a sanitizer's
// quarantine) does with the pages, which the resident size would blur.

#include <cstddef>

namespace soak {

class HeapGauge {
public:
    static std::size_t liveBytes();
    static std::size_t allocations();
};

} // namespace soak
