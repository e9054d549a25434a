#pragma once
// Running nivra-list as a script does: a shell command line, its standard
// output read through a pipe, its standard error from the file the command
// line sends it to.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace nivra::tooltest {

// The exit code of `command`, -1 when it did not end by itself.
inline int RunCapture(const std::string& command, const std::string& errFile, std::string& out,
                      std::string& err) {
    out.clear();
    err.clear();
    FILE* p = ::popen(command.c_str(), "r");
    if (p == nullptr) return -1;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int status = ::pclose(p);
    if (FILE* e = std::fopen(errFile.c_str(), "r")) {
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, e)) > 0;) err.append(buf, n);
        std::fclose(e);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace nivra::tooltest
