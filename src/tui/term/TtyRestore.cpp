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
int gFd = -1;
termios gSaved{};
char gLeave[512];
size_t gLeaveLen = 0;
int gWinchPipe[2] = {-1, -1};
bool gAtExitRegistered = false;

constexpr std::array<int, 3> kQuitSignals = {SIGTERM, SIGHUP, SIGINT};
constexpr std::array<int, 5> kFatalSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction gOld[32];
constexpr std::array<int, 2> kHeldSignals = {SIGINT, SIGQUIT};
struct sigaction gHeldOld[2];
bool gHeld = false;

void RestoreNow() {
    if (!gArmed) return;
    gArmed = 0;
    if (gLeaveLen > 0) {
        ssize_t ignored = write(gFd, gLeave, gLeaveLen);
        (void)ignored;
    }
    // TCSANOW, not TCSAFLUSH: waiting for output to drain could hang on a
    // terminal that has gone away. Unread input is dropped so that it does
    // not reach the shell.
    tcsetattr(gFd, TCSANOW, &gSaved);
    tcflush(gFd, TCIFLUSH);
}

void OnQuitOrFatal(int sig) {
    RestoreNow();
    // The default action (terminate, dump core) with the original cause.
    signal(sig, SIG_DFL);
    raise(sig);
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
    sa.sa_flags = sig == SIGWINCH ? SA_RESTART : SA_RESETHAND;
    sigaction(sig, &sa, &gOld[sig]);
}

void Uninstall(int sig) { sigaction(sig, &gOld[sig], nullptr); }

void MakePipe() {
    if (gWinchPipe[0] >= 0) return;
    if (pipe(gWinchPipe) != 0) return;
    for (int fd : gWinchPipe) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
}

}  // namespace

void ArmTtyRestore(int fd, const termios& saved, const std::string& leaveSequence) {
    gFd = fd;
    gSaved = saved;
    gLeaveLen = std::min(leaveSequence.size(), sizeof gLeave);
    std::memcpy(gLeave, leaveSequence.data(), gLeaveLen);
    MakePipe();
    gArmed = 1;
    for (int sig : kQuitSignals) Install(sig, OnQuitOrFatal);
    for (int sig : kFatalSignals) Install(sig, OnQuitOrFatal);
    Install(SIGWINCH, OnWinch);
    if (!gAtExitRegistered) {
        gAtExitRegistered = true;
        std::atexit(RestoreNow);
    }
}

void DisarmTtyRestore() {
    if (!gArmed) return;
    gArmed = 0;
    for (int sig : kQuitSignals) Uninstall(sig);
    for (int sig : kFatalSignals) Uninstall(sig);
    Uninstall(SIGWINCH);
}

void HoldInterrupts() {
    if (gHeld) return;
    gHeld = true;
    struct sigaction sa {};
    sa.sa_handler = OnHeldInterrupt;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kHeldSignals.size(); ++i) sigaction(kHeldSignals[i], &sa, &gHeldOld[i]);
}

void ReleaseInterrupts() {
    if (!gHeld) return;
    gHeld = false;
    for (size_t i = 0; i < kHeldSignals.size(); ++i) sigaction(kHeldSignals[i], &gHeldOld[i], nullptr);
}

int WinchPipeFd() { return gWinchPipe[0]; }

bool TakeWinch() {
    bool any = false;
    char buf[64];
    while (gWinchPipe[0] >= 0 && read(gWinchPipe[0], buf, sizeof buf) > 0) any = true;
    return any;
}

}  // namespace nivra
