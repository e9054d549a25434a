#pragma once
// Running other programs through the command interpreter (archivers, the
// external freq command), and the small path operations the writers and the
// file dialogs share.

#include <string>
#include <string_view>

namespace nivra {

// Where a child's output goes: appended to the output file by the shell
// (" >>" file), or read through a pipe by this program, shown in an output
// window and appended to the file (the OS/2 build with EXECPIPE).
enum class TCapture { Redirect, Pipe };

// Runs `command` (at most 255 characters, already quoted by the caller
// wherever it carries outside values) through the interpreter as
// `SHELL -c COMMAND`, its output appended to outputFile, and returns when it
// has ended. The DOS build suspends the screen and prints its report; the
// screen is restored afterwards whatever the child did to the terminal.
void RunChild(std::string_view command, std::string_view outputFile, TCapture capture);
// The exit code of the last child; 0 means success. A child that could not
// be started, or ended by a signal, is not 0.
int ChildExitCode();

// Creates the missing directories of path and the file itself, empty, when
// it does not exist; true when the file exists afterwards. A path ending in
// a separator creates the directories only. An existing file is untouched.
bool MakeFile(std::string_view path);
// True for an existing directory (a trailing separator is ignored).
bool DirExists(std::string_view path);
// True when an entry matching path exists and is a directory.
bool IsDirectory(std::string_view path);
// True when text holds "?" or "*".
bool HasWildcards(std::string_view text);

// The interpreter: DOSSHELL / OS2SHELL when set, else $COMSPEC, else
// /bin/sh. Read at start and on every configuration reload.
void ReadShellSettings();
const std::string& ShellPath();

}  // namespace nivra
