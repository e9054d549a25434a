#pragma once
// The pieces of a file name, taken apart by text alone (nothing here looks
// at the disk). Names may arrive in DOS notation from configuration files
// and lists; SlashPath turns them into this host's before they are split.

#include <string>
#include <string_view>

namespace nivra {

// Every "\" read as "/".
std::string SlashPath(std::string_view name);

// The last component: name and extension ("a/b.txt" -> "b.txt", "b.txt" ->
// "b.txt", "a/" -> "").
std::string BaseName(std::string_view path);

// Everything up to and including the last "/", empty when there is none:
// DirPart(p) + BaseName(p) == p.
std::string DirPart(std::string_view path);

// The directory to open for the name: "." when it has no "/", "/" for a
// file in the root, else the part before the last "/".
std::string DirName(std::string_view path);

// dir + "/" + name, without doubling a "/" dir already ends in; the name
// alone when dir is empty.
std::string JoinPath(std::string_view dir, std::string_view name);

// True when text holds "*" or "?", the wildcards of a DOS mask: what makes
// a typed name a mask for the file dialogs rather than a file to open.
bool HasWildcards(std::string_view text);

}  // namespace nivra
