#pragma once
// Where tests find their inputs and the built programs.

#include <string>

namespace nivra::test {

// The shared project directory (board lists, design notes) or "" when it is
// not there; tests that need it skip then (see NIVRA_SKIP_WITHOUT_SHARED).
std::string SharedDir();
// SharedDir() + "/corpus", or "" when absent.
std::string SharedCorpusDir();
// tests/data/<area> in the source tree.
std::string TestDataDir(const std::string& area);
// A file built into the build tree (e.g. "nivra", "NIVRA.HLP").
std::string BuiltFile(const std::string& relative);
// A file's bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

}  // namespace nivra::test

#define NIVRA_SKIP_WITHOUT_SHARED()                                              \
    do {                                                                         \
        if (::nivra::test::SharedCorpusDir().empty())                            \
            GTEST_SKIP() << "needs the shared corpus, not beside this checkout"; \
    } while (0)
