#include <cstdlib>

#include "config/Config.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/ShellQuote.h"
#include "process/Child.h"

namespace nivra {
namespace {

constexpr char kDefaultShell[] = "/bin/sh";

std::string& Shell() {
    static std::string shell = kDefaultShell;
    return shell;
}

std::string_view Trimmed(std::string_view s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

}  // namespace

std::string ChooseShell(const std::optional<std::string>& configured, const char* comspec) {
    if (configured) {
        const std::string_view path = Trimmed(*configured);
        if (!path.empty()) return SlashPath(path);
    }
    if (comspec != nullptr && *comspec != '\0') return comspec;
    return kDefaultShell;
}

void ReadShellSettings() {
    Shell() = ChooseShell(ConfigString("[DIRECTORY]", Profile().shellKey), std::getenv("COMSPEC"));
}

const std::string& ShellPath() { return Shell(); }

std::string ShellParameters(std::string_view command, std::string_view outputFile, bool redirect) {
    std::string parameters(Trimmed(command));
    // The whole command goes to the file, and only what it does not send
    // elsewhere itself: a bare " >>" would take the output of the last
    // simple command only, override a redirection the template makes, and
    // vanish into a "#" comment. The group ends on a line of its own.
    if (redirect) parameters = "{ " + parameters + "\n} >>" + ShellQuote(outputFile);
    return parameters;
}

}  // namespace nivra
