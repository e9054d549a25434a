#pragma once
// Running the real FidoNet programs the writers are proven against:
// children bounded in time, killed at the end of the test whatever
// happened, and a free port on 127.0.0.1.

#include <string>
#include <vector>

namespace nivra::test {

// The installed program's path, or "" when it is not installed.
std::string FindProgram(const std::string& name);

// A child process; the destructor kills it (SIGTERM, then SIGKILL) unless
// it has ended.
class Child {
public:
    // Starts argv[0] with its output appended to logFile, in the directory
    // `cwd` when one is given.
    Child(const std::vector<std::string>& argv, const std::string& logFile, const std::string& cwd = "");
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid_ > 0; }
    // Waits at most `seconds` for the child to end; its exit code, or -1
    // when it had to be killed or ended by a signal.
    int Wait(double seconds);
    void Kill();

private:
    int pid_ = -1;
    bool done_ = false;
};

// A TCP port on 127.0.0.1 that nothing listens on just now.
int FreePort();

// The file's text; "" when it cannot be read.
std::string ReadText(const std::string& path);
bool WriteText(const std::string& path, const std::string& text);
// Regular files below dir (not recursing), names only.
std::vector<std::string> FilesIn(const std::string& dir);

}  // namespace nivra::test
