#include "filelist/EntryParser.h"

#include <limits>

#include "ftn/FtnAddress.h"
#include "platform/Profile.h"

namespace nivra {

namespace {

ParserSwitches gSwitches;

// Every column must fit its record byte, and DescCol may stand one past the
// end of the text.
constexpr std::size_t kMaxParsed = 254;

std::string_view Cut(std::string_view text)
{
    return text.size() > kMaxParsed ? text.substr(0, kMaxParsed) : text;
}

unsigned char At(std::string_view text, int pos1)   // 1-based
{
    return static_cast<unsigned char>(text[static_cast<std::size_t>(pos1 - 1)]);
}

bool IsLeadingBlank(unsigned char c) { return c == 8 || c == 9 || c == 32; }
bool IsColumnBlank(unsigned char c) { return c == 9 || c == 32; }

bool IsNameStop(unsigned char c)
{
    if (c <= 32 || c >= 160) {
        return true;
    }
    switch (c) {
    case '"': case '*': case '+': case ',': case '/': case ':': case ';':
    case '<': case '=': case '>': case '?': case '[': case '\\': case ']':
        return true;
    default:
        return false;
    }
}

bool IsSizeChar(unsigned char c)
{
    return (c >= '0' && c <= '9') || c == ',' || c == '.' || c == 'B' || c == 'K' || c == 'M' ||
           c == 'b' || c == 'k' || c == 'm';
}

// Advances i (1-based) while i < L and the character qualifies.
template <typename Pred>
int SkipWhile(std::string_view text, int i, Pred pred)
{
    const int len = static_cast<int>(text.size());
    while (i < len && pred(At(text, i))) {
        ++i;
    }
    return i;
}

// A checked skip must move and leave i before column L - 1.
bool CheckedSkipOk(int from, int to, int len) { return to > from && to < len - 1; }

// Step 2 of the column search; -1 when a short name has a dot too late.
int SkipName(std::string_view text, int i)
{
    const int len = static_cast<int>(text.size());
    if (gSwitches.longNames) {
        return SkipWhile(text, i, [](unsigned char c) { return !IsNameStop(c); });
    }
    const int start = i;
    while (i < len && i < start + 13 && !IsNameStop(At(text, i))) {
        if (At(text, i) == '.' && i - start > 8) {
            return -1;
        }
        ++i;
    }
    return i;
}

}  // namespace

void SetParserSwitches(const ParserSwitches& switches)
{
    gSwitches = switches;
    SetShortAddressMode(switches.shortAddress);
}

const ParserSwitches& GetParserSwitches()
{
    return gSwitches;
}

EntryColumns FindColumns(std::string_view text)
{
    text = Cut(text);
    const int len = static_cast<int>(text.size());
    if (len == 0) {
        return {};
    }
    int i = SkipWhile(text, 1, IsLeadingBlank);
    i = SkipName(text, i);
    if (i < 0) {
        return {};
    }
    int next = SkipWhile(text, i, IsColumnBlank);
    if (!CheckedSkipOk(i, next, len)) {
        return {};
    }
    EntryColumns cols;
    cols.sizeCol = i = next;
    next = SkipWhile(text, i, IsSizeChar);
    if (!CheckedSkipOk(i, next, len)) {
        return {};
    }
    i = SkipWhile(text, next, [](unsigned char c) { return !IsColumnBlank(c); });
    next = SkipWhile(text, i, IsColumnBlank);
    if (!CheckedSkipOk(i, next, len)) {
        return {};
    }
    cols.dateCol = i = next;
    i = SkipWhile(text, i, [](unsigned char c) { return c > 32; });
    if (i > cols.dateCol) {
        cols.descCol = i + 1;
    }
    if (cols.sizeCol > 1 && cols.dateCol > cols.sizeCol && cols.descCol > cols.dateCol) {
        return cols;
    }
    return {};
}

SizeToken ReadSizeToken(std::string_view text)
{
    text = Cut(text);
    const int len = static_cast<int>(text.size());
    if (len == 0) {
        return {};
    }
    int i = SkipWhile(text, 1, IsLeadingBlank);
    i = SkipWhile(text, i, [](unsigned char c) { return c > 32; });
    if (i <= 1) {
        return {};
    }
    i = SkipWhile(text, i, [](unsigned char c) { return c == 32; });
    int end = i;   // the token may run up to and include column L
    while (end <= len && IsSizeChar(At(text, end))) {
        ++end;
    }
    SizeToken result;
    result.token = text.substr(static_cast<std::size_t>(i - 1), static_cast<std::size_t>(end - i));
    result.value = result.token.empty() ? -1 : ParseSize(result.token);
    return result;
}

std::int32_t ParseSize(std::string_view token)
{
    std::int64_t multiplier = 1;
    if (!token.empty()) {
        switch (token.back()) {
        case 'K': case 'k': multiplier = 1024; token.remove_suffix(1); break;
        case 'M': case 'm': multiplier = 1048576; token.remove_suffix(1); break;
        case 'B': case 'b': token.remove_suffix(1); break;
        default: break;
        }
    }
    std::int64_t value = 0;
    int decimals = 0;
    for (const char ch : token) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ',') {
            continue;
        }
        if (c >= '0' && c <= '9') {
            if (value > 21474836) {
                return -1;
            }
            value = value * 10 + (c - '0');
            if (decimals > 0) {
                ++decimals;
            }
        } else if (c == '.' && decimals == 0 && multiplier != 1) {
            decimals = 1;
        } else {
            return -1;
        }
    }
    value *= multiplier;
    for (int d = 1; d < decimals; ++d) {
        value /= 10;
    }
    // Sizes of 2 GiB and more cannot be held; they count as invalid.
    return value > std::numeric_limits<std::int32_t>::max() ? -1 : static_cast<std::int32_t>(value);
}

EntryParse ParseEntryDos(std::string_view text)
{
    EntryParse result;
    const EntryColumns cols = FindColumns(text);
    if (cols.sizeCol == 0) {
        return result;
    }
    const SizeToken size = ReadSizeToken(text);
    if (size.value <= 0) {
        return result;
    }
    result.isEntry = true;
    result.sizeCol = static_cast<std::uint8_t>(cols.sizeCol);
    result.dateCol = static_cast<std::uint8_t>(cols.dateCol);
    result.descCol = static_cast<std::uint8_t>(cols.descCol);
    result.size = size.value;
    return result;
}

EntryParse ParseEntryLine(std::string_view text)
{
    return IsDosBuild() ? ParseEntryDos(text) : ParseEntryOs2(text);
}

}  // namespace nivra
