#pragma once
// Upper case in code page 866, the program's single-byte charset. Hot
// letters, incremental search and name masks compare through this, never
// through std::toupper: the C library's answer depends on the locale (a
// UTF-8 one leaves every byte above 127 alone), and Cyrillic letters must
// match in either case whatever the terminal's locale.

#include <cstdint>
#include <string_view>

namespace nivra {

// Latin a-z, Cyrillic а-я, ё and the Ukrainian and Belarusian letters
// (є ї ў) to their capitals; everything else unchanged.
uint8_t Cp866Upper(uint8_t c);
inline char Cp866Upper(char c) { return static_cast<char>(Cp866Upper(static_cast<uint8_t>(c))); }

// Compares a and b ignoring case as Cp866Upper does (by the capitals'
// byte values, a shorter prefix first): negative, 0 or positive.
int Cp866CompareNoCase(std::string_view a, std::string_view b);

}  // namespace nivra
