/*
 * Turns Linux's own accounting into a memory report. One pass over /proc/self/smaps sorts resident
 * kilobytes into five groups by the mapping's path, while totals come from /proc/self/status and
 * allocator figures from glibc. The milestones use the same status reader to store readings during
 * a run and print them later.
 */
#include "bench/MemoryReport.h"

#include <malloc.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>

namespace bench {

namespace {

// LLVM (and the solver it links), Mesa's drivers and the GL dispatch libraries: what a
// process that only draws a triangle maps too.
bool driverLibrary(const std::string& path) {
    for (const char* part : {"libLLVM", "/dri/", "libGL", "libEGL", "libgbm", "libglapi", "libz3", "libdrm", "libelf", "libxml2", "libicu"})
        if (path.find(part) != std::string::npos) return true;
    return false;
}

// The key needs its colon and must start the line. std::stol skips the padding and stops before
// the unit, so "VmRSS:   2048 kB" gives 2048. A missing key gives -1, which prints as -0.0 MB.
long statusKilobytes(const char* key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

double mb(double kilobytes) { return kilobytes / 1024.0; }
double mbBytes(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

} // namespace

void printMemoryReport(std::FILE* out) {
    long driver = 0, code = 0, heap = 0, anonymous = 0, other = 0;
    std::ifstream smaps("/proc/self/smaps");
    std::string path;
    for (std::string line; std::getline(smaps, line);) {
        if (line.empty()) continue;
        // A mapping's first line: "start-end perms offset dev inode [path]".
        if (line.find('-') < line.find(' ') && line.find(':') > line.find(' ')) {
            std::istringstream fields(line);
            std::string range, perms, offset, device, inode;
            fields >> range >> perms >> offset >> device >> inode;
            // An anonymous mapping has no path, and getline leaves its string untouched at end of
            // input. Without the clear, the previous mapping's name would claim this one's memory.
            path.clear();
            std::getline(fields >> std::ws, path);
            continue;
        }
        if (line.rfind("Rss:", 0) != 0) continue;
        const long kb = std::stol(line.substr(4));
        // Order matters: "[heap]" must precede the general '[' test, and driver libraries the '/'
        // test, since their paths match both.
        if (path.empty()) anonymous += kb;
        else if (path == "[heap]") heap += kb;
        else if (path[0] == '[') other += kb;
        else if (driverLibrary(path)) driver += kb;
        else if (path[0] == '/' && path.find("/SYSV") != 0) code += kb;
        else other += kb;
    }
    const struct mallinfo2 m = mallinfo2();
    // Each figure rereads the status file, so these totals can differ slightly from the smaps sums
    // gathered earlier.
    std::fprintf(out, "  peak RSS                 %8.1f MB\n", mb(static_cast<double>(statusKilobytes("VmHWM:"))));
    std::fprintf(out, "  RSS now                  %8.1f MB  (anonymous %.1f, files %.1f, shared %.1f)\n",
                 mb(static_cast<double>(statusKilobytes("VmRSS:"))), mb(static_cast<double>(statusKilobytes("RssAnon:"))),
                 mb(static_cast<double>(statusKilobytes("RssFile:"))), mb(static_cast<double>(statusKilobytes("RssShmem:"))));
    std::fprintf(out, "    GL driver's libraries  %8.1f MB\n", mb(static_cast<double>(driver)));
    std::fprintf(out, "    other code and files   %8.1f MB\n", mb(static_cast<double>(code)));
    std::fprintf(out, "    main heap (brk)        %8.1f MB\n", mb(static_cast<double>(heap)));
    std::fprintf(out, "    other anonymous        %8.1f MB  (thread arenas, mapped blocks, stacks, JIT code)\n",
                 mb(static_cast<double>(anonymous)));
    std::fprintf(out, "    stack, shared, other   %8.1f MB\n", mb(static_cast<double>(other)));
    // uordblks leaves out blocks that malloc mapped separately, so hblkhd is added.
    std::fprintf(out, "  malloc in use            %8.1f MB  (%.1f MB of it in mapped blocks)\n", mbBytes(m.uordblks + m.hblkhd),
                 mbBytes(m.hblkhd));
    std::fprintf(out, "  malloc free, kept        %8.1f MB  (%.1f MB releasable at the top)\n", mbBytes(m.fordblks), mbBytes(m.keepcost));
    std::fprintf(out, "  threads                  %8ld\n", statusKilobytes("Threads:"));
}

void MemoryMilestones::mark(const char* what) {
    // Once the eight slots are full, further marks are dropped. Only the pointer is kept, so the
    // text must outlive print().
    if (_count < sizeof _marks / sizeof _marks[0]) _marks[_count++] = {what, statusKilobytes("VmRSS:"), statusKilobytes("VmHWM:")};
}

void MemoryMilestones::print(std::FILE* out) const {
    for (std::size_t i = 0; i < _count; ++i)
        std::fprintf(out, "  RSS after %-22s %6.1f MB  (peak so far %.1f)\n", _marks[i].what, mb(static_cast<double>(_marks[i].rssKilobytes)),
                     mb(static_cast<double>(_marks[i].peakKilobytes)));
}

} // namespace bench
