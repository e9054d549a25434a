// The help compiler's source format read back through the reader, its
// error messages, and the shipped help: it compiles, every cross reference
// resolves, every help context the program's views use has its topic, and
// the topic index is one reference away from every topic.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "HelpBytes.h"
#include "config/HelpContexts.h"
#include "help/HelpCompiler.h"
#include "help/HelpFile.h"
#include "support/TestPaths.h"

namespace nivra::test {
namespace {

using Strings = std::vector<std::string>;

// The name given here is the one that starts the expected error messages, as in "t.txt:1:".
THelpCompileResult Compile(const std::string& text) { return CompileHelp({{"t.txt", text}}); }

// Every reference of topic n as (shown text, target).
std::vector<std::pair<std::string, int32_t>> RefsOf(THelpFile& f, int32_t n, int width = 46) {
    auto t = f.GetTopic(n);
    // Line and column of a reference depend on the wrapping, so the width comes before the first
    // CrossRefAt.
    t->SetWrapWidth(width);
    std::vector<std::pair<std::string, int32_t>> out;
    for (int i = 1; i <= t->CrossRefCount(); ++i) {
        int column = 0, length = 0;
        int32_t line = 0, target = 0;
        t->CrossRefAt(i, column, line, length, target);
        // LineText takes the line as reported, from 1, and substr the column as reported, from 0.
        // Cutting the words out of the displayed line proves that the reference still lies on its
        // own text.
        out.push_back({t->LineText(line).substr(size_t(column), size_t(length)), target});
    }
    return out;
}

TEST(HelpCompiler, SourceFormatReadsBackAsWritten) {
    // The two source lines of the first paragraph are joined with a blank into 42 characters,
    // which fit one line at width 46. The tab becomes eight blanks, and a doubled opening brace
    // stands for a plain one.
    const THelpCompileResult r = Compile(
        "; comment\n"
        ".topic Contents 0\n"
        "First words\n"
        "joined, see {the keys:Keys} and {Keys}.\n"
        "\n"
        " kept  line\n"
        "\tTab\n"
        "{{braces} stay\n"
        ".topic Keys\n"                                                        // number 1: the previous + 1
        "Cyrillic \xd0\x9a\xd0\xbb\xd0\xb0\xd0\xb2\xd0\xb8\xd1\x88\xd0\xb8\n"  // "Клавиши"
        "\n\n");
    // The message is evaluated only when the assertion fails, so errors[0] is not touched while
    // the list is empty.
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];
    ASSERT_EQ(r.topics.size(), 2u);
    EXPECT_EQ(r.topics[1].name, "Keys");
    EXPECT_EQ(r.topics[1].number, 1);
    auto f = FromBytes(r.bytes);
    ASSERT_TRUE(f->Ok());
    auto t = f->GetTopic(0);
    t->SetWrapWidth(46);
    EXPECT_EQ(Lines(*t), (Strings{"First words joined, see the keys and Keys.", "", " kept  line",
                                  "        Tab", "{braces} stay"}));
    EXPECT_TRUE(t->Paragraphs()[0].wrap);
    EXPECT_FALSE(t->Paragraphs()[2].wrap);
    // The form {the keys:Keys} shows one text and leads to another name, while {Keys} is both text
    // and target. Both resolve to number 1, though Keys is defined after its use.
    EXPECT_EQ(RefsOf(*f, 0), (std::vector<std::pair<std::string, int32_t>>{{"the keys", 1}, {"Keys", 1}}));
    // The seven Cyrillic letters take 14 bytes in the source and 7 in the help file, so a line's
    // size equals its columns.
    auto keys = f->GetTopic(1);
    keys->SetWrapWidth(46);
    // Converted to code page 866; the empty lines at the end are dropped.
    EXPECT_EQ(Lines(*keys), (Strings{"Cyrillic \x8a\xab\xa0\xa2\xa8\xe8\xa8"}));
}

TEST(HelpCompiler, ReferencesStayOnTheirWordsWhenWrapped) {
    std::string text = ".topic Contents 0\n";
    // Every reference has its own text, so one that slips to a neighbour is noticed. Even "word
    // ref0 word ref1" has 19 characters, so width 17 forces a break between neighbouring
    // references.
    for (int i = 0; i < 40; ++i) text += "word {ref" + std::to_string(i) + ":Contents} ";
    const THelpCompileResult r = Compile(text + "\n");
    ASSERT_TRUE(r.errors.empty());
    auto f = FromBytes(r.bytes);
    for (int width : {46, 17, 78}) {
        SCOPED_TRACE(width);
        const auto refs = RefsOf(*f, 0, width);
        ASSERT_EQ(refs.size(), 40u);
        for (int i = 0; i < 40; ++i) EXPECT_EQ(refs[size_t(i)].first, "ref" + std::to_string(i));
    }
}

TEST(HelpCompiler, ErrorsNameTheLineAndTheProblem) {
    const struct {
        std::string source;
        // This is the beginning of the first error, not necessarily all of it: "topic number -1 is
        // outside" leaves out the range. A reference text of 256 characters is one too many, as
        // the file stores the length in a single byte.
        std::string error;
    } cases[] = {
        {"text\n.topic A 0\n", "t.txt:1: text before the first .topic"},
        {".topic\n", "t.txt:1: .topic needs a name"},
        {".topic A-b 1\n", "t.txt:1: .topic needs a name"},
        {".topic A x\n", "t.txt:1: topic number \"x\" is not a number"},
        {".topic A 10000\n", "t.txt:1: topic number 10000 is outside 0..9999"},
        {".topic A -1\n", "t.txt:1: topic number -1 is outside"},
        {".topic A 1\n.topic A 2\n", "t.txt:2: topic A is defined twice"},
        {".topic A 1\n.topic B 1\n", "t.txt:2: topic number 1 is already A"},
        {".topic A 1\n.include x\n", "t.txt:2: unknown directive \".include\""},
        {".topic A 1\nsee {B\n", "t.txt:2: cross reference without its closing }"},
        {".topic A 1\nsee {:A}\n", "t.txt:2: the text of a cross reference must have 1 to 255"},
        {".topic A 1\nsee {x:}\n", "t.txt:2: cross reference {x:} does not end in a topic name"},
        {".topic A 1\nsee {" + std::string(256, 'x') + ":A}\n", "t.txt:2: the text of a cross reference"},
        {".topic A 1\n\nsee {it:Nowhere}\n", "t.txt:3: reference to unknown topic Nowhere"},
        {".topic A 1\nsee {B}\n.checkrefs\n.topic B 2\n",
         "t.txt:2: reference to unknown topic B (checked at t.txt:3)"},
        {".topic A 1\nbad \xff byte\n", "t.txt:2: a character that is not UTF-8"},
        {".topic A 1\n\xe2\x82\xac\n",
         "t.txt:2: a character that is not UTF-8 or has no place in code page 866"},
        {"; nothing\n", "t.txt: no topics"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const THelpCompileResult r = Compile(c.source);
        ASSERT_FALSE(r.errors.empty());
        EXPECT_EQ(r.errors[0].rfind(c.error, 0), 0u) << r.errors[0];
        // A compile with errors yields no bytes at all, so a partly built help file cannot be
        // taken for a good one.
        EXPECT_TRUE(r.bytes.empty());
    }
    // A reference to a later topic is fine without .checkrefs.
    EXPECT_TRUE(Compile(".topic A 1\nsee {B}\n.topic B 2\n").errors.empty());
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string here, so the failure has to surface in the compile result that SetUp checks.
std::string ShippedSource() {
    std::ifstream in(std::string(NIVRA_SOURCE_DIR) + "/help/nivra.hlp.txt", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The shipped source is compiled anew for each test. A fatal failure in SetUp keeps the test body
// from running, so the tests may use file and numbers without checking them.
class ShippedHelp : public ::testing::Test {
protected:
    void SetUp() override {
        result = CompileHelp({{"nivra.hlp.txt", ShippedSource()}});
        ASSERT_TRUE(result.errors.empty()) << result.errors[0];
        // FromBytes takes its argument by value, so result.bytes stays whole for the comparison
        // with the built file.
        file = FromBytes(result.bytes);
        ASSERT_TRUE(file->Ok());
        for (const THelpTopicName& t : result.topics) numbers[t.name] = t.number;
    }
    THelpCompileResult result;
    std::unique_ptr<THelpFile> file;
    std::map<std::string, int32_t> numbers;
};

TEST_F(ShippedHelp, EveryReferenceResolvesAndEveryTopicReachesTheIndex) {
    std::set<int32_t> defined, reachedFromIndex;
    for (const auto& [name, n] : numbers) defined.insert(n);
    // Only direct references of the index topic are collected; a topic reached through another one
    // does not count as listed.
    for (const auto& [shown, target] : RefsOf(*file, hcContents)) reachedFromIndex.insert(target);
    for (const auto& [name, n] : numbers) {
        SCOPED_TRACE(name);
        auto topic = file->GetTopic(n);
        topic->SetWrapWidth(46);
        EXPECT_GT(topic->CountLines(), 1);
        bool toIndex = false;
        for (const auto& [shown, target] : RefsOf(*file, n)) {
            EXPECT_EQ(defined.count(target), 1u) << shown;
            EXPECT_FALSE(shown.empty());
            toIndex = toIndex || target == hcContents;
        }
        // The index topic needs neither a reference to itself nor an entry in its own list. Any
        // other topic needs both directions: one reference to the index and one from it.
        if (n != hcContents) {
            EXPECT_TRUE(toIndex) << "no way back to the topic index";
            EXPECT_EQ(reachedFromIndex.count(n), 1u) << "not listed in the topic index";
        }
    }
}

TEST_F(ShippedHelp, EveryLineFitsTheWindowWithoutScrolling) {
    for (const auto& [name, n] : numbers) {
        auto topic = file->GetTopic(n);
        topic->SetWrapWidth(46);
        for (int32_t i = 1; i <= topic->CountLines(); ++i) {
            std::string line = topic->LineText(i);
            while (!line.empty() && line.back() == ' ') line.pop_back();  // a wrapped line's blank
            // Trailing blanks are cut first, so 46 characters and the blank at which the line was
            // wrapped pass, while 47 visible characters fail.
            EXPECT_LE(line.size(), 46u) << name << " line " << i << ": " << line;
        }
    }
}

TEST_F(ShippedHelp, EveryHelpContextHasItsTopic) {
    for (const THelpContextName& c : kHelpContextNames) {
        SCOPED_TRACE(c.name);
        // This must be fatal: operator[] on the next line would insert a missing name with number
        // 0, which could pass for a real topic number.
        ASSERT_EQ(numbers.count(c.name), 1u);
        EXPECT_EQ(numbers[c.name], c.context);
    }
}

TEST_F(ShippedHelp, TheBuiltFileIsTheCompiledSource) {
    // The build always compiles it (the tests depend on it): missing is a
    // fault of the build.
    std::ifstream in(BuiltFile("NIVRA.HLP"), std::ios::binary);
    ASSERT_TRUE(in) << BuiltFile("NIVRA.HLP") << " was not built";
    std::ostringstream s;
    s << in.rdbuf();
    // The comparison is byte for byte, so a built file left over from an older source fails as
    // well.
    EXPECT_EQ(s.str(), result.bytes);
}

}  // namespace
}  // namespace nivra::test
