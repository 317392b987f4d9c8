#pragma once

// The process's resident memory, as the kernel counts it: the second field of /proc/self/statm
// (resident pages) times the page size. Zero where /proc cannot be read.

#include <unistd.h>

#include <cstdint>
#include <fstream>

namespace tuckly::bench {

inline std::int64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t sizePages = 0;
    std::int64_t residentPages = 0;
    if (!(statm >> sizePages >> residentPages))
        return 0;
    return residentPages * std::int64_t(sysconf(_SC_PAGESIZE));
}

}  // namespace tuckly::bench
