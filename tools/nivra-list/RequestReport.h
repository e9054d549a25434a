#pragma once
// nivra-list --requests: the request history after its states were brought
// up to date from the inbound, the outbound and the mailer's log.

#include <iosfwd>
#include <string>

namespace nivra::listtool {

// Recognises --requests, --state S and --board ADDR at argv[i] (moving i
// past a value); false for any other argument. `bad` is set for a state
// that is not one.
struct TRequestArgs {
    bool wanted = false;
    std::string state;
    std::string board;
};
bool ParseRequestArg(int argc, char** argv, int& i, TRequestArgs& args, bool& bad);

// TIME<TAB>BOARD<TAB>FILE<TAB>STATE<TAB>LIST<TAB>LINE per request, oldest
// first. Exit code: 0, also when the history is unavailable (said on err);
// 2 for a state that is not one.
int PrintRequests(std::ostream& out, std::ostream& err, const TRequestArgs& args);

}  // namespace nivra::listtool
