#pragma once
// Where the nodelist and point list are, as the configuration says, and
// the one nodelist the program's screens ask.

#include <memory>
#include <string>
#include <vector>

#include "nodelist/Nodelist.h"

namespace nivra {

struct TNodelistSettings {
    std::string Nodelist;   // [DIRECTORY] NODELIST: a file, or a directory of NODELIST.nnn
    std::string Pointlist;  // [DIRECTORY] POINTLIST: likewise, POINTLIST.nnn or POINTS24.nnn
    // [FREQ] NODELISTCHECK NO: create freqs without asking about boards the
    // nodelist calls unreachable.
    bool AskBeforeCreate = true;
};

TNodelistSettings ReadNodelistSettings();

// The files to read: each setting resolved to its newest file.
std::vector<std::string> NodelistFiles(const TNodelistSettings& s);

// $XDG_STATE_HOME/nivra (default ~/.local/state/nivra): where the index
// files are kept.
std::string NodelistIndexDir();

// The nodelist of the settings read last (none before InstallNodelist):
// made anew whenever the configuration is read, so a changed NODELIST takes
// effect at once.
void InstallNodelist(const TNodelistSettings& s);
TNodelist& ProgramNodelist();
const TNodelistSettings& ProgramNodelistSettings();

}  // namespace nivra
