/*
 * Joins names onto directories fixed at build time by the NIVRA_* macros; only the shared
 * directory and its corpus are looked for on disk.
 */
#include "TestPaths.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace nivra::test {
namespace {

bool IsDir(const std::string& p) {
    // With an error_code a path that cannot be examined gives false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

}  // namespace

std::string SharedDir() {
    const std::string d = NIVRA_SHARED_DIR;
    return IsDir(d) ? d : std::string();
}

std::string SharedCorpusDir() {
    const std::string shared = SharedDir();
    // An empty base would otherwise turn into "/corpus" at the filesystem root.
    if (shared.empty()) return {};
    const std::string d = shared + "/corpus";
    return IsDir(d) ? d : std::string();
}

std::string TestDataDir(const std::string& area) {
    return std::string(NIVRA_SOURCE_DIR) + "/tests/data/" + area;
}

std::string BuiltFile(const std::string& relative) { return std::string(NIVRA_BINARY_DIR) + "/" + relative; }

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace nivra::test
