#pragma once
// Where the program keeps what lasts between runs (the catalog, the search
// history, the MSGID serial, the nodelist's index, a request log named
// without a directory, the EXEC output file): $XDG_STATE_HOME/nivra when
// that variable holds an absolute path, else $HOME/.local/state/nivra.

#include <string>

namespace nivra {

// From the two variables' values (null: unset); empty when neither gives
// a directory.
std::string StateDirFrom(const char* stateHome, const char* home);
// The same from this process's environment.
std::string UserStateDir();

}  // namespace nivra
