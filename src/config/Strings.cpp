/*
 * Holds the program's byte-wise text helpers: word splitting, literal decoding, case conversion,
 * number conversion, replacing and cutting. Word splitting depends on three shared byte sets, so
 * its result changes with whichever setter ran last; the other helpers do not read those sets.
 * Literal decoding runs as a small state machine in which a character code stays pending until
 * something ends it. The number parsers share one step that strips blanks and a sign, and return 0
 * for input they reject.
 */
#include "config/Strings.h"

#include <algorithm>
#include <bitset>
#include <charconv>

namespace nivra {

namespace {

using ByteSet = std::bitset<256>;

// The quotes are delimiters as well here, which makes ExtractWord leave them out of the word it
// returns.
constexpr std::string_view kStartDelimiters = "\t\n\r \"',-./";
constexpr std::string_view kStartBlanks = "\t\n\r ";
constexpr std::string_view kStartQuotes = "\"'";
constexpr std::string_view kTrimBlanks = " \t\n\r";
constexpr int kReplaceCap = 500;

// Plain char may be signed, and code page 866 letters lie above 0x7F; without this step they could
// become negative indexes or compare wrongly.
unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

ByteSet MakeSet(std::string_view chars) {
    ByteSet set;
    for (char c : chars) set.set(Byte(c));
    return set;
}

// Start-up values from the first call on, so helpers work before
// InitStrings runs.
ByteSet g_delimiters = MakeSet(kStartDelimiters);
ByteSet g_blanks = MakeSet(kStartBlanks);
ByteSet g_quotes = MakeSet(kStartQuotes);

std::string SetMembers(const ByteSet& set) {
    std::string out;
    for (std::size_t i = 0; i < set.size(); ++i)
        if (set.test(i)) out.push_back(static_cast<char>(i));
    return out;
}

bool IsTrimBlank(char c) { return kTrimBlanks.find(c) != std::string_view::npos; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Sign, optional blanks after it, then the rest; blanks around trimmed.
std::string_view SplitSign(std::string_view s, bool& negative) {
    // Takes one sign at most: " - 12 " gives "12" and negative, while "--5" leaves "-5", which
    // both callers reject.
    negative = false;
    std::size_t i = 0;
    while (i < s.size() && IsTrimBlank(s[i])) ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
        while (i < s.size() && IsTrimBlank(s[i])) ++i;
    }
    std::size_t end = s.size();
    while (end > i && IsTrimBlank(s[end - 1])) --end;
    return s.substr(i, end - i);
}

// The pending character code of DecodeLiteral and its modes.
struct LiteralState {
    std::string out;
    int32_t code = 0;
    bool started = false;  // a code was begun by '#' or '$'
    bool decimal = false;
    bool hex = false;
    bool control = false;

    // Writes the pending code, if there is one, and clears all modes. `started` lets #0 produce a
    // zero byte, though its code is no different from having none. Only the low eight bits are
    // kept: #321 gives 65.
    void Emit() {
        if (started || code > 0) out.push_back(static_cast<char>(static_cast<uint32_t>(code) & 0xFFu));
        code = 0;
        started = decimal = hex = control = false;
    }
    void AddDigit(uint32_t base, int digit) {
        // Computed unsigned, so a long run of digits wraps instead of overflowing a signed value.
        uint32_t v = static_cast<uint32_t>(code) * base + static_cast<uint32_t>(digit);
        code = static_cast<int32_t>(v);
    }
};

// Handles one character outside quotes. After # or $, each character other than #, $ and ^ is
// taken as a digit, so a code ends only at one of those three, at a quote or at the end of the
// text.
void DecodeUnquoted(LiteralState& st, char c, char prev) {
    if (c == '#') {
        st.Emit();
        st.decimal = st.started = true;
    } else if (c == '$') {
        // In #$41 the # has just opened a decimal code. Switching that code to hex, rather than
        // emitting it, avoids a stray zero byte; the result is 4 * 16 + 1 = 65.
        if (prev == '#' && st.decimal) {
            st.decimal = false;
            st.hex = true;
        } else {
            st.Emit();
            st.hex = st.started = true;
        }
    } else if (c == '^') {
        st.Emit();
        st.control = true;
    } else if (st.decimal) {
        st.AddDigit(10, Byte(c) - 48);
    } else if (st.hex) {
        // Only 0-9 are worth their code minus 48; every other character,
        // punctuation below '0' included, its code minus 55.
        int v = Byte(c);
        st.AddDigit(16, v >= '0' && v <= '9' ? v - 48 : v - 55);
    } else if (st.control) {
        // ^M gives 77 - 64 = 13. The code stays pending until the next Emit, which skips it if it
        // is 0 or below.
        st.code = Byte(c) - 64;
        st.control = false;
    } else {
        // Writes a pending control code first, so it keeps its place before this character.
        st.Emit();
        st.out.push_back(c);
    }
}

}  // namespace

void InitStrings() {
    g_delimiters = MakeSet(kStartDelimiters);
    g_blanks = MakeSet(kStartBlanks);
    g_quotes = MakeSet(kStartQuotes);
}

void SetPostLoadStringSets() {
    // With no blanks in the set, a run of spaces or tabs separates two words without counting as
    // empty words between them.
    g_delimiters = MakeSet("\t ");
    g_blanks.reset();
}

void SetWordDelimiters(std::string_view chars) { g_delimiters = MakeSet(chars); }
void SetBlankSet(std::string_view chars) { g_blanks = MakeSet(chars); }
void SetQuoteSet(std::string_view chars) { g_quotes = MakeSet(chars); }
std::string WordDelimiters() { return SetMembers(g_delimiters); }
std::string BlankSet() { return SetMembers(g_blanks); }
std::string QuoteSet() { return SetMembers(g_quotes); }

// Counts words as they begin and collects the characters of word n. With the start-up sets "a  b"
// has an empty second word, since the second of two adjacent blanks counts as a word, and b is the
// third. With the post-load sets b is the second.
std::string ExtractWord(int n, std::string_view s) {
    std::string result;
    int counter = 0;
    bool inQuote = false, prevTake = false, prevBlank = false, passedAll = true;
    for (char c : s) {
        const bool isDelim = g_delimiters.test(Byte(c));
        const bool isQuote = g_quotes.test(Byte(c));
        const bool isBlank = g_blanks.test(Byte(c));
        if (isQuote) inQuote = !inQuote;
        // The flag has already flipped at a closing quote, so the quote character is tested too;
        // both ends then count as quoted.
        const bool quoted = inQuote || isQuote;
        // Delimiters inside quotes belong to the word. A quote character is kept only if it is not
        // a delimiter itself: "a b" keeps its quotes under the post-load sets and loses them under
        // the start-up sets.
        const bool take = !isDelim || (!isQuote && quoted);
        if ((take && !prevTake) || (isBlank && prevBlank && !quoted)) ++counter;
        if (counter == n && take) result.push_back(c);
        prevTake = take;
        prevBlank = isBlank;
        // Word n is complete once a later one begins; the flag records that it existed, even if
        // empty.
        if (counter > n) {
            passedAll = false;
            break;
        }
    }
    if (passedAll && counter < n && result.empty()) return kNoMoreWords;
    return result;
}

std::string DecodeLiteral(std::string_view s) {
    LiteralState st;
    bool inQuotes = false;
    char prev = '\0';
    for (char c : s) {
        if (c == '"') {
            // An opening quote ends a pending code, so in #13"x" byte 13 comes before the x.
            if (!inQuotes) st.Emit();
            inQuotes = !inQuotes;
        } else if (inQuotes) {
            st.out.push_back(c);
        } else {
            DecodeUnquoted(st, c, prev);
        }
        // Lets $ join a code only directly after #: #6$41 is two codes, 6 and 65.
        prev = c;
    }
    // Needed for a text that ends in a code, such as "x"#13.
    st.Emit();
    return st.out;
}

std::string TrimLeft(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && IsTrimBlank(s[i])) ++i;
    return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
    std::size_t end = s.size();
    while (end > 0 && IsTrimBlank(s[end - 1])) --end;
    return std::string(s.substr(0, end));
}

std::string Trim(std::string_view s) { return TrimLeft(TrimRight(s)); }

char UpCaseChar(char c) {
    unsigned char b = Byte(c);
    if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
    // The lower-case Cyrillic letters lie in two separate blocks, so each needs its own shift:
    // 0xA0 goes to 0x80, but 0xE0 to 0x90.
    if (b >= 0xA0 && b <= 0xAF) return static_cast<char>(b - 0x20);
    if (b >= 0xE0 && b <= 0xEF) return static_cast<char>(b - 0x50);
    return c;
}

char LowCaseChar(char c) {
    unsigned char b = Byte(c);
    if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
    // The upper-case letters are one run, split here at 0x90 to reach those two blocks.
    if (b >= 0x80 && b <= 0x8F) return static_cast<char>(b + 0x20);
    if (b >= 0x90 && b <= 0x9F) return static_cast<char>(b + 0x50);
    return c;
}

void UpCaseStr(std::string& s) { std::transform(s.begin(), s.end(), s.begin(), UpCaseChar); }

std::string UpCaseCopy(std::string_view s) {
    std::string out(s);
    UpCaseStr(out);
    return out;
}

void LowCaseStr(std::string& s) { std::transform(s.begin(), s.end(), s.begin(), LowCaseChar); }

int32_t StrToInt(std::string_view s) {
    bool negative = false;
    std::string_view digits = SplitSign(s, negative);
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    int64_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        // Stops before a long number can overflow 64 bits. One above INT32_MAX must pass, because
        // -2147483648 is valid; the check after the sign is applied refuses it when positive.
        if (value > int64_t{INT32_MAX} + 1) return 0;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return 0;
    return static_cast<int32_t>(value);
}

double StrToReal(std::string_view s) {
    bool negative = false;
    std::string_view body = SplitSign(s, negative);
    // std::from_chars accepts a minus itself, so a second sign has to be refused here.
    if (body.empty() || body[0] == '+' || body[0] == '-') return 0.0;
    double value = 0.0;
    auto [end, ec] =
        std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    // The whole text must be used up: "1.5x" gives 0, not 1.5.
    if (ec != std::errc() || end != body.data() + body.size()) return 0.0;
    return negative ? -value : value;
}

uint32_t HexToInt(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    // Skips one prefix, either $ or 0x; a lone "0" has no x after it and is read as a digit.
    if (i < s.size() && s[i] == '$') {
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && UpCaseChar(s[i + 1]) == 'X') {
        i += 2;
    }
    uint32_t value = 0;
    for (; i < s.size(); ++i) {
        int d = HexDigit(s[i]);
        if (d < 0) break;
        // Digits beyond eight push the highest ones out: "123456789" gives 0x23456789.
        value = value * 16u + static_cast<uint32_t>(d);
    }
    return value;
}

std::string IntToStr(long value) { return std::to_string(value); }

std::string HexStr(uint32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out(8, ' ');
    // Fills from the right and stops when no digits are left: 255 gives six spaces and FF.
    for (int pos = 7; pos >= 0 && value != 0; --pos, value >>= 4)
        out[static_cast<std::size_t>(pos)] = kDigits[value & 0xFu];
    return out;
}

// " 7 " at width 2 gives "07"; a text already as long as the width is not cut.
std::string PadZero(std::string_view s, int width) {
    std::string out = Trim(s);
    if (width > 0 && out.size() < static_cast<std::size_t>(width))
        out.insert(0, static_cast<std::size_t>(width) - out.size(), '0');
    return out;
}

void ReplaceAll(std::string& s, std::string_view find, std::string_view repl, TReplaceMode mode) {
    if (s.empty() || find.empty()) return;
    // Inserting keeps within the old length or the string limit, whichever
    // is more, so a growing replacement cannot run away for 500 rounds.
    const std::size_t limit = std::max(s.size(), kMaxStr);
    for (int round = 0; round < kReplaceCap; ++round) {
        std::size_t pos = s.find(find);
        if (pos == std::string::npos) return;
        if (mode == TReplaceMode::Overwrite) {
            // Stops at the end of the text. A shorter replacement leaves the rest of the match:
            // putting 9 over 12 in "x12x" gives "x92x".
            for (std::size_t i = 0; i < repl.size() && pos + i < s.size(); ++i) s[pos + i] = repl[i];
            continue;
        }
        s.insert(pos, repl);
        if (s.size() > limit) s.resize(limit);
        // The insertion moved the match, so it is searched for again: "a.b" with "--" for "."
        // becomes "a--.b" and then "a--b". Nothing is found if the resize cut it off.
        std::size_t again = s.find(find);
        if (again != std::string::npos) s.erase(again, find.size());
    }
}

void StrToCStr(std::string_view s, std::span<char> field) {
    if (s.empty() || field.empty()) return;
    // Keeps one place for the 0 byte, so a field of 8 takes 7 characters. The check above for an
    // empty field also keeps this subtraction from wrapping.
    std::size_t n = std::min(s.size(), field.size() - 1);
    std::copy_n(s.data(), n, field.data());
    field[n] = '\0';
}

std::string CutStr(std::string_view s, std::size_t max) {
    return std::string(s.substr(0, std::min(s.size(), max)));
}

}  // namespace nivra
