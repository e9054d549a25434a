#pragma once
// File-entry recognition for one list line: "NAME SIZE DATE DESCRIPTION".
//
// Two rule sets live here. The DOS build locates the columns first
// (FindColumns), then reads the size token (ReadSizeToken / ParseSize); its
// positions are 1-based. The OS/2 build does both in one pass with 0-based
// positions and honours NAMEPOS. ParseEntryLine picks the one of the running
// build profile; it is what the indexing pass calls for every non-empty line,
// so it never allocates and only reads the bytes of the view it is given.
//
// Characters are single bytes, or UTF-8 sequences in a UTF-8 list, only in
// a file name (the DOS build's): there a character of the list's page that
// code page 866 has is judged as its cp866 byte, so that a name is the same
// name in every page (capitals such as "ИГРА.ZIP" are names, code page
// 866's lower case and box drawing from byte 160 on end them); a letter
// cp866 lacks is part of a name; any other character ends it where a byte
// of 160 or above does (in UTF-8: always). Bytes >= 128 are never treated as signed.

#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/CodePages.h"

namespace nivra {

// Sizes of 2 GiB and more (images of modern boards) are file entries too.
// The record's signed 32-bit size then holds kSaturatedSize, and whoever
// needs the size itself reads it again from the line
// (TListStore::EntrySize). A size above kMaxEntrySize (8 TiB - 1) is no
// size: beyond it the arithmetic of the decimal forms would leave 64 bits.
inline constexpr std::int32_t kSaturatedSize = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int64_t kMaxEntrySize = (std::int64_t{1} << 43) - 1;

// The value the record's size field holds for `size`.
inline constexpr std::int32_t RecordSize(std::int64_t size) {
    return size > kSaturatedSize ? kSaturatedSize : static_cast<std::int32_t>(size);
}

// Parser switches of one list, from [FREQ] / [LIST] (ParserSwitchesFor).
// Every parse is handed them: lists loaded side by side, on several
// threads, each parse under their own.
struct ParserSwitches {
    bool shortAddress = true;  // SHORTADDRESS: accept addresses without zone
    bool longNames = false;    // LONGNAMES (DOS build): lift the 13-char / dot limit
    int namePos = 0;           // NAMEPOS (OS/2 build): required 0-based name column; < 0 = any ("NO")
    // The list's code page: which bytes are letters of a file name. A store
    // told to guess it (CODEPAGE AUTO) sets `page` from the list's bytes
    // before it parses a line.
    TCodePage page = TCodePage::Cp866;
    bool guessPage = false;
};

// DOS build: 1-based columns, each 0..255; all three are 0 unless the line
// is a candidate (1 < sizeCol < dateCol < descCol).
struct EntryColumns {
    int sizeCol = 0;
    int dateCol = 0;
    int descCol = 0;
};
EntryColumns FindColumns(std::string_view text, const ParserSwitches& switches);

// DOS build: the size token (a view into `text`) and its value: 0 when the
// line has no first word, -1 when the token is empty or not a valid size.
struct SizeToken {
    std::string_view token;
    std::int64_t value = 0;
};
SizeToken ReadSizeToken(std::string_view text);

// "1,234", "123K", "1.5K", "1.25M", "12B" -> bytes; -1 when invalid or
// above kMaxEntrySize.
std::int64_t ParseSize(std::string_view token);

// The values the indexing pass stores into a file entry's record: bytes 8..11
// (`nameCol`, `sizeCol`, `dateCol`, `descCol`) and 12..15 (`size`).
// DOS build: nameCol 0 (the scan start of a file entry) and the 1-based
// columns of FindColumns. OS/2 build: the four 0-based columns of its single
// routine, stored as they are (name, size, date, description).
// `size` is what the record holds (RecordSize of `fullSize`, the size as
// written). When `isEntry` is false the other fields are 0.
struct EntryParse {
    bool isEntry = false;
    std::uint8_t nameCol = 0;
    std::uint8_t sizeCol = 0;
    std::uint8_t dateCol = 0;
    std::uint8_t descCol = 0;
    std::int32_t size = 0;
    std::int64_t fullSize = 0;
};

EntryParse ParseEntryDos(std::string_view text, const ParserSwitches& switches);
EntryParse ParseEntryOs2(std::string_view text, const ParserSwitches& switches);

// The DOS build's rules when dosRules, else the OS/2 build's. Text longer
// than 254 bytes is looked at only up to its 254th byte, so that a
// description column one past the end still fits its record byte (the
// store never hands out more than 251).
EntryParse ParseEntryLine(std::string_view text, const ParserSwitches& switches, bool dosRules);

}  // namespace nivra
