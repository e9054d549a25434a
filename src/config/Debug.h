#pragma once
// Debug traces: "where : text" lines on standard output, only in debug mode
// ("/D"). While the full-screen UI owns the terminal that stdout goes to,
// lines are held in memory and written when the screen ends
// (SetTraceScreenActive(false)); when the environment variable NIVRA_TRACE
// names a file they go there at once instead. When stdout is not a terminal
// they are written and flushed at once.

#include <string>
#include <string_view>

namespace nivra {

// Writes "where : text" when DebugMode() is on.
void DebugTrace(std::string_view where, std::string_view text);
// Raw text (one or more complete lines, each ending in '\n') through the
// same route, regardless of debug mode: used for the configuration dump.
void DebugWrite(std::string_view text);

// The application calls this around the screen's lifetime. Turning it off
// writes out every held line.
void SetTraceScreenActive(bool active);
// Writes held lines out now (also done at exit of the screen).
void FlushTraces();

// The process's available memory as a decimal number of bytes, for the
// "..., RAM " traces.
std::string FreeRam();

}  // namespace nivra
