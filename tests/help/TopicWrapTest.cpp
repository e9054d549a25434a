// Wrapping a topic into display lines and placing its cross references in
// the wrapped text: the help window's 46 columns, words longer than the
// width, paragraphs that keep their own lines, the 255-character cut, and
// the line cache read in any order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HelpBytes.h"
#include "help/HelpTopic.h"

namespace nivra::test {
namespace {

using Strings = std::vector<std::string>;

// Nine 4-letter words and their blanks fill 45 columns.
std::string Words(const std::string& letters) {
    std::string s;
    for (char c : letters) s += std::string(4, c) + " ";
    return s;
}

TEST(HelpWrap, ParagraphsAtWidth46) {
    struct Case {
        const char* what;
        std::string text;
        bool wrap;
        Strings lines;
    } cases[] = {
        // The line ends after the last blank among the first 47 characters;
        // the blank stays at its end.
        {"blank after 46", std::string(46, 'a') + " bbb", true, {std::string(46, 'a') + " ", "bbb"}},
        {"blank inside", Words("abcdefghijk"), true, {Words("abcdefghi"), Words("jk")}},
        {"word longer than the width", std::string(50, 'x'), true, {std::string(46, 'x'), "xxxx"}},
        {"exactly the width", std::string(46, 'q'), true, {std::string(46, 'q')}},
        {"CR ends a wrapped line", "ab cd\ref", true, {"ab cd", "ef"}},
        // Without the wrap flag only carriage returns end lines.
        {"no wrap", "ab\rcd", false, {"ab", "cd"}},
        {"no wrap, long", Words("abcdefghijk"), false, {Words("abcdefghijk")}},
        {"no wrap, cut at 255", std::string(300, 'y'), false, {std::string(255, 'y'), std::string(45, 'y')}},
        {"no wrap, CR after 255", std::string(255, 'y') + "\rz", false, {std::string(255, 'y'), "z"}},
        {"empty line", "\r", false, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        THelpTopic t;
        t.AddParagraph(c.text, c.wrap);
        t.SetWrapWidth(46);
        EXPECT_EQ(Lines(t), c.lines);
        EXPECT_EQ(t.LineText(int32_t(c.lines.size()) + 1), "");
    }
}

TEST(HelpWrap, EachParagraphStartsALineAndResizingRewrapsOnlyWrappingOnes) {
    THelpTopic t;
    t.AddParagraph(Words("abcdefghijk"), true);
    t.AddParagraph(" F1  Help\r F3  Open a list\r", false);
    t.SetWrapWidth(46);
    EXPECT_EQ(Lines(t), (Strings{Words("abcdefghi"), Words("jk"), " F1  Help", " F3  Open a list"}));
    t.SetWrapWidth(20);
    EXPECT_EQ(Lines(t),
              (Strings{Words("abcd"), Words("efgh"), Words("ijk"), " F1  Help", " F3  Open a list"}));
    t.SetWrapWidth(0);  // taken as 1: still ends
    EXPECT_GT(t.CountLines(), 40);
}

TEST(HelpWrap, LineTextInAnyOrderMatchesReadingInOrder) {
    THelpTopic t;
    for (int i = 0; i < 5; ++i) t.AddParagraph(Words("abcdefghijklmnopqrstu"), i % 2 == 0);
    t.SetWrapWidth(30);
    const Strings inOrder = Lines(t);
    ASSERT_GT(inOrder.size(), 10u);
    for (int32_t n : {7, 3, 3, 12, 1, int32_t(inOrder.size()), 2})
        EXPECT_EQ(t.LineText(n), inOrder[size_t(n - 1)]) << n;
    EXPECT_EQ(t.LineText(0), "");
    EXPECT_EQ(t.LineText(-5), "");
}

TEST(HelpWrap, CrossReferencesFollowTheWrapping) {
    THelpTopic t;
    // "jjjj" starts at offset 46; "this" of the second paragraph at 60.
    t.AddParagraph(Words("abcdefghijk"), true);
    t.AddParagraph("See this\r", false);
    t.AddCrossRef({7, 1, 4});   // "aaaa" at the very start
    t.AddCrossRef({8, 46, 4});  // "jjjj"
    t.AddCrossRef({9, 60, 4});  // "this"
    struct Expect {
        int width, column;
        int32_t line;
    };
    const std::vector<std::vector<Expect>> byRef = {
        {{46, 0, 1}, {80, 0, 1}, {20, 0, 1}},
        {{46, 0, 2}, {80, 45, 1}, {20, 5, 3}},
        {{46, 4, 3}, {80, 4, 2}, {20, 4, 4}},
    };
    for (int i = 1; i <= 3; ++i)
        for (const Expect& e : byRef[size_t(i - 1)]) {
            SCOPED_TRACE("ref " + std::to_string(i) + " width " + std::to_string(e.width));
            t.SetWrapWidth(e.width);
            int column = -1, length = 0;
            int32_t line = -1, target = 0;
            t.CrossRefAt(i, column, line, length, target);
            EXPECT_EQ(column, e.column);
            EXPECT_EQ(line, e.line);
            EXPECT_EQ(length, 4);
            EXPECT_EQ(target, 6 + i);
            // The reference's text is where the line says.
            EXPECT_EQ(t.LineText(line).substr(size_t(column), 4), i == 1 ? "aaaa" : i == 2 ? "jjjj" : "this");
        }
}

TEST(HelpWrap, NoHelpTopicShowsAnEmptyLineThenTheSentence) {
    auto t = THelpTopic::NoHelp();
    ASSERT_EQ(t->Paragraphs().size(), 1u);
    EXPECT_EQ(t->Paragraphs()[0].text.size(), 36u);
    EXPECT_FALSE(t->Paragraphs()[0].wrap);
    t->SetWrapWidth(46);
    EXPECT_EQ(Lines(*t), (Strings{"", " No help available in this context."}));
    EXPECT_EQ(t->CrossRefCount(), 0);
}

}  // namespace
}  // namespace nivra::test
