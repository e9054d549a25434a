#pragma once
// The request history: every freq this user's programs wrote, and what
// became of it, in the catalog's database. States follow what the peers
// did, read from cheap signs on disk: the request file or message (gone,
// or its Sent bit set), the inbound directories (a file of that name whose
// status changed after the request was written: binkd sets the sender's
// time as the modification time, so only the status change time tells when
// a file arrived), the mailer's log (a session with the board ended).
//
// Like the rest of the catalog nothing here may stop the program: calls
// report failure by their result and the catalog's Why().

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/CodePages.h"

namespace nivra {

class TCatalog;

enum class TRequestState : int { Written = 0, Sent = 1, Received = 2, NotReceived = 3 };

// "written", "sent", "received", "not-received".
const char* RequestStateName(TRequestState state);
// The state of a name as above (case-blind; "not received" too).
std::optional<TRequestState> ParseRequestState(std::string_view name);

// Request modes as the freq settings number them.
enum : int { rmNetmail = 1, rmBink = 2, rmExec = 3 };

struct TRequestRecord {
    int64_t id = 0;
    int64_t written = 0;  // milliseconds since the epoch
    std::string board;    // formatted address
    std::string file;     // as requested; may hold wildcards
    std::string list;     // the list it was tagged in ("" by hand)
    int32_t line = -1;    // from 0; -1 by hand
    int mode = rmNetmail;
    std::string dest;             // the message, the .req file, or the command
    std::string flow;             // BINK: the flow file
    std::optional<int> exitCode;  // EXEC
    int64_t size = 0;             // as the list gave it; 0 unknown
    TRequestState state = TRequestState::Written;
    int64_t changed = 0;   // when the state was last changed (ms)
    std::string received;  // the file that arrived
    int64_t receivedSize = -1;
    TCodePage page = TCodePage::Cp866;  // the list's: how `file` reads
};

// Records a request just written (id, changed are set by it). False on failure.
bool RecordRequest(TCatalog& catalog, TRequestRecord& record);
// Records several in one transaction: all or none.
bool RecordRequests(TCatalog& catalog, std::vector<TRequestRecord>& records);

struct TRequestFilter {
    std::optional<TRequestState> state;
    std::string board;  // "" every board
};
// The history, oldest first.
std::optional<std::vector<TRequestRecord>> Requests(TCatalog& catalog, const TRequestFilter& filter = {});
bool DeleteRequest(TCatalog& catalog, int64_t id);
// The received requests of the list named `list` (any case): board, line
// and file, for the list windows' colour.
struct TReceivedLine {
    std::string board;
    int32_t line = -1;
    std::string file;
};
std::optional<std::vector<TReceivedLine>> ReceivedLines(TCatalog& catalog, const std::string& list);
// Where the request's list was last opened (the catalog's lists): that
// name's list of the request's board, else of any board; "" unknown.
std::string RequestListPath(TCatalog& catalog, const TRequestRecord& record);

// Where the peers' signs are read.
struct TRequestWatch {
    std::vector<std::string> inbound;  // [DIRECTORY] INBOUND, one or more
    std::string mailerLog;             // [DIRECTORY] MAILERLOG, binkd's log
    int64_t waitMs = 0;                // [FREQ] RECEIVEWAIT hours: sent this long, not received; 0 never
};
// From the configuration: the owner's thread.
TRequestWatch RequestWatchSettings();

// What one program remembers between checks, so that an unchanged
// directory or log costs one stat.
class TRequestWatcher {
public:
    explicit TRequestWatcher(TRequestWatch watch) : watch_(std::move(watch)) {}
    // Brings the states of the open requests up to date at `now` (ms; 0:
    // the clock's). Returns how many changed, or nullopt on a catalog
    // failure.
    std::optional<int> Update(TCatalog& catalog, int64_t now = 0);
    // As Update, at most once per `everyMs` (idle time), and without
    // waiting for another program's write: while one holds the catalog,
    // the states are written on a later poll (0 changed meanwhile).
    std::optional<int> Poll(TCatalog& catalog, int64_t everyMs, int64_t now = 0);
    const TRequestWatch& Watch() const { return watch_; }

    struct TInboundFile {
        std::string name;
        std::string upper;
        std::string dir;
    };
    struct TDirCache {
        int64_t mtime = -1;  // ns; -1 never read
        std::vector<TInboundFile> files;
        std::vector<std::size_t> fresh;  // indexes into files: new since the listing before
    };

private:
    void ReadInbound();
    void ReadLog(int64_t now);
    // The latest end of a session with board after `after` (ms), or 0.
    int64_t SessionEndAfter(const std::string& board, int64_t after) const;

    TRequestWatch watch_;
    std::unordered_map<std::string, TDirCache> dirs_;
    std::unordered_multimap<std::string, const TInboundFile*> byName_;
    // Names that came into a directory since the last check: a request
    // checked before is matched against these alone.
    std::vector<const TInboundFile*> fresh_;
    int64_t checkedUpTo_ = 0;  // the highest request id the last check saw
    bool inboundChanged_ = true;
    int64_t logOffset_ = 0;
    int64_t logInode_ = -1;
    std::unordered_map<std::string, std::vector<int64_t>> sessionEnds_;  // board -> ends (ms)
    int64_t lastPoll_ = 0;
    bool waitForLock_ = true;
};

// A binkd log line's end of a session: the board ("2:5020/200", no
// domain, no ".0") and when (ms, the year taken so that it is not in the
// future of `now`). nullopt for any other line.
std::optional<std::pair<std::string, int64_t>> BinkdSessionEnd(std::string_view line, int64_t now);
// "YYYY-MM-DD HH:MM:SS", local, of a time in ms.
std::string FormatRequestTime(int64_t ms);
// A board's address as the log and the history compare it.
std::string RequestBoardKey(std::string_view address);

}  // namespace nivra
