#include "nivra-list/ListReport.h"

#include <ostream>

#include "filelist/ListTotals.h"
#include "filelist/Search.h"
#include "filelist/StoreSearch.h"
#include "ftn/FtnAddress.h"
#include "platform/CodePage866.h"

namespace nivra::listtool {

namespace {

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

void AppendEscaped(std::string& out, std::string_view field) {
    for (const char c : field) {
        switch (c) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\\': out += "\\\\"; break;
            default: out += c;
        }
    }
}

std::string EscapeField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    AppendEscaped(out, field);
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
    out << '\n' << "dfs=" << (store.Header().AreasWithAddresses == 1 ? 1 : 0) << '\n';
    out << "codepage=" << CodePageName(settings.ShownPage) << '\n';
    if (settings.PageGuessed) out << "codepage-guessed=1\n";
}

TSearchPattern PatternForArgument(const std::string& text, bool caseSensitive, TCodePage page) {
    std::string inPage;
    const bool converted = Utf8ToPage(page, text, inPage);
    // Well-formed UTF-8 with a character the page lacks can never match.
    return converted      ? TSearchPattern(inPage, caseSensitive, page)
           : IsUtf8(text) ? TSearchPattern::Never()
                          : TSearchPattern(text, caseSensitive, page);
}

long PrintSearchHits(std::ostream& out, const TListStore& store, const std::string& text,
                     bool caseSensitive, int where, TCodePage page, int threads) {
    const TSearchPattern pattern = PatternForArgument(text, caseSensitive, page);
    const std::vector<TSearchHit> hits = FindAllInStore(pattern, where, store, threads);
    // A million hits are a million lines: written in large blocks, not
    // formatted one field at a time.
    std::string block;
    for (const TSearchHit& hit : hits) {
        block += std::to_string(hit.line + 1);
        block += '\t';
        block += std::to_string(hit.column);
        block += '\t';
        AppendEscaped(block, store.LineText(hit.line));
        block += '\n';
        if (block.size() >= (1u << 16)) {
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
            block.clear();
        }
    }
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    return static_cast<long>(hits.size());
}

}  // namespace nivra::listtool
