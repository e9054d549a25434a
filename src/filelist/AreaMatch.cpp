#include "filelist/AreaMatch.h"

#include "platform/CodePage866.h"

#include <algorithm>
#include <cstddef>

namespace nivra {

namespace {

constexpr std::size_t kMaxCapture = 255;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One ~X element of a pattern line, decoded.
struct Field {
    char letter = 0;
    std::size_t width = 0;  // 0: bare (the rest of the line)
    std::size_t next = 0;   // pattern index after the field's # or width digits
};

Field ReadField(std::string_view pattern, std::size_t pi) {
    Field f;
    f.letter = pattern[pi + 1];
    std::size_t k = pi + 2;
    std::size_t hashes = 0;
    while (k < pattern.size() && pattern[k] == '#') {
        ++hashes;
        ++k;
    }
    if (hashes > 0) {
        f.width = hashes + 1;
    } else if (k + 1 < pattern.size() && pattern[k] == ':' && IsDigit(pattern[k + 1])) {
        ++k;
        while (k < pattern.size() && IsDigit(pattern[k])) {
            // Anything wider than a line is the rest of the line anyway.
            f.width = f.width > 1000 ? f.width : f.width * 10 + static_cast<std::size_t>(pattern[k] - '0');
            ++k;
        }
    }
    f.next = k;
    return f;
}

std::size_t SkipSpaces(std::string_view line, std::size_t i, std::size_t limit) {
    while (i < limit && line[i] == ' ') {
        ++i;
    }
    return i;
}

std::size_t SkipNonSpaces(std::string_view line, std::size_t i, std::size_t limit) {
    while (i < limit && line[i] != ' ') {
        ++i;
    }
    return i;
}

void Assign(std::string& buffer, std::string_view text) { buffer.assign(text.substr(0, kMaxCapture)); }

// Reads an address from the captured text into the capture's address; a
// failed scan leaves the address as it was.
void ReadAddress(TAreaCapture& capture) {
    FtnAddress found = capture.address;
    int pos = 1;
    if (ScanAddress(capture.addressText, pos, found, capture.shortForms) != akNone) {
        capture.address.Zone = found.Zone;
        capture.address.Net = found.Net;
        capture.address.Node = found.Node;
        capture.address.Point = found.Point;
    }
}

enum class FieldEnd { Continue, Success };

// Applies one field starting at line column `start` with the effective
// width; returns the column where it stopped.
std::size_t ApplyField(char letter, std::string_view line, std::size_t start, std::size_t width,
                       TAreaCapture& capture, FieldEnd& end) {
    const std::size_t limit = start + width;
    std::size_t i = start;
    switch (letter) {
        case 'A':
            Assign(capture.name, line.substr(start, width));
            return limit;
        case 'Q': {
            i = SkipSpaces(line, i, limit);
            const std::size_t stop = SkipNonSpaces(line, i, limit);
            Assign(capture.addressText, line.substr(i, stop - i));
            ReadAddress(capture);
            return stop;
        }
        case 'q':
            Assign(capture.addressText, line.substr(start, width));
            ReadAddress(capture);
            end = FieldEnd::Success;
            return limit;
        case 'w':
            return SkipNonSpaces(line, SkipSpaces(line, i, limit), limit);
        case 'F':
        case 'S':
        case 'D':
            return SkipNonSpaces(line, i, limit);
        case 'd':
            i = SkipSpaces(line, i, limit);
            if (i == limit) {
                return i;
            }
            while (i < line.size() && IsDigit(line[i])) {  // digits regardless of the width
                ++i;
            }
            return i;
        case 's':
            return SkipSpaces(line, i, limit);
        case 'C':
        case 'i':
            end = FieldEnd::Success;
            return i;
        default:
            return i + 1;
    }
}

// Bytes of the character at `at` of a UTF-8 line (1 for a malformed byte).
std::size_t CharBytes(std::string_view line, std::size_t at) {
    if (at >= line.size() || static_cast<unsigned char>(line[at]) < 0x80) {
        return 1;
    }
    char32_t cp = 0;
    const int n = DecodeUtf8(line.substr(at), cp);
    return n > 0 ? static_cast<std::size_t>(n) : 1;
}

// Bytes of the next `chars` characters from `at`; 0 when the line has fewer.
std::size_t BytesOfChars(std::string_view line, std::size_t at, std::size_t chars) {
    std::size_t i = at;
    for (std::size_t c = 0; c < chars; ++c) {
        if (i >= line.size()) {
            return 0;
        }
        i += CharBytes(line, i);
    }
    return std::min(i, line.size()) - at;
}

bool NextIsEndField(std::string_view pattern, std::size_t pi) {
    return pi + 1 < pattern.size() && pattern[pi] == '~' && pattern[pi + 1] == 'i';
}

}  // namespace

void TAreaCapture::Clear() {
    name.clear();
    addressText.clear();
    name.reserve(kMaxCapture);
    addressText.reserve(kMaxCapture);
    ClearAddress();
}

void TAreaCapture::ClearAddress() { address.Zone = address.Net = address.Node = address.Point = 0; }

bool MatchLine(std::string_view pattern, std::string_view line, TAreaCapture& capture) {
    std::size_t pi = 0;
    std::size_t li = 0;
    for (;;) {
        // A field that used up the rest of the line leaves li one past its
        // end; the line counts as used up then as well.
        if (pi >= pattern.size()) {
            return li >= line.size();
        }
        if (li >= line.size()) {
            return NextIsEndField(pattern, pi);
        }
        const char p = pattern[pi];
        if (p == '~' && pi + 1 < pattern.size()) {
            const Field f = ReadField(pattern, pi);
            const std::size_t left = line.size() - li;
            std::size_t width = (f.width == 0 || f.width > left) ? left : f.width;
            if (capture.utf8 && f.width != 0) {
                const std::size_t bytes = BytesOfChars(line, li, f.width);
                width = bytes == 0 ? left : bytes;
            }
            FieldEnd end = FieldEnd::Continue;
            const std::size_t stop = ApplyField(f.letter, line, li, width, capture, end);
            if (end == FieldEnd::Success) {
                return true;
            }
            li = stop == li + width ? stop + (capture.utf8 ? CharBytes(line, stop) : 1) : stop;
            pi = f.next;
            continue;
        }
        const char c = line[li];
        const bool fits = p == '@' || (p == '#' ? IsDigit(c) : p == c);
        if (!fits) {
            return false;
        }
        ++pi;
        li += p == '@' && capture.utf8 ? CharBytes(line, li) : 1;
    }
}

}  // namespace nivra
