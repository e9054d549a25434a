/*
 * Expands a format string in one pass over the text. Format copies plain characters, has
 * ParseDirective read each directive, turns the next argument into text with ArgText and fits it
 * to the width with Pad. FormatShown also collects the wide characters of its arguments,
 * repositioned for the output; FormatStr leaves them out.
 */
#include "tui/core/FormatStr.h"

namespace nivra {

namespace {

struct Directive {
    bool left = false;
    bool zero = false;
    int width = 0;
    char kind = 0;  // 's' or 'd'; 0 when the directive is unknown
};

// Parses the directive after '%' at pos; pos ends after the kind letter.
Directive ParseDirective(std::string_view f, size_t& pos) {
    Directive s;
    // The order is fixed: '-' before '0' before the width. "%0-5d" is therefore no directive and
    // is printed as written.
    if (pos < f.size() && f[pos] == '-') {
        s.left = true;
        ++pos;
    }
    if (pos < f.size() && f[pos] == '0') {
        s.zero = true;
        ++pos;
    }
    // No further digit is taken once the width reaches 255, so it cannot exceed 2549 or overflow.
    while (pos < f.size() && f[pos] >= '0' && f[pos] <= '9' && s.width < 255)
        s.width = s.width * 10 + (f[pos++] - '0');
    if (pos < f.size() && (f[pos] == 's' || f[pos] == 'd')) s.kind = f[pos++];
    return s;
}

// The argument's own type decides, not the directive's letter: a string given to %d is shown as it
// is. A missing argument gives an empty text, which Pad still widens.
std::string ArgText(const TFormatArg* arg) {
    if (arg == nullptr) return {};
    if (const auto* n = std::get_if<int64_t>(arg)) return std::to_string(*n);
    if (const auto* t = std::get_if<TShownText>(arg)) return t->cells;
    return std::get<std::string>(*arg);
}

std::string Pad(std::string text, const Directive& s) {
    // A longer text is never cut.
    if (int(text.size()) >= s.width) return text;
    size_t fill = size_t(s.width) - text.size();
    if (s.left) return text + std::string(fill, ' ');
    if (s.zero && s.kind == 'd') {
        // Zeros go after the sign: -5 with %04d becomes "-005".
        size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
        return text.substr(0, sign) + std::string(fill, '0') + text.substr(sign);
    }
    return std::string(fill, ' ') + text;
}

void Format(std::string_view format, const std::vector<TFormatArg>& args, std::string& out,
            std::vector<std::pair<int, char32_t>>* wide) {
    size_t next = 0;
    size_t pos = 0;
    while (pos < format.size()) {
        char c = format[pos++];
        if (c != '%') {
            out += c;
            continue;
        }
        if (pos < format.size() && format[pos] == '%') {
            out += '%';
            ++pos;
            continue;
        }
        size_t start = pos;
        Directive s = ParseDirective(format, pos);
        if (s.kind == 0) {  // not a directive: keep it as written
            out += '%';
            // Rewinding prints the characters after '%' as plain text and uses up no argument.
            pos = start;
            continue;
        }
        const TFormatArg* arg = next < args.size() ? &args[next] : nullptr;
        ++next;
        const std::string text = ArgText(arg);
        const std::string padded = Pad(text, s);
        if (const auto* t = arg != nullptr ? std::get_if<TShownText>(arg) : nullptr;
            t != nullptr && wide != nullptr) {
            // Right-aligned text stands after its fill.
            const int at = int(out.size()) + (s.left ? 0 : int(padded.size() - text.size()));
            // Computed before padded is appended: with 4 cells already out, a 3-cell text under
            // %5s starts at 6, under %-5s at 4.
            for (const auto& [cell, cp] : t->wide) wide->emplace_back(at + cell, cp);
        }
        out += padded;
    }
}

}  // namespace

std::string FormatStr(std::string_view format, const std::vector<TFormatArg>& args) {
    std::string out;
    Format(format, args, out, nullptr);
    return out;
}

TShownText FormatShown(std::string_view format, const std::vector<TFormatArg>& args) {
    TShownText out;
    Format(format, args, out.cells, &out.wide);
    return out;
}

}  // namespace nivra
