/*
 * Drives a program in a tmux pane by running the tmux client as a child process for each action
 * and reading back its output. Session commands meet in Tmux, which adds the socket and config
 * file that keep this server apart, and go on to Run, which forks and waits. The exit status takes
 * another way: the pane's wrapper shell leaves it in a file that ExitStatus reads. The waits poll
 * these readers.
 */
#include "TmuxSession.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace nivra::test {
namespace {

// Runs argv (no shell), capturing stdout into *out when given. True on exit 0.
bool Run(const std::vector<std::string>& argv, std::string* out) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, STDIN_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails; the nonzero status makes the parent return false, and
        // _exit skips the exit handlers inherited from the test process.
        _exit(127);
    }
    // read reports end of file only once no write end is open, so the parent must drop its own.
    // Draining comes before waitpid because a child with more output than the pipe holds would
    // block and never exit.
    close(pipeFds[1]);
    std::string data;
    char buf[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) data.append(buf, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (out != nullptr) *out = data;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Tests pred before the clock, so even a zero timeout checks once; the wait may run past the
// deadline by one sleep and one more test.
template <typename Pred>
bool PollUntil(Pred pred, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (pred()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

}  // namespace

bool TmuxSession::Available() {
    static const bool available = Run({"tmux", "-V"}, nullptr);
    return available;
}

TmuxSession::TmuxSession(const std::string& command, const TmuxOptions& o) {
    static std::atomic<int> counter{0};
    // Process id and counter together give each session its own socket name, such as
    // nivra-test-812-0 then nivra-test-812-1, so sessions open at once do not share a server.
    socket_ = "nivra-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    const char* tmp = std::getenv("TMPDIR");
    configFile_ = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/" + socket_ + ".conf";
    {
        // The pane stays after the program ends so its last screen and exit
        // status can be read; no status bar takes a row from the program.
        std::ofstream conf(configFile_);
        // The enclosing block closes the stream, so the file is complete before tmux starts and
        // reads it.
        conf << "set -g remain-on-exit on\n"
             << "set -g status off\n"
             << "set -s escape-time 0\n"
             << "set -g default-terminal \"" << o.term << "\"\n";
    }
    std::vector<std::string> args = {
        "new-session", "-d", "-s", "t", "-x", std::to_string(o.cols), "-y", std::to_string(o.rows)};
    if (!o.workDir.empty()) args.insert(args.end(), {"-c", o.workDir});
    for (const auto& [k, v] : o.env) args.insert(args.end(), {"-e", k + "=" + v});
    // tmux does not always reap a pane's process (it can stay a zombie with
    // no status), so a wrapper shell records the status itself. The command
    // runs in a subshell so that an `exec` in it keeps the wrapper.
    statusFile_ = configFile_.substr(0, configFile_.size() - 5) + ".status";
    // Writing to .tmp and renaming means ExitStatus finds either no file or a complete number. For
    // /tmp/nivra-test-812-0.conf the file is /tmp/nivra-test-812-0.status, the five characters of
    // .conf being cut off.
    args.push_back("(" + command + ")\necho $? > '" + statusFile_ + ".tmp' && mv '" + statusFile_ +
                   ".tmp' '" + statusFile_ + "'");
    started_ = Tmux(args);
    // Asked now because the destructor needs the path after kill-server, when no server is left to
    // answer.
    if (started_) socketPath_ = Query("#{socket_path}");
}

TmuxSession::~TmuxSession() {
    Tmux({"kill-server"});
    std::remove(configFile_.c_str());
    std::remove(statusFile_.c_str());
    // The server leaves its socket behind.
    if (!socketPath_.empty()) std::remove(socketPath_.c_str());
}

bool TmuxSession::Tmux(const std::vector<std::string>& args, std::string* out) const {
    std::vector<std::string> argv = {"tmux", "-L", socket_, "-f", configFile_};
    argv.insert(argv.end(), args.begin(), args.end());
    return Run(argv, out);
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"send-keys", "-t", "t"};
    args.insert(args.end(), keys.begin(), keys.end());
    Tmux(args);
}

// -l turns off key name lookup: "Enter" goes in as five letters.
void TmuxSession::SendLiteral(const std::string& text) { Tmux({"send-keys", "-t", "t", "-l", text}); }

void TmuxSession::Click(int x, int y) {
    // SGR reports count from 1: cell (4, 2) sends 5;3, ending in M for the press and m for the
    // release.
    const std::string at = std::to_string(x + 1) + ";" + std::to_string(y + 1);
    SendLiteral("\x1b[<0;" + at + "M");
    SendLiteral("\x1b[<0;" + at + "m");
}

std::string TmuxSession::Screen() const {
    std::string out;
    Tmux({"capture-pane", "-p", "-t", "t"}, &out);
    return out;
}

std::string TmuxSession::ScreenAndHistory() const {
    std::string out;
    Tmux({"capture-pane", "-p", "-S", "-", "-t", "t"}, &out);
    return out;
}

std::string TmuxSession::ScreenWithAttributes() const {
    std::string out;
    Tmux({"capture-pane", "-p", "-e", "-t", "t"}, &out);
    return out;
}

void TmuxSession::Resize(int cols, int rows) {
    Tmux({"resize-window", "-t", "t", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

std::vector<std::string> TmuxSession::ScreenRows() const {
    std::vector<std::string> rows;
    std::istringstream in(Screen());
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    return rows;
}

bool TmuxSession::Find(const std::string& text, int& x, int& y) const {
    const auto rows = ScreenRows();
    for (size_t r = 0; r < rows.size(); ++r) {
        const size_t at = rows[r].find(text);
        if (at == std::string::npos) continue;
        int col = 0;
        // Counts the bytes before the match that are not UTF-8 continuation bytes (10xxxxxx). In
        // "║ok", "ok" is at byte 3 but ║ is one character, so x is 1.
        for (size_t i = 0; i < at; ++i)
            if ((static_cast<unsigned char>(rows[r][i]) & 0xC0) != 0x80) ++col;
        x = col;
        y = static_cast<int>(r);
        return true;
    }
    return false;
}

std::string TmuxSession::Query(const std::string& format) const {
    std::string out;
    if (!Tmux({"display-message", "-p", "-t", "t", format}, &out)) return {};
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

std::string TmuxSession::Cursor() const { return Query("#{cursor_x},#{cursor_y}"); }

int TmuxSession::ExitStatus() const {
    std::ifstream in(statusFile_);
    // A missing file or failed read gives -1, which no shell status (0 to 255) equals; WaitForExit
    // relies on that.
    int status = -1;
    if (in >> status) return status;
    return -1;
}

int TmuxSession::ProgramPid() const {
    // The pane runs the wrapper shell; the program is its child.
    const std::string shell = Query("#{pane_pid}");
    if (shell.empty()) return -1;
    std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
    int pid = -1;
    if (children >> pid) return pid;
    return -1;
}

bool TmuxSession::WaitForText(const std::string& text, int timeoutMs) {
    return PollUntil([&] { return Screen().find(text) != std::string::npos; }, timeoutMs);
}

bool TmuxSession::WaitForTextGone(const std::string& text, int timeoutMs) {
    // Also true before the text has ever been drawn, so wait for it to appear first.
    return PollUntil([&] { return Screen().find(text) == std::string::npos; }, timeoutMs);
}

bool TmuxSession::WaitForExit(int timeoutMs) {
    return PollUntil([&] { return ExitStatus() >= 0; }, timeoutMs);
}

}  // namespace nivra::test
