#include "catalog/Catalog.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <string_view>
#include <unordered_set>

#include "catalog/CatalogSql.h"
#include "config/Config.h"
#include "config/Strings.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/StateDir.h"

namespace nivra {
namespace {

using catalogsql::Reason;
using catalogsql::Statement;

// The entry table has no rowid: its key is the table, so a distinct entry
// costs one record (about 45 bytes for a DOS-style name) and no index.
const char* const kSchema1 =
    "CREATE TABLE list("
    " id INTEGER PRIMARY KEY,"
    " board TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " path TEXT NOT NULL DEFAULT '',"
    " UNIQUE(board, name));"
    "CREATE TABLE version("
    " id INTEGER PRIMARY KEY,"
    " list INTEGER NOT NULL REFERENCES list(id),"
    " crc INTEGER NOT NULL,"
    " seen INTEGER NOT NULL,"
    " UNIQUE(list, crc));"
    "CREATE TABLE entry("
    " list INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " size INTEGER NOT NULL,"
    " date TEXT NOT NULL,"
    " digest INTEGER NOT NULL,"
    " first_version INTEGER NOT NULL,"
    " last_version INTEGER NOT NULL,"
    " line INTEGER NOT NULL,"
    " PRIMARY KEY(list, name, size, date)) WITHOUT ROWID;"
    // The areas of each list's newest version, for naming a new file's area.
    "CREATE TABLE area("
    " list INTEGER NOT NULL,"
    " first_line INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " PRIMARY KEY(list, first_line)) WITHOUT ROWID;";

// Entries between two looks at the cancel flag.
constexpr std::size_t kCancelStep = 4096;

// Folds only a to z, so bytes outside ASCII stay as they are whatever the locale: "Files.bbs"
// becomes "FILES.BBS". Compare and Record must both go through it, and a change here would no
// longer find the list rows already stored.
std::string ListKey(const std::string& name) {
    std::string key = name;
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

// An entry's identity as a 64-bit hash (FNV-1a over name, size and date):
// comparing a large list takes one set of numbers, not of strings. Two
// entries of one board's list sharing a hash (about 1 in 10^7 for a list
// of a million) would hide one new file, never invent one.
uint64_t EntryKey(std::string_view name, int64_t size, std::string_view date) {
    // These keys live only in memory during Compare and are not stored, so the hash can change
    // without a schema step.
    uint64_t h = 14695981039346656037ull;
    auto add = [&](unsigned char c) {
        h ^= c;
        h *= 1099511628211ull;
    };
    for (char c : name) add(static_cast<unsigned char>(c));
    // The separator marks where the name ends, so that a name's last byte cannot pass for the
    // first byte of the size.
    add(0x1F);
    // Shifting feeds the low byte first on any machine: size 258 gives 2, 1 and then six zeros.
    for (int i = 0; i < 8; ++i) add(static_cast<unsigned char>(static_cast<uint64_t>(size) >> (8 * i)));
    add(0x1F);
    for (char c : date) add(static_cast<unsigned char>(c));
    return h;
}

}  // namespace

// Steps must stand in ascending version order: Migrate takes the last one as the newest version it
// knows and runs them as they come.
const std::vector<TCatalogMigration>& CatalogMigrations() {
    static const std::vector<TCatalogMigration> steps = {
        {1, kSchema1}, {2, kRequestSchema}, {3, kRequestPageSchema}};
    return steps;
}

// Every failure returns the object too, with the reason set, so callers test Usable() and not the
// pointer.
std::unique_ptr<TCatalog> TCatalog::Open(const std::string& path, const TCatalogOptions& options) {
    std::unique_ptr<TCatalog> c(new TCatalog);
    c->path_ = path;
    // A directory that cannot be made leaves the open below to fail and say so.
    static_cast<void>(MakeDirectories(DirName(path)));
    // The owner's write bit counts even for root, who could write anyway:
    // a catalog made read-only is meant to stay as it is.
    struct stat st {};
    // A path that does not exist yet fails the stat and stays writable, so the open creates the
    // file.
    if (::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0) c->readOnly_ = true;
    const int flags = c->readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path.c_str(), &c->db_, flags, nullptr);
    // SQLite usually hands back a connection even when opening fails; Fail reads the message from
    // it and the destructor closes it.
    if (rc != SQLITE_OK) {
        c->Fail(rc);
        return c;
    }
    sqlite3_busy_timeout(c->db_, options.busyMs);
    // Switching the journal mode writes to the file, so a read-only catalog keeps the mode it has.
    if (!c->readOnly_ && !c->Exec("PRAGMA journal_mode=WAL")) return c;
    if (!c->Exec("PRAGMA synchronous=NORMAL")) return c;
    if (options.maxPages > 0 &&
        !c->Exec(("PRAGMA max_page_count=" + std::to_string(options.maxPages)).c_str()))
        return c;
    c->Migrate(options.migrations ? *options.migrations : CatalogMigrations());
    // Sets a reason without the failed flag: Compare goes on working, while Record returns false
    // and Why() can explain it.
    if (c->readOnly_ && c->Usable()) c->why_ = "the catalog is read-only";
    return c;
}

// Closing a null connection does nothing. The v2 call also tolerates statements still open on the
// connection that Db() gave out, and frees it after the last of them is finalized.
TCatalog::~TCatalog() { sqlite3_close_v2(db_); }

// Returns false so that callers can fail and return in one expression. The failed flag is not
// cleared anywhere, so one call ends the use of this object.
bool TCatalog::Fail(int rc, const std::string& message) {
    failed_ = true;
    why_ = Reason(rc, message.empty() && db_ ? std::string(sqlite3_errmsg(db_)) : message);
    // Which file: the operator names it in the settings, and a wrong one
    // is fixed there.
    if ((rc & 0xFF) == SQLITE_CANTOPEN) why_ += ": " + path_;
    return false;
}

// An error here marks the whole catalog failed. Rollbacks therefore call sqlite3_exec directly, so
// that their own result cannot replace the first reason.
bool TCatalog::Exec(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK || Fail(rc);
}

// Each step commits by itself: a file at version 1 skips step 1 and runs 2 and 3, and if 3 fails
// it stays at 2 and the next open resumes there.
bool TCatalog::Migrate(const std::vector<TCatalogMigration>& steps) {
    Statement get(db_, "PRAGMA user_version");
    if (!get.Ok()) return Fail(get.Rc(), get.Error());
    if (get.Step() != SQLITE_ROW) return Fail(get.Rc(), get.Error());
    // A newly created database reports 0, so every step runs on it.
    version_ = static_cast<int>(get.Int(0));
    const int latest = steps.empty() ? 0 : steps.back().version;
    if (version_ > latest) {
        failed_ = true;
        why_ = "the catalog was written by a newer version of the program";
        return false;
    }
    for (const TCatalogMigration& step : steps) {
        if (step.version <= version_) continue;
        // Reached only when a step is still due, so a read-only file that is up to date passes.
        if (readOnly_) {
            failed_ = true;
            why_ = "the catalog is read-only and of an older kind";
            return false;
        }
        // Another program may be bringing the same file up to date: the
        // version is read again under the write lock.
        if (!Exec("BEGIN IMMEDIATE")) return false;
        Statement again(db_, "PRAGMA user_version");
        if (again.Step() != SQLITE_ROW) {
            Fail(again.Rc(), again.Error());
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        // Another connection ran this step while we waited for the lock. Taking over its version
        // also skips any later steps it has done.
        if (again.Int(0) >= step.version) {
            version_ = static_cast<int>(again.Int(0));
            if (!Exec("COMMIT")) return false;
            continue;
        }
        const std::string sql =
            std::string(step.sql) + ";PRAGMA user_version=" + std::to_string(step.version);
        if (!Exec(sql.c_str()) || !Exec("COMMIT")) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        version_ = step.version;
    }
    return true;
}

// Works in two passes: under the transaction it collects a set of entry keys per board, then it
// tests the list's entries against those sets. A result with known false means there was no
// earlier version to compare with, while nullopt means failure.
std::optional<TCatalogMarks> TCatalog::Compare(const TCatalogList& list, std::optional<int64_t> since,
                                               int64_t now) {
    if (now == 0) now = static_cast<int64_t>(std::time(nullptr));
    if (!Usable()) return std::nullopt;
    // One read transaction: the versions and entries read belong together
    // even while another program records.
    if (!Exec("BEGIN")) return std::nullopt;
    TCatalogMarks marks;
    const std::string name = ListKey(list.name);
    Statement findList(db_, "SELECT id FROM list WHERE board=? AND name=?");
    // Two scalar subqueries always give exactly one row, with NULL where nothing matches, so any
    // other result of the step is an error.
    Statement findVersion(db_,
                          "SELECT (SELECT id FROM version WHERE list=?1 AND crc=?2),"
                          " (SELECT min(id) FROM version WHERE list=?1)");
    Statement prevSeen(db_, "SELECT max(seen) FROM version WHERE list=?1 AND id<?2");
    Statement keysOf(db_, "SELECT name, size, date FROM entry WHERE list=?");
    Statement keysFirst(db_, "SELECT name, size, date FROM entry WHERE list=? AND first_version=?");
    // Entries of the first version are left out however recent they are, since a list's first
    // sight brings nothing new.
    Statement keysSince(db_,
                        "SELECT e.name, e.size, e.date FROM entry e JOIN version v ON v.id=e.first_version"
                        " WHERE e.list=?1 AND e.first_version<>?2 AND v.seen>=?3");
    for (Statement* s : {&findList, &findVersion, &prevSeen, &keysOf, &keysFirst, &keysSince})
        if (!s->Ok()) {
            Fail(s->Rc(), s->Error());
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return std::nullopt;
        }
    // Errors inside the loop are only noted, so that the transaction is ended in one place before
    // Fail is called.
    int failedRc = SQLITE_OK;
    std::string failedMessage;
    auto readKeys = [&](Statement& s, std::unordered_set<uint64_t>& into) {
        int rc;
        while ((rc = s.Step()) == SQLITE_ROW) into.insert(EntryKey(s.View(0), s.Int(1), s.View(2)));
        if (rc != SQLITE_DONE) {
            failedRc = rc;
            failedMessage = s.Error();
        }
        s.Reset();
    };
    // Per board: the keys of the new entries or, for an unrecorded version
    // (newIsUnknown), the keys known before, anything else being new.
    std::vector<std::unordered_set<uint64_t>> keys(list.boards.size());
    if (keys.size() == 1) keys[0].reserve(list.entries.size());
    std::vector<bool> newIsUnknown(list.boards.size(), false);
    for (std::size_t b = 0; b < list.boards.size() && failedRc == SQLITE_OK; ++b) {
        findList.Bind(1, list.boards[b]).Bind(2, name);
        const int rc = findList.Step();
        if (rc != SQLITE_ROW) {
            if (rc != SQLITE_DONE) {
                failedRc = rc;
                failedMessage = findList.Error();
            }
            findList.Reset();
            // A board without this list keeps an empty set and newIsUnknown false, so none of its
            // entries is marked below.
            continue;
        }
        const int64_t lid = findList.Int(0);
        findList.Reset();
        findVersion.Bind(1, lid).Bind(2, static_cast<int64_t>(list.crc));
        if (findVersion.Step() != SQLITE_ROW) {
            failedRc = findVersion.Rc();
            failedMessage = findVersion.Error();
            break;
        }
        const bool recorded = !findVersion.IsNull(0);
        const int64_t vid = findVersion.Int(0);
        const bool anyVersion = !findVersion.IsNull(1);
        const int64_t first = findVersion.Int(1);
        findVersion.Reset();
        if (!anyVersion) continue;
        // Version ids grow in the order of recording. With versions 5 and 9 stored, the CRC of 5
        // has nothing earlier, while that of 9, or one not stored, has.
        const bool earlier = !recorded || vid != first;
        if (earlier) marks.known = true;
        if (!earlier) continue;
        // An unrecorded version comes after all stored ones, so the largest id lets every stored
        // version count as earlier.
        prevSeen.Bind(1, lid).Bind(2, recorded ? vid : INT64_MAX);
        // With several boards the latest of their times is kept.
        if (prevSeen.Step() == SQLITE_ROW && !prevSeen.IsNull(0))
            marks.since = std::max(marks.since, prevSeen.Int(0));
        prevSeen.Reset();
        if (since) {
            // This may also bring keys of entries that are not in the list at hand; they do no
            // harm, as only the list's own entries are tested at the end.
            keysSince.Bind(1, lid).Bind(2, first).Bind(3, *since);
            readKeys(keysSince, keys[b]);
            // When `since` lies after `now`, entries first seen now are too old to count, so they
            // are not added.
            if (!recorded && *since <= now) {
                // This version's entries the catalog lacks are first seen
                // now.
                std::unordered_set<uint64_t> known;
                keysOf.Bind(1, lid);
                readKeys(keysOf, known);
                for (const TCatalogEntry& e : list.entries)
                    if (e.board == b && !known.count(EntryKey(e.name, e.size, e.date)))
                        keys[b].insert(EntryKey(e.name, e.size, e.date));
            }
        } else if (recorded) {
            keysFirst.Bind(1, lid).Bind(2, vid);
            readKeys(keysFirst, keys[b]);
        } else {
            // Holds the known entries instead of the new ones, which spares a second set; the flag
            // turns the test round at the end.
            keysOf.Bind(1, lid);
            readKeys(keysOf, keys[b]);
            newIsUnknown[b] = true;
        }
    }
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (failedRc != SQLITE_OK) {
        Fail(failedRc, failedMessage);
        return std::nullopt;
    }
    if (!marks.known) return marks;
    for (const TCatalogEntry& e : list.entries) {
        if (e.board >= keys.size()) continue;
        const bool listed = keys[e.board].count(EntryKey(e.name, e.size, e.date)) > 0;
        // For a recorded version, being in the set means new (true against false). For an
        // unrecorded one, being absent means new (false against true).
        if (listed != newIsUnknown[e.board]) marks.lines.push_back(e.line);
    }
    // Entries need not come in line order, and the result promises ascending lines.
    std::sort(marks.lines.begin(), marks.lines.end());
    return marks;
}

// Stores the list and version rows of every board first, because the entries need their ids, then
// the entries. Until the final commit each way out rolls everything back.
bool TCatalog::Record(const TCatalogList& list, int64_t now, const std::atomic<bool>* cancel) {
    if (!Usable()) return false;
    if (readOnly_) return false;
    // Takes the write lock at once, so that no other program can add a version between finding the
    // newest one and writing by it.
    if (!Exec("BEGIN IMMEDIATE")) return false;
    // The reason is taken before the rollback clears the connection's message.
    auto rollback = [&](int rc, const std::string& message = {}) {
        // SQLITE_OK stands for a cancel: the work is undone, but the catalog stays usable and no
        // reason is set.
        if (rc != SQLITE_OK) Fail(rc, message);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    const std::string name = ListKey(list.name);
    // The update keeps the row and its id, on which versions and entries hang, and changes only
    // the path.
    Statement putList(db_,
                      "INSERT INTO list(board, name, path) VALUES(?1, ?2, ?3)"
                      " ON CONFLICT(board, name) DO UPDATE SET path=excluded.path");
    Statement getList(db_, "SELECT id FROM list WHERE board=? AND name=?");
    // A CRC already stored for this list is ignored, so opening it again keeps the time it was
    // first seen.
    Statement putVersion(db_, "INSERT OR IGNORE INTO version(list, crc, seen) VALUES(?, ?, ?)");
    // The second column is 1 when the version found is the list's newest.
    Statement getVersion(
        db_,
        "SELECT id, id=(SELECT max(id) FROM version WHERE list=?1) FROM version WHERE list=?1 AND crc=?2");
    Statement dropAreas(db_, "DELETE FROM area WHERE list=?");
    Statement putArea(db_, "INSERT OR REPLACE INTO area(list, first_line, name) VALUES(?, ?, ?)");
    // An older version opened again leaves the entries as the newer one
    // had them.
    Statement putEntry(db_,
                       "INSERT INTO entry(list, name, size, date, digest, first_version, last_version, line)"
                       " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?6, ?7)"
                       " ON CONFLICT(list, name, size, date) DO UPDATE"
                       " SET last_version=excluded.last_version, digest=excluded.digest, line=excluded.line"
                       " WHERE excluded.last_version>=entry.last_version");
    for (Statement* s : {&putList, &getList, &putVersion, &getVersion, &dropAreas, &putArea, &putEntry})
        if (!s->Ok()) return rollback(s->Rc(), s->Error());
    std::vector<int64_t> listIds(list.boards.size()), versionIds(list.boards.size());
    for (std::size_t b = 0; b < list.boards.size(); ++b) {
        putList.Bind(1, list.boards[b]).Bind(2, name).Bind(3, list.path);
        if (putList.Step() != SQLITE_DONE) return rollback(putList.Rc(), putList.Error());
        putList.Reset();
        getList.Bind(1, list.boards[b]).Bind(2, name);
        if (getList.Step() != SQLITE_ROW) return rollback(getList.Rc(), getList.Error());
        listIds[b] = getList.Int(0);
        getList.Reset();
        putVersion.Bind(1, listIds[b]).Bind(2, static_cast<int64_t>(list.crc)).Bind(3, now);
        if (putVersion.Step() != SQLITE_DONE) return rollback(putVersion.Rc(), putVersion.Error());
        putVersion.Reset();
        getVersion.Bind(1, listIds[b]).Bind(2, static_cast<int64_t>(list.crc));
        if (getVersion.Step() != SQLITE_ROW) return rollback(getVersion.Rc(), getVersion.Error());
        versionIds[b] = getVersion.Int(0);
        const bool newest = getVersion.Int(1) != 0;
        getVersion.Reset();
        // An older version opened again must not replace the areas, which belong to the newest
        // one.
        if (!newest) continue;
        // All old rows go first; otherwise areas the new version no longer has would stay and name
        // its files wrongly.
        dropAreas.Bind(1, listIds[b]);
        if (dropAreas.Step() != SQLITE_DONE) return rollback(dropAreas.Rc(), dropAreas.Error());
        dropAreas.Reset();
        for (const auto& [firstLine, areaName] : list.areas) {
            putArea.Bind(1, listIds[b]).Bind(2, firstLine).Bind(3, areaName);
            if (putArea.Step() != SQLITE_DONE) return rollback(putArea.Rc(), putArea.Error());
            putArea.Reset();
        }
    }
    // In key order the pages fill up as they would by appending, which
    // keeps the catalog small.
    std::vector<std::size_t> order(list.entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const TCatalogEntry& x = list.entries[a];
        const TCatalogEntry& y = list.entries[b];
        // The key begins with the list id, and ids need not follow the boards' order: if boards 0
        // and 1 have ids 7 and 3, the entries of board 1 go first.
        if (x.board != y.board) return listIds[x.board] < listIds[y.board];
        if (x.name != y.name) return x.name < y.name;
        if (x.size != y.size) return x.size < y.size;
        return x.date < y.date;
    });
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Looks at the flag at entries 0, 4096, 8192 and so on, which keeps the cost low. A cancel
        // after the last look no longer stops the commit.
        if (cancel && i % kCancelStep == 0 && cancel->load()) return rollback(SQLITE_OK);
        const TCatalogEntry& e = list.entries[order[i]];
        if (e.board >= list.boards.size()) continue;
        // The version id fills both first and last version on insert, while a row already there
        // keeps its first version. The digest goes through a signed 32-bit value, so 0xFFFFFFFF is
        // stored as -1; code reading it back must cast to unsigned.
        putEntry.Bind(1, listIds[e.board])
            .Bind(2, e.name)
            .Bind(3, e.size)
            .Bind(4, e.date)
            .Bind(5, static_cast<int64_t>(static_cast<int32_t>(e.digest)))
            .Bind(6, versionIds[e.board])
            .Bind(7, e.line);
        if (putEntry.Step() != SQLITE_DONE) return rollback(putEntry.Rc(), putEntry.Error());
        putEntry.Reset();
    }
    // Not through Exec, because a failed commit must also be rolled back; the lambda takes the
    // reason first.
    const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rollback(rc);
    return true;
}

std::optional<std::vector<TNewFile>> TCatalog::NewFiles(std::optional<int64_t> since) {
    if (!Usable()) return std::nullopt;
    Statement q(db_,
                "WITH lv AS (SELECT list, min(id) AS first, max(id) AS last FROM version GROUP BY list)"
                " SELECT l.board, l.name, l.path, e.line, e.name, e.size, e.date, v.seen,"
                " (SELECT a.name FROM area a WHERE a.list=e.list AND a.first_line<=e.line"
                "  ORDER BY a.first_line DESC LIMIT 1)"
                " FROM lv JOIN list l ON l.id=lv.list JOIN entry e ON e.list=lv.list"
                " JOIN version v ON v.id=e.first_version"
                " WHERE e.first_version<>lv.first AND e.last_version=lv.last"
                " AND (CASE WHEN ?1 IS NULL THEN e.first_version=lv.last ELSE v.seen>=?1 END)"
                " ORDER BY l.board, l.name, e.line");
    if (!q.Ok()) {
        Fail(q.Rc(), q.Error());
        return std::nullopt;
    }
    // The parameter is used as a switch too: NULL selects the newest version's entries, a number
    // selects by time.
    if (since)
        q.Bind(1, *since);
    else
        q.BindNull(1);
    std::vector<TNewFile> out;
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) {
        TNewFile f;
        f.board = q.Text(0);
        f.list = q.Text(1);
        f.path = q.Text(2);
        f.line = static_cast<int32_t>(q.Int(3));
        f.name = q.Text(4);
        f.size = q.Int(5);
        f.date = q.Text(6);
        f.seen = q.Int(7);
        f.area = q.Text(8);
        out.push_back(std::move(f));
    }
    // An error midway drops the rows read so far, so callers do not take part of the result for
    // the whole.
    if (rc != SQLITE_DONE) {
        Fail(rc, q.Error());
        return std::nullopt;
    }
    return out;
}

std::string DefaultCatalogPath(const char* stateHome, const char* home) {
    // With no state directory, the current one.
    return JoinPath(StateDirFrom(stateHome, home), "catalog.db");
}

namespace {

// "" for NO (turned off), else the path; nullopt when nothing is said.
std::optional<std::string> CatalogWord(std::string value) {
    // A blank value counts as not set, so the caller goes on to its next source, whereas NO gives
    // an empty string that ends the search.
    value = SlashPath(Trim(value));
    if (value.empty()) return std::nullopt;
    // Only a copy is folded, so "no" and "No" work too and a real path keeps its case.
    std::string upper = value;
    UpCaseStr(upper);
    return upper == "NO" ? std::string() : value;
}

}  // namespace

// The first source that says anything wins, even when it says NO: a NO in the configuration is not
// overruled by the environment.
std::string CatalogPath() {
    if (std::optional<std::string> v = ConfigString("[DIRECTORY]", "CATALOG"))
        if (std::optional<std::string> path = CatalogWord(*v)) return *path;
    if (const char* env = std::getenv("NIVRA_CATALOG"))
        if (std::optional<std::string> path = CatalogWord(env)) return *path;
    return DefaultCatalogPath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

std::optional<int64_t> ParseCatalogDate(const std::string& text) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // The last conversion catches text after the day: "2024-03-05" gives 3, but "2024-03-05x"
    // gives 4 and is refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return std::nullopt;
    if (y < 1970 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    // Lets the library work out whether summer time holds on that day; a fixed value could shift
    // midnight by an hour.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // mktime turns a day the month lacks into one of the next month: 31 April becomes 1 May, and
    // the changed day gives it away.
    if (t == static_cast<std::time_t>(-1) || tm.tm_mday != d) return std::nullopt;
    return static_cast<int64_t>(t);
}

std::string FormatCatalogDate(int64_t when) {
    const auto t = static_cast<std::time_t>(when);
    std::tm tm{};
    // The reentrant form fills our own struct, not a static one shared between threads.
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

}  // namespace nivra
