/*
 * Makes a uniquely named directory on construction and removes its tree on destruction. An empty
 * path_ marks a failed creation, which Write and the destructor check first.
 */
#include "TempDir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace nivra::test {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/nivra-test-XXXXXX";
    if (mkdtemp(templ.data()) != nullptr) path_ = templ;
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

bool TempDir::Write(const std::string& relative, const std::string& content) const {
    // With an empty path_, File would give a path directly under the filesystem root.
    if (path_.empty()) return false;
    const std::filesystem::path p = File(relative);
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << content;
    // Closing first flushes the buffer, so a failed write shows in the stream state returned.
    out.close();
    return static_cast<bool>(out);
}

std::string TempDir::Read(const std::string& relative) const {
    std::ifstream in(File(relative), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool TempDir::Exists(const std::string& relative) const {
    std::error_code ec;
    return std::filesystem::exists(File(relative), ec);
}

}  // namespace nivra::test
