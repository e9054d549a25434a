/*
 * The functions are inline because this header is included by more than one test source. A test
 * usually declares a ScratchDir first, takes a path from File, fills it with WriteBytes and opens
 * a store on it. Locals are destroyed in reverse order, so a store declared after the directory is
 * gone before its files are removed.
 */
#pragma once
// Helpers of the store and index tests: a scratch directory, files written
// byte for byte, a store that records its progress calls, and a small
// template table.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "filelist/AreaTemplate.h"
#include "filelist/ListStore.h"

namespace nivra::storetest {

class ScratchDir {
public:
    ScratchDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "nivra-store-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        // mkdtemp overwrites the six X's in place, so it needs this writable copy with its own
        // terminating zero. If it fails, path_ stays empty.
        path_ = mkdtemp(buf.data()) != nullptr ? std::string(buf.data()) : std::string();
    }
    ~ScratchDir() {
        // The error_code overload reports a failed removal in ec, which is ignored, so cleanup
        // errors are not thrown out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Stream buffer iterators skip no white space, so CR, LF and blanks come back unchanged. A file
// that cannot be opened reads as an empty string, just like an empty one.
inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Sets the modification time (seconds since the epoch).
inline void SetMtime(const std::string& path, time_t t) {
    // The first element is the access time, the second the modification time; both become t with
    // no fraction of a second.
    struct timespec ts[2] = {{t, 0}, {t, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), ts, 0);
}

class RecordingStore : public TListStore {
public:
    void Progress(int kind, int32_t value) override { calls.emplace_back(kind, value); }
    bool Saw(int kind) const {
        for (const auto& c : calls)
            if (c.first == kind) return true;
        return false;
    }
    // Keeps call order: after the calls (1,5), (2,7), (1,9), Values(1) gives 5, 9.
    std::vector<int32_t> Values(int kind) const {
        std::vector<int32_t> v;
        for (const auto& c : calls)
            if (c.first == kind) v.push_back(c.second);
        return v;
    }
    std::vector<std::pair<int, int32_t>> calls;
};

inline std::vector<std::string> AllLines(const TListStore& s) {
    std::vector<std::string> lines;
    for (int32_t n = 0; n < s.LineCount(); ++n) lines.push_back(s.GetLineText(n));
    return lines;
}

// A framed header of four lines with the area's name and board address.
inline const char* kFrameTemplates =
    "Templates of the tests\n"
    "[TEMPLATE Frame]\n"
    "==========~i\n"
    "Area: ~A\n"
    "Node: ~Q\n"
    "==========~i\n"
    "[END]\n";

// The lines mirror the body of kFrameTemplates, with name in place of ~A and node in place of ~Q.
inline std::string FrameHeader(const std::string& name, const std::string& node) {
    return "==========\nArea: " + name + "\nNode: " + node + "\n==========\n";
}

}  // namespace nivra::storetest
