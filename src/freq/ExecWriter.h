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

#include "freq/Freq.h"
#include "freq/WriterEnv.h"

namespace nivra {

inline constexpr char kExecOutputName[] = "$$$$$$$$.FRQ";

// The directory of the output file: tempSetting when not empty, else
// stateHome + "/nivra", else home + "/.local/state/nivra", else ".".
std::string ExecOutputDir(std::string_view tempSetting, const char* stateHome, const char* home);
// The output file for TEMP of `settings` and the environment.
std::string ExecOutputFile(const TRequestLogSettings& settings);

// The command line for freq: the template of `settings` with its macros
// (the list's through `listMacros`) shell-quoted.
std::string ExecCommand(const TFreq& freq, const TFreqSettings& settings,
                        const TListMacroHook& listMacros = {});

// Runs the command for freq; true when it ended with exit code 0. On
// failure error holds the exit code and the last lines the command wrote.
// exitCode and commandLine, when given, get the code (-1 when no command
// ran) and the command as expanded.
// The template, EXECPIPE, TEMP, the runner and the list macros are the
// run's (env).
bool ExecFreq(const TFreq& freq, const TWriterEnv& env, std::string& error, int* exitCode = nullptr,
              std::string* commandLine = nullptr);

// Up to `count` last non-empty lines of text, joined by " / ", control
// characters shown as '?'.
std::string LastLines(std::string_view text, int count);

}  // namespace nivra
