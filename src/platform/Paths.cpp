/*
 * Splits and joins paths around "/" as plain text, so "..", "." and doubled slashes inside them
 * stay as they are.
 */
#include "platform/Paths.h"

namespace nivra {

std::string SlashPath(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string BaseName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string DirPart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string DirName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    // The part before the slash of "/x" is empty and would name no directory.
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string JoinPath(std::string_view dir, std::string_view name) {
    std::string out(dir);
    // "a" and "a/" both join with "b" to "a/b"; a `name` with a leading "/" keeps it, so "a" and
    // "/b" give "a//b".
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
    return out;
}

bool HasWildcards(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

}  // namespace nivra
