#pragma once
// The small path operations of the request writers and the request log:
// a file made with its directories, and whether a directory exists.

#include <string_view>

namespace nivra {

// Creates the missing directories of path and the file itself, empty, when
// it does not exist; true when the file exists afterwards. Blanks at both
// ends are ignored and "\" counts as "/". A path ending in a separator
// creates the directories only: true when they exist afterwards. An
// existing file is never opened, so it stays byte for byte as it was.
bool MakeFile(std::string_view path);
// True for an existing directory (a trailing separator is ignored; "/"
// exists).
bool DirExists(std::string_view path);

}  // namespace nivra
