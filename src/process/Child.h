#pragma once
// Running other programs through the command interpreter (archivers, the
// external freq command). What the screen does meanwhile is the host's
// (process/ChildHost.h): this layer knows no screen.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nivra {

// Where a child's output goes: appended to the output file by the shell
// (" >>" file), or read through a pipe by this program, shown by the host
// and appended to the file (the OS/2 build with EXECPIPE).
enum class TCapture { Redirect, Pipe };

// Runs `command` (already quoted by the caller wherever it carries outside
// values) through the interpreter as `SHELL -c COMMAND` and returns when it
// has ended; nothing here cuts the command, the host's limit is far above
// any template's. The output file is quoted here. The command runs as one
// group, `{ COMMAND<newline>} >>'OUTPUT'`, so the whole of a list goes to
// the file, a "#" comment cannot swallow the redirection, and whatever the
// template sends elsewhere itself stays there.
//
// DOS build: the host's screen is suspended, the child report is printed on
// standard output, and the child has the terminal (standard input included);
// output is always redirected. The terminal modes are put back after the
// child whatever it left behind, and the host redraws its screen whole.
//
// OS/2 build: the screen stays, so the child runs in a session of its own
// with /dev/null as standard input (it can neither read the keyboard the
// program reads nor open /dev/tty); its standard output and error go to
// /dev/null when they are a terminal. With Pipe, standard output and error
// both go to a pipe whose lines the host shows while the child runs (its
// output window), and every line is appended to the output file; the exit
// status is collected by ChildExitCode.
//
// The OS/2 build's child, being the leader of its own session, can be
// cancelled while it runs: the cancel check (SetChildCancelCheck) is asked
// every few milliseconds, and when it says so the child's whole process
// group is ended (SIGTERM, SIGKILL a second later) and ChildCancelled says
// so. The DOS build's child has the terminal: Ctrl+C reaches it there.
void RunChild(std::string_view command, std::string_view outputFile, TCapture capture);

// Archivers: standard input is /dev/null in both builds (they never wait
// for an answer on the terminal) and, unless their output goes through the
// pipe, their standard error is appended to errorFile instead of
// reaching the screen.
struct TChildIoRules {
    bool nullInput = false;
    std::string errorFile;
};
void RunChild(std::string_view command, std::string_view outputFile, TCapture capture,
              const TChildIoRules& rules);

// The exit code of the last child; 0 means success. A child ended by
// signal s gives 128 + s; an interpreter that could not be started, 127.
// After a pipe capture this waits for the child to end.
int ChildExitCode();
// The last child was ended by the cancel check.
bool ChildCancelled();
// True when a running child is to be ended (the operator pressed Esc, the
// program is asked to end); an empty function: never.
void SetChildCancelCheck(std::function<bool()> check);
// The check in use, so that a caller can put it back after its own.
const std::function<bool()>& ChildCancelCheck();

// The interpreter: DOSSHELL / OS2SHELL of [DIRECTORY] when set, else
// $COMSPEC, else /bin/sh. Read at start and on every configuration reload
// (with the archiver settings).
void ReadShellSettings();
const std::string& ShellPath();

// The decision behind ReadShellSettings, from the values it read: the
// configured interpreter ("\" read as "/") or, when there is none, COMSPEC
// (nullptr or empty: unset).
std::string ChooseShell(const std::optional<std::string>& configured, const char* comspec);
// What follows "-c": the command with blanks at both ends removed and, for
// Redirect, " >>" and the quoted output file. "^" stays as it is: doubling
// it is a rule of the DOS and OS/2 interpreters, not of a POSIX shell.
std::string ShellParameters(std::string_view command, std::string_view outputFile, bool redirect);

}  // namespace nivra
