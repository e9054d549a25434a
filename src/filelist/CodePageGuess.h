#pragma once
// Which code page a board list is written in, guessed from its bytes once at
// load, and the CODEPAGE setting's words.
//
// The guess reads at most kGuessWindows windows of kGuessWindowBytes each
// (the whole list when it is smaller), spread over the list, each cut to
// whole lines: 256 KiB at most, whatever the list's size. In order:
//   1. a UTF-8 byte-order mark, or valid multi-byte UTF-8 with at most one
//      malformed sequence per eight valid ones: UTF-8;
//   2. no byte above 127: the fallback page (866, as lists always were);
//   3. otherwise every byte above 127 is read in 437, 850, 866, 1251 and
//      KOI8-R and scored: a Cyrillic letter by how common it is in Russian
//      text, less when it is glued to a Latin letter or breaks a word's case;
//      an accented Latin letter by whether it sits inside a Latin word;
//      box-drawing characters by the lines they form (runs, and never glued
//      to letters); undefined bytes cost. The best score wins; on a tie the
//      earlier page in that order, so the choice is stable, also for a list
//      mixing pages.

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/CodePages.h"

namespace nivra {

inline constexpr std::size_t kGuessWindowBytes = 64 * 1024;
inline constexpr int kGuessWindows = 4;

TCodePage GuessCodePage(std::string_view list, TCodePage fallback = TCodePage::Cp866);

// The bytes GuessCodePage looks at for a list of `size` bytes.
std::size_t GuessBytesRead(std::size_t size);

// A CODEPAGE value: "866", "437", "850", "1251", "KOI8-R", "UTF-8" (also
// "CP866", "KOI8R", "UTF8", ... in any case) or "AUTO". Returns false for
// an unknown word; `page` is then unchanged. AUTO gives nullopt.
bool ParseCodePage(std::string_view word, std::optional<TCodePage>& page);

}  // namespace nivra
