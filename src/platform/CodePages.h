#pragma once
// The code pages a board list may be written in. The program's own text
// stays code page 866 (CodePage866.h); a list in another page is converted
// character by character where it is shown or searched, and its bytes are
// never changed otherwise (file requests carry them as they stand).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nivra {

enum class TCodePage : uint8_t { Cp866, Cp437, Cp850, Cp1251, Koi8r, Utf8 };

inline constexpr TCodePage kAllCodePages[] = {TCodePage::Cp866,  TCodePage::Cp437, TCodePage::Cp850,
                                              TCodePage::Cp1251, TCodePage::Koi8r, TCodePage::Utf8};

// "866", "437", "850", "1251", "KOI8-R", "UTF-8".
const char* CodePageName(TCodePage page);

// The character of byte `b` in a single-byte page. Bytes below 0x80 are the
// same in every page and show as code page 866 shows them (control bytes as
// the PC's glyphs); for UTF-8 only bytes below 0x80 mean anything here.
char32_t PageToUnicode(TCodePage page, uint8_t b);

// The byte of `cp` in a single-byte page, -1 when the page lacks it.
int UnicodeToPage(TCodePage page, char32_t cp);

// Text for a list in `page`, from UTF-8 (a command line) or from code page
// 866 (the program's dialogs). False when a character has no form in the
// page (the text can then never match) or the UTF-8 is malformed; `out`
// holds what could be converted.
bool Utf8ToPage(TCodePage page, std::string_view utf8, std::string& out);
// `wide` (index in cp866, character) gives characters cp866 lacks that
// stand at those bytes in place of their stand-ins.
bool Cp866ToPage(TCodePage page, std::string_view cp866, std::string& out,
                 const std::vector<std::pair<int, char32_t>>& wide = {});

// Upper case of a Unicode letter for the scripts lists are written in
// (Latin-1, Latin Extended-A, Greek, Cyrillic), only where both forms take
// the same number of UTF-8 bytes, so a case-blind match keeps byte offsets.
char32_t UnicodeUpper(char32_t cp);

// A line of a list as screen cells. One cell per character: the cp866 byte
// where code page 866 has the character, otherwise an ASCII stand-in plus
// the character itself in `wide` (the terminal shows it when it can).
// In UTF-8 a malformed byte, and a character cut off at the end of the
// line, give one U+FFFD each; a combining mark takes no cell and joins the
// letter before it where the two make one character, the byte-order mark
// and zero-width characters take none either; a character two cells wide
// (CJK) takes two: its own, and one marked kRightHalf in `wide`, both with
// stand-ins, so the columns after it stand where the terminal draws them.
struct TShownText {
    std::string cells;
    std::vector<std::pair<int, char32_t>> wide;  // cell index, character
};
void ShowInCells(TCodePage page, std::string_view bytes, TShownText& out);

// In `wide`: the second cell of the character in the cell before, which a
// terminal that draws it two cells wide covers; where it cannot, the
// stand-ins of both cells show.
inline constexpr char32_t kRightHalf = 0x110000;

// The characters of shown cells, each its cell's cp866 character or the
// one of `wide` standing there (right halves left out), lower-cased for
// the letters of every script: for matching a name and a mask that either
// may hold letters cp866 lacks, case ignored.
std::u32string FoldedCharacters(const TShownText& shown);

// The number of cells ShowInCells gives the first `bytes` bytes of `text`.
int CellsBefore(TCodePage page, std::string_view text, int bytes);

// Whether `cp` is a letter or a mark that goes with one (Unicode L* and M*).
bool IsLetterOrMark(char32_t cp);

// The nearest printable ASCII character of `cp` ('?' when there is none).
char NearestAscii(char32_t cp);

}  // namespace nivra
