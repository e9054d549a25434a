#pragma once
// Read access to a whole file without copying it.
//
// The file is mapped privately. Another program may truncate the file while
// it is mapped; touching a page past the new end would normally kill the
// process with SIGBUS. A process-wide SIGBUS handler knows every live
// mapping and puts zero-filled memory over the lost part instead, so the
// store reads NUL bytes there and goes on. A fault outside every mapping
// goes to the handler that was installed before ours (or kills as usual).
//
// When mapping is not possible (a pipe, a special file, the table of live
// mappings full) the file is read into memory instead; callers see no
// difference.

#include <cstddef>
#include <cstdint>

namespace nivra {

class TMappedFile {
public:
    TMappedFile() = default;
    ~TMappedFile();
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;

    // Maps (or reads) the first `size` bytes of the open descriptor `fd`;
    // `size` is the file's size as the caller saw it. The descriptor may be
    // closed afterwards. False when neither way works. A size of 0 gives an
    // empty, valid view. `writable` allows changes through MutableData();
    // they stay private and never reach the file.
    bool Open(int fd, std::size_t size, bool writable = false);
    // Zero-filled anonymous memory of `size` bytes instead of a file.
    bool Allocate(std::size_t size);
    void Close();

    const uint8_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }
    // Only after Open(..., true) or Allocate.
    uint8_t* MutableData() { return data_; }

    // True once the guard had to replace pages because the file shrank.
    bool LostPages() const;

private:
    bool ReadWhole(int fd, std::size_t size);

    uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapLen_ = 0;  // 0: data_ is heap memory from ReadWhole
    int slot_ = -1;
};

}  // namespace nivra
