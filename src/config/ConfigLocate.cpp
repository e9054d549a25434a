/*
 * Finds files whatever the letter case of their names, and tells a slash switch from an absolute
 * path. LocateFile tries the name as given and then its base name in a fixed list of directories,
 * each through FindCaseless, and the first hit wins. ProgramDir returns a reference to one static
 * string that InitProgramDir fills; before that call, or when it finds nothing, the string is ".".
 */
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <functional>

#include "config/Config.h"
#include "config/ConfigTable.h"
#include "config/Strings.h"
#include "platform/Paths.h"

namespace nivra {

namespace {

std::string& ProgramDirRef() {
    static std::string dir = ".";
    return dir;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpCaseChar(a[i]) != UpCaseChar(b[i])) return false;
    return true;
}

std::string CurrentDir() {
    std::array<char, 4096> buf{};
    return ::getcwd(buf.data(), buf.size()) ? std::string(buf.data()) : std::string(".");
}

std::string UserConfigDir() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A variable that is set but empty counts as unset, here and for HOME.
    if (xdg && *xdg) return JoinPath(xdg, "nivra");
    const char* home = std::getenv("HOME");
    if (home && *home) return JoinPath(JoinPath(home, ".config"), "nivra");
    return {};
}

}  // namespace

namespace config_detail {

void InitProgramDir(const char* argv0) {
    std::array<char, 4096> buf{};
    // readlink adds no terminating zero, so the string below is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n > 0) {
        ProgramDirRef() = DirName(std::string(buf.data(), static_cast<std::size_t>(n)));
        return;
    }
    if (argv0 && *argv0) {
        char* real = ::realpath(argv0, nullptr);
        ProgramDirRef() = DirName(real ? std::string(real) : std::string(argv0));
        // realpath allocated this buffer; after a failure the pointer is null, which free accepts.
        std::free(real);
    }
}

bool IsCommandSwitch(std::string_view arg, const std::function<bool(const std::string&)>& exists) {
    if (arg.empty() || arg[0] != '/') return false;
    const std::string path(arg);
    if (exists(path)) return false;
    // A missing file in an existing directory is a list the user mistyped,
    // even when the directory begins with "/c" ("/cdrom/lists/X.LST"). The
    // root does not count: "/Cnivra.cfg" would otherwise be a file there.
    const std::string dir = DirName(path);
    if (dir != "/" && exists(dir)) return false;
    // "/C" carries a file name that may hold separators of its own; any
    // other word with a second "/" is a path that is missing, and opening it
    // is how the user learns of the typing error.
    const bool configSwitch = arg.size() >= 2 && (arg[1] == 'C' || arg[1] == 'c');
    // With nothing at "/lists", "/lists/X.LST" has a second slash and is a path, while "/D" has
    // none and is a switch.
    return configSwitch || arg.find('/', 1) == std::string_view::npos;
}

}  // namespace config_detail

bool IsPlainFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An exact match wins. Otherwise the directory is read and the first entry equal but for case is
// taken, so when two names differ only in case the result depends on readdir's order. Only the
// last component is matched this way; the directory must be spelled exactly.
std::string FindCaseless(const std::string& path) {
    if (Exists(path)) return path;
    const std::string base = BaseName(path);
    if (base.empty()) return {};
    const std::string dir = DirName(path);
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return {};
    std::string found;
    while (dirent* ent = ::readdir(d)) {
        if (SameIgnoringCase(ent->d_name, base)) {
            found =
                path.find('/') == std::string::npos ? std::string(ent->d_name) : JoinPath(dir, ent->d_name);
            break;
        }
    }
    ::closedir(d);
    return found;
}

bool IsCommandSwitch(std::string_view arg) { return config_detail::IsCommandSwitch(arg, Exists); }

const std::string& ProgramDir() { return ProgramDirRef(); }

std::string LocateFile(std::string_view rawName, const std::string& programDir) {
    const std::string name = SlashPath(CutStr(rawName));
    if (std::string hit = FindCaseless(name); !hit.empty()) return hit;
    const std::string base = BaseName(name);
    if (base.empty()) return JoinPath(programDir, base);
    // An unset user directory leaves an empty string in the list, which the loop skips.
    const std::string candidates[] = {
        JoinPath(CurrentDir(), base),
        UserConfigDir().empty() ? std::string() : JoinPath(UserConfigDir(), base),
        JoinPath(programDir, base),
        JoinPath(JoinPath(DirName(programDir), "share/nivra"), base),
    };
    for (const std::string& candidate : candidates) {
        if (candidate.empty()) continue;
        if (std::string hit = FindCaseless(candidate); !hit.empty()) return hit;
    }
    // This fallback need not exist, so a returned path is no proof of a file.
    return JoinPath(programDir, base);
}

}  // namespace nivra
