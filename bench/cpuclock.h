#pragma once

// The CPU time of this process and the median of runs, as the benchmarks that time work
// spread over threads and servers take them.

#include <algorithm>
#include <ctime>
#include <vector>

namespace bench {

inline double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

inline double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace bench
