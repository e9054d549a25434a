/*
 * Runs one freq as a shell command and turns a failure into a readable message. ExecFreq settles
 * the output file, expands the template, notes the file's size and hands the command to the run's
 * runner. Only after a nonzero exit code is the file read again, from the noted size on, and its
 * last lines are put into the error.
 */
#include "freq/ExecWriter.h"

#include <sys/stat.h>

#include <cstdlib>
#include <vector>

#include "config/Debug.h"
#include "freq/FreqFiles.h"
#include "freq/RequestLog.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/StateDir.h"

namespace nivra {

namespace {

long long FileSize(const std::string& path) {
    struct stat st {};
    // A file that can't be examined counts as empty, so output of a first run is read from its
    // start.
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

// What the command appended to the output file since `from`.
std::string OutputSince(const std::string& path, long long from) {
    const TFileBytes output = ReadWholeFile(path);
    if (!output) return {};
    const std::string& all = output.bytes;
    // If the file is now shorter than the noted size, the offset means nothing and the whole file
    // is taken.
    if (from < 0 || static_cast<std::size_t>(from) > all.size()) from = 0;
    return all.substr(static_cast<std::size_t>(from));
}

}  // namespace

std::string ExecOutputDir(std::string_view tempSetting, const char* stateHome, const char* home) {
    if (!tempSetting.empty()) return std::string(tempSetting);
    const std::string state = StateDirFrom(stateHome, home);
    return state.empty() ? "." : state;
}

std::string ExecOutputFile(const TRequestLogSettings& settings) {
    return JoinPath(ExecOutputDir(settings.TempDir, std::getenv("XDG_STATE_HOME"), std::getenv("HOME")),
                    kExecOutputName);
}

std::string ExecCommand(const TFreq& freq, const TFreqSettings& settings, const TListMacroHook& listMacros) {
    std::string command = settings.ExecTemplate;
    freq.ExpandMacros(command, TMacroMode::ShellQuoted, listMacros);
    return command;
}

std::string LastLines(std::string_view text, int count) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(pos, end - pos));
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty()) lines.push_back(PrintableText(line));
        // Without a final newline, end is the text's size, so this steps past it and ends the
        // loop.
        pos = end + 1;
    }
    std::string out;
    // With five lines kept and a count of 3, first is 2 and the last three are joined.
    const std::size_t first = lines.size() > static_cast<std::size_t>(count) ? lines.size() - count : 0;
    for (std::size_t i = first; i < lines.size(); ++i) out += (out.empty() ? "" : " / ") + lines[i];
    return out;
}

bool ExecFreq(const TFreq& freq, const TWriterEnv& env, std::string& error, int* exitCode,
              std::string* commandLine) {
    // Set before anything can fail, so a directory that can't be made leaves -1.
    if (exitCode) *exitCode = -1;
    const std::string output = ExecOutputFile(env.Log);
    if (!MakeDirs(DirName(output), error)) return false;
    const TCapture capture =
        env.Settings.ExecPipe && Profile().capturesChildPipe ? TCapture::Pipe : TCapture::Redirect;
    // Why a command failed is mostly on its standard error: it goes to the
    // output file too, as a pipe capture takes both.
    const std::string expanded = ExecCommand(freq, env.Settings, env.ListMacros);
    if (commandLine) *commandLine = expanded;
    // The braces make the redirection cover every command of the template, and the newline ends
    // its last one even without a semicolon. The caller's commandLine stays without this wrapping.
    const std::string command = capture == TCapture::Redirect ? "{ " + expanded + "\n} 2>&1" : expanded;
    // Must be taken before the command runs: the file keeps the output of earlier runs, which
    // would otherwise show up in this error.
    const long long before = FileSize(output);
    DebugTrace("Freq/ExecFreq", "Exec " + command);
    const int code = env.RunCommand(command, output, capture);
    if (exitCode) *exitCode = code;
    if (code == 0) return true;
    error = env.RealRunner() && ChildCancelled()
                ? std::string("The freq command was ended by Esc")
                : "The freq command ended with exit code " + std::to_string(code);
    std::string tail = LastLines(OutputSince(output, before), 3);
    error += tail.empty() ? " and wrote nothing" : ": " + tail;
    error += " (output in " + output + ")";
    return false;
}

}  // namespace nivra
