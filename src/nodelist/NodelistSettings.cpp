/*
 * Turns the configured list paths into file names and keeps one nodelist for the whole program.
 * Settings are read first and then installed, which builds a new list from them. The accessors
 * return references into the same static holder, so before any install they reach a list with no
 * files.
 */
#include "nodelist/NodelistSettings.h"

#include <cstdlib>
#include <string_view>

#include "config/Config.h"
#include "config/Strings.h"
#include "platform/Paths.h"
#include "platform/StateDir.h"

namespace nivra {
namespace {

struct TInstalled {
    TNodelistSettings Settings;
    std::unique_ptr<TNodelist> List = std::make_unique<TNodelist>(std::vector<std::string>{}, std::string{});
};

TInstalled& Installed() {
    static TInstalled installed;
    return installed;
}

}  // namespace

TNodelistSettings ReadNodelistSettings() {
    TNodelistSettings s;
    // Relative ones beside the configuration, as its other paths.
    if (auto v = ConfigString("[DIRECTORY]", "NODELIST")) s.Nodelist = ConfigPath(*v);
    if (auto v = ConfigString("[DIRECTORY]", "POINTLIST")) s.Pointlist = ConfigPath(*v);
    // Compared in upper case, so "no" and "No" count too; any other value leaves the question on.
    if (auto v = ConfigString("[FREQ]", "NODELISTCHECK")) s.AskBeforeCreate = UpCaseCopy(*v) != "NO";
    return s;
}

std::vector<std::string> NodelistFiles(const TNodelistSettings& s) {
    std::vector<std::string> files;
    if (!s.Nodelist.empty()) files.push_back(ResolveNodelistFile(s.Nodelist, "NODELIST"));
    if (!s.Pointlist.empty()) {
        std::string p = ResolveNodelistFile(s.Pointlist, "POINTLIST");
        // POINTS24 is tried only when POINTLIST resolves to nothing.
        if (p.empty()) p = ResolveNodelistFile(s.Pointlist, "POINTS24");
        files.push_back(p.empty() ? s.Pointlist + "/POINTLIST.nnn" : p);
    }
    // A directory with no day-numbered list is named in the report of the
    // file that could not be opened.
    for (std::string& f : files)
        if (f.empty()) f = s.Nodelist + "/NODELIST.nnn";
    return files;
}

std::string NodelistIndexDir() {
    const std::string state = UserStateDir();
    return state.empty() ? "/tmp/.local/state/nivra" : state;
}

void InstallNodelist(const TNodelistSettings& s) {
    TInstalled& i = Installed();
    i.Settings = s;
    // This destroys the previous list, so a reference taken from ProgramNodelist must not be kept
    // across the call.
    i.List = std::make_unique<TNodelist>(NodelistFiles(s), NodelistIndexDir());
}

TNodelist& ProgramNodelist() { return *Installed().List; }

const TNodelistSettings& ProgramNodelistSettings() { return Installed().Settings; }

}  // namespace nivra
