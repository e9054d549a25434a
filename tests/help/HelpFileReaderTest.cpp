// Reading help files: the index and its positions, topics with their
// paragraphs and references, and every kind of damage a file on disk can
// carry. Damage gives the "no help" topic or an unreadable file, never a
// crash, a hang or an allocation the file's size does not justify.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HelpBytes.h"
#include "help/HelpFile.h"
#include "support/TempDir.h"

namespace nivra::test {
namespace {

// The width has to be set before the lines are counted, because the count depends on how the
// paragraphs wrap. Lines are numbered from 1, so the message, with its leading blank, is expected
// on the second of exactly two lines.
bool IsNoHelp(THelpTopic& t) {
    t.SetWrapWidth(46);
    return t.CountLines() == 2 && t.LineText(2) == " No help available in this context.";
}

// These are 38 bytes: type and paragraph count (8), size and wrap flag (5), 12 characters of text,
// the reference count (4) and one reference (9). Reference offsets count from 1, so 7 is the "w"
// of "world" and length 5 covers the word.
const std::string kTopic = TopicObject({{"Hello world\r", false}}, {{2, 7, 5}});

TEST(HelpFileReader, IndexOfThreeTopics) {
    // Three index entries share two objects: the first object starts at 12, right behind the
    // header, the -1 is written as 0, and the second object starts at 12 + 38 = 50. A topic number
    // selects an index entry, not an object, so the second object is topic 2.
    auto f = FromBytes(HelpFileBytes({kTopic, TopicObject({{"Two", true}})}, {0, -1, 1}));
    ASSERT_TRUE(f->Ok());
    EXPECT_FALSE(f->Modified());
    EXPECT_EQ(f->Index().Count(), 3);
    EXPECT_EQ(f->Index().Position(0), 12);
    EXPECT_EQ(f->Index().Position(3), -1);
    EXPECT_EQ(f->Index().Position(-1), -1);

    auto t0 = f->GetTopic(0);
    t0->SetWrapWidth(46);
    EXPECT_EQ(t0->LineText(1), "Hello world");
    ASSERT_EQ(t0->CrossRefCount(), 1);
    int column = 0, length = 0;
    int32_t line = 0, target = 0;
    t0->CrossRefAt(1, column, line, length, target);
    EXPECT_EQ(column, 6);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(target, 2);

    auto t2 = f->GetTopic(2);
    t2->SetWrapWidth(46);
    EXPECT_EQ(t2->LineText(1), "Two");
    // Outside the index, or an entry of 0: the "no help" topic.
    for (int32_t i : {3, -1, 1, INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(IsNoHelp(*f->GetTopic(i)));
    }
    // A lookup that finds no topic is not a file error, so the five lookups above must leave the
    // state good.
    EXPECT_TRUE(f->Ok());
}

TEST(HelpFileReader, FilesThatAreNoHelpFiles) {
    // Readable but not a help file: every topic is "no help", no error.
    for (const std::string& bytes :
         {std::string(), std::string("FBH"), std::string("FBHF"), std::string("Just some text file\n")}) {
        SCOPED_TRACE(bytes);
        auto f = FromBytes(bytes);
        EXPECT_TRUE(f->Ok());
        // Such a file opens as an empty one and counts as modified, unlike the valid file above;
        // its index position is 12, the first byte behind a header. The bare four-byte signature
        // still belongs here, while nine bytes of header are an error in the damage table below.
        EXPECT_TRUE(f->Modified());
        EXPECT_EQ(f->IndexPos(), 12);
        EXPECT_EQ(f->Index().Count(), 0);
        EXPECT_TRUE(IsNoHelp(*f->GetTopic(0)));
    }
    // Missing file and directory: the stream reports the error.
    TempDir dir;
    EXPECT_FALSE(THelpFile::Open(dir.File("missing.hlp"))->Ok());
    EXPECT_FALSE(THelpFile::Open(dir.Path())->Ok());
    ASSERT_TRUE(dir.Write("good.hlp", HelpFileBytes({kTopic})));
    auto f = THelpFile::Open(dir.File("good.hlp"));
    ASSERT_TRUE(f->Ok());
    auto t = f->GetTopic(0);
    t->SetWrapWidth(46);
    EXPECT_EQ(t->LineText(1), "Hello world");
}

// The index object always lies right behind the topic, at 12 + 38 = 50, whatever indexPos claims.
// The size field stays 0, and the undamaged file at the end of the next test must read all the
// same.
std::string WithIndex(int32_t indexPos, const std::string& indexObject) {
    std::string s = "FBHF";
    Long(s, 0);
    Long(s, indexPos);
    return s + kTopic + indexObject;
}

// The count is written as given and need not match the entries, so a count of 3 with two entries
// ends four bytes short.
std::string IndexObject(int32_t type, int32_t count, const std::vector<int32_t>& entries) {
    std::string s;
    Long(s, type);
    Long(s, count);
    for (int32_t e : entries) Long(s, e);
    return s;
}

TEST(HelpFileReader, DamagedHeaderOrIndexMakesTheFileUnreadable) {
    const auto at = int32_t(12 + kTopic.size());
    const struct {
        const char* what;
        // The truncated header passes its length, 9, because the literal contains zero bytes that
        // would otherwise end it: signature, size field and one byte of the index position.
        std::string bytes;
    } cases[] = {
        {"truncated header", std::string("FBHF\0\0\0\0\x10", 9)},
        {"index past the end", WithIndex(1 << 30, IndexObject(kHelpIndexType, 1, {12}))},
        {"negative index position", WithIndex(-4, IndexObject(kHelpIndexType, 1, {12}))},
        {"index inside the header", WithIndex(4, IndexObject(kHelpIndexType, 1, {12}))},
        {"wrong type code", WithIndex(at, IndexObject(kHelpTopicType, 1, {12}))},
        {"count 2^31-1", WithIndex(at, IndexObject(kHelpIndexType, INT32_MAX, {12}))},
        {"count -2^31", WithIndex(at, IndexObject(kHelpIndexType, INT32_MIN, {12}))},
        {"negative count", WithIndex(at, IndexObject(kHelpIndexType, -1, {}))},
        {"truncated entries", WithIndex(at, IndexObject(kHelpIndexType, 3, {12, 12}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = FromBytes(c.bytes);
        EXPECT_FALSE(f->Ok());
        // Even an unreadable file hands out a topic that can be dereferenced, so a caller may show
        // it without asking Ok() first.
        EXPECT_TRUE(IsNoHelp(*f->GetTopic(0)));
    }
    // The same file undamaged reads.
    auto good = FromBytes(WithIndex(at, IndexObject(kHelpIndexType, 1, {12})));
    EXPECT_TRUE(good->Ok());
}

// The size is independent of the text, which lets a paragraph claim 2^30 or -5 characters while
// five follow.
std::string Para(int32_t size, uint8_t wrap, const std::string& text) {
    std::string s;
    Long(s, size);
    s.push_back(char(wrap));
    return s + text;
}

std::string RawTopic(int32_t type, int32_t paras, const std::string& body) {
    std::string s;
    Long(s, type);
    Long(s, paras);
    return s + body;
}

// Each reference takes 9 bytes, so a count of 1000 promises 9000 bytes where the table supplies
// one reference.
std::string Refs(int32_t count, const std::vector<RawRef>& refs) {
    std::string s;
    Long(s, count);
    for (const RawRef& r : refs) {
        Long(s, r.target);
        Long(s, r.offset);
        s.push_back(char(r.length));
    }
    return s;
}

TEST(HelpFileReader, DamagedTopicsReadAsNoHelpAndSpoilNothingElse) {
    const std::string hello = Para(5, 0, "Hello");
    const struct {
        const char* what;
        std::string object;
    } cases[] = {
        {"wrong type code", RawTopic(kHelpIndexType, 1, hello + Refs(0, {}))},
        {"paragraph count 2^31-1", RawTopic(kHelpTopicType, INT32_MAX, hello + Refs(0, {}))},
        {"negative paragraph count", RawTopic(kHelpTopicType, -1, hello + Refs(0, {}))},
        {"paragraph longer than the file",
         RawTopic(kHelpTopicType, 1, Para(1 << 30, 0, "Hello") + Refs(0, {}))},
        {"negative paragraph size", RawTopic(kHelpTopicType, 1, Para(-5, 0, "Hello") + Refs(0, {}))},
        {"reference count 2^31-1", RawTopic(kHelpTopicType, 1, hello + Refs(INT32_MAX, {{1, 1, 2}}))},
        {"negative reference count", RawTopic(kHelpTopicType, 1, hello + Refs(-3, {}))},
        {"more references than bytes left", RawTopic(kHelpTopicType, 1, hello + Refs(1000, {{1, 1, 2}}))},
        {"no reference count", RawTopic(kHelpTopicType, 1, hello)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The damaged topic comes last, so what follows it is the index;
        // the topic before it must still read.
        auto f = FromBytes(HelpFileBytes({kTopic, c.object}));
        // Opening succeeds because the index is intact; the damage only shows when the topic
        // itself is read. The bad topic is read before the good one, so the failed read must not
        // disturb the next.
        ASSERT_TRUE(f->Ok());
        EXPECT_TRUE(IsNoHelp(*f->GetTopic(1)));
        auto good = f->GetTopic(0);
        good->SetWrapWidth(46);
        EXPECT_EQ(good->LineText(1), "Hello world");
        EXPECT_TRUE(f->Ok());
    }
    // Index entries pointing anywhere at all.
    std::string bytes = HelpFileBytes({kTopic});
    // The file is 62 bytes long: header 12, topic 38, index 12. The positions fall inside the
    // header, one byte into the topic, two bytes before the end, at the end and far beyond it; 0
    // is left out as it means "no topic".
    for (int32_t pos : {1, 3, 13, int32_t(bytes.size()) - 2, int32_t(bytes.size()), 1 << 30, INT32_MAX}) {
        SCOPED_TRACE(pos);
        std::string s = bytes;
        std::string p;
        Long(p, pos);
        // The single index entry is the last four bytes of the file, so replacing them moves the
        // topic and leaves the index itself valid.
        s.replace(s.size() - 4, 4, p);
        auto f = FromBytes(s);
        EXPECT_TRUE(IsNoHelp(*f->GetTopic(0)));
    }
}

TEST(HelpFileReader, ReferencesOutsideTheTextAreDropped) {
    // "Hello world" has 11 characters; a reference must lie inside them.
    auto f = FromBytes(HelpFileBytes({TopicObject({{"Hello world", true}}, {{1, 1, 5},   // "Hello": kept
                                                                            {2, 0, 3},   // before the text
                                                                            {3, -7, 3},  // negative offset
                                                                            {4, 12, 1},  // past the end
                                                                            {5, 9, 4},   // runs past the end
                                                                            {6, 3, 0},   // length 0
                                                                            {7, INT32_MAX, 255},
                                                                            {8, 7, 5}})}));  // "world": kept
    auto t = f->GetTopic(0);
    t->SetWrapWidth(46);
    // With offsets from 1, the last character used is offset + length - 1: 7 + 5 - 1 = 11 just
    // fits, 9 + 4 - 1 = 12 does not. INT32_MAX with length 255 must be dropped too, though that
    // sum does not fit 32 bits.
    ASSERT_EQ(t->CrossRefCount(), 2);
    EXPECT_EQ(t->CrossRefs()[0].target, 1);
    EXPECT_EQ(t->CrossRefs()[1].target, 8);
    int column = 0, length = 0;
    int32_t line = 0, target = 0;
    t->CrossRefAt(3, column, line, length, target);  // no such reference
    EXPECT_EQ(line, 0);
}

}  // namespace
}  // namespace nivra::test
