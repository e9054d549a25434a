#pragma once
// The template language: one pattern line against one list line.
//
//   any other character  itself (case matters)
//   @                    any one character
//   #                    one digit
//   ~X, ~X###, ~X:n      a field of letter X; width = number of # + 1, or n;
//                        bare, 0 or wider than the rest of the line = the rest
//
// Fields: A name, Q address (word), q address (whole width, then success),
// w word, F S D run of non-spaces, d number, s spaces, C i success; any other
// letter consumes one column. Fields never fail; only literal, @ and #
// elements do. A field that uses its whole width n also passes over the
// column after it.

#include <string>
#include <string_view>

#include "ftn/FtnAddress.h"

namespace nivra {

// Capture buffers shared by every match of one indexing or re-creation pass.
// They start empty for each pass; `name` keeps the last captured name (a
// template without ~A gives its areas that one).
struct TAreaCapture {
    std::string name;         // at most 255 bytes
    std::string addressText;  // at most 255 bytes
    FtnAddress address{};     // read from addressText with itself as the defaults
    bool shortForms = false;  // short addresses in headers: the list's SHORTADDRESS (kept by Clear)
    bool utf8 = false;  // a UTF-8 list: @, widths and the column passed over count characters (kept by Clear)

    void Clear();
    // Zone, net, node and point back to 0.
    void ClearAddress();
};

// True when `line` matches `pattern`; fills `capture` as a side effect, also
// on a failed match. Allocates nothing once the buffers have grown to 255.
bool MatchLine(std::string_view pattern, std::string_view line, TAreaCapture& capture);

}  // namespace nivra
