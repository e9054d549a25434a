#pragma once
// What the archive tests share: hand-made archives of the published
// formats (stored members, so any size and any name can be written, also
// ones no archiver would make), the real archivers run in a private
// directory, and the archive state (table, TEMP, list) reset around each
// test.

#include <dirent.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "archive/Archivers.h"
#include "config/Config.h"
#include "platform/Profile.h"
#include "process/Child.h"
#include "process/TempFiles.h"
#include "support/TempDir.h"

namespace nivra::archivetest {

struct Member {
    std::string name;
    std::string data;
    uint32_t time = 0x5A2D3000;  // 2025-01-13 06:00
};

inline void Put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}
inline uint32_t Crc(const std::string& s) {
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

// ZIP, stored: local headers, the central directory, its end record.
inline std::string MakeZip(const std::vector<Member>& members) {
    std::string out, central;
    for (const Member& m : members) {
        const uint32_t offset = static_cast<uint32_t>(out.size());
        std::string common;
        Put16(common, 10);  // version needed
        Put16(common, 0);   // flags
        Put16(common, 0);   // stored
        Put32(common, m.time);
        Put32(common, Crc(m.data));
        Put32(common, static_cast<uint32_t>(m.data.size()));
        Put32(common, static_cast<uint32_t>(m.data.size()));
        Put16(common, static_cast<uint32_t>(m.name.size()));
        Put16(common, 0);  // extra
        Put32(out, 0x04034B50);
        out += common + m.name + m.data;
        Put32(central, 0x02014B50);
        Put16(central, 20);  // made by
        central += common;
        Put16(central, 0);  // comment
        Put16(central, 0);  // disk
        Put16(central, 0);  // internal attributes
        Put32(central, 0);  // external attributes
        Put32(central, offset);
        central += m.name;
    }
    const uint32_t cdOffset = static_cast<uint32_t>(out.size());
    out += central;
    Put32(out, 0x06054B50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<uint32_t>(members.size()));
    Put16(out, static_cast<uint32_t>(members.size()));
    Put32(out, static_cast<uint32_t>(central.size()));
    Put32(out, cdOffset);
    Put16(out, 0);
    return out;
}

// A RAR 1.5-2.x block: HEAD_CRC over the header from HEAD_TYPE on.
inline std::string RarBlock(uint8_t type, uint16_t flags, const std::string& body) {
    std::string h;
    h += static_cast<char>(type);
    Put16(h, flags);
    Put16(h, static_cast<uint32_t>(7 + body.size()));
    h += body;
    std::string out;
    Put16(out, Crc(h) & 0xFFFF);
    return out + h;
}

inline std::string RarFile(const Member& m, uint16_t flags = 0x8000, uint32_t attr = 0x20) {
    std::string body;
    Put32(body, static_cast<uint32_t>(m.data.size()));  // PACK_SIZE
    Put32(body, static_cast<uint32_t>(m.data.size()));  // UNP_SIZE
    body += '\0';                                       // HOST_OS MS-DOS
    Put32(body, Crc(m.data));
    Put32(body, m.time);
    body += static_cast<char>(20);    // UNP_VER 2.0
    body += static_cast<char>(0x30);  // stored
    Put16(body, static_cast<uint32_t>(m.name.size()));
    Put32(body, attr);
    body += m.name;
    return RarBlock(0x74, flags, body) + m.data;
}

inline std::string RarStart() {
    return std::string("Rar!\x1A\x07\x00", 7) + RarBlock(0x73, 0, std::string(6, '\0'));
}

// RAR 2.0, stored, names with "\" as the DOS archiver wrote them.
inline std::string MakeRar(const std::vector<Member>& members) {
    std::string out = RarStart();
    for (const Member& m : members) out += RarFile(m);
    return out + RarBlock(0x7B, 0x4000, "");
}

// An ARJ header: id, basic size, the basic header, its CRC, no extended
// header. Host OS 0 (MS-DOS) stores a DOS date and time, 2 (Unix) Unix
// seconds.
inline std::string ArjHeader(uint8_t fileType, const Member& m, uint32_t packed, uint8_t hostOs = 0) {
    std::string b;
    b += static_cast<char>(30);  // first header size
    b += static_cast<char>(11);  // archiver version
    b += static_cast<char>(1);   // minimum version
    b += static_cast<char>(hostOs);
    b += '\0';  // flags
    b += '\0';  // method: stored
    b += static_cast<char>(fileType);
    b += '\0';
    Put32(b, m.time);
    Put32(b, packed);
    Put32(b, static_cast<uint32_t>(m.data.size()));
    Put32(b, Crc(m.data));
    Put16(b, 0);  // name position in the path
    Put16(b, 0);  // access mode
    Put16(b, 0);  // host data
    b += m.name;
    b += '\0';
    b += '\0';  // comment
    std::string out;
    Put16(out, 0xEA60);
    Put16(out, static_cast<uint32_t>(b.size()));
    out += b;
    Put32(out, Crc(b));
    Put16(out, 0);
    return out;
}

inline std::string MakeArj(const std::vector<Member>& members, const std::string& prefix = "",
                           uint8_t hostOs = 0) {
    std::string out = prefix + ArjHeader(2, {"main.arj", ""}, 0, hostOs);
    for (const Member& m : members)
        out += ArjHeader(0, m, static_cast<uint32_t>(m.data.size()), hostOs) + m.data;
    Put16(out, 0xEA60);
    Put16(out, 0);
    return out;
}

// The names in a directory, sorted, without "." and "..".
inline std::vector<std::string> DirEntries(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.emplace_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// True when `program` can be run.
inline bool Have(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command in `dir` with no input and no output; true on exit 0.
inline bool Sh(const std::string& dir, const std::string& command) {
    return std::system(("cd '" + dir + "' && { " + command + "; } </dev/null >/dev/null 2>&1").c_str()) == 0;
}

// For tests of the windows, which unpack with the program's table: while
// it lives, the configuration holds the sample's ZIP section for the build
// being run (members listed by the built-in reader, extracted by unzip) and
// the table is read from it; afterwards both are empty again.
struct ConfiguredZip {
    ConfiguredZip() {
        Read(std::string("[") + Profile().archiverSection +
             "]\nEXT .ZIP\nEXTRACT \"unzip -o -j -qq ~A ~F -d ~T\"\n");
    }
    ~ConfiguredZip() { Read(""); }
    static void Read(const std::string& text) {
        LoadConfigText(text);
        ReadArchiverSettings();
    }
};

// A fresh archive state: no configuration, an empty table, TEMP a private
// directory of the test's own, nothing listed.
class ArchiveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* c = std::getenv("COMSPEC")) comspec_ = c;
        unsetenv("COMSPEC");
        LoadConfigText("");
        ReadShellSettings();
        ReadArchiverSettings();
        InitTempFiles(dir_.Path().c_str());
        ASSERT_FALSE(TempDirectory().empty());
    }
    void TearDown() override {
        DeleteTempFiles();
        LoadConfigText("");
        ReadArchiverSettings();
        if (!comspec_.empty()) setenv("COMSPEC", comspec_.c_str(), 1);
        ReadShellSettings();
    }
    // Loads a configuration and reads the archive settings from it; arcs_
    // becomes the table it gives.
    void Configure(const std::string& text) {
        LoadConfigText(text);
        ReadArchiverSettings();
        ReadShellSettings();
        arcs_ = ConfiguredArchivers();
    }
    std::string Path(const std::string& name) const { return dir_.File(name); }
    bool Write(const std::string& name, const std::string& bytes) const { return dir_.Write(name, bytes); }

    test::TempDir dir_;
    std::string comspec_;
    TArchivers arcs_;  // what the test lists and extracts with
};

}  // namespace nivra::archivetest
