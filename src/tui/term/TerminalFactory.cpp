#include "tui/term/TerminalFactory.h"

#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>

namespace nivra {
namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

}  // namespace

CursesOptions DecideCursesOptions(const TerminalEnvironment& env) {
    CursesOptions o;
    o.colorTerm = env.colorTerm;
    o.noColor = env.noColor;
    const std::string cs = Lower(env.codeset);
    o.utf8 = cs == "utf-8" || cs == "utf8";
    const std::string ct = Lower(env.colorTerm);
    // A terminal that announces direct colour has 16 colours at least, even
    // when TERM names a basic entry (TERM=xterm is still common).
    const bool richColor = ct == "truecolor" || ct == "24bit";
    if (!env.term.empty() && richColor && env.term.find("256color") == std::string::npos &&
        env.term != "linux")
        o.termNames.push_back(env.term + "-256color");
    if (!env.term.empty()) o.termNames.push_back(env.term);
    // A terminal type unknown to this host's terminfo (common over SSH from
    // newer terminals) is almost always xterm-compatible.
    for (const char* fallback : {"xterm-256color", "xterm"})
        if (std::find(o.termNames.begin(), o.termNames.end(), fallback) == o.termNames.end())
            o.termNames.push_back(fallback);
    return o;
}

std::unique_ptr<Terminal> MakeTerminal() {
    // Only the character type: numbers and dates keep the "C" forms that
    // the file formats and the configuration rely on.
    std::setlocale(LC_CTYPE, "");
    TerminalEnvironment env;
    env.term = Env("TERM");
    env.colorTerm = Env("COLORTERM");
    env.noColor = !Env("NO_COLOR").empty();
    env.codeset = nl_langinfo(CODESET);
    if (env.term == "dumb") return nullptr;
    return CursesTerminal::Open(DecideCursesOptions(env));
}

}  // namespace nivra
