/*
 * Loads a help file's index when constructed, then builds topics on request: a topic number
 * becomes an offset through the index, and the object found there is read field by field. The
 * reads share one stream and its position, so a Seek comes before each object and fields must be
 * read in stored order. Failure travels in the stream's error state: a bad index leaves it set, a
 * bad topic has it cleared.
 */
#include "help/HelpFile.h"

#include <cstring>

#include "config/Debug.h"

namespace nivra {

namespace {

constexpr const char* kFileInit = "HelpNew/THelpFile.Init";
// The fewest bytes a stored paragraph can take, so an impossible count is refused before the loop:
// with 100 bytes left, 20 paragraphs may pass but 21 cannot.
constexpr int64_t kParagraphHead = 5;  // long size, byte wrap
constexpr int64_t kCrossRefSize = 9;   // long target, long offset, byte length

std::string Num(int64_t v) { return std::to_string(v); }

}  // namespace

int32_t THelpIndex::Position(int32_t i) const {
    const int32_t result = i >= 0 && i < Count() ? positions_[size_t(i)] : -1;
    DebugTrace("HelpNew/THelpIndex.Position",
               "I " + Num(i) + " S " + Num(Count()) + " Get_Ndx " + Num(result));
    return result;
}

THelpFile::THelpFile(std::unique_ptr<THelpStream> stream) : stream_(std::move(stream)) {
    char magic[4] = {};
    stream_->Seek(0);
    // A file of 4 bytes or fewer is not read, so magic stays zeroed and fails the comparison
    // without setting the error state.
    if (stream_->Ok() && stream_->Size() > 4) stream_->Read(magic, 4);
    if (stream_->Ok() && std::memcmp(magic, kHelpMagic, 4) == 0) {
        stream_->Seek(8);
        stream_->ReadLong(indexPos_);
        DebugTrace(kFileInit, "Header Ok, Index pos is " + Num(indexPos_));
        ReadIndex();
        modified_ = false;
    } else {
        DebugTrace(kFileInit, "Header !found, overwrite");
        indexPos_ = 12;
        stream_->Seek(12);
        DebugTrace("HelpNew/THelpIndex.Init", "Helpfile error, Init new THelpIndex");
        index_ = THelpIndex();
        modified_ = true;
    }
}

THelpFile::~THelpFile() {
    if (modified_) DebugTrace("HelpNew/THelpFile.Done", "Modifed");
    DebugTrace("HelpNew/THelpIndex.Done", "Shutdown help index");
    DebugTrace("HelpNew/THelpFile.Done", "Ok");
}

std::unique_ptr<THelpFile> THelpFile::Open(const std::string& path) {
    return std::make_unique<THelpFile>(std::make_unique<TFileHelpStream>(path));
}

void THelpFile::ReadIndex() {
    if (!stream_->Ok()) return;
    int32_t type = 0, count = 0;
    stream_->Seek(indexPos_);
    // The tests run in file order, so Remaining() is measured after the count. The product is
    // 64-bit: a count of 1073741824 times 4 would wrap to 0 in 32 bits and pass.
    if (indexPos_ < 12 || !stream_->ReadLong(type) || type != kHelpIndexType || !stream_->ReadLong(count) ||
        count < 0 || int64_t(count) * 4 > stream_->Remaining()) {
        stream_->SetError();
        return;
    }
    DebugTrace("THelpNew/THelpIndex.Load", "LoadNdx S " + Num(count));
    std::vector<int32_t> positions(size_t(count), 0);
    for (int32_t& p : positions)
        if (!stream_->ReadLong(p)) return;
    // Installed only once every offset has been read; a failure midway keeps the empty index.
    index_ = THelpIndex(std::move(positions));
}

std::unique_ptr<THelpTopic> THelpFile::GetTopic(int32_t i) {
    const int32_t p = index_.Position(i);
    DebugTrace("HelpNew/THelpFile.GetTopic", "Rq topic " + Num(i) + ", Result: " + Num(p));
    // Covers numbers outside the index (-1), entries marked as absent (0 or less) and a stream
    // that has already failed.
    if (p <= 0 || !stream_->Ok()) return THelpTopic::NoHelp();
    stream_->Seek(p);
    std::unique_ptr<THelpTopic> topic = ReadTopic();
    if (topic) return topic;
    // The stream was Ok before this topic was read, so clearing cannot hide an index error.
    stream_->ClearError();
    return THelpTopic::NoHelp();
}

// A damaged topic must not spoil the file for the next one: GetTopic
// clears the error state a failed read here leaves.
std::unique_ptr<THelpTopic> THelpFile::ReadTopic() {
    DebugTrace("HelpNew/THelpTopic.Init", "Init new topic ?!");
    int32_t type = 0;
    if (!stream_->ReadLong(type) || type != kHelpTopicType) return nullptr;
    DebugTrace("HelpNew/THelpTopic.Load", "Rd para & xrefs");
    auto topic = std::make_unique<THelpTopic>();
    // Paragraphs are stored first, and ReadCrossRefs needs their total size for its bounds test.
    if (!ReadParagraphs(*topic) || !ReadCrossRefs(*topic)) return nullptr;
    return topic;
}

bool THelpFile::ReadParagraphs(THelpTopic& topic) {
    constexpr const char* kWhere = "HelpNew/THelpTopic.Load/ReadParagraphs";
    int32_t count = 0;
    if (!stream_->ReadLong(count) || count < 0 || int64_t(count) * kParagraphHead > stream_->Remaining())
        return false;
    DebugTrace(kWhere, "Rd " + Num(count) + " paragraphs");
    for (int32_t left = count; left > 0; --left) {
        int32_t size = 0;
        uint8_t wrap = 0;
        if (!stream_->ReadLong(size) || !stream_->ReadByte(wrap) || size < 0 || size > stream_->Remaining())
            return false;
        DebugTrace(kWhere, "Rd para " + Num(left) + ", size = " + Num(size));
        std::string text(size_t(size), '\0');
        if (!stream_->Read(text.data(), text.size())) return false;
        topic.AddParagraph(std::move(text), wrap != 0);
    }
    return true;
}

bool THelpFile::ReadCrossRefs(THelpTopic& topic) {
    int32_t count = 0;
    if (!stream_->ReadLong(count) || count < 0 || int64_t(count) * kCrossRefSize > stream_->Remaining())
        return false;
    DebugTrace("HelpNew/THelpTopic.Load/ReadCrossRefs", "Read " + Num(count) + " xrefs");
    for (int32_t i = 0; i < count; ++i) {
        THelpCrossRef ref;
        if (!stream_->ReadLong(ref.target) || !stream_->ReadLong(ref.offset) ||
            !stream_->ReadByte(ref.length))
            return false;
        // Only references that lie wholly inside the text can be shown
        // and chosen.
        if (ref.length == 0 || ref.offset < 1 || int64_t(ref.offset) - 1 + ref.length > topic.TextSize())
            continue;
        // With 10 bytes of text, offset 8 and length 3 end at 7 + 3 = 10 and get here; offset 9
        // would end at 11 and is dropped.
        topic.AddCrossRef(ref);
    }
    return true;
}

}  // namespace nivra
