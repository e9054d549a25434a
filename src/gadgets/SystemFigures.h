#pragma once
// The figures the memory and load gadgets show, from the system's own
// accounts: MemAvailable of /proc/meminfo and the first "cpu" line of
// /proc/stat. The parsers take the files' text, so tests feed them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nivra {

// MemAvailable in KiB; nullopt when the text has no such line.
std::optional<uint64_t> ParseMemAvailableKb(std::string_view meminfo);

// Jiffies of all processors since boot: busy ones and all.
struct CpuTimes {
    uint64_t busy = 0;
    uint64_t total = 0;
};
// From the "cpu " line: idle and iowait are idle, the rest busy (guest
// times are already counted in user and nice).
std::optional<CpuTimes> ParseCpuTimes(std::string_view stat);
// The load between two samples in percent, 0 to 100; 0 when no time passed.
int LoadPercent(const CpuTimes& before, const CpuTimes& after);

// A memory amount in at most 5 characters: "980K", "512M", "1.5G", "31G".
std::string FormatMemory(uint64_t kb);

// The whole text of a small file (a /proc entry); empty when unreadable.
std::string ReadSmallFile(const std::string& path);

}  // namespace nivra
