#pragma once
// Giving the terminal back when the program cannot do it in order: on
// SIGTERM, SIGHUP and SIGINT, on fatal signals, and at exit(). Everything
// here is async-signal-safe once armed: the restore is a prepared byte
// string and a saved termios, written with write() and tcsetattr().

#include <termios.h>
#include <string>

namespace nivra {

// Remembers how to restore `fd`: the modes in `saved` and the bytes that
// leave the program's screen modes. Installs the signal handlers.
void ArmTtyRestore(int fd, const termios& saved, const std::string& leaveSequence);
// The terminal is back in order (endwin done): handlers go, nothing more
// is written.
void DisarmTtyRestore();
// While a child program has the terminal (suspended), Ctrl+C and Ctrl+\ are
// for the child, as system() has it: SIGINT and SIGQUIT are caught by a
// handler that does nothing, not set to SIG_IGN, because an ignored signal
// would stay ignored in the programs the child runs. Release puts back
// what was there before Hold (the restore handler above, for SIGINT).
void HoldInterrupts();
void ReleaseInterrupts();
// The read end of a pipe that gets one byte per SIGWINCH (-1 before Arm).
int WinchPipeFd();
// Empties the pipe; true when a resize was signalled since the last call.
bool TakeWinch();

}  // namespace nivra
