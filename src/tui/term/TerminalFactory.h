#pragma once
// Choosing and opening the real terminal. The environment is read in one
// place (MakeTerminal); everything it decides is a plain function of the
// values read, so the decisions can be tested.

#include <memory>
#include <string>

#include "tui/term/CursesTerminal.h"
#include "tui/term/Terminal.h"

namespace nivra {

struct TerminalEnvironment {
    std::string term;       // TERM
    std::string colorTerm;  // COLORTERM
    bool noColor = false;   // NO_COLOR present and not empty
    std::string codeset;    // the locale's character set, e.g. "UTF-8"
};

CursesOptions DecideCursesOptions(const TerminalEnvironment& env);

// Sets the character-type locale from the environment, reads TERM,
// COLORTERM and NO_COLOR, and opens the controlling terminal. nullptr when
// the process has no terminal or its type is unusable.
std::unique_ptr<Terminal> MakeTerminal();

}  // namespace nivra
