#include "platform/FileNameText.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include "platform/CodePage866.h"

namespace nivra {

namespace {

bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Calls `part` for every component between the "/"s, empty ones too, so
// that joining them with "/" rebuilds the path exactly.
void ForEachComponent(std::string_view path, const std::function<void(std::string_view)>& part) {
    std::size_t from = 0;
    for (;;) {
        const std::size_t slash = path.find('/', from);
        part(path.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from));
        if (slash == std::string_view::npos) return;
        from = slash + 1;
    }
}

}  // namespace

std::string ShownFileName(std::string_view real) {
    std::string out;
    out.reserve(real.size());
    bool first = true;
    ForEachComponent(real, [&](std::string_view c) {
        if (!first) out += '/';
        first = false;
        std::string converted;
        if (!IsAscii(c) && Utf8TextToCp866(c, converted))
            out += converted;
        else
            out += c;
    });
    return out;
}

std::string RealFileName(std::string_view shown) {
    std::string out;
    out.reserve(shown.size() * 2);
    bool first = true;
    bool missing = false;   // a component before was not found: no more lookups
    ForEachComponent(shown, [&](std::string_view c) {
        if (!first) out += '/';
        first = false;
        if (IsAscii(c)) {
            out += c;
            return;
        }
        const std::string utf8 = Cp866TextToUtf8(c);
        if (missing || Exists(out + utf8)) {
            out += utf8;
        } else if (Exists(out + std::string(c))) {
            out += c;
        } else {
            out += utf8;
            missing = true;
        }
    });
    return out;
}

std::string PathFittingWidth(std::string_view shown, std::size_t width) {
    if (shown.size() <= width) return std::string(shown);
    constexpr std::string_view kGap = "...";
    if (width <= kGap.size()) return std::string(shown.substr(shown.size() - width));
    std::string_view tail = shown.substr(shown.size() - (width - kGap.size()));
    const std::size_t slash = tail.find('/');
    if (slash != std::string_view::npos && slash + 1 < tail.size()) tail.remove_prefix(slash);
    return std::string(kGap) + std::string(tail);
}

}  // namespace nivra
