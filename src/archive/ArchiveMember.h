#pragma once
// One member of an archive's directory, as the readers and the list
// commands give it; the member dialog turns it into an entry of its list.

#include <cstdint>
#include <string>

namespace nivra {

struct TArchiveMember {
    uint16_t attr = 0;  // kMemberAttr once prepared; the DOS directory bit for a directory
    uint32_t time = 0;  // packed DOS date and time of the last change
    int64_t size = 0;
    std::string name;   // as stored, "\" read as "/"
    uint8_t color = 0;  // foreground in the member dialog; 0: the list's own

    bool IsDirectory() const { return (attr & kDirectoryAttr) != 0; }
    static constexpr uint16_t kDirectoryAttr = 0x10;
};

}  // namespace nivra
