#pragma once
// Timing for the benchmarks: wall-clock milliseconds, the median of a few
// runs, and a shell command timed as a whole process (wc, grep, less).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace nivra::bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// `work` returns the milliseconds of the part it measures.
inline double MedianMs(int runs, const std::function<double()>& work) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) t.push_back(work());
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

inline double TimedShell(const std::string& cmd) {
    auto t0 = Clock::now();
    if (std::system(cmd.c_str()) == -1) std::fprintf(stderr, "cannot run: %s\n", cmd.c_str());
    return Ms(t0);
}

// The switches every benchmark takes: --lines N, --dir DIR, --runs N and
// --smoke (a quick run that checks no goal).
struct TCommonOptions {
    long long lines = 2000000;
    std::string dir = "/tmp";
    int runs = 3;
    bool smoke = false;
};

// Takes argv[i], and the value after it, when it is one of the common
// switches; false leaves it to the benchmark's own.
inline bool TakeCommonOption(int argc, char** argv, int& i, TCommonOptions& o) {
    const std::string a = argv[i];
    const bool value = i + 1 < argc;
    if (a == "--lines" && value)
        o.lines = std::atoll(argv[++i]);
    else if (a == "--dir" && value)
        o.dir = argv[++i];
    else if (a == "--runs" && value)
        o.runs = std::max(1, std::atoi(argv[++i]));
    else if (a == "--smoke")
        o.smoke = true;
    else
        return false;
    return true;
}

}  // namespace nivra::bench
