#include "nivra-list/ListReport.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <ostream>

#include "filelist/ListTotals.h"
#include "filelist/Search.h"
#include "filelist/StoreSearch.h"
#include "ftn/FtnAddress.h"
#include "platform/CodePage866.h"
#include "platform/CodePages.h"
#include "platform/Locale.h"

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

std::string EscapeField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (const char c : field) {
        switch (c) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\\': out += "\\\\"; break;
            default: out += c;
        }
    }
    return out;
}

std::string LocaleText(std::string_view text, TCodePage page) {
    std::string utf8;
    if (page == TCodePage::Utf8) {
        utf8 = text;
    } else {
        utf8.reserve(text.size() * 2);
        for (const char c : text) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x80) utf8 += c;   // control bytes stay bytes, not the PC's glyphs
            else AppendUtf8(utf8, PageToUnicode(page, b));
        }
    }
    if (EnvironmentLocaleIsUtf8()) return utf8;
    // Another character set: what iconv makes of it, else ASCII alone.
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, "C");
    std::string out;
    iconv_t cd = iconv_open((std::string(codeset) + "//TRANSLIT").c_str(), "UTF-8");
    if (cd != reinterpret_cast<iconv_t>(-1)) {
        std::string buf(utf8.size() * 4 + 16, '\0');
        char* in = utf8.data();
        std::size_t inLeft = utf8.size();
        char* to = buf.data();
        std::size_t toLeft = buf.size();
        while (inLeft > 0 && iconv(cd, &in, &inLeft, &to, &toLeft) == static_cast<std::size_t>(-1)) {
            if (errno != EILSEQ && errno != EINVAL) break;
            // A character the set cannot hold, even transliterated.
            if (toLeft == 0) break;
            *to++ = '?';
            --toLeft;
            char32_t skipped = 0;
            const int n = DecodeUtf8(std::string_view(in, inLeft), skipped);
            const std::size_t step = n > 0 ? static_cast<std::size_t>(n) : 1;
            in += step;
            inLeft -= std::min(step, inLeft);
        }
        iconv_close(cd);
        out.assign(buf.data(), static_cast<std::size_t>(to - buf.data()));
        return out;
    }
    for (std::string_view rest = utf8; !rest.empty();) {
        char32_t cp = 0;
        const int n = DecodeUtf8(rest, cp);
        out += n > 0 && cp < 0x80 ? static_cast<char>(cp) : '?';
        rest.remove_prefix(n > 0 ? static_cast<std::size_t>(n) : 1);
    }
    return out;
}

void PrintSummary(std::ostream& out, const std::string& path, const TListStore& store,
                  const TListSettings& settings, const TTextOut& text) {
    const TFileTotals totals = TotalFileEntries(store);
    out << "list=" << EscapeField(path) << '\n'
        << "lines=" << store.LineCount() << '\n'
        << "entries=" << totals.Count << '\n'
        << "bytes=" << totals.Bytes << '\n'
        << "maxlen=" << store.MaxLineLen() << '\n'
        << "areas=" << store.Areas.Count() << '\n';
    for (const TAreaRec& a : store.Areas)
        out << "area=" << a.FirstLine << '\t' << EscapeField(text ? text(a.Name, settings.ShownPage) : a.Name)
            << '\t' << FormatAddress(a.Address) << '\n';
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
                     bool caseSensitive, int where, TCodePage page, const TTextOut& lineText) {
    const TSearchPattern pattern = PatternForArgument(text, caseSensitive, page);
    const TListStoreSource source(store);
    long hits = 0;
    for (int32_t start = 0; start < store.LineCount();) {
        TSearchHit hit = FindFrom(pattern, where, source, start, true, -1);
        if (!hit.Found()) break;
        const std::string_view line = store.LineText(hit.line);
        out << hit.line + 1 << '\t' << hit.column << '\t' << EscapeField(lineText ? lineText(line, page) : std::string(line))
            << '\n';
        ++hits;
        start = hit.line + 1;
    }
    return hits;
}

}  // namespace nivra::listtool
