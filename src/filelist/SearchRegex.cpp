/*
 * Compiles a search expression with PCRE2 and runs it over the lines of a list, whichever page
 * their bytes are in. Compile builds an object that does not change afterwards, apart from one
 * atomic flag, so threads can share it; what a match writes to is kept per thread. Find turns a
 * line of a single-byte page into UTF-8, lets Match run the engine, and maps the offset back to
 * the line's own bytes. Once a match exceeds the engine's limits, the flag makes every later Find
 * on that object answer 0. Apart from this, RequiredLiteral reads the pattern's text without the
 * engine, to get a plain string that can be looked for first.
 */
#include "filelist/SearchRegex.h"

// Must stand before the include: it makes the unsuffixed pcre2 names mean the 8-bit library, which
// takes offsets and lengths in bytes.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <array>

#include "platform/CodePage866.h"

namespace nivra {

const char* const kRegexLimitMessage =
    "The regular expression needs too much work on a line; the search stopped there";

namespace {

// Enough for any sane pattern on a list's line (a few hundred bytes); a
// pattern that backtracks without end meets it within milliseconds.
constexpr std::uint32_t kMatchLimit = 1000000;
// Bounds nested backtracking in the interpreter; JIT-compiled matching ignores it and is held by
// the match limit and its own stack.
constexpr std::uint32_t kDepthLimit = 10000;

struct TMatchDataFree {
    void operator()(pcre2_match_data* md) const { pcre2_match_data_free(md); }
};

// One match block per thread: the pattern itself is shared read-only.
pcre2_match_data* ThreadMatchData() {
    // One offset pair is enough, as only the start of the whole match is read. The block belongs
    // to the thread and is freed when the thread ends; the next match on the same thread
    // overwrites it.
    thread_local std::unique_ptr<pcre2_match_data, TMatchDataFree> data(pcre2_match_data_create(1, nullptr));
    return data.get();
}

// UTF-8 of each byte of a single-byte page (ASCII as itself, so \t and
// the like mean what they say).
struct TPageUtf8 {
    std::array<std::string, 256> bytes;
};

const TPageUtf8& PageUtf8(TCodePage page) {
    auto build = [](TCodePage p) {
        TPageUtf8 t;
        for (int b = 0; b < 256; ++b) {
            if (b < 0x80)
                t.bytes[static_cast<std::size_t>(b)] = std::string(1, static_cast<char>(b));
            else
                AppendUtf8(t.bytes[static_cast<std::size_t>(b)],
                           PageToUnicode(p, static_cast<std::uint8_t>(b)));
        }
        return t;
    };
    // The first call builds all five tables together. Initialization of function statics is
    // thread-safe, so searching threads may arrive here at the same time, and later calls only
    // read.
    static const TPageUtf8 k866 = build(TCodePage::Cp866), k437 = build(TCodePage::Cp437),
                           k850 = build(TCodePage::Cp850), k1251 = build(TCodePage::Cp1251),
                           kKoi8r = build(TCodePage::Koi8r);
    switch (page) {
        case TCodePage::Cp437:
            return k437;
        case TCodePage::Cp850:
            return k850;
        case TCodePage::Cp1251:
            return k1251;
        case TCodePage::Koi8r:
            return kKoi8r;
        case TCodePage::Cp866:
        case TCodePage::Utf8:
            break;
    }
    return k866;
}

// Counts the characters that begin within the first `bytes` bytes by passing over continuation
// bytes (10xxxxxx). A two-byte letter followed by "(" gives 2 for an offset of 3.
int CharsBefore(std::string_view utf8, std::size_t bytes) {
    int n = 0;
    for (std::size_t k = 0; k < std::min(bytes, utf8.size()); ++k)
        if ((static_cast<unsigned char>(utf8[k]) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::shared_ptr<const TSearchRegex> TSearchRegex::Compile(std::string_view utf8, bool caseSensitive,
                                                          TCodePage page, std::string& error) {
    error.clear();
    std::uint32_t options = PCRE2_UTF | PCRE2_UCP;
    if (!caseSensitive) options |= PCRE2_CASELESS;
    // A UTF-8 line goes to the engine with whatever bytes it holds, and without this option a
    // malformed one would break the matching. Text of the other pages is built from the tables in
    // Find, so it does not need it.
    if (page == TCodePage::Utf8) options |= PCRE2_MATCH_INVALID_UTF;
    int code = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(utf8.data()), utf8.size(), options,
                                         &code, &offset, nullptr);
    if (compiled == nullptr) {
        std::array<PCRE2_UCHAR, 256> text{};
        pcre2_get_error_message(code, text.data(), text.size());
        // PCRE2 reports a byte offset, while the user counts characters from 1: offset 3 after a
        // two-byte letter and "(" is shown as position 3, offset 0 as position 1.
        error = "Invalid regular expression at position " + std::to_string(CharsBefore(utf8, offset) + 1) +
                ": " + reinterpret_cast<const char*>(text.data());
        return nullptr;
    }
    // The constructor is private, so std::make_shared cannot be used. Once code_ is set, the
    // destructor owns the compiled pattern.
    std::shared_ptr<TSearchRegex> regex(new TSearchRegex());
    regex->code_ = compiled;
    regex->page_ = page;
    // A failure here is no error: jit_ stays false and Match uses the interpreter, which finds the
    // same matches more slowly.
    regex->jit_ = pcre2_jit_compile(compiled, PCRE2_JIT_COMPLETE) == 0;
    // The limits are set before the object is handed out; matching only reads the context, so one
    // serves all threads.
    pcre2_match_context* context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(context, kMatchLimit);
    pcre2_set_depth_limit(context, kDepthLimit);
    regex->context_ = context;
    return regex;
}

TSearchRegex::~TSearchRegex() {
    // The members are void* so that the header does without pcre2.h; the casts give back the types
    // Compile stored.
    pcre2_match_context_free(static_cast<pcre2_match_context*>(context_));
    pcre2_code_free(static_cast<pcre2_code*>(code_));
}

int TSearchRegex::Match(std::string_view subject, std::size_t from) const {
    pcre2_match_data* md = ThreadMatchData();
    auto* code = static_cast<const pcre2_code*>(code_);
    auto* context = static_cast<pcre2_match_context*>(context_);
    const auto* s = reinterpret_cast<PCRE2_SPTR>(subject.data());
    // The JIT entry point skips the checks pcre2_match makes on its arguments. `from` must
    // therefore lie within the subject and at the start of a character, which Find sees to before
    // calling.
    const int rc = jit_ ? pcre2_jit_match(code, s, subject.size(), from, 0, md, context)
                        : pcre2_match(code, s, subject.size(), from, 0, md, context);
    // Zero counts as success too: it means that the pattern has more groups than the single offset
    // pair can hold, and the pair for the whole match is still filled. Adding 1 keeps 0 free for
    // "no match", so a match at offset 0 returns 1.
    if (rc >= 0) return static_cast<int>(pcre2_get_ovector_pointer(md)[0]) + 1;
    // Running out of limits is remembered, as "not found" would otherwise hide that the line was
    // not searched to the end. Relaxed order is enough because the flag guards no other data.
    if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT ||
        rc == PCRE2_ERROR_JIT_STACKLIMIT)
        limitHit_.store(true, std::memory_order_relaxed);
    return 0;
}

int TSearchRegex::Find(std::string_view line, std::size_t from) const {
    // `from` equal to the size is let through, since a pattern such as "$" can match the empty end
    // of a line.
    if (LimitHit() || from > line.size()) return 0;
    if (page_ == TCodePage::Utf8) {
        // A start inside a character moves on to the next one.
        while (from < line.size() && (static_cast<unsigned char>(line[from]) & 0xC0) == 0x80) ++from;
        return Match(line, from);
    }
    // Both buffers keep their capacity from line to line, so a long search does not allocate for
    // each one. Being per thread, they need no lock.
    thread_local std::string text;
    thread_local std::vector<std::uint32_t> starts;  // UTF-8 offset of each byte
    const TPageUtf8& table = PageUtf8(page_);
    text.clear();
    // The extra entry holds the length of the UTF-8 text, so that a start or a match at the very
    // end of the line has an offset as well.
    starts.resize(line.size() + 1);
    for (std::size_t k = 0; k < line.size(); ++k) {
        starts[k] = static_cast<std::uint32_t>(text.size());
        text += table.bytes[static_cast<unsigned char>(line[k])];
    }
    starts[line.size()] = static_cast<std::uint32_t>(text.size());
    const int at = Match(text, starts[from]);
    if (at == 0) return 0;
    // Takes the UTF-8 offset back to a byte of the line; the offsets ascend, as the search needs.
    // For a letter of two UTF-8 bytes followed by "b", starts is 0, 2, 3: a match on "b" has at =
    // 3, offset 2 is found at index 1, and the result is 2.
    const auto it = std::lower_bound(starts.begin(), starts.end(), static_cast<std::uint32_t>(at - 1));
    return static_cast<int>(it - starts.begin()) + 1;
}

namespace {

// Index just past the quantifier at `at` ('?', '*', '+', "{...}", with a
// lazy or possessive mark), or `at` when there is none.
std::size_t SkipQuantifier(std::string_view p, std::size_t at) {
    if (at >= p.size()) return at;
    if (p[at] == '?' || p[at] == '*' || p[at] == '+') {
        ++at;
    } else if (p[at] == '{') {
        // A brace that is never closed takes the rest of the pattern with it.
        const std::size_t close = p.find('}', at);
        at = close == std::string_view::npos ? p.size() : close + 1;
    } else {
        return at;
    }
    // The mark belongs to the quantifier. Left behind in "a+?b", the "?" would be taken by
    // RequiredLiteral for a character to match.
    if (at < p.size() && (p[at] == '?' || p[at] == '+')) ++at;
    return at;
}

// Index just past the class opening at `at` ('['), or npos.
std::size_t SkipClass(std::string_view p, std::size_t at) {
    std::size_t k = at + 1;
    if (k < p.size() && p[k] == '^') ++k;
    if (k < p.size() && p[k] == ']') ++k;  // a first ']' is a member
    while (k < p.size() && p[k] != ']') {
        if (p[k] == '\\') {
            // Steps over the escaped character, so "\]" does not close the class. This can carry k
            // past the end, hence the bounds test on return.
            k += 2;
        } else if (p[k] == '[' && k + 1 < p.size() && p[k + 1] == ':') {
            // The "]" of a named set such as [:digit:] does not end the class: for "[[:digit:]x]"
            // the scan goes on at "x" and returns 12.
            const std::size_t close = p.find(":]", k + 2);
            if (close == std::string_view::npos) return std::string_view::npos;
            k = close + 2;
        } else {
            ++k;
        }
    }
    return k < p.size() ? k + 1 : std::string_view::npos;
}

// Index just past the group opening at `at` ('('), or npos.
std::size_t SkipGroup(std::string_view p, std::size_t at) {
    // Counts nesting, leaving out parentheses that are escaped or inside a class. For "(a(b)c)d"
    // it returns 7, the index of "d".
    int depth = 0;
    for (std::size_t k = at; k < p.size();) {
        if (p[k] == '\\') {
            k += 2;
        } else if (p[k] == '[') {
            k = SkipClass(p, k);
            if (k == std::string_view::npos) return k;
        } else {
            if (p[k] == '(') ++depth;
            if (p[k] == ')' && --depth == 0) return k + 1;
            ++k;
        }
    }
    return std::string_view::npos;
}

}  // namespace

// Walks the top level one atom at a time. Neighbouring plain characters gather in `run`, anything
// else ends it, and the longest run wins, the earlier one on a tie. "ab+cd" gives "ab": the "+"
// ends the run after "b", and "cd" is no longer. Returning nothing is the way out wherever the
// pattern is not understood, since a string that a match could lack would make the search miss
// lines.
std::string RequiredLiteral(std::string_view p, bool caseSensitive) {
    // Escapes of one letter that stand for one thing and take nothing more.
    constexpr std::string_view kPlainEscapes = "bBdDsSwWhHvVRXAzZGKntrfea";
    std::string best, run;
    auto endRun = [&] {
        if (run.size() > best.size()) best = run;
        run.clear();
    };
    for (std::size_t at = 0; at < p.size();) {
        const char c = p[at];
        if (c == '|' || c == ')') return {};  // alternatives at the top: nothing is required
        if (c == '(') {
            // An option setting here could change how everything after it matches, so the whole
            // pattern is given up.
            if (at + 1 < p.size() && p[at + 1] == '?') return {};  // options, look-arounds, names...
            // The inside of a group is not looked at; the text before and after it need not be
            // adjacent, so they become separate runs.
            endRun();
            const std::size_t past = SkipGroup(p, at);
            if (past == std::string_view::npos) return {};
            at = SkipQuantifier(p, past);
            continue;
        }
        if (c == '[') {
            endRun();
            const std::size_t past = SkipClass(p, at);
            if (past == std::string_view::npos) return {};
            at = SkipQuantifier(p, past);
            continue;
        }
        char literal = 0;  // the character this atom matches, when plain
        std::size_t next = at + 1;
        if (c == '\\') {
            if (at + 1 >= p.size()) return {};
            const char e = p[at + 1];
            next = at + 2;
            const bool word = (e >= '0' && e <= '9') || (e >= 'a' && e <= 'z') || (e >= 'A' && e <= 'Z');
            // Escapes outside the list may take arguments: passing over just the "\x" of "\x41"
            // would leave "41" to be read as plain text.
            if (word && kPlainEscapes.find(e) == std::string_view::npos) return {};
            if (!word && static_cast<unsigned char>(e) >= 0x20 && static_cast<unsigned char>(e) < 0x7F)
                literal = e;
        } else if (c != '.' && c != '^' && c != '$' && c != '{' && c != '}' &&
                   static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F) {
            // Plain ASCII stands for itself. A character of several bytes is no literal, but its
            // continuation bytes are taken along below, so that a quantifier after it applies to
            // the whole character.
            literal = c;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            while (next < p.size() && (static_cast<unsigned char>(p[next]) & 0xC0) == 0x80) ++next;
        }
        const bool folds = (literal >= 'a' && literal <= 'z') || (literal >= 'A' && literal <= 'Z');
        // These letters end a run when case is ignored, so "task" gives only "ta".
        if (!caseSensitive && folds &&
            (literal == 'k' || literal == 'K' || literal == 's' || literal == 'S')) {
            literal = 0;
        }
        const std::size_t past = SkipQuantifier(p, next);
        // Optional (?, *, {0,...}): not required; once or more (+): required
        // once, but what follows need not stand next to it.
        const bool optional = past > next && p[next] != '+';
        if (literal != 0 && !optional) run += literal;
        if (literal == 0 || optional || past > next) endRun();
        at = past;
    }
    // The last run has no atom after it to end it.
    endRun();
    return best.size() >= 2 ? best : std::string();
}

std::string DialogTextToUtf8(std::string_view cp866, const std::vector<std::pair<int, char32_t>>& wide) {
    std::string out;
    const TPageUtf8& table = PageUtf8(TCodePage::Cp866);
    for (std::size_t k = 0; k < cp866.size(); ++k) {
        // The number in `wide` is a byte index into `cp866`, where one byte is one character. An
        // entry there replaces that byte; if two share an index, the first is used.
        const auto w = std::find_if(wide.begin(), wide.end(),
                                    [&](const auto& p) { return p.first == static_cast<int>(k); });
        if (w != wide.end())
            AppendUtf8(out, w->second);
        else
            out += table.bytes[static_cast<unsigned char>(cp866[k])];
    }
    return out;
}

}  // namespace nivra
