#include "nivra-list/ListReport.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

#include "filelist/ListTotals.h"
#include "filelist/Search.h"
#include "filelist/StoreSearch.h"
#include "ftn/FtnAddress.h"
#include "platform/CodePage866.h"

namespace nivra::listtool {

namespace {

// Lines a thread of the search takes at a time.
constexpr int32_t kLinesPerStep = 32768;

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
    // Runs without a character to escape go in whole: a million hits are
    // a million lines of text.
    for (std::size_t at = 0; at < field.size();) {
        const std::size_t stop = std::min(field.find_first_of("\t\n\\", at), field.size());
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
            FindAllInStore(pattern, where, store, first, std::min(count, first + kLinesPerStep), hits);
            std::string block;
            for (const TSearchHit& hit : hits) {
                block += std::to_string(hit.line + 1);
                block += '\t';
                block += std::to_string(hit.column);
                block += '\t';
                AppendEscaped(block, store.LineText(hit.line));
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
    const auto workers = static_cast<std::size_t>(std::min<int64_t>(threads > 0 ? threads : machine, int64_t(steps)));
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
    return total;
}

}  // namespace nivra::listtool
