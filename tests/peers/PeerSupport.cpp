/*
 * Runs external programs for the peer tests with a bound on their time, and supplies the files,
 * ports and environment they need. Child starts a program and reaps it by polling, so that both
 * waiting and killing can time out. BinkdSession builds on it: it starts a server, watches the
 * server's log until it listens, then runs a caller to its end. ScopedEnv must be set before a
 * Child is started, since the child gets the environment of that moment.
 */
#include "PeerSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

// POSIX leaves this declaration to the program.
extern char** environ;

namespace nivra::test {

// Looks in fixed directories and not in PATH, so the result is an absolute path that stays valid
// after a change of directory.
std::string FindProgram(const std::string& name) {
    for (const char* dir : {"/usr/sbin", "/usr/bin", "/usr/local/sbin", "/usr/local/bin", "/sbin", "/bin"}) {
        std::string path = std::string(dir) + "/" + name;
        if (::access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

Child::Child(const std::vector<std::string>& argv, const std::string& logFile) {
    std::vector<char*> args;
    // These pointers refer to the caller's strings, which outlive the posix_spawn call; the list
    // has to end with a null pointer.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A program that tries to read input gets end of file instead of waiting for a terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    // Must follow the open of descriptor 1, so that errors go to the same log.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so argv[0] must be a path. On failure pid_ stays -1, and
    // Wait and Kill do nothing.
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
}

Child::~Child() { Kill(); }

int Child::Wait(double seconds) {
    if (pid_ <= 0 || done_) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        // With WNOHANG the result is 0 while the child runs. Once it is reaped its pid may be
        // reused, so done_ must be set to keep Kill from signalling another process.
        pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            done_ = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Kill();
    return -1;
}

void Child::Kill() {
    if (pid_ <= 0 || done_) return;
    ::kill(pid_, SIGTERM);
    // 100 turns of 20 ms give the child about 2 seconds to end on SIGTERM.
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            done_ = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    done_ = true;
}

int FreePort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reports; 0 is returned if
    // either call fails.
    addr.sin_port = 0;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        socklen_t len = sizeof addr;
        if (::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0) port = ntohs(addr.sin_port);
    }
    ::close(s);
    return port;
}

std::string ReadText(const std::string& path) {
    // Binary mode keeps zeros and carriage returns, which packets and messages contain.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            struct stat st {};
            std::string path = dir + "/" + e->d_name;
            // Drops "." and ".." along with other directories, but keeps hidden files such as
            // .keep. The names come in the order of readdir, unsorted.
            if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(e->d_name);
        }
        ::closedir(d);
    }
    return names;
}

ScopedEnv::ScopedEnv(std::string name, const std::string& value) : name_(std::move(name)) {
    // had_ tells a variable that was set to "" from one that was not set. The value is copied
    // because setenv may invalidate the pointer.
    if (const char* v = std::getenv(name_.c_str())) {
        had_ = true;
        old_ = v;
    }
    ::setenv(name_.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (had_)
        ::setenv(name_.c_str(), old_.c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

// "@fidonet" is added after the whole address string, so a caller passing several addresses writes
// the domain on all but the last.
std::string BinkdConfig(const std::string& root, const std::string& name, const std::string& address,
                        int iport, int oport) {
    return "log " + root +
           "/binkd.log\nloglevel 4\nconlog 0\n"
           "domain fidonet " +
           root +
           "/outbound 2\n"
           "address " +
           address +
           "@fidonet\n"
           "sysname \"" +
           name + "\"\nlocation \"test\"\nsysop \"" + name +
           "\"\n"
           "nodeinfo 115200,TCP,BINKP\n"
           "iport " +
           std::to_string(iport) + "\noport " + std::to_string(oport) +
           "\n"
           "pid-file " +
           root +
           "/binkd.pid\n"
           "inbound " +
           root + "/inbound\ninbound-nonsecure " + root +
           "/inbound\n"
           "try 1\nhold 2s\n"
           // One call at a time: the first session serves every AKA of
           // the other node, parallel calls would only meet busy AKAs.
           "maxclients 1\n";
}

bool BinkdSession(const std::string& binkd, const std::string& serverConfig, const std::string& serverLog,
                  const std::string& callerConfig, const std::vector<std::string>& extra,
                  const std::string& outputDir) {
    // The log is kept across sessions: only this server's own line says
    // that it listens.
    const std::size_t logged = ReadText(serverLog).size();
    Child srv({binkd, "-s", serverConfig}, outputDir + "/binkd-server.out");
    if (!srv.Started()) return false;
    // Waits up to 250 times 20 ms, 5 seconds; ReadText gives "" as long as the log does not exist.
    for (int i = 0; i < 250 && ReadText(serverLog).find("servmgr listen", logged) == std::string::npos; ++i)
        usleep(20000);
    std::vector<std::string> argv = {binkd, "-p"};
    // The extra options have to stand before the configuration file.
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.push_back(callerConfig);
    Child cli(argv, outputDir + "/binkd-caller.out");
    const bool ended = cli.Started() && cli.Wait(15) == 0;
    srv.Kill();
    return ended;
}

}  // namespace nivra::test
