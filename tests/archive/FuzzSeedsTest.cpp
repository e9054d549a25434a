// The fuzz targets' seeds (fuzz/seeds.py, run by tools/dev fuzz) are valid
// inputs of their formats: the built-in readers list every member of the
// archives the real archivers and the RAR writer made, the help files are
// help files and the store inputs carry an index nivra-list wrote. Seeds
// that a reader turns away would leave a target at its first check.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ArchiveFixture.h"
#include "archive/ArchiveReaders.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

namespace nivra::archivetest {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(FuzzSeeds, EveryTargetGetsInputsItsParserTakes) {
    test::TempDir dir;
    const std::string out = dir.File("seeds");
    const std::string cmd = "python3 '" + std::string(NIVRA_SOURCE_DIR) + "/fuzz/seeds.py' '" + out +
                            "' --top '" + NIVRA_SOURCE_DIR + "' --hc '" + test::BuiltFile("tools/nivra-hc") +
                            "' --list '" + test::BuiltFile("tools/nivra-list") + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    std::map<std::string, std::vector<fs::path>> seeds;
    for (const auto& target : fs::directory_iterator(out))
        for (const auto& f : fs::directory_iterator(target.path()))
            seeds[target.path().filename()].push_back(f.path());
    for (const char* t :
         {"fuzz_address_scan", "fuzz_arj_reader", "fuzz_config", "fuzz_entry_parser", "fuzz_help_compile",
          "fuzz_help_file", "fuzz_rar_reader", "fuzz_store_open", "fuzz_zip_reader"})
        EXPECT_FALSE(seeds[t].empty()) << t;

    const struct {
        const char* target;
        const char* ext;
        std::vector<TArchiveMember> (*read)(const TByteSource&);
    } readers[] = {{"fuzz_zip_reader", ".zip", ReadZipMembers},
                   {"fuzz_arj_reader", ".arj", ReadArjMembers},
                   {"fuzz_rar_reader", ".rar", ReadRarMembers}};
    for (const auto& r : readers) {
        int archives = 0;
        for (const fs::path& p : seeds[r.target]) {
            if (p.extension() != r.ext) continue;
            ++archives;
            const std::string bytes = Bytes(p);
            const TMemorySource src({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
            // The four files of seeds.py's MEMBERS; dirs.zip has two of
            // them (and a directory, which is no member), one.rar one.
            const size_t want = p.filename() == "one.rar" ? 1 : p.filename() == "dirs.zip" ? 2 : 4;
            EXPECT_EQ(r.read(src).size(), want) << p;
        }
        EXPECT_GE(archives, 2) << r.target;
    }
    for (const fs::path& p : seeds["fuzz_help_file"]) EXPECT_EQ(Bytes(p).substr(0, 4), "FBHF") << p;
    for (const fs::path& p : seeds["fuzz_store_open"]) {
        const std::string b = Bytes(p);
        ASSERT_GE(b.size(), 3u) << p;
        const size_t listLen = static_cast<uint8_t>(b[1]) | static_cast<size_t>(static_cast<uint8_t>(b[2]))
                                                                << 8;
        EXPECT_GE(b.size(), 3 + listLen + 512) << p << ": no index after the list";
    }
}

}  // namespace
}  // namespace nivra::archivetest
