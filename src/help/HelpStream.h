#pragma once
// The byte source a help file is read from: a file opened read-only, or a
// block of memory (tests, the fuzzer). Reads are positioned; a read that
// cannot deliver every byte asked for, or a file that could not be opened,
// puts the stream into its error state for good (Ok() false), as a stream of
// the UI library reports a failed read.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace nivra {

class THelpStream {
public:
    virtual ~THelpStream() = default;

    // Total length in bytes; 0 for a stream that could not be opened.
    virtual int64_t Size() const = 0;
    bool Ok() const { return ok_; }

    // Positioning and reading; Read returns false (and sets the error
    // state) when fewer than n bytes are left from the position.
    void Seek(int64_t pos) { pos_ = pos; }
    int64_t Pos() const { return pos_; }
    int64_t Remaining() const { return pos_ < 0 || pos_ > Size() ? 0 : Size() - pos_; }
    bool Read(void* buf, size_t n);
    bool ReadLong(int32_t& v);
    bool ReadByte(uint8_t& v);
    void SetError() { ok_ = false; }
    // For a reader that keeps going after one damaged object.
    void ClearError() { ok_ = true; }

protected:
    // Copies n bytes at pos; false when that is not possible.
    virtual bool ReadAt(int64_t pos, void* buf, size_t n) = 0;

private:
    int64_t pos_ = 0;
    bool ok_ = true;
};

class TMemoryHelpStream : public THelpStream {
public:
    explicit TMemoryHelpStream(std::string bytes) : bytes_(std::move(bytes)) {}
    int64_t Size() const override { return int64_t(bytes_.size()); }

protected:
    bool ReadAt(int64_t pos, void* buf, size_t n) override;

private:
    std::string bytes_;
};

class TFileHelpStream : public THelpStream {
public:
    // Opens the file for reading only; a file that cannot be opened (or is
    // a directory) leaves the stream in its error state.
    explicit TFileHelpStream(const std::string& path);
    ~TFileHelpStream() override;
    TFileHelpStream(const TFileHelpStream&) = delete;
    TFileHelpStream& operator=(const TFileHelpStream&) = delete;
    int64_t Size() const override { return size_; }

protected:
    bool ReadAt(int64_t pos, void* buf, size_t n) override;

private:
    std::FILE* file_ = nullptr;
    int64_t size_ = 0;
};

}  // namespace nivra
