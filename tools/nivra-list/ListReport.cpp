/*
 * Turns a loaded list store into the tab-separated text of the summary and of the search hits.
 * Both printers write to the stream they are given, pass free text through EscapeField, and leave
 * the store as it was. The search first turns the user's text into a pattern in the list's code
 * page, then walks the store line by line from hit to hit.
 */
#include "nivra-list/ListReport.h"

#include <ostream>

#include "filelist/ListTotals.h"
#include "filelist/Search.h"
#include "filelist/StoreSearch.h"
#include "ftn/FtnAddress.h"
#include "platform/CodePage866.h"

namespace nivra::listtool {

namespace {

// Accepts a string only if it decodes to its end; an empty one passes.
bool IsUtf8(std::string_view s) {
    while (!s.empty()) {
        char32_t cp = 0;
        const int n = DecodeUtf8(s, cp);
        if (n <= 0) return false;
        s.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::string EscapeField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (const char c : field) {
        switch (c) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            // Doubling the backslash keeps a literal backslash followed by "t" distinct from an
            // escaped tab.
            case '\\': out += "\\\\"; break;
            default: out += c;
        }
    }
    return out;
}

void PrintSummary(std::ostream& out, const std::string& path, const TListStore& store,
                  const TListSettings& settings) {
    const TFileTotals totals = TotalFileEntries(store);
    out << "list=" << EscapeField(path) << '\n'
        << "lines=" << store.LineCount() << '\n'
        << "entries=" << totals.Count << '\n'
        << "bytes=" << totals.Bytes << '\n'
        << "maxlen=" << store.MaxLineLen() << '\n'
        << "areas=" << store.Areas.Count() << '\n';
    for (const TAreaRec& a : store.Areas)
        out << "area=" << a.FirstLine << '\t' << EscapeField(a.Name) << '\t' << FormatAddress(a.Address) << '\n';
    out << "addresses=";
    for (int i = 0; i < store.Addresses.Count(); ++i)
        out << (i > 0 ? "," : "") << FormatAddress(store.Addresses.At(i));
    // Only a value of exactly 1 prints as 1; any other number gives 0.
    out << '\n' << "dfs=" << (store.Header().AreasWithAddresses == 1 ? 1 : 0) << '\n';
    out << "codepage=" << CodePageName(settings.ShownPage) << '\n';
    if (settings.PageGuessed) out << "codepage-guessed=1\n";
}

// Conversion is tried first: for code page 866 the eight UTF-8 bytes of "игра" become four. If it
// fails, IsUtf8 tells a character the page lacks from raw bytes, which are searched for as given.
TSearchPattern PatternForArgument(const std::string& text, bool caseSensitive, TCodePage page) {
    std::string inPage;
    const bool converted = Utf8ToPage(page, text, inPage);
    // Well-formed UTF-8 with a character the page lacks can never match.
    return converted      ? TSearchPattern(inPage, caseSensitive, page)
           : IsUtf8(text) ? TSearchPattern::Never()
                          : TSearchPattern(text, caseSensitive, page);
}

long PrintSearchHits(std::ostream& out, const TListStore& store, const std::string& text,
                     bool caseSensitive, int where, TCodePage page) {
    const TSearchPattern pattern = PatternForArgument(text, caseSensitive, page);
    const TListStoreSource source(store);
    long hits = 0;
    for (int32_t start = 0; start < store.LineCount();) {
        TSearchHit hit = FindFrom(pattern, where, source, start, true, -1);
        if (!hit.Found()) break;
        out << hit.line + 1 << '\t' << hit.column << '\t' << EscapeField(store.LineText(hit.line)) << '\n';
        ++hits;
        start = hit.line + 1;
    }
    return hits;
}

}  // namespace nivra::listtool
