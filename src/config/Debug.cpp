#include "config/Debug.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "config/Config.h"
#include "platform/CodePage866.h"
#include "platform/Locale.h"

namespace nivra {

namespace {

// Lines held while the screen runs are kept up to this size; a long
// session in debug mode (a line per event) must not eat the memory.
constexpr std::size_t kMaxHeld = 16u << 20;

struct TraceState {
    bool screenActive = false;
    std::string held;
    std::size_t dropped = 0;
    std::FILE* file = nullptr;
    std::string filePath;
    bool stdoutGone = false;  // a write to standard output failed: its reader has gone
};

TraceState& State() {
    static TraceState state;
    return state;
}

// The NIVRA_TRACE file, opened for appending when the variable first names
// it (and again should it name another).
std::FILE* TraceFile() {
    TraceState& st = State();
    const char* env = std::getenv("NIVRA_TRACE");
    const std::string path = env ? env : "";
    if (path != st.filePath) {
        if (st.file) std::fclose(st.file);
        st.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
        st.filePath = path;
    }
    return st.file;
}

// A standard output whose reader has gone (`nivra /D | head -1`, SIGPIPE
// caught) ends the trace there; the program goes on.
void WriteTo(std::FILE* out, std::string_view text) {
    TraceState& st = State();
    if (out == stdout && st.stdoutGone) return;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
    if (out == stdout && std::ferror(out)) st.stdoutGone = true;
}

// The trace's text is code page 866 like all the program's text: a UTF-8
// terminal is given it converted, or its Cyrillic would not show; a file
// or a pipe gets the exact bytes, for tools that compare them.
void WriteToStdout(std::string_view text) {
    if (::isatty(STDOUT_FILENO) && EnvironmentLocaleIsUtf8())
        WriteTo(stdout, Cp866TextToUtf8(text));
    else
        WriteTo(stdout, text);
}

void Route(std::string_view text) {
    if (std::FILE* file = TraceFile()) {
        WriteTo(file, text);
        return;
    }
    TraceState& st = State();
    if (st.screenActive && ::isatty(STDOUT_FILENO)) {
        if (st.held.size() + text.size() <= kMaxHeld)
            st.held.append(text);
        else
            st.dropped += text.size();
        return;
    }
    WriteToStdout(text);
}

}  // namespace

void DebugTrace(std::string_view where, std::string_view text) {
    if (!DebugMode()) return;
    std::string line;
    line.reserve(where.size() + text.size() + 4);
    line.append(where).append(" : ").append(text).push_back('\n');
    Route(line);
}

void DebugWrite(std::string_view text) { Route(text); }

void SetTraceScreenActive(bool active) {
    State().screenActive = active;
    if (!active) FlushTraces();
}

void FlushTraces() {
    TraceState& st = State();
    if (st.dropped > 0) {
        st.held += "(" + std::to_string(st.dropped) +
                   " bytes of trace lines dropped; set NIVRA_TRACE to keep all)\n";
        st.dropped = 0;
    }
    if (st.held.empty()) return;
    WriteToStdout(st.held);
    st.held.clear();
}

std::string FreeRam() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    long long kb = 0;
    std::string unit;
    while (meminfo >> key >> kb >> unit) {
        if (key == "MemAvailable:") return std::to_string(kb * 1024);
    }
    long pages = ::sysconf(_SC_AVPHYS_PAGES);
    long size = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && size > 0) return std::to_string(static_cast<long long>(pages) * size);
    return "0";
}

}  // namespace nivra
