#pragma once
// The request log and the files-list entries: append-only text channels.
// Every freq a writer wrote gets one log line (LOGNAME, LOGPICT) and one
// files-list entry (FILES_BBS, BBSCOMMENT), right after it was written; a
// freq that failed gets none, so a retry is not logged twice. Lines end in CR LF; control characters in the
// text (a line break in a board's file name) are written as '?', so one freq is always one line.

#include <string>
#include <string_view>

#include "freq/Clock.h"
#include "freq/Freq.h"

namespace nivra {

inline constexpr int kLogChannels = 11;
inline constexpr char kDefaultDatePicture[] = "~D/~M ~h:~m:~s ";

// Opens (creating it and its directories when absent) name for appending
// in the first free channel; the channel, or -1.
int OpenLog(std::string_view name);
// Appends the channel's date picture (at `now`), text and CR LF, written
// through to the file at once. Nothing for -1 or a closed channel.
void WriteLog(int channel, std::string_view text, const TLocalTime& now);
void SetLogPicture(int channel, std::string_view picture);
// Closes the channel and sets the variable to -1; nothing for -1.
void CloseLog(int& channel);

// The picture with ~h ~m ~s100 ~s ~Y ~M ~D ~W replaced (at least two digits).
std::string ExpandDatePicture(std::string_view picture, const TLocalTime& t);
// text with every control character shown as '?'.
std::string PrintableText(std::string_view text);

// [DIRECTORY] settings of the request log, and TEMP for the external
// command's output file.
struct TRequestLogSettings {
    std::string LogName;                                        // LOGNAME; empty: no log
    std::string LogPict = "Requested ~FN from ~AT, list: ~LN";  // LOGPICT
    std::string FilesBbs;                                       // FILES_BBS; may hold freq macros
    int BbsComment = 0;                                         // BBSCOMMENT column, from 1
    std::string TempDir;                                        // TEMP as configured; empty when not
};

// Closes both channels, then reads the settings (each keeps its default
// when absent): at start-up and on every configuration reload, for the
// freq manager's runs.
TRequestLogSettings ReadRequestLogSettings();
// Closes both channels: at exit.
void ReleaseRequestLog();

// A creation run: the log is open between these two when the run's
// LOGNAME is set.
void OpenRequestLog(const TRequestLogSettings& settings);
void CloseRequestLog();
// The log line and the files-list entry of one freq under the run's
// settings, written at `now`; the list's macros through `listMacros`.
void LogFreq(const TFreq& freq, const TLocalTime& now, const TRequestLogSettings& settings,
             const TListMacroHook& listMacros = {});

// The files-list entry of freq: the name(s) from column 1, the first
// description line from column bbsComment (14 when below 1), 84 columns.
std::string FilesListEntry(const TFreq& freq, int bbsComment, const TListMacroHook& listMacros = {});
// The files-list file for freq: FILES_BBS with the freq's macros, the
// values that come from lists (names, description) stripped of path
// separators and dot-only forms so that a board cannot choose the path.
std::string FilesListName(const TFreq& freq, std::string_view pattern, const TListMacroHook& listMacros = {});

}  // namespace nivra
