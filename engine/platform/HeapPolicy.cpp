#include "engine/platform/HeapPolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void HeapPolicy::apply() {
#if defined(__GLIBC__)
    // glibc's own starting threshold; setting it (to any value) stops the sliding.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void HeapPolicy::releaseFreePages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace engine
