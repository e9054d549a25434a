#pragma once
// What the child-program tests share: a private directory, the interpreter
// chosen afresh for each test (the configuration emptied, COMSPEC unset, so
// /bin/sh), a standard input of the test's making, and standard output
// captured around the DOS build's report.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "config/Config.h"
#include "platform/Profile.h"
#include "process/Child.h"
#include "support/TempDir.h"

namespace nivra::processtest {

// Puts a pipe in place of standard input: `text` is waiting in it, and with
// keepOpen the writing end stays open, so a reader that wants more would
// block for good.
class ScopedStdin {
public:
    ScopedStdin(const std::string& text, bool keepOpen) {
        int ends[2];
        if (pipe(ends) != 0) return;
        if (!text.empty() && write(ends[1], text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            return;
        saved_ = dup(0);
        dup2(ends[0], 0);
        close(ends[0]);
        if (keepOpen)
            writer_ = ends[1];
        else
            close(ends[1]);
    }
    ~ScopedStdin() {
        if (saved_ >= 0) {
            dup2(saved_, 0);
            close(saved_);
        }
        if (writer_ >= 0) close(writer_);
    }
    ScopedStdin(const ScopedStdin&) = delete;
    ScopedStdin& operator=(const ScopedStdin&) = delete;

    // What is left unread in the pipe (non-blocking).
    static std::string Rest() {
        std::string rest;
        char c;
        const int flags = fcntl(0, F_GETFL);
        fcntl(0, F_SETFL, flags | O_NONBLOCK);
        while (read(0, &c, 1) == 1) rest += c;
        fcntl(0, F_SETFL, flags);
        return rest;
    }

private:
    int saved_ = -1;
    int writer_ = -1;
};

class ChildFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* c = std::getenv("COMSPEC")) comspec_ = c;
        unsetenv("COMSPEC");
        LoadConfigText("");
        ReadShellSettings();
        ASSERT_FALSE(dir_.Path().empty());
    }
    void TearDown() override {
        LoadConfigText("");
        if (comspec_) setenv("COMSPEC", comspec_->c_str(), 1);
        ReadShellSettings();
    }

    // Sets the interpreter key of the current build and reads it.
    void UseShell(const std::string& path) {
        LoadConfigText(std::string("[DIRECTORY]\n") + Profile().shellKey + " \"" + path + "\"\n");
        ReadShellSettings();
    }

    // Runs under the given build; the DOS build's report is returned (it
    // goes to standard output), the OS/2 build prints nothing.
    std::string Run(BuildKind kind, const std::string& command, const std::string& out,
                    TCapture capture = TCapture::Redirect) {
        ScopedBuildProfile profile(kind);
        ::testing::internal::CaptureStdout();
        RunChild(command, out, capture);
        return ::testing::internal::GetCapturedStdout();
    }

    std::string File(const std::string& name) const { return dir_.File(name); }
    std::string Read(const std::string& name) const { return dir_.Read(name); }

    test::TempDir dir_;
    std::optional<std::string> comspec_;
};

inline const char* KindName(BuildKind kind) { return kind == BuildKind::Dos ? "DOS build" : "OS/2 build"; }

}  // namespace nivra::processtest
