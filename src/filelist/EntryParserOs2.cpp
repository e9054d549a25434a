// The OS/2 build's single pass over a file-entry line: 0-based columns of
// name, size, date and description, and the size.

#include <cstdint>
#include <limits>

#include "filelist/EntryParser.h"

namespace nivra {

namespace {

constexpr std::size_t kMaxParsed = 254;
// Beyond this no token can come back into range, even after five decimals
// are divided off; checking against it keeps the arithmetic in 64 bits.
constexpr std::int64_t kMaxRaw = kMaxEntrySize * 100000;
static_assert(kMaxRaw < std::numeric_limits<std::int64_t>::max() / 10, "one more digit still fits");

std::size_t SkipSpaces(std::string_view text, std::size_t i) {
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    return i;
}

std::size_t SkipWord(std::string_view text, std::size_t i) {
    while (i < text.size() && text[i] != ' ') {
        ++i;
    }
    return i;
}

// Reads the size token starting at i; 0 when it is invalid. `end` receives
// the position of the space (or the end of the text) that ends the token.
std::int64_t ReadOs2Size(std::string_view text, std::size_t i, std::size_t& end) {
    std::int64_t value = 0;
    std::size_t point = std::string_view::npos;
    bool scaled = false;
    for (; i < text.size() && text[i] != ' '; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
        } else if (c == ',' || c == 'B' || c == 'b') {
            continue;
        } else if ((c == 'K' || c == 'k' || c == 'M' || c == 'm') && !scaled) {
            const std::int64_t multiplier = (c == 'K' || c == 'k') ? 1024 : 1048576;
            if (value > kMaxRaw / multiplier) {
                end = i;
                return 0;
            }
            value *= multiplier;
            scaled = true;
        } else if (c == '.' && point == std::string_view::npos) {
            point = i;
        } else {
            end = i;
            return 0;
        }
        if (value > kMaxRaw) {
            end = i;
            return 0;
        }
    }
    end = i;
    if (point != std::string_view::npos) {
        if (!scaled) {
            return 0;
        }
        const std::size_t after = end - point - 1;  // characters between the point and the end
        if (after >= 2 && after <= 6) {
            for (std::size_t d = 1; d < after; ++d) {
                value /= 10;
            }
        }
    }
    return value > kMaxEntrySize ? 0 : value;
}

}  // namespace

EntryParse ParseEntryOs2(std::string_view text, const ParserSwitches& switches) {
    if (text.size() > kMaxParsed) {
        text = text.substr(0, kMaxParsed);
    }
    EntryParse result;
    const std::size_t nameCol = SkipSpaces(text, 0);
    if (nameCol >= text.size()) {
        return result;
    }
    // Indented continuation lines fail the name position at once; no need
    // to read further on lines that cannot be entries.
    const int namePos = switches.namePos;
    if (namePos >= 0 && static_cast<std::size_t>(namePos) != nameCol) {
        return result;
    }
    const std::size_t sizeCol = SkipSpaces(text, SkipWord(text, nameCol));
    std::size_t end = sizeCol;
    const std::int64_t size = ReadOs2Size(text, sizeCol, end);
    if (size <= 0) {
        return result;
    }
    const std::size_t dateCol = SkipSpaces(text, end);
    const std::size_t descCol = SkipSpaces(text, SkipWord(text, dateCol));
    result.isEntry = true;
    result.nameCol = static_cast<std::uint8_t>(nameCol);
    result.sizeCol = static_cast<std::uint8_t>(sizeCol);
    result.dateCol = static_cast<std::uint8_t>(dateCol);
    result.descCol = static_cast<std::uint8_t>(descCol);
    result.size = RecordSize(size);
    result.fullSize = size;
    return result;
}

}  // namespace nivra
