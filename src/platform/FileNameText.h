#pragma once
// File names are bytes on this host, UTF-8 in practice; the program's text
// is code page 866. Every name that comes from the file system is shown
// through ShownFileName, and every name that goes to it from the screen
// (shown there, or typed: the terminal layer turns typed UTF-8 into cp866)
// through RealFileName. Names from the command line or from lists are real
// already and are opened as they are.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/CodePages.h"

namespace nivra {

// Each "/"-separated component that is UTF-8 made only of characters
// cp866 has, once composed (NFC), is converted to cp866; any other component keeps its bytes
// (a name written in cp866 itself, or one with characters cp866 lacks),
// so that every shown name leads back to the name it came from.
std::string ShownFileName(std::string_view real);

// The real path for a shown or typed one, component by component: one
// with bytes above 127 is tried converted back to UTF-8, then as it
// stands, and the first form that exists under the path so far is taken;
// when neither exists, the UTF-8 form. Relative paths stay relative. A
// real path given here comes back unchanged unless its cp866 reading
// converted to UTF-8 exists too. A name stored decomposed (NFD, as some
// systems' tools write it) is found by its composed form.
std::string RealFileName(std::string_view shown);

// A real name as screen cells, for the views that show characters cp866
// lacks: each UTF-8 component gets one cell per composed character (its cp866 byte,
// or an ASCII stand-in with the character in `wide`); any other component
// is shown as ShownFileName shows it. Made from the real name, because a
// shown one cannot tell a kept UTF-8 component from cp866 text whose
// bytes happen to read as UTF-8.
void ShowFileName(std::string_view real, TShownText& out);

// A text that names real paths, such as "PATH: why", in cells as
// ShowFileName shows them, for a box that names a path from the settings:
// a path (a word with a "/") longer than `width` cells is cut to its end
// as PathFittingWidth cuts it, so that the rest of the text stays in the
// box and the file's name with it.
TShownText ShownPathText(std::string_view text, std::size_t width);

// The inverse for what such a view or an input line that takes those
// characters holds: each component with a character of `wide` becomes its
// UTF-8 form, as ShownFileName keeps it; the rest stays as it is.
std::string ShownFileNameOfCells(std::string_view cells, const std::vector<std::pair<int, char32_t>>& wide);

// Whether a name of unknown encoding (an archive's member, a shown name)
// is UTF-8: well-formed, with bytes above 127 that are not all cp866
// letters. Such text is taken for cp866, though it may be well-formed
// UTF-8 too: Russian names are the common case, and a name and a mask cut
// from it must read alike.
bool ReadsAsUtf8(std::string_view name);
// Whether a shown name (or a mask typed for one) is one ShownFileName
// kept in UTF-8: it reads as UTF-8 and holds characters cp866 lacks, else
// it would be cp866.
bool KeptInUtf8(std::string_view shown);
// The characters of a shown name or mask, read as KeptInUtf8 tells, each
// lower-cased for the letters of every script: a name and a mask compared
// so ignore case whatever their letters.
std::u32string FoldedShownName(std::string_view shown);

// A shown path that fits `width` cells: as it is when it fits, else its
// end behind "...", cut at a "/" where one leaves room, so that the file
// name itself stays whole (a name longer than the width keeps its end).
std::string PathFittingWidth(std::string_view shown, std::size_t width);
// The same for cells: the characters cp866 lacks move with what is kept.
TShownText PathFittingWidth(const TShownText& shown, std::size_t width);

}  // namespace nivra
