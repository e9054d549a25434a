#include "process/Child.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/Profile.h"
#include "process/ChildHost.h"
#include "process/ChildProcess.h"
#include "process/PipeCapture.h"

namespace nivra {
namespace {

struct ChildState {
    pid_t pending = -1;  // a piped child not yet waited for
    int code = 0;
    bool cancelled = false;
    bool pipeCancelled = false;  // the pump ended the pending child's group
    std::function<bool()> cancelCheck;
};

ChildState& State() {
    static ChildState state;
    return state;
}

void ReapPending() {
    ChildState& s = State();
    if (s.pending > 0) s.code = s.pipeCancelled ? EndChildGroup(s.pending) : WaitChild(s.pending);
    if (s.pending > 0) s.cancelled = s.pipeCancelled;
    s.pending = -1;
    s.pipeCancelled = false;
}

// An append-only descriptor for the child's standard error; -1 for none.
class TErrorFile {
public:
    explicit TErrorFile(const std::string& path)
        : fd_(path.empty() ? -1
                           : open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600)) {
    }
    ~TErrorFile() {
        if (fd_ >= 0) close(fd_);
    }
    TErrorFile(const TErrorFile&) = delete;
    TErrorFile& operator=(const TErrorFile&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

void PrintLine(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The command as shown on the bare terminal: it holds names from archives
// and board lists, and a control character there (an escape sequence) would
// be obeyed by the terminal rather than shown.
std::string Shown(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\n')
            c = ' ';  // the line that ends the command group
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return out;
}

// One line from standard input (or its end).
void WaitForEnter() {
    char c = 0;
    for (;;) {
        const ssize_t n = read(0, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == '\n') return;
    }
}

// The child report of a run without a swapping executor: nothing was
// swapped, so the extended status is 0, "NONE" and "NoSubCode".
void PrintReport(int result) {
    const std::string r = std::to_string(result);
    PrintLine("****** After swapping, Result=" + r + ". (" + r + ".), \"\" **********");
    PrintLine("*** Ext. err = 0., swap was to the NONE, result code = 0, NoSubCode error sub-code = 0. ***");
}

// The terminal lent to the DOS build's child: the host's screen steps
// aside (when there is one) and the terminal is noted as the shell has it:
// its modes, the foreground process group and the flags of standard input.
// PutBack restores those (a child may leave the terminal raw, without echo,
// in another process group's hands or standard input non-blocking); the
// destructor puts them back once more and brings the screen back, which the
// host then redraws whole in its own modes.
class TLentTerminal {
public:
    TLentTerminal() : host_(ChildHost()) {
        if (host_ != nullptr) host_->SuspendScreen();
        ttyFd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (ttyFd_ >= 0) {
            haveModes_ = tcgetattr(ttyFd_, &modes_) == 0;
            foreground_ = tcgetpgrp(ttyFd_);
        }
        stdinFlags_ = fcntl(0, F_GETFL);
    }
    ~TLentTerminal() {
        PutBack();
        if (ttyFd_ >= 0) close(ttyFd_);
        if (host_ != nullptr) host_->ResumeScreen();
    }
    TLentTerminal(const TLentTerminal&) = delete;
    TLentTerminal& operator=(const TLentTerminal&) = delete;

    void PutBack() {
        if (ttyFd_ >= 0) {
            // Taking the terminal back from another process group raises
            // SIGTTOU, which would stop this program: hold it meanwhile.
            sigset_t ttou, old;
            sigemptyset(&ttou);
            sigaddset(&ttou, SIGTTOU);
            pthread_sigmask(SIG_BLOCK, &ttou, &old);
            if (foreground_ > 0 && tcgetpgrp(ttyFd_) != foreground_) tcsetpgrp(ttyFd_, foreground_);
            if (haveModes_) tcsetattr(ttyFd_, TCSANOW, &modes_);
            pthread_sigmask(SIG_SETMASK, &old, nullptr);
        }
        if (stdinFlags_ >= 0) fcntl(0, F_SETFL, stdinFlags_);
    }

private:
    TChildHost* host_;
    int ttyFd_ = -1;
    bool haveModes_ = false;
    termios modes_{};
    pid_t foreground_ = -1;
    int stdinFlags_ = -1;
};

// The DOS build: the child has the terminal, this program waits.
void RunReported(const std::string& shell, const std::string& parameters, const TChildIoRules& rules) {
    TLentTerminal screen;
    PrintLine("SWAP! Running " + Shown(shell) + " -c " + Shown(parameters));
    PrintLine("Please wait...");
    TChildIo io;
    TErrorFile errors(rules.errorFile);
    TChildStart start;
    start.shell = shell;
    start.parameters = parameters;
    if (rules.nullInput) start.stdinFd = io.Start(shell, parameters).stdinFd;
    start.stderrFd = errors.Get();
    const pid_t pid = StartChild(start);
    // The child has the terminal, so Ctrl+C there is its cancel; only an
    // end asked of the program ends it from here.
    State().code = pid < 0 ? kStartFailed
                           : WaitChildOrCancel(
                                 pid, [] { return ChildHost() != nullptr && ChildHost()->EndAsked(); },
                                 State().cancelled);
    screen.PutBack();
    // R tells whether the child ran; how it ended is ChildExitCode's.
    const int result = pid < 0 ? State().code : 0;
    PrintReport(result);
    if (result != 0) {
        PrintLine("Press ENTER to continue");
        WaitForEnter();
    }
}

// The OS/2 build with the shell's redirection: the screen stays, so the
// child keeps off the terminal.
void RunRedirected(const std::string& shell, const std::string& parameters, const TChildIoRules& rules) {
    TChildIo io;
    TErrorFile errors(rules.errorFile);
    TChildStart start = io.Start(shell, parameters);
    start.stdoutFd = io.NullIfTerminal(1);
    start.stderrFd = errors.Get() >= 0 ? errors.Get() : io.NullIfTerminal(2);
    ChildState& s = State();
    const pid_t pid = StartChild(start);
    s.code = pid < 0 ? kStartFailed : WaitChildOrCancel(pid, s.cancelCheck, s.cancelled);
}

}  // namespace

void RunChild(std::string_view command, std::string_view outputFile, TCapture capture) {
    RunChild(command, outputFile, capture, TChildIoRules{});
}

void RunChild(std::string_view command, std::string_view outputFile, TCapture capture,
              const TChildIoRules& rules) {
    ReapPending();
    ChildState& s = State();
    s.cancelled = false;
    const std::string& shell = ShellPath();
    const bool piped = capture == TCapture::Pipe && Profile().capturesChildPipe;
    const std::string parameters = ShellParameters(command, outputFile, !piped);
    if (Profile().reportsChild) {
        RunReported(shell, parameters, rules);
    } else if (piped) {
        pid_t pid = -1;
        s.code = RunPiped(shell, parameters, std::string(outputFile), pid, s.cancelCheck, s.pipeCancelled);
        s.pending = pid;
    } else {
        RunRedirected(shell, parameters, rules);
    }
}

int ChildExitCode() {
    ReapPending();
    return State().code;
}

bool ChildCancelled() {
    ReapPending();
    return State().cancelled;
}

void SetChildCancelCheck(std::function<bool()> check) { State().cancelCheck = std::move(check); }

const std::function<bool()>& ChildCancelCheck() { return State().cancelCheck; }

}  // namespace nivra
