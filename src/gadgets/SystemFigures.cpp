/*
 * Turns the text of system accounts into figures and short display strings. Each parser picks one
 * line by its prefix, reads the numbers after it and gives nullopt when there are too few, so the
 * empty text of an unreadable file ends up as "no figure". LoadPercent() needs two samples, the
 * older one first, because the counters only have meaning as differences.
 */
#include "gadgets/SystemFigures.h"

#include <cstdio>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/FileSystem.h"

namespace nivra {

namespace {

// The result points into text, which must outlive it; it is empty when no line matches.
std::string_view LineStartingWith(std::string_view text, std::string_view prefix) {
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        if (line.substr(0, prefix.size()) == prefix) return line.substr(prefix.size());
        at = end + 1;
    }
    return {};
}

std::vector<uint64_t> Numbers(std::string_view text) {
    std::vector<uint64_t> values;
    std::istringstream in{std::string(text)};
    // Reading stops at the first token that is no number, so " 2048 kB" gives just 2048.
    for (uint64_t v; in >> v;) values.push_back(v);
    return values;
}

}  // namespace

std::optional<uint64_t> ParseMemAvailableKb(std::string_view meminfo) {
    const std::vector<uint64_t> v = Numbers(LineStartingWith(meminfo, "MemAvailable:"));
    if (v.empty()) return std::nullopt;
    return v.front();
}

std::optional<CpuTimes> ParseCpuTimes(std::string_view stat) {
    // user nice system idle iowait irq softirq steal [guest guest_nice]
    const std::vector<uint64_t> v = Numbers(LineStartingWith(stat, "cpu "));
    if (v.size() < 4) return std::nullopt;
    CpuTimes t;
    for (size_t i = 0; i < v.size() && i < 8; ++i) {
        t.total += v[i];
        if (i != 3 && i != 4) t.busy += v[i];
    }
    return t;
}

int LoadPercent(const CpuTimes& before, const CpuTimes& after) {
    // Besides the case of no time passed, this keeps the unsigned differences below from wrapping
    // and the divisor above zero.
    if (after.total <= before.total || after.busy < before.busy) return 0;
    const uint64_t total = after.total - before.total;
    const uint64_t busy = std::min(after.busy - before.busy, total);
    // Adding half of total rounds to the nearest percent: 1 busy of 8 gives (100 + 4) / 8 = 13.
    return static_cast<int>((busy * 100 + total / 2) / total);
}

std::string FormatMemory(uint64_t kb) {
    char buf[16];
    if (kb < 1000)
        std::snprintf(buf, sizeof buf, "%lluK", static_cast<unsigned long long>(kb));
    else if (kb < 1000 * 1024)
        std::snprintf(buf, sizeof buf, "%lluM", static_cast<unsigned long long>(kb / 1024));
    else if (kb < 10 * 1024 * 1024)
        std::snprintf(buf, sizeof buf, "%.1fG", static_cast<double>(kb) / (1024.0 * 1024.0));
    else if (kb < 1000ull * 1024 * 1024)
        std::snprintf(buf, sizeof buf, "%lluG", static_cast<unsigned long long>(kb / (1024 * 1024)));
    else
        std::snprintf(buf, sizeof buf, "%lluT",
                      static_cast<unsigned long long>(kb / (1024ull * 1024 * 1024)));
    return buf;
}

std::string ReadSmallFile(const std::string& path) {
    TFileBytes file = ReadWholeFile(path);
    return file ? std::move(file.bytes) : std::string();
}

}  // namespace nivra
