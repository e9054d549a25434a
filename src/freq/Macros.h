#pragma once
// Template macros ("~FN", "~AT", ...) replaced by values in one pass: the
// freq record's own set and the viewer's list set both go through here.

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace nivra {

// How values go in: inserted (the usual way), written over the text from
// the macro's first character with the text's length kept (files-list
// entries), or inserted each as one quoted shell word (command templates).
enum class TMacroMode { Insert, Overwrite, ShellQuoted };

struct TMacroValue {
    std::string_view Name;  // the macro, e.g. "~FN"
    std::string Value;
};

// Replaces every macro of `macros` in text, at most 500 times each. The
// In overwrite mode a value shorter than its macro blanks the rest of the
// macro, so every value starts at its macro's column and no macro text is
// left behind. The template is scanned once, left to right, so a value is
// never searched for macros again: a board's file name holding "~AT" stays
// that name. Where two macros could match at one place the longer wins.
void ExpandMacroSet(std::string& text, std::span<const TMacroValue> macros, TMacroMode mode);

// Hands a run of template text to a second expansion.
using TLiteralHook = std::function<void(std::string& run)>;

// The same, and in Insert and ShellQuoted modes every run of the template
// between two macros goes through `literal` before it is put in: a second
// set of macros (the list's, expanded by its viewer) is looked for in the
// template alone, never inside a value already put in. Quoted values stay
// quoted: a board's file name holding "~FC" cannot pull a description out
// of its quotes. Overwrite mode keeps its positions: `literal` runs once
// over the whole template with this set's macros blanked, and the values
// are written over its result (so never through `literal` either).
void ExpandMacroSet(std::string& text, std::span<const TMacroValue> macros, TMacroMode mode,
                    const TLiteralHook& literal);

}  // namespace nivra
