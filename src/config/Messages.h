#pragma once
// The numbered user-visible texts. Code never spells its own texts: it takes
// Message(n) and, where the text has placeholders, formats it. A message
// file ("NIVRA.MSG", one text per line in DecodeLiteral notation, line N for
// message N, empty line = keep) replaces any of them except message 0, the
// version.

#include <string>

namespace nivra {

inline constexpr std::size_t kMaxMessageLen = 100;

// Message n; an empty string for a number outside the table of the current
// build (0..62 OS/2 build, 0..63 DOS build).
const std::string& Message(int n);
// Message n of the whole table even past the current build's count: a text
// that only the other build numbers, needed where both builds behave alike
// (the OS/2 build's table ends before "Cannot create freq! Continue?").
const std::string& MessageOfEither(int n);
// Highest message number of the current build.
int MessageCount();

// Start-up: built-in texts, name "NIVRA.MSG", located and loaded.
void InitMessages();
// The same with the file to load given ("" for none: the built-in texts).
void InitMessages(const std::string& messageFile);
// Replaces messages 1..MessageCount() by the non-empty lines of the file;
// an unreadable file changes nothing.
void LoadMessages(const std::string& fileName);
// Configuration step: name back to "NIVRA.MSG"; [DIRECTORY] MSGFILE, when a
// string, becomes the name and is loaded as given.
void ReadMessageSettings();
const std::string& MessageFileName();

}  // namespace nivra
