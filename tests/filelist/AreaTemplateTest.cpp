/*
 * Checks the loading and parsing of area templates, and the sorted collection that holds detected
 * areas. ParseTemplates works on text, while LoadTemplates reads a file and returns null, with an
 * optional reason, when it cannot. The tests fix the limits on names and lines, the treatment of
 * odd line ends and brackets, and the behaviour on files that cannot be read. The program-wide
 * table is set and cleared again within its own test.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "filelist/FileArea.h"

namespace nivra {
namespace {

TEST(AreaTemplateTest, LoadsTemplateFileWithItsRules) {
    const auto table =
        LoadTemplates(std::string(NIVRA_SOURCE_DIR) + "/tests/data/filelist/area_templates.tpl");
    ASSERT_NE(table, nullptr);
    // The empty template is dropped and the restarted one replaced.
    ASSERT_EQ(table->Count(), 3);

    const TAreaTemplate& framed = table->Get(1);
    // The blank after the keyword belongs to the name, so expected names start with one.
    EXPECT_EQ(framed.Name, " Framed area");
    ASSERT_EQ(framed.LineCount(), 3);
    EXPECT_EQ(framed.Lines[0], "==========");
    EXPECT_EQ(framed.Lines[1], "~A##########~i");

    const TAreaTemplate& tagged = table->Get(2);
    EXPECT_EQ(tagged.Name, " Tag and address");
    ASSERT_EQ(tagged.LineCount(), 2);
    EXPECT_EQ(tagged.Lines[0], "Area ~A:10 ~Q   ");  // trailing blanks kept
    EXPECT_EQ(tagged.Lines[1], "~i");

    // Still open at the end of the file.
    const TAreaTemplate& last = table->Get(3);
    EXPECT_EQ(last.Name, " Unterminated");
    ASSERT_EQ(last.LineCount(), 1);
    EXPECT_EQ(last.Lines[0], "~C");
}

TEST(AreaTemplateTest, MissingFileGivesNoTable) {
    EXPECT_EQ(LoadTemplates(std::string(NIVRA_BINARY_DIR) + "/no/such/areas.tpl"), nullptr);
}

// Files that open but fail to read (a failing disk; /proc/self/mem fails at
// offset 0 with EIO) give no table and a reason, never an exception.
TEST(AreaTemplateTest, UnreadableFileGivesNoTableAndAReason) {
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {"/proc/self/mem", "cannot read: "},
        {std::string(NIVRA_BINARY_DIR) + "/no/such/areas.tpl", "not found"},
        {NIVRA_BINARY_DIR, "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string why;
        std::unique_ptr<TAreaTemplates> table;
        EXPECT_NO_THROW(table = LoadTemplates(c.path, &why));
        EXPECT_EQ(table, nullptr);
        // rfind with position 0 tests for a prefix, which lets further detail follow the fixed
        // part of the reason.
        EXPECT_EQ(why.rfind(c.reason, 0), 0u) << why;
    }
}

TEST(AreaTemplateTest, FifoGivesNoTableAndDoesNotBlock) {
    // A reader that waits in open() is set free by a writer after two
    // seconds, and that counts as the fault.
    char dirName[] = "/tmp/nivra-tpl-XXXXXX";
    // mkdtemp writes the final name over the X characters, so dirName has to be a writable array.
    ASSERT_NE(::mkdtemp(dirName), nullptr);
    const std::string fifo = std::string(dirName) + "/areas.tpl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    bool blocked = false;
    std::thread rescuer([&] {
        std::unique_lock lock(m);
        // The predicate covers spurious wakeups as well as a notify sent before the wait begins.
        if (cv.wait_for(lock, std::chrono::seconds(2), [&] { return done; })) return;
        lock.unlock();
        // Opening a FIFO for writing with O_NONBLOCK fails when no reader has it open. Success
        // therefore means LoadTemplates was still stuck on it, and the open also releases it.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            blocked = true;
            ::close(fd);
        }
    });
    EXPECT_EQ(LoadTemplates(fifo), nullptr);
    {
        // done changes under the mutex so that the rescuer cannot check it, miss the change and
        // then sleep through the notify.
        std::lock_guard lock(m);
        done = true;
    }
    cv.notify_one();
    // The join must come before blocked is read, because the rescuer writes it without holding the
    // lock.
    rescuer.join();
    EXPECT_FALSE(blocked);
    ::unlink(fifo.c_str());
    ::rmdir(dirName);
}

TEST(AreaTemplateTest, LimitsOfNamesLinesAndTemplates) {
    // Both limits are exceeded on purpose: of the 80 letters 49 remain after the leading blank,
    // making 50 characters, and of the 20 lines the first 15.
    std::string text = "[TEMPLATE " + std::string(80, 'n') + "]\n";
    for (int i = 0; i < 20; ++i) {
        text += "line " + std::to_string(i) + "\n";
    }
    text += "[END]\n[TEMPLATE\n\n[END]\n";  // one empty pattern line, no name
    // A lone CR ends a line too. The CR right after the LF therefore yields an empty line, giving
    // "line", "" and "lone CR", and [END] is recognised without a line end of its own.
    text += "[TEMPLATE x\nline\n\rlone CR\r[END]";
    const TAreaTemplates table = ParseTemplates(text);
    ASSERT_EQ(table.Count(), 3);
    EXPECT_EQ(table.Get(1).Name, " " + std::string(49, 'n'));
    ASSERT_EQ(table.Get(1).LineCount(), 15);
    EXPECT_EQ(table.Get(1).Lines[14], "line 14");
    EXPECT_EQ(table.Get(2).Name, "");
    ASSERT_EQ(table.Get(2).LineCount(), 1);
    EXPECT_EQ(table.Get(2).Lines[0], "");
    EXPECT_EQ(table.Get(3).LineCount(), 3);
    EXPECT_EQ(table.Get(3).Lines[2], "lone CR");
}

TEST(AreaTemplateTest, NameLosesOnlyTheClosingBracket) {
    // One bracket is removed, and only from the very end: "a]]" becomes "a]", while "a]b" ends in
    // a letter and stays whole.
    const std::pair<const char*, const char*> cases[] = {
        {"[TEMPLATE a]", " a"},   {"[TEMPLATE a]b]", " a]b"}, {"[TEMPLATE a]]", " a]"},
        {"[TEMPLATE [x]", " [x"}, {"[TEMPLATE a]b", " a]b"},  {"[TEMPLATE x", " x"},
    };
    for (const auto& [header, name] : cases) {
        SCOPED_TRACE(header);
        const TAreaTemplates table = ParseTemplates(std::string(header) + "\nline\n[END]\n");
        ASSERT_EQ(table.Count(), 1);
        EXPECT_EQ(table.Get(1).Name, name);
    }
}

TEST(AreaTemplateTest, ProgramWideTable) {
    auto table = std::make_unique<TAreaTemplates>(ParseTemplates("[TEMPLATE a]\nx\n[END]\n"));
    // The address is noted before ownership moves, to show that the table handed over is the one
    // returned.
    const TAreaTemplates* raw = table.get();
    SetAreaTemplates(std::move(table));
    EXPECT_EQ(AreaTemplates(), raw);
    // Clearing the table keeps this test's templates from reaching later tests in the same
    // process.
    SetAreaTemplates(nullptr);
    EXPECT_EQ(AreaTemplates(), nullptr);
}

TEST(AreaCollectionTest, SortedByFirstLineWithSearch) {
    TAreaCollection areas;
    for (const int first : {40, 10, 30}) {
        TAreaRec a;
        a.FirstLine = first;
        EXPECT_TRUE(areas.Insert(a));
    }
    TAreaRec dup;
    dup.FirstLine = 30;
    // A second area with the same first line is refused, and the count stays at 3.
    EXPECT_FALSE(areas.Insert(dup));
    ASSERT_EQ(areas.Count(), 3);
    EXPECT_EQ(areas.At(0).FirstLine, 10);
    EXPECT_EQ(areas.At(2).FirstLine, 40);

    // On a miss the index is where the line would be inserted: 11 falls between 10 and 30 and
    // gives 1. For 99 it is 3, equal to Count(), so it must not be passed to At.
    const struct {
        int line;
        bool found;
        int index;
    } cases[] = {{0, false, 0}, {10, true, 0}, {11, false, 1}, {30, true, 1}, {40, true, 2}, {99, false, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Starting at -1 exposes a search that leaves the index unset.
        int index = -1;
        EXPECT_EQ(areas.Search(c.line, index), c.found);
        EXPECT_EQ(index, c.index);
    }

    EXPECT_FALSE(areas.AnyWithAddress());
    // At gives access to the stored record itself, and a nonzero zone alone makes the area count
    // as having an address.
    areas.At(1).Address.Zone = 2;
    EXPECT_TRUE(areas.AnyWithAddress());
}

}  // namespace
}  // namespace nivra
