// Fuzzes the per-line model code of the indexing pass: the entry parsers of
// both builds, the template file reader, the template language and area
// detection, plus MatchMask and the search pattern on the same bytes.
//
// Input: byte 0 selects the switches; up to the first NUL byte follows a
// template file, after it the list text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "config/Strings.h"
#include "filelist/EntryParser.h"
#include "filelist/FileArea.h"
#include "filelist/MatchMask.h"
#include "filelist/Search.h"
#include "platform/Profile.h"

namespace {

using namespace nivra;

// Aborts instead of using assert, so a broken rule stops the run even when NDEBUG is defined, and
// libFuzzer keeps the input as a crash.
void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// Always gives at least one line: empty text yields one empty line, and "a\n" yields "a" and "",
// because the loop still runs once when start equals the text size.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t lf = text.find('\n', start);
        lf = lf == std::string_view::npos ? text.size() : lf;
        std::string_view line = text.substr(start, lf - start);
        // Cuts at the first CR, wherever it stands, or at 251 bytes. Without a CR, find gives
        // npos, which the outer min discards.
        line = line.substr(0, std::min(line.find('\r'), std::min<std::size_t>(line.size(), 251)));
        lines.emplace_back(line);
        start = lf + 1;
    }
    return lines;
}

void CheckEntry(std::string_view line, const ParserSwitches& switches) {
    const EntryParse dos = ParseEntryDos(line, switches);
    if (dos.isEntry) {
        // The DOS columns must rise strictly and descCol may lie one past the line's size; the
        // OS/2 checks below let neighbouring columns coincide but hold descCol within the size.
        Check(dos.size > 0 && dos.sizeCol > 1 && dos.sizeCol < dos.dateCol && dos.dateCol < dos.descCol);
        Check(dos.descCol <= line.size() + 1);
    }
    const EntryParse os2 = ParseEntryOs2(line, switches);
    if (os2.isEntry) {
        Check(os2.size > 0 && os2.nameCol <= os2.sizeCol && os2.sizeCol <= os2.dateCol);
        Check(os2.dateCol <= os2.descCol && os2.descCol <= line.size());
    }
    const SizeToken tok = ReadSizeToken(line);
    Check(tok.value >= -1);
    // The entry parse must agree with its two documented steps.
    const bool stepwise = FindColumns(line, switches).sizeCol != 0 && tok.value > 0;
    // fullSize is compared only when both steps succeed, since a rejected line promises nothing
    // about it.
    Check(dos.isEntry == stepwise && (!stepwise || dos.fullSize == tok.value));
    Check(!dos.isEntry || dos.size == RecordSize(dos.fullSize));
    Check(!os2.isEntry || (os2.size == RecordSize(os2.fullSize) && os2.fullSize <= kMaxEntrySize));
    // The token must be a view into the line itself, not into a copy, hence the pointer
    // comparison.
    Check(tok.token.empty() || (tok.token.data() >= line.data() &&
                                tok.token.data() + tok.token.size() <= line.data() + line.size()));
}

// Walks the list from header to header. The callback returns views into lines, so that vector must
// stay unchanged while the detector lives.
void CheckAreas(const std::vector<std::string>& lines, const TAreaTemplates& table,
                const ParserSwitches& switches) {
    const auto count = static_cast<std::int32_t>(lines.size());
    TAreaDetector detector(&table, count, [&](std::int32_t n) {
        Check(n >= 0 && n < count);
        return std::string_view(lines[static_cast<std::size_t>(n)]);
    });
    detector.SetShortForms(switches.shortAddress);
    std::int32_t lastFirst = -1;
    for (std::int32_t n = 0; n < count;) {
        TAreaRec area;
        const int k = detector.Detect(n, lines[static_cast<std::size_t>(n)], area);
        // k is the number of lines the header takes, 0 for none: at n = 7 of 10 lines it may be at
        // most 3.
        Check(k >= 0 && k <= count - n);
        if (k > 0) {
            Check(area.FirstLine == n && n > lastFirst && area.Name.size() <= TAreaRec::kMaxName);
            Check(area.Template >= 1 && area.Template <= table.Count());
            lastFirst = n;
        }
        // A header of 3 lines at n = 4 continues at 7; without a header the step of 1 keeps the
        // loop moving.
        n += k > 0 ? k : 1;
    }
}

void CheckSearch(std::string_view line, std::string_view pattern) {
    const std::size_t plain = UpCaseCopy(line).find(UpCaseCopy(pattern));
    // Find counts from 1 and uses 0 for no match: "cd" in "abCD" is found at 2, so 3 is wanted. An
    // empty pattern must give 0, though std::string finds it at 0.
    const int want = pattern.empty() || plain == std::string::npos ? 0 : static_cast<int>(plain) + 1;
    Check(TSearchPattern(pattern, false).Find(line) == want);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t flags = data[0];
    ParserSwitches switches;
    switches.longNames = (flags & 1) != 0;
    switches.shortAddress = (flags & 2) != 0;
    // Ranges from -1 to 62. Bit 7 also picks the build, so DOS inputs get 31 and up.
    switches.namePos = (flags >> 2) - 1;
    SetBuildProfile((flags & 0x80) != 0 ? BuildKind::Dos : BuildKind::Os2);

    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t split = input.find('\0');
    // Without a NUL the whole input is template text and the list is empty.
    const std::string_view tplText = input.substr(0, split);
    const std::string_view listText =
        split == std::string_view::npos ? std::string_view{} : input.substr(split + 1);

    const TAreaTemplates table = ParseTemplates(tplText);
    Check(table.Count() <= TAreaTemplates::kMaxTemplates);
    const std::vector<std::string> lines = SplitLines(listText);
    for (const std::string& line : lines) {
        CheckEntry(line, switches);
        (void)ParseEntryLine(line, switches, IsDosBuild());
    }
    CheckAreas(lines, table, switches);
    if (!lines.empty()) {
        (void)MatchMask(lines.front(), tplText.substr(0, 64));
        // With a single line the pattern is that line's own start, so a non-empty one must be
        // found at 1.
        CheckSearch(lines.back(), lines.front().substr(0, 8));
    }
    return 0;
}
