#pragma once
// Quoting for the POSIX shell. Every value the program puts into a command
// template (names from archives and board lists, paths, addresses) goes
// through here, so that nothing in it can change what the command does.

#include <string>
#include <string_view>

namespace nivra {

// The value as one shell word: in single quotes, each ' written as '\''.
// The empty value gives ''.
std::string ShellQuote(std::string_view value);

}  // namespace nivra
