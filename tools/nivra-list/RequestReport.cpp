/*
 * Reads the request options of the command line and prints the recorded requests, one
 * tab-separated line each. ParseRequestArg fills TRequestArgs, which PrintRequests turns into a
 * filter on the catalog. A history that is off or unavailable is told on the error stream and
 * still returns 0.
 */
#include "nivra-list/RequestReport.h"

#include <iostream>
#include <memory>

#include "catalog/Catalog.h"
#include "catalog/Requests.h"
#include "nivra-list/ListReport.h"

namespace nivra::listtool {

bool ParseRequestArg(int argc, char** argv, int& i, TRequestArgs& args, bool& bad) {
    const std::string a = argv[i];
    if (a == "--requests") {
        args.wanted = true;
        return true;
    }
    // An option without a value after it is not taken: the result is false and i stays put.
    if ((a == "--state" || a == "--board") && i + 1 < argc) {
        const std::string value = argv[++i];
        if (a == "--board")
            args.board = value;
        else if (ParseRequestState(value))
            args.state = value;
        else
            bad = true;
        // True even for an unknown state, since both arguments were used up; `bad` carries the
        // error.
        return true;
    }
    return false;
}

int PrintRequests(std::ostream& out, std::ostream& err, const TRequestArgs& args) {
    const std::string path = CatalogPath();
    if (path.empty()) {
        err << "nivra-list: the request history is turned off ([DIRECTORY] CATALOG NO)\n";
        return 0;
    }
    std::unique_ptr<TCatalog> catalog = TCatalog::Open(path);
    // The update comes before the query so that rows show the new states; if it fails, the query
    // still runs.
    TRequestWatcher watcher(RequestWatchSettings());
    if (catalog->Usable() && !watcher.Update(*catalog))
        err << "nivra-list: the states could not be brought up to date: " << catalog->Why() << '\n';
    TRequestFilter filter;
    if (!args.state.empty()) filter.state = ParseRequestState(args.state);
    filter.board = args.board;
    std::optional<std::vector<TRequestRecord>> rows = Requests(*catalog, filter);
    // No value means the query failed; an empty vector just prints no lines.
    if (!rows) {
        err << "nivra-list: the request history is unavailable: " << catalog->Why() << " ("
            << EscapeField(path) << ")\n";
        return 0;
    }
    for (const TRequestRecord& r : *rows)
        out << FormatRequestTime(r.written) << '\t' << EscapeField(r.board) << '\t' << EscapeField(r.file)
            << '\t' << RequestStateName(r.state) << '\t' << EscapeField(r.list) << '\t' << r.line + 1 << '\n';
    return 0;
}

}  // namespace nivra::listtool
