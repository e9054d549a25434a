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
    // Starts argv[0] with its output appended to logFile.
    Child(const std::vector<std::string>& argv, const std::string& logFile);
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

// Sets an environment variable for its lifetime (the writers' state
// directory, say), then puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    bool had_ = false;
    std::string old_;
};

// The common part of a binkd configuration for a node whose files live
// below root (log, pid file, outbound of zone 2, inbound): listening on
// iport, calling out on oport, one session at a time. The caller adds its
// node lines.
std::string BinkdConfig(const std::string& root, const std::string& name, const std::string& address,
                        int iport, int oport);
// Runs binkd with serverConfig as a server (until it listens, as its log
// serverLog says) while another binkd polls once with callerConfig and
// the extra arguments; their output goes to files in outputDir. False
// when the poll did not end within 15 seconds.
bool BinkdSession(const std::string& binkd, const std::string& serverConfig, const std::string& serverLog,
                  const std::string& callerConfig, const std::vector<std::string>& extra,
                  const std::string& outputDir);

// A TCP port on 127.0.0.1 that nothing listens on just now.
int FreePort();

// The file's text; "" when it cannot be read.
std::string ReadText(const std::string& path);
bool WriteText(const std::string& path, const std::string& text);
// Regular files below dir (not recursing), names only.
std::vector<std::string> FilesIn(const std::string& dir);

}  // namespace nivra::test
