/*
 * Brackets the run of a child that has the terminal: the constructor suspends the screen before it
 * records the terminal's state, so the modes kept are those in force outside the screen, and the
 * destructor restores that state before it resumes the screen.
 */
#include "extern/ChildScreen.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "tui/views/Program.h"

namespace nivra {

TSuspendedScreen::TSuspendedScreen() : app_(TProgram::application) {
    if (app_ != nullptr) app_->Suspend();
    ttyFd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (ttyFd_ >= 0) {
        haveModes_ = tcgetattr(ttyFd_, &modes_) == 0;
        foreground_ = tcgetpgrp(ttyFd_);
    }
    stdinFlags_ = fcntl(0, F_GETFL);
}

TSuspendedScreen::~TSuspendedScreen() {
    PutBack();
    if (ttyFd_ >= 0) close(ttyFd_);
    if (app_ != nullptr) app_->Resume();
}

void TSuspendedScreen::PutBack() {
    if (ttyFd_ >= 0) {
        // Taking the terminal back from another process group raises
        // SIGTTOU, which would stop this program: hold it meanwhile.
        sigset_t ttou, old;
        sigemptyset(&ttou);
        sigaddset(&ttou, SIGTTOU);
        pthread_sigmask(SIG_BLOCK, &ttou, &old);
        // Without a recorded group (foreground_ still -1 or 0) nothing is handed over, and a
        // terminal already in the right group is left alone.
        if (foreground_ > 0 && tcgetpgrp(ttyFd_) != foreground_) tcsetpgrp(ttyFd_, foreground_);
        if (haveModes_) tcsetattr(ttyFd_, TCSANOW, &modes_);
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
    }
    if (stdinFlags_ >= 0) fcntl(0, F_SETFL, stdinFlags_);
}

}  // namespace nivra
