#pragma once
// The configuration module started as the program's command line starts
// it: "nivra" and the given switches ("/D" for debug mode, "/C<file>" for
// the configuration file). InitConfig also empties the table.

#include <string>
#include <vector>

#include "config/Config.h"

namespace nivra::test {

inline void StartWith(const std::vector<std::string>& switches) {
    std::vector<const char*> argv{"nivra"};
    for (const std::string& s : switches) argv.push_back(s.c_str());
    InitConfig(static_cast<int>(argv.size()), argv.data());
}

}  // namespace nivra::test
