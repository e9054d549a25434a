#pragma once
// External-command mode: a freq is handed to the command built from the
// MODE EXEC template. Every value put into the template is one quoted
// shell word, so a board's file name can never change the command.
//
// The command's output, standard error included, is appended to
// "$$$$$$$$.FRQ", which is kept: in
// [DIRECTORY] TEMP when that is configured, else in
// $XDG_STATE_HOME/nivra/ (~/.local/state/nivra/ by default), because the
// private temporary directory used without TEMP is removed at exit.

#include <functional>
#include <string>
#include <string_view>

#include "process/Child.h"
#include "freq/Freq.h"

namespace nivra {

inline constexpr char kExecOutputName[] = "$$$$$$$$.FRQ";

// The directory of the output file: tempSetting when not empty, else
// stateHome + "/nivra", else home + "/.local/state/nivra", else ".".
std::string ExecOutputDir(std::string_view tempSetting, const char* stateHome, const char* home);
// The output file for the current settings and environment.
std::string ExecOutputFile();

// The command line for freq: the template with its macros shell-quoted.
std::string ExecCommand(const TFreq& freq);

// Runs the command for freq; true when it ended with exit code 0. On
// failure error holds the exit code and the last lines the command wrote.
// exitCode and commandLine, when given, get the code (-1 when no command
// ran) and the command as expanded.
bool ExecFreq(const TFreq& freq, std::string& error, int* exitCode = nullptr, std::string* commandLine = nullptr);

// How a command is run: returns its exit code (0 success). The default is
// RunChild followed by ChildExitCode; tests replace it. An empty function
// restores the default.
using TChildRunner = std::function<int(std::string_view command, std::string_view outputFile, TCapture capture)>;
void SetChildRunner(TChildRunner runner);

// Up to `count` last non-empty lines of text, joined by " / ", control
// characters shown as '?'.
std::string LastLines(std::string_view text, int count);

}  // namespace nivra
