/*
 * Stores file requests in the catalog and follows each from written to sent, received or not
 * received. RecordRequests inserts them in one transaction. TRequestWatcher::Update lists the
 * inbound directories, reads what was added to the mailer's log, tests every request not yet
 * received against both, and writes the changed states back in one transaction. Between checks the
 * watcher keeps the directory listings, its place in the log and the highest request id it has
 * tested, so a check with nothing new does little work. Times are milliseconds since the epoch, so
 * that requests, files and log stamps can be compared.
 */
#include "catalog/Requests.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <unordered_set>

#include "catalog/Catalog.h"
#include "catalog/CatalogSql.h"
#include "config/Config.h"
#include "platform/Paths.h"

namespace nivra {

using catalogsql::Statement;

// exit_code may be NULL, for a request without one; a received_size of -1 stands until a file is
// found.
const char* const kRequestSchema =
    "CREATE TABLE request("
    " id INTEGER PRIMARY KEY,"
    " written INTEGER NOT NULL,"
    " board TEXT NOT NULL,"
    " file TEXT NOT NULL,"
    " list TEXT NOT NULL,"
    " line INTEGER NOT NULL,"
    " mode INTEGER NOT NULL,"
    " dest TEXT NOT NULL,"
    " flow TEXT NOT NULL,"
    " exit_code INTEGER,"
    " size INTEGER NOT NULL,"
    " state INTEGER NOT NULL,"
    " changed INTEGER NOT NULL,"
    " received TEXT NOT NULL DEFAULT '',"
    " received_size INTEGER NOT NULL DEFAULT -1);"
    // The open ones are read on every check; the list windows look theirs up.
    "CREATE INDEX request_state ON request(state);"
    "CREATE INDEX request_list ON request(list, line);";

// By its name ("866", "KOI8-R", ...), which stays when the program's own
// numbering of pages changes.
const char* const kRequestPageSchema = "ALTER TABLE request ADD COLUMN page TEXT NOT NULL DEFAULT '866'";

namespace {

// In the order of the stored state numbers, 0 to 3; the queries below write received as 2.
constexpr const char* kStateNames[] = {"written", "sent", "received", "not-received"};

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Changes ASCII letters alone, whatever the locale; other bytes stay as they are, so names in any
// code page can be compared.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// fnmatch reads a bracket as the start of a set, beside the mask's "*" and "?".
bool IsFnmatchPattern(std::string_view name) {
    return HasWildcards(name) || name.find('[') != std::string_view::npos;
}

// The change time is set by the system when the file arrives, while a program may set the
// modification time to the sender's date. 2 s and 345000000 ns give 2345.
int64_t ChangeTimeMs(const struct stat& st) {
    return static_cast<int64_t>(st.st_ctim.tv_sec) * 1000 + st.st_ctim.tv_nsec / 1000000;
}

// The bit is tested in the attribute word, two bytes at offset 186, low byte first.
constexpr uint16_t kMsgSentBit = 1u << 3;
constexpr std::size_t kMsgAttrOffset = 186;

// NETMAIL: the tosser exported the message when it set Sent or removed it.
bool MessageExported(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A message that cannot be opened counts as exported, since it is taken to have been removed.
    if (!in) return true;
    in.seekg(static_cast<std::streamoff>(kMsgAttrOffset));
    unsigned char attr[2] = {0, 0};
    // Too short to hold the attribute word: not exported yet, and looked at again on the next
    // check.
    if (!in.read(reinterpret_cast<char*>(attr), 2)) return false;
    return ((attr[0] | (attr[1] << 8)) & kMsgSentBit) != 0;
}

// BINK: the mailer took the request when the name left the request file
// (binkd removes the whole file after a session).
bool RequestTaken(const std::string& reqPath, const std::string& name) {
    std::ifstream in(reqPath, std::ios::binary);
    // No request file means that the mailer took it whole.
    if (!in) return true;
    const std::string wanted = Upper(name);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        // The name is the first word of the line; what follows the blank is ignored. Without a
        // blank, npos takes the whole line.
        const std::size_t blank = line.find(' ');
        if (Upper(line.substr(0, blank)) == wanted) return false;
    }
    return true;
}

// Reads by position in the order of kColumns, so the two must be changed together.
TRequestRecord ReadRecord(const Statement& s) {
    TRequestRecord r;
    r.id = s.Int(0);
    r.written = s.Int(1);
    r.board = s.Text(2);
    r.file = s.Text(3);
    r.list = s.Text(4);
    r.line = static_cast<int32_t>(s.Int(5));
    r.mode = static_cast<int>(s.Int(6));
    r.dest = s.Text(7);
    r.flow = s.Text(8);
    if (!s.IsNull(9)) r.exitCode = static_cast<int>(s.Int(9));
    r.size = s.Int(10);
    // Keeps a number outside 0 to 3 from becoming a state that kStateNames has no name for.
    r.state = static_cast<TRequestState>(std::clamp<int64_t>(s.Int(11), 0, 3));
    r.changed = s.Int(12);
    r.received = s.Text(13);
    r.receivedSize = s.Int(14);
    // A name that matches no known page leaves the record's default page.
    const std::string page = s.Text(15);
    for (const TCodePage p : kAllCodePages)
        if (page == CodePageName(p)) r.page = p;
    return r;
}

constexpr const char* kColumns =
    "id, written, board, file, list, line, mode, dest, flow, exit_code, size, state, changed, received, "
    "received_size, page";

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

const char* RequestStateName(TRequestState state) { return kStateNames[static_cast<int>(state)]; }

// Case does not matter and a blank counts as a hyphen: "Not received" and "not-received" both give
// state 3.
std::optional<TRequestState> ParseRequestState(std::string_view name) {
    std::string key = Upper(name);
    std::replace(key.begin(), key.end(), ' ', '-');
    for (int i = 0; i < 4; ++i)
        if (key == Upper(kStateNames[i])) return static_cast<TRequestState>(i);
    return std::nullopt;
}

// Local time, with the milliseconds cut off: 1999 shows as second 1.
std::string FormatRequestTime(int64_t ms) {
    const auto t = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// Drops the domain and a point number of zero: "2:5020/200.0@fidonet" gives "2:5020/200", while
// "2:5020/200.10" stays, as it does not end in ".0".
std::string RequestBoardKey(std::string_view address) {
    std::string key(address.substr(0, address.find('@')));
    if (key.size() > 2 && key.ends_with(".0")) key.resize(key.size() - 2);
    return key;
}

namespace {
bool InsertRequest(TCatalog& catalog, Statement& s, TRequestRecord& r);
}  // namespace

// Works on a copy, so that r gets its time and id only if the insert was committed.
bool RecordRequest(TCatalog& catalog, TRequestRecord& r) {
    std::vector<TRequestRecord> one{r};
    if (!RecordRequests(catalog, one)) return false;
    r = one.front();
    return true;
}

// Records all of them or none. After a failure some records may already carry a time and an id
// that are not in the table.
bool RecordRequests(TCatalog& catalog, std::vector<TRequestRecord>& records) {
    if (!catalog.Usable() || catalog.ReadOnly()) return false;
    // IMMEDIATE takes the write lock here, so a busy catalog shows before the first insert and not
    // halfway through.
    if (sqlite3_exec(catalog.Db(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return catalog.Fail(sqlite3_errcode(catalog.Db()));
    Statement s(
        catalog.Db(),
        "INSERT INTO request(written, board, file, list, line, mode, dest, flow, exit_code, size, state, "
        "changed, page) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)");
    bool ok = s.Ok() || catalog.Fail(s.Rc(), s.Error());
    for (TRequestRecord& r : records) {
        if (!ok) break;
        // Zero means now; a time the caller has set is kept.
        if (r.written == 0) r.written = NowMs();
        r.changed = r.written;
        ok = InsertRequest(catalog, s, r);
        // Needed before the next round, and after a failure too, so that the statement is not left
        // active when the rollback runs.
        s.Reset();
    }
    if (ok && sqlite3_exec(catalog.Db(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    // ok is still true here only if the COMMIT failed; earlier failures were reported where they
    // happened.
    if (ok) catalog.Fail(sqlite3_errcode(catalog.Db()));
    sqlite3_exec(catalog.Db(), "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

namespace {

bool InsertRequest(TCatalog& catalog, Statement& s, TRequestRecord& r) {
    s.Bind(1, r.written).Bind(2, r.board).Bind(3, r.file).Bind(4, r.list).Bind(5, int64_t{r.line});
    s.Bind(6, int64_t{r.mode}).Bind(7, r.dest).Bind(8, r.flow);
    if (r.exitCode)
        s.Bind(9, int64_t{*r.exitCode});
    else
        s.BindNull(9);
    s.Bind(10, r.size).Bind(11, int64_t{static_cast<int>(r.state)}).Bind(12, r.changed);
    s.Bind(13, std::string(CodePageName(r.page)));
    if (s.Step() != SQLITE_DONE) return catalog.Fail(s.Rc(), s.Error());
    // Valid because no other insert runs on this connection in between; it must be read before the
    // next record.
    r.id = sqlite3_last_insert_rowid(catalog.Db());
    return true;
}

}  // namespace

// Returns nullopt when the catalog could not be read, and an empty vector when no request matches.
std::optional<std::vector<TRequestRecord>> Requests(TCatalog& catalog, const TRequestFilter& filter) {
    if (!catalog.Usable()) return std::nullopt;
    // A state of -1 or an empty board turns its condition off, so one statement serves every
    // filter. The id settles the order of requests written in the same millisecond.
    const std::string sql =
        std::string("SELECT ") + kColumns +
        " FROM request WHERE (?1 < 0 OR state = ?1) AND (?2 = '' OR board = ?2) ORDER BY written, id";
    Statement s(catalog.Db(), sql.c_str());
    if (!s.Ok()) {
        catalog.Fail(s.Rc(), s.Error());
        return std::nullopt;
    }
    s.Bind(1, filter.state ? int64_t{static_cast<int>(*filter.state)} : int64_t{-1});
    // The filter's address is shortened, the stored board is compared as it stands; a request is
    // found if it was stored under the short form.
    s.Bind(2, filter.board.empty() ? std::string() : RequestBoardKey(filter.board));
    std::vector<TRequestRecord> out;
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) out.push_back(ReadRecord(s));
    if (rc != SQLITE_DONE) {
        catalog.Fail(s.Rc(), s.Error());
        return std::nullopt;
    }
    return out;
}

// An id that is not there is no error: the DELETE then matches nothing and still ends in
// SQLITE_DONE.
bool DeleteRequest(TCatalog& catalog, int64_t id) {
    if (!catalog.Usable() || catalog.ReadOnly()) return false;
    Statement s(catalog.Db(), "DELETE FROM request WHERE id = ?");
    if (!s.Ok()) return catalog.Fail(s.Rc(), s.Error());
    s.Bind(1, id);
    return s.Step() == SQLITE_DONE || catalog.Fail(s.Rc(), s.Error());
}

std::optional<std::vector<TReceivedLine>> ReceivedLines(TCatalog& catalog, const std::string& list) {
    if (!catalog.Usable()) return std::nullopt;
    // SQLite's own upper() changes ASCII letters alone, as Upper does, so both sides fold alike.
    Statement s(catalog.Db(), "SELECT board, line, file FROM request WHERE state = 2 AND upper(list) = ?");
    if (!s.Ok()) {
        catalog.Fail(s.Rc(), s.Error());
        return std::nullopt;
    }
    s.Bind(1, Upper(list));
    std::vector<TReceivedLine> out;
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW)
        out.push_back({s.Text(0), static_cast<int32_t>(s.Int(1)), s.Text(2)});
    if (rc != SQLITE_DONE) {
        catalog.Fail(s.Rc(), s.Error());
        return std::nullopt;
    }
    return out;
}

// The comparison with the board yields 1 or 0, so a list of the request's own board comes first,
// then the one with the highest id. The name is looked up in capitals, which relies on the list
// table holding it that way. Failures give an empty path.
std::string RequestListPath(TCatalog& catalog, const TRequestRecord& record) {
    if (!catalog.Usable() || record.list.empty()) return {};
    Statement s(
        catalog.Db(),
        "SELECT path FROM list WHERE name = ?1 AND path <> '' ORDER BY (board = ?2) DESC, id DESC LIMIT 1");
    if (!s.Ok()) return {};
    s.Bind(1, Upper(record.list)).Bind(2, record.board);
    return s.Step() == SQLITE_ROW ? s.Text(0) : std::string();
}

TRequestWatch RequestWatchSettings() {
    TRequestWatch w;
    if (FindSection("[DIRECTORY]") >= 0) {
        // INBOUND may stand on several lines with several values each; the values are counted from
        // 1.
        for (int key = FindKey("INBOUND"); key >= 0; key = FindNextKey())
            for (int n = 1; n <= GetValueCount(key); ++n)
                if (std::optional<std::string> dir = GetString(key, n)) w.inbound.push_back(*dir);
    }
    if (std::optional<std::string> log = ConfigString("[DIRECTORY]", "MAILERLOG")) w.mailerLog = *log;
    // 24 hours become 86400000 ms. The product is 64-bit, since 1000 hours already exceed 32 bits.
    // Zero, a negative number or no setting keeps the default wait.
    if (std::optional<int32_t> hours = ConfigInt("[FREQ]", "RECEIVEWAIT"); hours && *hours > 0)
        w.waitMs = int64_t{*hours} * 3600 * 1000;
    return w;
}

// Gives the board and end time of a session that went well, or nullopt for any other line. The
// sample line below yields "2:5020/200" and 04 Jan 05:10:22 in local time.
std::optional<std::pair<std::string, int64_t>> BinkdSessionEnd(std::string_view line, int64_t now) {
    // "+ 04 Jan 05:10:22 [1234] done (to 2:5020/200@fidonet, OK, S/R: 0/1 (0/13 bytes))"
    const std::size_t done = line.find("] done (");
    // 17 characters are the two before the stamp and the 15 of the stamp itself, which the substr
    // below relies on.
    if (line.size() < 17 || done == std::string_view::npos) return std::nullopt;
    // 8 is the length of "] done (".
    std::string_view rest = line.substr(done + 8);
    if (rest.starts_with("to "))
        rest.remove_prefix(3);
    else if (rest.starts_with("from "))
        rest.remove_prefix(5);
    else
        return std::nullopt;
    const std::size_t comma = rest.find(',');
    // The text after the address must begin with ", OK"; a session that ended otherwise does not
    // count.
    if (comma == std::string_view::npos || rest.substr(comma).find(", OK") != 0) return std::nullopt;
    std::string board = RequestBoardKey(rest.substr(0, comma));
    int day = 0, hh = 0, mm = 0, ss = 0;
    char month[4] = {};
    const std::string stamp(line.substr(2, 15));
    if (std::sscanf(stamp.c_str(), "%2d %3s %2d:%2d:%2d", &day, month, &hh, &mm, &ss) != 5)
        return std::nullopt;
    int mon = -1;
    for (int i = 0; i < 12; ++i)
        if (std::strcmp(month, kMonths[i]) == 0) mon = i;
    if (mon < 0) return std::nullopt;
    const std::time_t nowSec = static_cast<std::time_t>(now / 1000);
    std::tm local{};
    localtime_r(&nowSec, &local);
    // This year is tried first, then the last: read on 2 January, "31 Dec" would lie almost a year
    // ahead, so it is placed in the year before.
    for (int year = local.tm_year; year >= local.tm_year - 1; --year) {
        std::tm tm{};
        tm.tm_year = year;
        tm.tm_mon = mon;
        tm.tm_mday = day;
        tm.tm_hour = hh;
        tm.tm_min = mm;
        tm.tm_sec = ss;
        // -1 lets mktime work out whether summer time applied on that date.
        tm.tm_isdst = -1;
        const std::time_t t = std::mktime(&tm);
        // A log has no year: a time a day or more ahead is last year's.
        // Its stamps are whole seconds: the session ended by the end of
        // that second (a request written in it came before the end).
        if (t != static_cast<std::time_t>(-1) && int64_t{t} * 1000 <= now + 86400000)
            return std::make_pair(std::move(board), int64_t{t} * 1000 + 999);
    }
    return std::nullopt;
}

// Lists again just the directories whose modification time changed, since adding, removing or
// renaming an entry changes it. Then it rebuilds the name index over all of them and collects the
// files that were not there before.
void TRequestWatcher::ReadInbound() {
    for (const std::string& dir : watch_.inbound) {
        struct stat st {};
        TDirCache& cache = dirs_[dir];
        const int64_t mtime = ::stat(dir.c_str(), &st) == 0
                                  ? static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec
                                  : -2;
        // A directory that cannot be examined has the time -2: its files are dropped once, and it
        // is then skipped until it can be examined again.
        if (mtime == cache.mtime) continue;
        cache.mtime = mtime;
        std::unordered_set<std::string> before;
        // Takes the old names out of the list, which is cleared right after.
        for (TInboundFile& f : cache.files) before.insert(std::move(f.name));
        cache.files.clear();
        cache.fresh.clear();
        inboundChanged_ = true;
        DIR* d = mtime == -2 ? nullptr : ::opendir(dir.c_str());
        if (!d) continue;
        while (const dirent* e = ::readdir(d)) {
            // Links, and entries whose type the file system does not tell, pass here; the stat in
            // Update decides on them.
            if (e->d_type != DT_REG && e->d_type != DT_UNKNOWN && e->d_type != DT_LNK) continue;
            if (e->d_name[0] == '.') continue;
            // The index the file is about to get. A pointer would not do, as the vector may move
            // while it grows.
            if (before.count(e->d_name) == 0) cache.fresh.push_back(cache.files.size());
            cache.files.push_back({e->d_name, Upper(e->d_name), dir});
        }
        ::closedir(d);
    }
    if (!inboundChanged_) return;
    // Both hold pointers into the cached file lists, which a new listing replaces, so they are
    // rebuilt whenever one directory has changed.
    byName_.clear();
    fresh_.clear();
    for (auto& [dir, cache] : dirs_) {
        for (const TInboundFile& f : cache.files) byName_.emplace(f.upper, &f);
        for (std::size_t i : cache.fresh) fresh_.push_back(&cache.files[i]);
        cache.fresh.clear();
    }
}

// Reads on from logOffset_ and files the end of each good session under its board. A log that
// cannot be examined keeps its place for the next check.
void TRequestWatcher::ReadLog(int64_t now) {
    if (watch_.mailerLog.empty()) return;
    struct stat st {};
    if (::stat(watch_.mailerLog.c_str(), &st) != 0) return;
    // A rotated or truncated log is read from its start.
    if (static_cast<int64_t>(st.st_ino) != logInode_ || st.st_size < logOffset_) {
        logInode_ = static_cast<int64_t>(st.st_ino);
        logOffset_ = 0;
    }
    if (st.st_size == logOffset_) return;
    std::ifstream in(watch_.mailerLog, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(logOffset_));
    std::string line;
    while (std::getline(in, line)) {
        if (in.eof()) break;  // a line still being written: read again next time
        // Adds the newline that getline removed: an 80-byte line at offset 100 leaves 181. The
        // binary mode keeps a carriage return in the line, so it is counted too.
        logOffset_ += static_cast<int64_t>(line.size()) + 1;
        if (auto end = BinkdSessionEnd(line, now)) sessionEnds_[end->first].push_back(end->second);
    }
}

// The latest session end later than `after`, or 0 if there is none.
int64_t TRequestWatcher::SessionEndAfter(const std::string& board, int64_t after) const {
    auto it = sessionEnds_.find(RequestBoardKey(board));
    if (it == sessionEnds_.end()) return 0;
    int64_t best = 0;
    for (int64_t t : it->second)
        if (t > after) best = std::max(best, t);
    return best;
}

// Update at most once in everyMs; sooner calls return 0. It does not wait for another program's
// lock, so a caller that polls is not held up by it.
std::optional<int> TRequestWatcher::Poll(TCatalog& catalog, int64_t everyMs, int64_t now) {
    if (now == 0) now = NowMs();
    if (lastPoll_ != 0 && now - lastPoll_ < everyMs) return 0;
    waitForLock_ = false;
    const std::optional<int> changed = Update(catalog, now);
    waitForLock_ = true;
    return changed;
}

// Returns how many requests changed state, or nullopt on failure. The order of the tests matters:
// a matching file is looked for first, so a request whose file arrived becomes Received even if
// the session is over or the wait has run out.
std::optional<int> TRequestWatcher::Update(TCatalog& catalog, int64_t now) {
    if (now == 0) now = NowMs();
    // Set before anything can fail, so that Poll keeps its interval after a failure too.
    lastPoll_ = now;
    if (!catalog.Usable()) return std::nullopt;
    ReadInbound();
    ReadLog(now);
    // Requests marked not received are read as well, so a file that comes late still turns them to
    // received.
    Statement open(catalog.Db(),
                   (std::string("SELECT ") + kColumns + " FROM request WHERE state <> 2").c_str());
    if (!open.Ok()) {
        catalog.Fail(open.Rc(), open.Error());
        return std::nullopt;
    }
    // Collected first and written after the loop, so the table does not change under the running
    // SELECT.
    std::vector<TRequestRecord> changed;
    int rc;
    while ((rc = open.Step()) == SQLITE_ROW) {
        TRequestRecord r = ReadRecord(open);
        const TRequestState before = r.state;
        // Received: the newest matching file that arrived after the request.
        auto consider = [&](const TInboundFile& f) {
            struct stat st {};
            const std::string path = f.dir + "/" + f.name;
            // stat follows links, so a link to a regular file counts. A file changed in the very
            // millisecond of the request does not.
            if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ChangeTimeMs(st) <= r.written)
                return;
            r.state = TRequestState::Received;
            r.received = path;
            r.receivedSize = st.st_size;
        };
        // A request the last check saw has seen every file but the fresh.
        const bool seen = r.id <= checkedUpTo_;
        // Nothing new to match; the tests below still run, as they depend on the request's own
        // file, the log and the clock.
        if (seen && !inboundChanged_) {
        } else if (IsFnmatchPattern(r.file)) {
            // FNM_CASEFOLD ignores case, so "*.zip" finds FOO.ZIP.
            auto match = [&](const TInboundFile& f) {
                if (::fnmatch(r.file.c_str(), f.name.c_str(), FNM_CASEFOLD) == 0) consider(f);
            };
            if (seen) {
                for (const TInboundFile* f : fresh_) match(*f);
            } else {
                for (const auto& [upper, f] : byName_) match(*f);
            }
        } else {
            auto [first, last] = byName_.equal_range(Upper(r.file));
            for (auto it = first; it != last; ++it) consider(*it->second);
        }
        // Each mode has its own sign of being sent; a request of another mode, or a command
        // without exit code 0, stays written until its file arrives.
        if (r.state == TRequestState::Written) {
            const bool sent = (r.mode == rmBink && RequestTaken(r.dest, r.file)) ||
                              (r.mode == rmNetmail && MessageExported(r.dest)) ||
                              (r.mode == rmExec && r.exitCode == 0);
            if (sent) r.state = TRequestState::Sent;
        }
        // Not an else: a request found sent just now can become not received in the same check, if
        // a session has ended since it was written. A waitMs of 0 turns the time limit off.
        if (r.state == TRequestState::Sent) {
            const bool sessionOver = SessionEndAfter(r.board, r.written) != 0;
            const bool waitedOut = watch_.waitMs > 0 && now - r.written >= watch_.waitMs;
            if (sessionOver || waitedOut) r.state = TRequestState::NotReceived;
        }
        checkedUpTo_ = std::max(checkedUpTo_, r.id);
        if (r.state != before) changed.push_back(std::move(r));
    }
    if (rc != SQLITE_DONE) {
        catalog.Fail(open.Rc(), open.Error());
        return std::nullopt;
    }
    // Every open request has now been tested against the new files.
    inboundChanged_ = false;
    fresh_.clear();
    // With a read-only catalog the changes are counted but not stored.
    if (changed.empty() || catalog.ReadOnly()) return static_cast<int>(changed.size());
    // A timeout of 0 makes BEGIN return SQLITE_BUSY at once. The default is put back right after
    // it, whatever the result, for the other users of the connection.
    if (!waitForLock_) sqlite3_busy_timeout(catalog.Db(), 0);
    const int begun = sqlite3_exec(catalog.Db(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (!waitForLock_) sqlite3_busy_timeout(catalog.Db(), TCatalogOptions{}.busyMs);
    if (begun == SQLITE_BUSY && !waitForLock_) {
        // Another program writes: everything is looked at again next time,
        // since what was found now is not on record.
        checkedUpTo_ = 0;
        // With checkedUpTo_ at 0 no request counts as seen, so the next check goes through the
        // whole name index and not just fresh_, which was emptied above.
        inboundChanged_ = true;
        return 0;
    }
    if (begun != SQLITE_OK) {
        catalog.Fail(sqlite3_errcode(catalog.Db()));
        return std::nullopt;
    }
    Statement set(catalog.Db(),
                  "UPDATE request SET state = ?, changed = ?, received = ?, received_size = ? WHERE id = ?");
    for (const TRequestRecord& r : changed) {
        // A request that became sent or not received writes its received path and size back as
        // they were read.
        set.Bind(1, int64_t{static_cast<int>(r.state)})
            .Bind(2, now)
            .Bind(3, r.received)
            .Bind(4, r.receivedSize);
        set.Bind(5, r.id);
        if (set.Step() != SQLITE_DONE) {
            catalog.Fail(set.Rc(), set.Error());
            sqlite3_exec(catalog.Db(), "ROLLBACK", nullptr, nullptr, nullptr);
            return std::nullopt;
        }
        set.Reset();
    }
    // A failed COMMIT can leave the transaction open; the rollback ends it, so that the next BEGIN
    // can succeed.
    if (sqlite3_exec(catalog.Db(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        catalog.Fail(sqlite3_errcode(catalog.Db()));
        sqlite3_exec(catalog.Db(), "ROLLBACK", nullptr, nullptr, nullptr);
        return std::nullopt;
    }
    return static_cast<int>(changed.size());
}

}  // namespace nivra
