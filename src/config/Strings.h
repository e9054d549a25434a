#pragma once
// Text helpers shared by the whole program. Texts are std::string holding
// code page 866 bytes; the program keeps them at most kMaxStr characters
// where it stores them (callers cut with CutStr).
//
// ExtractWord works with three module-wide byte sets (word delimiters,
// blanks, quotes). They start as the start-up sets (InitStrings); the
// configuration reader switches them while it parses and leaves the
// post-load sets (tab and space delimiters, no blanks) behind, which every
// later caller relies on. The module state is not thread-safe: the program
// is single-threaded.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace nivra {

inline constexpr std::size_t kMaxStr = 255;

// The result of ExtractWord when the text has fewer words than asked for: a
// one-character text holding byte 0 (an empty word is a real, empty result).
inline const std::string kNoMoreWords(1, '\0');
inline bool IsNoMoreWords(std::string_view word) { return word.size() == 1 && word[0] == '\0'; }

// Restores the start-up sets: delimiters tab, LF, CR, space, '"', '\'', ',',
// '-', '.', '/'; blanks tab, LF, CR, space; quotes '"' and '\''; overwrite
// mode off.
void InitStrings();
// The sets the configuration reader leaves behind: delimiters tab and
// space, empty blank set; quotes unchanged.
void SetPostLoadStringSets();

void SetWordDelimiters(std::string_view chars);
void SetBlankSet(std::string_view chars);
void SetQuoteSet(std::string_view chars);
std::string WordDelimiters();  // current members, ascending byte order
std::string BlankSet();
std::string QuoteSet();

// The N-th word (N from 1) under the current sets, or kNoMoreWords.
std::string ExtractWord(int n, std::string_view s);

// Message-file notation: "quoted text", #65 decimal codes, #$41 / $41 hex
// codes, ^M control letters; anything else is copied.
std::string DecodeLiteral(std::string_view s);

// Blanks here are always space, tab, LF and CR (not the blank set).
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
std::string Trim(std::string_view s);

// Case conversion by the cp866 tables (Latin and Cyrillic letters).
char UpCaseChar(char c);
char LowCaseChar(char c);
void UpCaseStr(std::string& s);
std::string UpCaseCopy(std::string_view s);
void LowCaseStr(std::string& s);

// Decimal with optional sign; 0 when invalid or out of 32-bit range.
int32_t StrToInt(std::string_view s);
// Decimal real; 0 when invalid.
double StrToReal(std::string_view s);
// Hex digits after optional blanks and "$" / "0X"; low 32 bits. Stops at the
// first non-hex character.
uint32_t HexToInt(std::string_view s);

std::string IntToStr(long value);
// Eight characters: upper-case hex digits right-aligned, space-filled; 0
// gives eight spaces.
std::string HexStr(uint32_t value);
// Trims, then prefixes "0" up to width characters.
std::string PadZero(std::string_view s, int width);

// Insert puts the replacement in and deletes find; Overwrite writes the
// replacement over the text in place, keeping its length.
enum class TReplaceMode { Insert, Overwrite };
// Replaces occurrences of find, the first one each round, at most 500
// rounds (the cap ends a replacement that contains find itself).
void ReplaceAll(std::string& s, std::string_view find, std::string_view repl,
                TReplaceMode mode = TReplaceMode::Insert);

// Copies s into field followed by a 0 byte; an empty text writes nothing.
// Never writes past the field: text that does not fit is cut.
void StrToCStr(std::string_view s, std::span<char> field);

// s cut to at most max characters.
std::string CutStr(std::string_view s, std::size_t max = kMaxStr);

}  // namespace nivra
