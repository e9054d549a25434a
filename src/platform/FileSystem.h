#pragma once
// The small questions and chores every library asks of the disk, each in one
// place with one way of saying it failed. Paths are this host's ("/"; a
// name from a configuration file goes through SlashPath first).

#include <string>

namespace nivra {

// True when path names a directory, through symbolic links; false for ""
// and for anything stat cannot see (missing, no search permission).
bool IsDirectory(const std::string& path);

}  // namespace nivra
