#pragma once
// Code page 866 is the program's only text encoding inside; the terminal
// and the file system speak Unicode (UTF-8 in practice). These conversions
// are the one place where the two meet. On screen, control bytes 1-31 and
// 127 are shown as the glyphs the PC draws for them (markers, arrows),
// because the views use them as such; text that leaves the program as text
// (traces, file names) keeps its ASCII bytes instead.

#include <cstdint>
#include <string>
#include <string_view>

namespace nivra {

// The glyph the PC shows for `b`; byte 0 shows as a space.
char32_t Cp866ToUnicode(uint8_t b);

// The cp866 byte for `cp`, or -1 when code page 866 has no such character.
// Inverse of Cp866ToUnicode for bytes 1-255; ASCII control characters also
// map to their own bytes.
int UnicodeToCp866(char32_t cp);

// A printable ASCII stand-in for `b` where the terminal cannot show Unicode:
// lines become - | +, blocks and shades #, Cyrillic its nearest Latin letter.
char Cp866ToAscii(uint8_t b);

// The arms of a line-drawing character (0xB3-0xDA), single and double lines
// alike, for terminals that only have one kind of line; 0 for other bytes.
enum : uint8_t { kArmUp = 1, kArmDown = 2, kArmLeft = 4, kArmRight = 8 };
uint8_t Cp866LineArms(uint8_t b);

// Appends the UTF-8 form of `cp` (invalid code points become U+FFFD).
void AppendUtf8(std::string& out, char32_t cp);

std::string Cp866ToUtf8(std::string_view cp866);

// Decodes UTF-8 and keeps what has a cp866 form; characters without one and
// malformed sequences are dropped.
std::string Utf8ToCp866(std::string_view utf8);

// Text, not screen cells: ASCII bytes (control bytes too) stay as they are,
// bytes 128-255 become their characters in UTF-8.
std::string Cp866TextToUtf8(std::string_view cp866);

// The exact inverse of Cp866TextToUtf8: true, with the cp866 text in `out`,
// when `utf8` is well-formed and each of its non-ASCII characters is one of
// cp866's bytes 128-255; false otherwise (`out` undefined).
bool Utf8TextToCp866(std::string_view utf8, std::string& out);

// Decodes one UTF-8 character at the start of `s`. Returns the number of
// bytes it takes (0 when `s` holds only the beginning of a character, -1 when
// the first byte cannot start a valid character) and sets `cp`.
int DecodeUtf8(std::string_view s, char32_t& cp);

// True when the whole of `s` is well-formed UTF-8 (empty text is); a
// character cut off at the end makes it false.
bool IsUtf8(std::string_view s);

}  // namespace nivra
