#pragma once
// The catalog: what this user's programs have seen of every board's lists,
// kept in one SQLite database per user (WAL mode, so that the viewer, a
// second viewer and nivra-list share it). No UI here: callers say what went
// wrong in their own way, from Why().
//
// A list is known by its board (a formatted address, "" when the list names
// none) and its file name folded to upper case; a list in DFS mode is one
// list per board of its areas. Every version of a list (its CRC) is kept
// with the time it was first seen, every distinct entry (name, size, date as
// written) with the version it was first and last seen in.
//
// An entry is new in a version when no earlier version of that board's list
// had it. The first version of a list has no new entries: everything in it
// would be new.
//
// Nothing may stop the program: every call reports failure by its result
// and Why(); a catalog that failed once stays failed (Usable() false), so
// the caller says it once.
//
// One TCatalog is one connection: use it on one thread at a time. Two
// threads or programs use two catalogs on the same file.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace nivra {

// One schema step. Steps run in order of version, each in a transaction of
// its own, from the version the file has (PRAGMA user_version) on. Later
// issues add their tables as further steps; a step once shipped never
// changes.
struct TCatalogMigration {
    int version;
    const char* sql;
};
const std::vector<TCatalogMigration>& CatalogMigrations();
// Step 2: the request history (catalog/Requests.h).
extern const char* const kRequestSchema;
// Step 3: the code page of each request's list (rows of before read as 866).
extern const char* const kRequestPageSchema;

// One file entry of a list as the catalog keeps it.
struct TCatalogEntry {
    int32_t line = 0;    // from 0
    uint16_t board = 0;  // index into TCatalogList::boards
    std::string name;
    int64_t size = 0;
    std::string date;     // as written
    uint32_t digest = 0;  // CRC-32 of the description as written
};

// One opened list: its name, version and entries, by board.
struct TCatalogList {
    std::string name;  // the file name, any case
    std::string path;  // where it was opened, for the New files window
    uint32_t crc = 0;
    std::vector<std::string> boards{""};
    std::vector<TCatalogEntry> entries;
    std::vector<std::pair<int32_t, std::string>> areas;  // first line, name; in order
};

// What a list holds that is new.
struct TCatalogMarks {
    std::vector<int32_t> lines;  // the new entries' lines, ascending
    int64_t since = 0;           // when the version before was first seen (0: no earlier version)
    bool known = false;          // the catalog had a version of this list before
};

// A new file for the New files window and nivra-list.
struct TNewFile {
    std::string board;
    std::string list;  // upper case
    std::string path;  // where the list was last opened
    int32_t line = 0;  // in the version it was last seen in
    std::string area;  // its area's name there ("" before the first area)
    std::string name;
    int64_t size = 0;
    std::string date;
    int64_t seen = 0;  // first seen (seconds since the epoch)
};

struct TCatalogOptions {
    int busyMs = 5000;     // how long to wait for another program's write
    int64_t maxPages = 0;  // > 0: a size limit (tests of a full catalog)
    const std::vector<TCatalogMigration>* migrations = nullptr;  // null: CatalogMigrations()
};

class TCatalog {
public:
    // Opens (or creates, with its directory) the catalog and brings its
    // schema up to date. Never null; ask Usable().
    static std::unique_ptr<TCatalog> Open(const std::string& path, const TCatalogOptions& options = {});
    ~TCatalog();
    TCatalog(const TCatalog&) = delete;
    TCatalog& operator=(const TCatalog&) = delete;

    bool Usable() const { return db_ != nullptr && !failed_; }
    // Readable, though not writable (a read-only file): marks, no record.
    bool ReadOnly() const { return readOnly_; }
    // Why the catalog cannot be used or written: "" when it can.
    const std::string& Why() const { return why_; }
    // The path it was opened at.
    const std::string& Path() const { return path_; }
    int SchemaVersion() const { return version_; }

    // The new entries of `list`: without `since`, those new in its version
    // (recorded or not); with it, those first seen at or after `since`
    // (this version's unrecorded ones count as first seen `now`, 0: the
    // clock's). Writes nothing.
    std::optional<TCatalogMarks> Compare(const TCatalogList& list, std::optional<int64_t> since = {},
                                         int64_t now = 0);
    // Records the list as seen at `now`, in one transaction: a cancelled or
    // failed record leaves the catalog as it was. False on failure or
    // cancel (Why() says which for a failure).
    bool Record(const TCatalogList& list, int64_t now, const std::atomic<bool>* cancel = nullptr);
    // Every board's new files: without `since`, those new in each list's
    // latest version, else those first seen at or after it; only entries
    // the latest version still has. By board, list, line.
    std::optional<std::vector<TNewFile>> NewFiles(std::optional<int64_t> since = {});

    // The connection, for later tables of the same file.
    sqlite3* Db() const { return db_; }
    // Marks the catalog failed with the reason for rc; always false.
    // `message`: SQLite's words when a statement failed ("": the connection's).
    bool Fail(int rc, const std::string& message = {});

private:
    TCatalog() = default;
    bool Exec(const char* sql);
    bool Migrate(const std::vector<TCatalogMigration>& steps);

    sqlite3* db_ = nullptr;
    std::string path_;
    std::string why_;
    bool readOnly_ = false;
    bool failed_ = false;
    int version_ = 0;
};

// Where the catalog lives: [DIRECTORY] CATALOG, else the environment's
// NIVRA_CATALOG, else $XDG_STATE_HOME/nivra/catalog.db
// (~/.local/state/nivra/). Empty when the first of them that is set says
// NO. Reads the configuration: the owner's thread.
std::string CatalogPath();
// The default from the two variables (either may be null).
std::string DefaultCatalogPath(const char* stateHome, const char* home);

// Local midnight of "YYYY-MM-DD", as seconds since the epoch.
std::optional<int64_t> ParseCatalogDate(const std::string& text);
// "YYYY-MM-DD" of a time, local.
std::string FormatCatalogDate(int64_t when);

}  // namespace nivra
