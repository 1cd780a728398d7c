#pragma once
// Where a benchmark's resident memory is: the peak resident set, what is resident now by
// kind of mapping (the GL driver's libraries, the rest of the code, the heap and other
// anonymous memory) and what glibc's allocator holds (in use, free but kept, mapped blocks).
// Linux only: it reads /proc/self.

#include <cstddef>
#include <cstdio>

namespace bench {

void printMemoryReport(std::FILE* out);

// The resident set and the peak so far at named points of a run (outside measured frames:
// reading them allocates), to show when the peak is reached.
class MemoryMilestones {
public:
    void mark(const char* what);
    void print(std::FILE* out) const;

private:
    struct Mark {
        const char* what;
        long rssKilobytes, peakKilobytes;
    };
    Mark _marks[8]{};
    std::size_t _count = 0;
};

} // namespace bench
