#include "nivra-list/ListReport.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

#include "filelist/ListTotals.h"
#include "filelist/Search.h"
#include "filelist/SearchRegex.h"
#include "filelist/StoreSearch.h"
#include "ftn/FtnAddress.h"
#include "platform/CodePage866.h"
#include "platform/CodePages.h"
#include "platform/Locale.h"

namespace nivra::listtool {

namespace {

// Lines a thread of the search takes at a time.
constexpr int32_t kLinesPerStep = 32768;

// Whether one of the eight bytes of `word` is `b`: the usual test for a
// zero byte after an exclusive or, exact for the question whether any is.
bool AnyByteIs(uint64_t word, uint8_t b) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    const uint64_t x = word ^ (kOnes * b);
    return ((x - kOnes) & ~x & (kOnes << 7)) != 0;
}

// The first tab, line feed or backslash of `field` from `at`, else its
// size: eight bytes a step where none of them is one.
std::size_t NextToEscape(std::string_view field, std::size_t at) {
    for (; at + 8 <= field.size(); at += 8) {
        uint64_t word;
        std::memcpy(&word, field.data() + at, 8);
        if (AnyByteIs(word, '\t') || AnyByteIs(word, '\n') || AnyByteIs(word, '\\')) break;
    }
    while (at < field.size() && field[at] != '\t' && field[at] != '\n' && field[at] != '\\') ++at;
    return at;
}

}  // namespace

void AppendEscaped(std::string& out, std::string_view field) {
    // Runs without a character to escape go in whole: a million hits are
    // a million lines of text.
    for (std::size_t at = 0; at < field.size();) {
        const std::size_t stop = NextToEscape(field, at);
        out.append(field.data() + at, stop - at);
        if (stop == field.size()) break;
        out += field[stop] == '\t' ? "\\t" : field[stop] == '\n' ? "\\n" : "\\\\";
        at = stop + 1;
    }
}

std::string EscapeField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    AppendEscaped(out, field);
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
            if (b < 0x80)
                utf8 += c;  // control bytes stay bytes, not the PC's glyphs
            else
                AppendUtf8(utf8, PageToUnicode(page, b));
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

TSearchPattern PatternForArgument(const std::string& text, bool caseSensitive, TCodePage page, bool regex) {
    if (regex) {
        std::string error;
        return TSearchPattern::Regex(IsUtf8(text) ? text : DialogTextToUtf8(text, {}), caseSensitive, page,
                                     error);
    }
    std::string inPage;
    const bool converted = Utf8ToPage(page, text, inPage);
    // Well-formed UTF-8 with a character the page lacks can never match.
    return converted      ? TSearchPattern(inPage, caseSensitive, page)
           : IsUtf8(text) ? TSearchPattern::Never()
                          : TSearchPattern(text, caseSensitive, page);
}

long PrintSearchHits(std::ostream& out, const TListStore& store, const std::string& text, bool caseSensitive,
                     int where, TCodePage page, const TTextOut& lineText, int threads, bool regex,
                     bool* limited, const TEntryConditions& conditions, const std::string& prefix,
                     bool countOnly) {
    const TSearchPattern pattern = PatternForArgument(text, caseSensitive, page, regex);
    const TEntryFilter filter(conditions, store, page);
    // A million hits are a million lines: the list goes in steps to the
    // threads, each formats its step's lines, and this thread writes the
    // steps in order as they are done, so the text never piles up whole.
    const int32_t count = store.LineCount();
    const auto steps = static_cast<std::size_t>((count + kLinesPerStep - 1) / kLinesPerStep);
    std::vector<std::string> blocks(steps);
    std::vector<long> counts(steps);
    std::vector<char> done(steps, 0);
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    auto work = [&] {
        std::vector<TSearchHit> hits;
        for (std::size_t k; (k = next.fetch_add(1)) < steps;) {
            hits.clear();
            const auto first = static_cast<int32_t>(k) * kLinesPerStep;
            const int32_t end = std::min(count, first + kLinesPerStep);
            if (!text.empty())
                FindAllInStore(pattern, where, store, first, end, hits);
            else
                for (int32_t n = first; n < end; ++n) hits.push_back({1, n});
            if (conditions.Any())
                hits.erase(std::remove_if(hits.begin(), hits.end(),
                                          [&](const TSearchHit& h) { return !filter.Meets(h.line); }),
                           hits.end());
            std::string block;
            if (!countOnly)
                for (const TSearchHit& hit : hits) {
                    block += prefix;
                    block += std::to_string(hit.line + 1);
                    block += '\t';
                    block += std::to_string(hit.column);
                    block += '\t';
                    const std::string_view line = store.LineText(hit.line);
                    AppendEscaped(block, lineText ? lineText(line, page) : std::string(line));
                    block += '\n';
                }
            std::lock_guard<std::mutex> lock(mutex);
            blocks[k] = std::move(block);
            counts[k] = static_cast<long>(hits.size());
            done[k] = 1;
            finished.notify_all();
        }
    };
    const auto machine = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The locale's text is made through the C library's locale, which is
    // the process's: one worker then (a count makes no text).
    const int wanted = lineText && !countOnly ? 1 : threads > 0 ? threads : machine;
    const auto workers = static_cast<std::size_t>(std::min<int64_t>(wanted, int64_t(steps)));
    std::vector<std::thread> pool;
    for (std::size_t i = 0; i < workers; ++i) pool.emplace_back(work);
    long total = 0;
    for (std::size_t k = 0; k < steps; ++k) {
        std::string block;
        {
            std::unique_lock<std::mutex> lock(mutex);
            finished.wait(lock, [&] { return done[k] != 0; });
            block = std::move(blocks[k]);
            total += counts[k];
        }
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    for (std::thread& t : pool) t.join();
    if (limited != nullptr) *limited = pattern.LimitHit();
    return total;
}

}  // namespace nivra::listtool
