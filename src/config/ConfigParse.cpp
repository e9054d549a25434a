/*
 * Turns configuration lines into a table of sections with their keys, and each word after the name
 * into a typed value. AddLine strips comments, classifies the words and gathers key lines in a
 * buffer, which CloseKeyBuffer hands to the last section when the next section line or Finish
 * comes. Both tables are bounded, and what goes over a limit is dropped without an error. Finish
 * moves the table out, so it has to be the last call on a builder.
 */
#include <algorithm>

#include "config/Config.h"
#include "config/ConfigTable.h"
#include "config/Strings.h"

namespace nivra::config_detail {

namespace {

constexpr std::size_t kMaxNameLen = 30;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool IsSpaceTab(char c) { return c == ' ' || c == '\t'; }

std::size_t SkipBlanks(std::string_view s, std::size_t i) {
    while (i < s.size() && IsSpaceTab(s[i])) ++i;
    return i;
}

std::size_t SkipSign(std::string_view s, std::size_t i) {
    i = SkipBlanks(s, i);
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    return SkipBlanks(s, i);
}

// One or more decimal digits from i; returns the end or npos when none.
std::size_t Digits(std::string_view s, std::size_t i) {
    std::size_t start = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i == start ? std::string_view::npos : i;
}

// Digits returns npos when it finds none, which cannot equal the word's size, so that case is
// false without a test of its own.
bool IsIntegerForm(std::string_view w) {
    std::size_t end = Digits(w, SkipSign(w, 0));
    return end == w.size();
}

bool IsHexForm(std::string_view w) {
    std::size_t i = SkipBlanks(w, 0);
    if (w.substr(i, 1) == "$") {
        i += 1;
    } else if (w.substr(i, 2) == "0x") {
        i += 2;
    } else {
        return false;
    }
    // The prefix needs at least one digit after it. "$1F" passes; "0X1F" with a capital X does not
    // and ends up a string.
    return i < w.size() && std::all_of(w.begin() + static_cast<std::ptrdiff_t>(i), w.end(), IsHexDigit);
}

// Digits are required on both sides of a point: "1.5E-3" is a real, while ".5" and "5." fall
// through to the string form.
bool IsRealForm(std::string_view w) {
    std::size_t i = Digits(w, SkipSign(w, 0));
    if (i == std::string_view::npos) return false;
    if (i < w.size() && w[i] == '.') {
        i = Digits(w, i + 1);
        if (i == std::string_view::npos) return false;
    }
    if (i < w.size() && (w[i] == 'E' || w[i] == 'e')) {
        ++i;
        if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
        i = Digits(w, i);
        if (i == std::string_view::npos) return false;
    }
    return i == w.size();
}

bool IsStringForm(std::string_view w) {
    bool quoted = false;
    for (std::size_t i = SkipBlanks(w, 0); i < w.size(); ++i) {
        if (w[i] == '"')
            quoted = !quoted;
        else if (!quoted && static_cast<unsigned char>(w[i]) <= 32)
            return false;
    }
    return true;
}

std::string RemoveBlanks(std::string_view w) {
    std::string out;
    for (char c : w)
        if (!IsSpaceTab(c)) out.push_back(c);
    return out;
}

}  // namespace

// Braces nest, so "a{b{c}d}e" gives "ae", and a stray closing brace is dropped. A semicolon cuts
// the line even inside braces, but between quotes it is text. The level starts at 0 on each call,
// so a brace comment does not carry over to the next line.
std::string StripComments(std::string_view line) {
    std::string out;
    int level = 0;
    bool inQuote = false;
    for (char c : line) {
        if (!inQuote) {
            if (c == ';') break;
            if (c == '{')
                ++level;
            else if (c == '}' && level > 0)
                --level;
            else if (c == '"')
                inQuote = true;
        } else if (c == '"') {
            inQuote = false;
        }
        if (inQuote || (level == 0 && c != ';' && c != '{' && c != '}')) out.push_back(c);
    }
    return out;
}

// The order of the tests matters: "12" also fits the real and string forms, so the narrower form
// has to come first.
Value ClassifyWord(std::string_view word) {
    Value v;
    if (IsIntegerForm(word)) {
        v.kind = vkInteger;
        v.num = StrToInt(word);
    } else if (IsHexForm(word)) {
        v.kind = vkInteger;
        v.num = static_cast<int32_t>(HexToInt(word));
    } else if (IsRealForm(word)) {
        v.kind = vkReal;
        v.real = StrToReal(RemoveBlanks(word));
    } else if (IsStringForm(word)) {
        v.kind = vkString;
        std::string text = DecodeLiteral(word);
        if (!text.empty()) v.str = std::move(text);
    } else {
        v.kind = vkRaw;
        v.str = std::string(word);
    }
    return v;
}

void TableBuilder::AddLine(std::string_view rawLine) {
    const std::string line = Trim(StripComments(Trim(rawLine)));
    std::string name = ExtractWord(1, line);
    if (IsNoMoreWords(name)) return;
    name = Trim(name);
    if (name.empty()) return;
    Entry entry;
    // Names are upper-cased before storing, and those that agree up to the length limit become the
    // same name.
    entry.name = CutStr(UpCaseCopy(name), kMaxNameLen);
    for (int n = 2;; ++n) {
        std::string word = ExtractWord(n, line);
        if (IsNoMoreWords(word)) break;
        word = Trim(word);
        // Blank words are left out, so the values after them move up by one.
        if (!word.empty()) entry.values.push_back(ClassifyWord(word));
    }
    if (entry.values.size() == 1)
        entry.kind = entry.values.front().kind;
    else if (entry.values.size() > 1)
        entry.kind = vkList;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
        entry.kind |= kSectionKindBit;
        AddSection(std::move(entry));
    } else if (!ignoring_ && static_cast<int>(keyBuffer_.size()) < maxKeys_) {
        keyBuffer_.push_back(std::move(entry));
    }
}

void TableBuilder::AddSection(Entry section) {
    // This has to come before the push: the buffered keys belong to table_.back(), which is still
    // the previous section here.
    CloseKeyBuffer();
    if (static_cast<int>(table_.size()) >= maxSections_) {
        // The flag is not reset, as the table does not shrink and later sections would not fit
        // either.
        ignoring_ = true;
        return;
    }
    table_.push_back(std::move(section));
}

void TableBuilder::CloseKeyBuffer() {
    if (keyBuffer_.empty() || ignoring_) {
        keyBuffer_.clear();
        return;
    }
    if (!table_.empty()) {
        table_.back().keys = std::move(keyBuffer_);
    } else {
        // Keys before the first section line stand in the section table
        // itself, where no key lookup finds them.
        for (Entry& key : keyBuffer_) {
            if (static_cast<int>(table_.size()) >= maxSections_) break;
            table_.push_back(std::move(key));
        }
    }
    // A moved-from vector has no specified content; clearing makes it empty for the next section.
    keyBuffer_.clear();
}

std::vector<Entry> TableBuilder::Finish() {
    // No section line follows the last section, so its keys are attached here.
    CloseKeyBuffer();
    return std::move(table_);
}

}  // namespace nivra::config_detail
