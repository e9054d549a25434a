/*
 * Compares a headless terminal's contents with expected rows or attributes and returns a gtest
 * result that explains each mismatch. The text comparisons take UTF-8 rows placed from (x, y)
 * downwards, one in CP866 bytes and the other in Unicode code points, and append a dump of the
 * whole screen on failure. Checking goes on past a bad row or cell, so one failure reports them
 * all.
 */
#include "GoldenScreen.h"

#include <cstdio>
#include <sstream>

#include "platform/CodePage866.h"

namespace nivra::test {

std::string ScreenDump(const HeadlessTerminal& term) {
    std::ostringstream s;
    s << "screen " << term.Columns() << "x" << term.Rows() << ":\n";
    for (const std::string& row : term.ScreenUtf8()) s << "  |" << row << "|\n";
    return s.str();
}

testing::AssertionResult ScreenMatches(const HeadlessTerminal& term,
                                       const std::vector<std::string>& expectedUtf8, int x, int y) {
    std::ostringstream diff;
    bool ok = true;
    for (size_t i = 0; i < expectedUtf8.size(); ++i) {
        // In CP866 one byte is one cell, so want.size() is also the number of columns to fetch; a
        // Cyrillic letter takes two bytes in UTF-8 and would double the width. Cells beyond the
        // expected text are not compared.
        const std::string want = Utf8ToCp866(expectedUtf8[i]);
        const int row = y + static_cast<int>(i);
        const std::string got = term.Text(x, row, static_cast<int>(want.size()));
        if (got == want) continue;
        ok = false;
        // Counts the matching cells, to put the caret under the first difference: with x = 10 and
        // three equal cells it points at column 13.
        size_t at = 0;
        while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
        diff << "row " << row << " from column " << x << ":\n"
             << "  want |" << expectedUtf8[i] << "|\n"
             << "  got  |" << Cp866ToUtf8(got) << "|\n"
             << "        " << std::string(at, ' ') << "^ column " << (x + static_cast<int>(at)) << "\n";
    }
    if (ok) return testing::AssertionSuccess();
    return testing::AssertionFailure() << diff.str() << ScreenDump(term);
}

testing::AssertionResult ShownMatches(const HeadlessTerminal& term,
                                      const std::vector<std::string>& expectedUtf8, int x, int y) {
    std::ostringstream diff;
    bool ok = true;
    for (size_t i = 0; i < expectedUtf8.size(); ++i) {
        const int row = y + static_cast<int>(i);
        std::string got;
        // bad holds the first differing column, or -1 while the row matches; cx moves one cell per
        // decoded character. An empty expected row therefore checks nothing.
        int cx = x, bad = -1;
        for (std::string_view want = expectedUtf8[i]; !want.empty(); ++cx) {
            char32_t cp = 0;
            const int n = DecodeUtf8(want, cp);
            // At least one byte is dropped even when decoding yields no length, otherwise the loop
            // would never end.
            want.remove_prefix(static_cast<std::size_t>(n > 0 ? n : 1));
            const TScreenCell& c = term.Cell(cx, row);
            // A nonzero wide value takes precedence over the CP866 byte, so characters outside
            // that page can be compared too.
            const char32_t shown = c.wide != 0 ? c.wide : Cp866ToUnicode(c.ch);
            AppendUtf8(got, shown);
            if (shown != cp && bad < 0) bad = cx;
        }
        if (bad < 0) continue;
        ok = false;
        diff << "row " << row << " from column " << x << ":\n"
             << "  want |" << expectedUtf8[i] << "|\n"
             << "  got  |" << got << "|\n"
             << "        " << std::string(static_cast<std::size_t>(bad - x), ' ') << "^ column " << bad
             << "\n";
    }
    if (ok) return testing::AssertionSuccess();
    return testing::AssertionFailure() << diff.str() << ScreenDump(term);
}

testing::AssertionResult AttrsMatch(const HeadlessTerminal& term, int y, int x,
                                    const std::vector<uint8_t>& attrs) {
    std::ostringstream diff;
    bool ok = true;
    for (size_t i = 0; i < attrs.size(); ++i) {
        const int cx = x + static_cast<int>(i);
        const uint8_t got = term.Attr(cx, y);
        if (got == attrs[i]) continue;
        ok = false;
        char line[96];
        std::snprintf(line, sizeof line, "cell (%d,%d) '%s': want attr 0x%02X, got 0x%02X\n", cx, y,
                      Cp866ToUtf8(std::string(1, static_cast<char>(term.Cell(cx, y).ch))).c_str(), attrs[i],
                      got);
        diff << line;
    }
    if (ok) return testing::AssertionSuccess();
    // No screen dump here, since it shows characters and not attributes.
    return testing::AssertionFailure() << diff.str();
}

}  // namespace nivra::test
