/*
 * Keeps append-only text files open in a fixed table of channels and writes request lines through
 * them. OpenLog hands out a slot number, which WriteLog, SetLogPicture and CloseLog turn back into
 * a descriptor and date picture; a number without an open slot makes them do nothing to the table
 * or a file. For a run, settings are read, the log is opened, LogFreq is called per freq, and the
 * log is closed. The table and the two current channel numbers are static state without a lock.
 */
#include "freq/RequestLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "config/Config.h"
#include "config/Strings.h"
#include "freq/FreqFiles.h"
#include "platform/Paths.h"
#include "platform/StateDir.h"
#include "process/PathOps.h"

namespace nivra {

namespace {

// A slot is free exactly when Fd is negative; OpenLog searches for that and CloseLog restores it.
struct TChannel {
    int Fd = -1;
    std::string Picture;
};

std::array<TChannel, kLogChannels>& Channels() {
    static std::array<TChannel, kLogChannels> channels;
    return channels;
}

// Returned by reference so that callers can assign a new channel and CloseLog can reset it to -1.
int& LogChannel() {
    static int channel = -1;
    return channel;
}

int& FilesChannel() {
    static int channel = -1;
    return channel;
}

// The range check comes before indexing, so -1 from a failed OpenLog is accepted here and gives
// null.
TChannel* Open(int channel) {
    if (channel < 0 || channel >= kLogChannels) return nullptr;
    TChannel& c = Channels()[static_cast<std::size_t>(channel)];
    return c.Fd >= 0 ? &c : nullptr;
}

std::string Two(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// An absent key stays nullopt, which lets the caller keep its default.
std::optional<std::string> PathSetting(std::string_view key) {
    std::optional<std::string> value = GetString(FindKey(key));
    if (value) *value = ConfigPath(Trim(*value));
    return value;
}

// LOGNAME: a bare file name lives in the user's state directory
// ($XDG_STATE_HOME/nivra/), where a log belongs, not beside the
// configuration or in whatever directory the program was started from; a
// name with a directory follows the configuration as every path does.
std::optional<std::string> LogNameSetting() {
    std::optional<std::string> value = GetString(FindKey("LOGNAME"));
    if (!value) return value;
    const std::string name = Trim(*value);
    if (name.empty() || name.find_first_of("/\\") != std::string::npos) return ConfigPath(name);
    return JoinPath(UserStateDir(), name);
}

// A value from a list as one file-name component.
std::string PathSafe(std::string_view value) {
    std::string out(value);
    for (char& c : out)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
    // Dot-only names hold no separator but would still name a directory: ".." becomes "__".
    if (out == "." || out == "..") out.assign(out.size(), '_');
    return out;
}

}  // namespace

// The slot is claimed after the file has opened, so a failure leaves the table unchanged. With
// O_APPEND each write goes to the current end of the file even if another process has added to it,
// and O_CLOEXEC keeps the descriptor out of executed commands.
int OpenLog(std::string_view name) {
    const std::string path = CutStr(name);
    auto& channels = Channels();
    std::size_t slot = 0;
    while (slot < channels.size() && channels[slot].Fd >= 0) ++slot;
    if (slot == channels.size() || path.empty()) return -1;
    if (!MakeFile(path)) return -1;
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    channels[slot].Fd = fd;
    channels[slot].Picture = kDefaultDatePicture;
    return static_cast<int>(slot);
}

void WriteLog(int channel, std::string_view text, const TLocalTime& now) {
    TChannel* c = Open(channel);
    if (c == nullptr) return;
    std::string line = ExpandDatePicture(c->Picture, now) + PrintableText(text) + "\r\n";
    std::string error;
    WriteAll(c->Fd, line, error);  // a log line that cannot be written is not reported
}

void SetLogPicture(int channel, std::string_view picture) {
    if (TChannel* c = Open(channel)) c->Picture = CutStr(picture);
}

void CloseLog(int& channel) {
    if (TChannel* c = Open(channel)) {
        ::close(c->Fd);
        c->Fd = -1;
        c->Picture.clear();
    }
    // Reset even when nothing was open, so that a stale number cannot reach a slot that is later
    // reused.
    channel = -1;
}

std::string ExpandDatePicture(std::string_view picture, const TLocalTime& t) {
    // One pass, "~s100" tried before "~s"; the values are digits, so no
    // value can form a macro.
    std::string out;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        // A tilde at the very end has no letter after it and is copied as it is.
        if (picture[i] != '~' || i + 1 == picture.size()) {
            out += picture[i];
            continue;
        }
        std::string_view rest = picture.substr(i + 1);
        if (rest.starts_with("s100")) {
            out += Two(t.Hundredths);
            // Four here and one from the loop step over all five characters of "~s100".
            i += 4;
            continue;
        }
        int value = 0;
        switch (rest[0]) {
            case 'h':
                value = t.Hour;
                break;
            case 'm':
                value = t.Minute;
                break;
            case 's':
                value = t.Second;
                break;
            case 'Y':
                value = t.Year;
                break;
            case 'M':
                value = t.Month;
                break;
            case 'D':
                value = t.Day;
                break;
            case 'W':
                value = t.WeekDay;
                break;
            default:
                // Copies just the tilde; the next character is examined afresh, so "~~h" at nine
                // o'clock gives "~09".
                out += picture[i];
                continue;
        }
        out += Two(value);
        ++i;
    }
    return out;
}

// The cast to unsigned char keeps bytes from 0x80 up, such as non-ASCII letters, which would
// compare as negative where char is signed.
std::string PrintableText(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

TRequestLogSettings ReadRequestLogSettings() {
    ReleaseRequestLog();
    TRequestLogSettings s;
    int section = FindSection("[DIRECTORY]");
    if (section >= 0) {
        // The lookups below pass a key without a section, so the section is selected first.
        SelectSection(section);
        if (auto v = LogNameSetting()) s.LogName = *v;
        if (auto v = GetString(FindKey("LOGPICT"))) s.LogPict = *v;
        if (auto v = PathSetting("FILES_BBS")) s.FilesBbs = *v;
        if (auto v = GetInt(FindKey("BBSCOMMENT"))) s.BbsComment = *v;
        if (auto v = PathSetting("TEMP")) s.TempDir = *v;
    }
    return s;
}

void ReleaseRequestLog() {
    CloseLog(LogChannel());
    CloseLog(FilesChannel());
}

void OpenRequestLog(const TRequestLogSettings& settings) {
    // Closing first frees the slot of an earlier run instead of leaving it occupied.
    CloseLog(LogChannel());
    if (!settings.LogName.empty()) LogChannel() = OpenLog(settings.LogName);
}

void CloseRequestLog() { CloseLog(LogChannel()); }

std::string FilesListEntry(const TFreq& freq, int bbsComment, const TListMacroHook& listMacros) {
    std::string line = "~FN" + std::string(78, ' ');
    // Turns a column counted from 1 into an index: 0 gives column 14, index 13. The index is
    // capped at the 81 characters of the line, since inserting beyond the end would throw; the
    // three inserted characters make 84.
    const std::size_t at = static_cast<std::size_t>(bbsComment < 1 ? 14 : bbsComment) - 1;
    line.insert(std::min(at, line.size()), "~FC");
    freq.ExpandMacros(line, TMacroMode::Overwrite, listMacros);
    return line;
}

std::string FilesListName(const TFreq& freq, std::string_view pattern, const TListMacroHook& listMacros) {
    // Works on a copy, so the log line and the list entry still show the original names.
    // Separators in the pattern itself are kept, as they form the configured path.
    TFreq safe = freq;
    safe.FileName = PathSafe(freq.FileName);
    for (std::string& d : safe.Desc) d = PathSafe(d);
    safe.From.Name = PathSafe(freq.From.Name);
    safe.To.Name = PathSafe(freq.To.Name);
    std::string name(pattern);
    safe.ExpandMacros(name, TMacroMode::Insert, listMacros);
    return name;
}

void LogFreq(const TFreq& freq, const TLocalTime& now, const TRequestLogSettings& s,
             const TListMacroHook& listMacros) {
    // Skips the macro expansion when no log is open; the files list below does not depend on the
    // log.
    if (Open(LogChannel()) != nullptr) {
        std::string text = s.LogPict;
        freq.ExpandMacros(text, TMacroMode::Insert, listMacros);
        WriteLog(LogChannel(), text, now);
    }
    if (s.FilesBbs.empty()) return;
    const std::string name = FilesListName(freq, s.FilesBbs, listMacros);
    // Opened and closed for each freq because the name may contain its macros and so differ from
    // one freq to the next.
    FilesChannel() = OpenLog(name);
    if (FilesChannel() < 0) {
        WriteLog(LogChannel(), "? Error opening file " + name, now);
        return;
    }
    // Clears the default date picture, which would otherwise push the name and description out of
    // their columns.
    SetLogPicture(FilesChannel(), "");
    WriteLog(FilesChannel(), FilesListEntry(freq, s.BbsComment, listMacros), now);
    CloseLog(FilesChannel());
}

}  // namespace nivra
