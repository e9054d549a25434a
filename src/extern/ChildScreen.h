#pragma once
// Guards around a child program that has the terminal (the DOS build's
// run): the screen is suspended, and what the child may leave behind in
// the terminal is put back before this program talks to the user again.

#include <sys/types.h>
#include <termios.h>

namespace nivra {

class TProgram;

// Suspends the application's screen (when there is one) and notes the
// terminal as the shell has it: its modes, the foreground process group and
// the flags of standard input. PutBack restores those (a child may leave the
// terminal raw, without echo, in another process group's hands or standard
// input non-blocking); the destructor puts them back once more and resumes
// the screen, which the layer then redraws whole in its own modes.
class TSuspendedScreen {
public:
    TSuspendedScreen();
    ~TSuspendedScreen();
    TSuspendedScreen(const TSuspendedScreen&) = delete;
    TSuspendedScreen& operator=(const TSuspendedScreen&) = delete;

    void PutBack();

private:
    TProgram* app_ = nullptr;
    int ttyFd_ = -1;
    bool haveModes_ = false;
    termios modes_{};
    pid_t foreground_ = -1;
    int stdinFlags_ = -1;
};

}  // namespace nivra
