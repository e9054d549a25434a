#pragma once
// THelpFile and THelpIndex: the reader of the binary help file.
//
// Layout (integers little-endian, "long" = signed 32 bits):
//   0   4  magic "FBHF"
//   4   4  long: file size less 8
//   8   4  long: IndexPos, offset of the index object
//   12  .. topic objects, then the index object at IndexPos
// Every object is a 4-byte type code and its data:
//   index (10001): long Count, then Count longs, the offset of each topic
//                  object's type code (0 or less: no such topic);
//   topic (10000): long P, P x {long n, byte wrap, n bytes text},
//                  long R, R x {long target, long offset (from 1 over all
//                  paragraphs' text), byte length}.
//
// The file comes from anybody's disk, so every count and size is checked
// against what is left of the stream before anything is allocated: a count
// of 2^31 or a paragraph longer than the file is a damaged object, never a
// huge allocation. A damaged header or index leaves the stream in its error
// state (the caller reports the file unreadable); a damaged topic reads as
// the "no help" topic; a cross reference outside the topic's text or of
// length 0 is dropped. The file is opened for reading only and never
// written back.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "help/HelpStream.h"
#include "help/HelpTopic.h"

namespace nivra {

inline constexpr int32_t kHelpTopicType = 10000;
inline constexpr int32_t kHelpIndexType = 10001;
inline constexpr char kHelpMagic[4] = {'F', 'B', 'H', 'F'};

class THelpIndex {
public:
    THelpIndex() = default;
    explicit THelpIndex(std::vector<int32_t> positions) : positions_(std::move(positions)) {}
    int32_t Count() const { return int32_t(positions_.size()); }
    // The file offset of topic i, or -1 when i is outside the index.
    int32_t Position(int32_t i) const;

private:
    std::vector<int32_t> positions_;
};

class THelpFile {
public:
    // Reads the header and the index (owns the stream).
    explicit THelpFile(std::unique_ptr<THelpStream> stream);
    ~THelpFile();
    THelpFile(const THelpFile&) = delete;
    THelpFile& operator=(const THelpFile&) = delete;

    // Opens the named file read-only; check Ok() afterwards.
    static std::unique_ptr<THelpFile> Open(const std::string& path);

    // The stream's status: false when the file could not be opened or its
    // header or index could not be read.
    bool Ok() const { return stream_->Ok(); }
    // The stored topic i, or the "no help" topic; never null.
    std::unique_ptr<THelpTopic> GetTopic(int32_t i);

    bool Modified() const { return modified_; }
    int32_t IndexPos() const { return indexPos_; }
    const THelpIndex& Index() const { return index_; }

private:
    void ReadIndex();
    std::unique_ptr<THelpTopic> ReadTopic();
    bool ReadParagraphs(THelpTopic& topic);
    bool ReadCrossRefs(THelpTopic& topic);

    std::unique_ptr<THelpStream> stream_;
    THelpIndex index_;
    int32_t indexPos_ = 12;
    bool modified_ = false;
};

}  // namespace nivra
