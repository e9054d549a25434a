#pragma once
// What the request writers of one run depend on, handed to them whole when
// the run begins: the settings they write and log under, and the clock,
// command runner and write(2) they use. The freq manager gives the configured
// settings and the real services; a test gives a fixed clock, a command
// runner that records, or a disk that fills up, without touching anything
// another run or thread sees.

#include <functional>
#include <string_view>

#include "freq/Clock.h"
#include "freq/Freq.h"
#include "freq/FreqFiles.h"
#include "freq/RequestLog.h"
#include "process/Child.h"

namespace nivra {

// How a command is run: returns its exit code (0 success).
using TChildRunner =
    std::function<int(std::string_view command, std::string_view outputFile, TCapture capture)>;

struct TWriterEnv {
    TFreqSettings Settings;
    TRequestLogSettings Log;    // the request log, files lists and TEMP
    TClockSource Clock;         // empty: the wall clock (ClockNow)
    TChildRunner Runner;        // empty: RunChild, then ChildExitCode
    TWriteFunction Write;       // empty: write(2)
    TListMacroHook ListMacros;  // a tagged freq's list macros; empty: left as they are

    TLocalTime Now() const { return Clock ? Clock() : ClockNow(); }
    // The real runner is in use: only then does the child's state tell
    // whether Esc ended the command.
    bool RealRunner() const { return !Runner; }
    int RunCommand(std::string_view command, std::string_view outputFile, TCapture capture) const {
        if (Runner) return Runner(command, outputFile, capture);
        RunChild(command, outputFile, capture);
        return ChildExitCode();
    }
};

}  // namespace nivra
