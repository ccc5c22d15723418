// ResidentMemory: the process's resident bytes as the kernel counts them, for
// the memory figures (bytes added by loading, measured rather than estimated).
// `settledResidentBytes` first returns the allocator's free pages to the
// system, so that memory freed after a load does not count as held by it.
// `resetPeak` and `peakResidentBytes` bracket a run to read its high-water
// mark. Linux only (/proc/self); a file that cannot be read counts as 0.
#pragma once

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <string>

namespace kvbench {

inline std::size_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * std::size_t(sysconf(_SC_PAGESIZE));
}

inline std::size_t settledResidentBytes()
{
    malloc_trim(0);
    return residentBytes();
}

// The high-water mark restarts from the current resident size.
inline void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

inline std::size_t peakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoull(line.substr(6)) * 1024;   // the kernel reports kB
    }
    return 0;
}

} // namespace kvbench
