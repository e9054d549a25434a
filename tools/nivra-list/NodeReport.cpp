/*
 * Looks up addresses in the program's nodelist and prints what it says of them, results on the
 * given stream and complaints on standard error. PrintNodeEntries installs the nodelist from the
 * settings itself; PrintBoardName uses what is already installed. Both ask through Ask and then
 * pass on the problems the nodelist gathered.
 */
#include "nivra-list/NodeReport.h"

#include <iostream>

#include "ftn/FtnAddress.h"
#include "nivra-list/ListReport.h"
#include "nodelist/NodelistSettings.h"

namespace nivra::listtool {
namespace {

// The address alone, in full: "2:5020/1042" or "2:5020/1042.3".
bool ParseWholeAddress(const std::string& text, FtnAddress& a) {
    // Positions count from 1, so a scan that used the whole text ends past its size: the 11
    // characters of "2:5020/1042" must leave pos at 12 or more.
    int pos = 1;
    // The short address mode outlives this call, so it is put back right after the scan.
    const bool saved = ShortAddressMode();
    SetShortAddressMode(false);
    const int kind = ScanAddress(text, pos, a);
    SetShortAddressMode(saved);
    return kind != akNone && pos > static_cast<int>(text.size()) &&
           text.find_first_of(" \t") == std::string::npos && (text[0] >= '0' && text[0] <= '9');
}

// As the nodelist writes them: flags, then "U" and the user flags.
std::string JoinFlags(const TNodeEntry& e) {
    // The "U," is taken off each user flag and written once: CM, "U,ABC", "U,XYZ" give
    // "CM,U,ABC,XYZ", and without CM "U,ABC,XYZ".
    std::string own, user;
    for (const std::string& f : e.Flags) {
        std::string& to = f.starts_with("U,") ? user : own;
        if (!to.empty()) to += ',';
        to += f.starts_with("U,") ? f.substr(2) : f;
    }
    if (!user.empty()) own += (own.empty() ? "U," : ",U,") + user;
    return own;
}

TNodeLookup Ask(const FtnAddress& a) {
    TNodelist& list = ProgramNodelist();
    list.WaitReady(60000);
    return list.Lookup(a);
}

void ReportProblems() {
    for (const std::string& p : ProgramNodelist().TakeProblems())
        std::cerr << "nivra-list: nodelist " << EscapeField(p) << '\n';
}

}  // namespace

bool PrintNodeEntries(std::ostream& out, const std::vector<std::string>& addresses) {
    InstallNodelist(ReadNodelistSettings());
    bool all = true;
    for (const std::string& text : addresses) {
        FtnAddress a;
        if (!ParseWholeAddress(text, a)) {
            std::cerr << "nivra-list: " << EscapeField(text) << ": not an address\n";
            all = false;
            continue;
        }
        const TNodeLookup l = Ask(a);
        // Without a nodelist no later address could be answered either, so the loop ends here; a
        // bad or unlisted address only makes the result false.
        if (l.Answer == NodeAnswer::Unconfigured) {
            std::cerr << "nivra-list: no NODELIST or POINTLIST in [DIRECTORY]\n";
            return false;
        }
        if (l.Answer != NodeAnswer::Listed) {
            std::cerr << "nivra-list: " << FormatAddress(a) << ": not listed\n";
            all = false;
            continue;
        }
        const TNodeEntry& e = l.Entry;
        out << FormatAddress(a) << '\t' << EscapeField(e.Name) << '\t' << EscapeField(e.Location) << '\t'
            << EscapeField(e.Sysop) << '\t' << EscapeField(JoinFlags(e)) << '\t'
            << (FreqObstacle(&e).empty() ? "yes" : "no") << '\n';
    }
    ReportProblems();
    return all;
}

void PrintBoardName(std::ostream& out, const TListStore& store, const TListSettings& settings) {
    if (ProgramNodelistSettings().Nodelist.empty() && ProgramNodelistSettings().Pointlist.empty()) return;
    FtnAddress board = settings.To;
    // A To address with zone, net and node all zero counts as unset. If the header gives none
    // either, nothing is printed.
    if (board.Zone == 0 && board.Net == 0 && board.Node == 0 && store.Addresses.Count() > 0)
        board = store.Addresses.At(0);
    if (board.Zone == 0 && board.Net == 0 && board.Node == 0) return;
    const TNodeLookup l = Ask(board);
    ReportProblems();
    if (l.Answer == NodeAnswer::Listed)
        out << "board=" << FormatAddress(board) << '\t' << EscapeField(l.Entry.Name) << '\n';
}

}  // namespace nivra::listtool
