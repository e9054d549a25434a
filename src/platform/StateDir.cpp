/*
 * Chooses the state directory from the strings alone, without checking that it exists.
 */
#include "platform/StateDir.h"

#include <cstdlib>

#include "platform/Paths.h"

namespace nivra {

std::string StateDirFrom(const char* stateHome, const char* home) {
    // A relative value counts as unset, so HOME decides.
    if (stateHome != nullptr && *stateHome == '/') return JoinPath(stateHome, "nivra");
    if (home != nullptr && *home != 0) return JoinPath(home, ".local/state/nivra");
    return {};
}

std::string UserStateDir() { return StateDirFrom(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")); }

}  // namespace nivra
