#pragma once
// Giving the terminal back when the program cannot do it in order: on every
// signal whose default action ends the process (SIGTERM, SIGHUP, SIGINT,
// SIGQUIT, SIGUSR1 ... and the fatal ones), and at exit(); and lending it to
// the shell while the program is stopped (SIGTSTP). Everything here is
// async-signal-safe once armed: the restore is a prepared byte string and a
// saved termios, written with write() and tcsetattr().
//
// SIGPIPE is not among them: a closed pipe is the failing write's business
// (the program catches it, see NivraMain).

#include <termios.h>
#include <string>

namespace nivra {

// Remembers how to restore `fd`: the modes in `saved` and the bytes that
// leave the program's screen modes (`leaveSequence`) and enter them again
// after a stop (`enterSequence`). Installs the signal handlers; a
// terminating signal that was ignored or handled by someone else when Arm
// ran keeps that (SIGTERM, SIGHUP and SIGINT are always taken).
void ArmTtyRestore(int fd, const termios& saved, const std::string& leaveSequence,
                   const std::string& enterSequence = {});
// The terminal is back in order (endwin done): handlers go, nothing more
// is written.
void DisarmTtyRestore();
// While a child program has the terminal (suspended), Ctrl+C and Ctrl+\ are
// for the child, as system() has it: SIGINT and SIGQUIT are caught by a
// handler that does nothing, not set to SIG_IGN, because an ignored signal
// would stay ignored in the programs the child runs. Release puts back
// what was there before Hold (the restore handler above, for SIGINT). A
// SIGTSTP meanwhile stops the program without touching the child's
// terminal.
void HoldInterrupts();
void ReleaseInterrupts();
// An application that ends in order on SIGTERM, SIGHUP, SIGINT and
// SIGQUIT: once enabled, the first of them only records itself (EndSignal)
// and wakes the input wait through the pipe below; the event loop then
// ends the program with its usual clean-up. A second one ends the program
// at once, as before, so a program that hangs can still be stopped.
void EnableOrderlyEnd(bool on);
// The signal that asked for the end; 0 while none did.
int EndSignal();
// The read end of a pipe that gets one byte per SIGWINCH and per return
// from a stop (-1 before Arm).
int WinchPipeFd();
// Empties the pipe; true when a resize or a return from a stop was
// signalled since the last call.
bool TakeWinch();
// True once after each return from a stop: the program's modes are set
// again, but what the screen showed is gone and must be drawn anew.
bool TakeContinued();

}  // namespace nivra
