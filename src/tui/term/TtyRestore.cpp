#include "tui/term/TtyRestore.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace nivra {
namespace {

// State read by signal handlers: plain data only.
volatile sig_atomic_t gArmed = 0;
volatile sig_atomic_t gContinued = 0;
int gFd = -1;
termios gSaved{};
char gLeave[512];
size_t gLeaveLen = 0;
char gEnter[512];
size_t gEnterLen = 0;
int gWinchPipe[2] = {-1, -1};
bool gAtExitRegistered = false;

// Always taken: the usual ways to end a program.
constexpr std::array<int, 3> kQuitSignals = {SIGTERM, SIGHUP, SIGINT};
constexpr std::array<int, 7> kFatalSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};
// Every other signal whose default action ends the process (real-time
// signals too), taken only while nobody else handles or ignores it.
constexpr int kOtherEnding[] = {
    SIGQUIT,   SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
struct sigaction gOld[NSIG];
bool gInstalled[NSIG];
constexpr std::array<int, 2> kHeldSignals = {SIGINT, SIGQUIT};
struct sigaction gHeldOld[2];
volatile sig_atomic_t gHeld = 0;
volatile sig_atomic_t gOrderly = 0;
volatile sig_atomic_t gEndSignal = 0;

bool AsksForOrderlyEnd(int sig) { return sig == SIGTERM || sig == SIGHUP || sig == SIGINT || sig == SIGQUIT; }

void WriteBytes(const char* bytes, size_t len) {
    while (len > 0) {
        const ssize_t n = write(gFd, bytes, len);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        len -= static_cast<size_t>(n);
    }
}

void LeaveTerminal() {
    WriteBytes(gLeave, gLeaveLen);
    // TCSANOW, not TCSAFLUSH: waiting for output to drain could hang on a
    // terminal that has gone away. Unread input is dropped so that it does
    // not reach the shell.
    tcsetattr(gFd, TCSANOW, &gSaved);
    tcflush(gFd, TCIFLUSH);
}

void RestoreNow() {
    if (!gArmed) return;
    gArmed = 0;
    LeaveTerminal();
}

void OnQuitOrFatal(int sig) {
    if (gOrderly && gEndSignal == 0 && AsksForOrderlyEnd(sig)) {
        const int saved = errno;
        gEndSignal = sig;
        const char b = 1;
        ssize_t ignored = write(gWinchPipe[1], &b, 1);
        (void)ignored;
        errno = saved;
        return;
    }
    RestoreNow();
    // The default action (terminate, dump core) with the original cause.
    signal(sig, SIG_DFL);
    raise(sig);
}

void Install(int sig, void (*handler)(int));

// Stops as the default action would, with the shell's modes and screen in
// place while stopped, and the program's back once continued. While a
// child has the terminal, its modes are the child's: left alone.
void OnStop(int) {
    const int savedErrno = errno;
    termios ours{};
    const bool mine = gArmed && !gHeld && tcgetattr(gFd, &ours) == 0;
    if (mine) LeaveTerminal();
    signal(SIGTSTP, SIG_DFL);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    raise(SIGTSTP);
    // Continued.
    Install(SIGTSTP, OnStop);
    if (mine && gArmed) {
        tcsetattr(gFd, TCSANOW, &ours);
        WriteBytes(gEnter, gEnterLen);
        gContinued = 1;
        const char b = 1;
        ssize_t ignored = write(gWinchPipe[1], &b, 1);
        (void)ignored;
    }
    errno = savedErrno;
}

void OnHeldInterrupt(int) {}

void OnWinch(int) {
    const int saved = errno;
    const char b = 1;
    ssize_t ignored = write(gWinchPipe[1], &b, 1);
    (void)ignored;
    errno = saved;
}

void Install(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    // The signals that may end the program in order stay caught: their
    // second arrival must find the handler that ends at once.
    sa.sa_flags = sig == SIGWINCH || sig == SIGTSTP ? SA_RESTART : AsksForOrderlyEnd(sig) ? 0 : SA_RESETHAND;
    struct sigaction old {};
    sigaction(sig, &sa, &old);
    // A second Install (the stop handler renews itself) must not lose what
    // was there before the first.
    if (!gInstalled[sig]) gOld[sig] = old;
    gInstalled[sig] = true;
}

// Installs only where the default action is in force.
void InstallIfDefault(int sig, void (*handler)(int)) {
    struct sigaction now {};
    if (sigaction(sig, nullptr, &now) != 0 || (now.sa_flags & SA_SIGINFO) || now.sa_handler != SIG_DFL)
        return;
    Install(sig, handler);
}

void Uninstall(int sig) {
    if (!gInstalled[sig]) return;
    gInstalled[sig] = false;
    sigaction(sig, &gOld[sig], nullptr);
}

void MakePipe() {
    if (gWinchPipe[0] >= 0) return;
    if (pipe(gWinchPipe) != 0) return;
    for (int fd : gWinchPipe) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
}

}  // namespace

void ArmTtyRestore(int fd, const termios& saved, const std::string& leaveSequence,
                   const std::string& enterSequence) {
    gFd = fd;
    gSaved = saved;
    gLeaveLen = std::min(leaveSequence.size(), sizeof gLeave);
    std::memcpy(gLeave, leaveSequence.data(), gLeaveLen);
    gEnterLen = std::min(enterSequence.size(), sizeof gEnter);
    std::memcpy(gEnter, enterSequence.data(), gEnterLen);
    MakePipe();
    gArmed = 1;
    for (int sig : kQuitSignals) Install(sig, OnQuitOrFatal);
    for (int sig : kFatalSignals) Install(sig, OnQuitOrFatal);
    for (int sig : kOtherEnding) InstallIfDefault(sig, OnQuitOrFatal);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < NSIG; ++sig) InstallIfDefault(sig, OnQuitOrFatal);
    // Curses has a stop handler of its own, which knows nothing of the
    // mouse and keypad modes set by hand: ours replaces it.
    Install(SIGTSTP, OnStop);
    Install(SIGWINCH, OnWinch);
    if (!gAtExitRegistered) {
        gAtExitRegistered = true;
        std::atexit(RestoreNow);
    }
}

void DisarmTtyRestore() {
    if (!gArmed) return;
    gArmed = 0;
    for (int sig = 1; sig < NSIG; ++sig) Uninstall(sig);
}

void HoldInterrupts() {
    if (gHeld) return;
    gHeld = 1;
    struct sigaction sa {};
    sa.sa_handler = OnHeldInterrupt;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kHeldSignals.size(); ++i) sigaction(kHeldSignals[i], &sa, &gHeldOld[i]);
}

void ReleaseInterrupts() {
    if (!gHeld) return;
    gHeld = 0;
    for (size_t i = 0; i < kHeldSignals.size(); ++i) sigaction(kHeldSignals[i], &gHeldOld[i], nullptr);
}

void EnableOrderlyEnd(bool on) { gOrderly = on ? 1 : 0; }

int EndSignal() { return gEndSignal; }

int WinchPipeFd() { return gWinchPipe[0]; }

bool TakeContinued() {
    if (!gContinued) return false;
    gContinued = 0;
    return true;
}

bool TakeWinch() {
    bool any = false;
    char buf[64];
    while (gWinchPipe[0] >= 0 && read(gWinchPipe[0], buf, sizeof buf) > 0) any = true;
    return any;
}

}  // namespace nivra
