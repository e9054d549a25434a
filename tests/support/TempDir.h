#pragma once
// A private temporary directory for one test, removed with everything in it
// when the object goes.

#include <string>

namespace nivra::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Empty when the directory could not be made.
    const std::string& Path() const { return path_; }
    std::string File(const std::string& relative) const { return path_ + "/" + relative; }
    // Writes `content` to `relative` (parent directories made); false on error.
    bool Write(const std::string& relative, const std::string& content) const;
    // The file's bytes; empty when it cannot be read.
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

private:
    std::string path_;
};

}  // namespace nivra::test
