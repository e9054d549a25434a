#pragma once
// FidoNet 4D addresses (zone:net/node.point): the record, the scanner that
// finds addresses in free text, and the printer.

#include <cstdint>
#include <string>
#include <string_view>

namespace nivra {

inline constexpr std::size_t kMaxAddressName = 36;

inline constexpr int32_t kMaxAddressNumber = 65535;

// Numbers are 16-bit like the on-disk and dialog forms. The fields are
// signed, but the numbers are the unsigned ones written in the text
// (0..65535): read them through AddressNumber wherever they are printed or
// ordered, so that 2:40000/7 stays 2:40000/7. Name (at most
// kMaxAddressName characters) is empty for an address scanned from text.
struct FtnAddress {
    int16_t Zone = 0;
    int16_t Net = 0;
    int16_t Node = 0;
    int16_t Point = 0;
    std::string Name;
};

// The unsigned number a field stands for.
inline constexpr uint16_t AddressNumber(int16_t field) { return static_cast<uint16_t>(field); }

// Equality on the four numbers; Name is ignored.
bool SameAddress(const FtnAddress& a, const FtnAddress& b);
inline bool operator==(const FtnAddress& a, const FtnAddress& b) { return SameAddress(a, b); }

// "2:450/123", or "2:450/123.5" when the point is not 0.
std::string FormatAddress(const FtnAddress& a);

// Results of ScanAddress.
enum : int { akNone = 0, akNode = 3, akPoint = 4 };

// The program-wide short-form switch (off at start): when on, the scanner
// also accepts addresses written without a zone, taking the zone (and a
// missing net) from the defaults passed in. The most recently opened list
// sets it.
void SetShortAddressMode(bool on);
bool ShortAddressMode();

// Finds the next address in `text` at or after the 1-based position `pos`
// (0 counts as 1). `addr` supplies the defaults for a short form and
// receives the address found (its Name untouched). Returns akNode or
// akPoint, or akNone when there is no further address. A candidate with a
// number above 65535 is no address. `pos` is left after
// what was read, so callers collecting every address call again while pos
// is within the text. On akNone, `addr` may have been changed and must be
// ignored.
int ScanAddress(std::string_view text, int& pos, FtnAddress& addr);
// The same with the short-form switch given instead of the program-wide
// one (a store that scans under its own list's settings).
int ScanAddress(std::string_view text, int& pos, FtnAddress& addr, bool shortForms);

}  // namespace nivra
