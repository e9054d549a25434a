/*
 * Wraps one SQLite statement for the length of a scope: the constructor prepares it and the
 * destructor finalizes it. A caller checks Ok, binds parameters counted from 1, calls Step until
 * it stops returning SQLITE_ROW, and reads columns counted from 0 between steps. Reset makes the
 * statement ready for another round with new values. Reason turns a result code into a sentence
 * for the user.
 */
#pragma once
// What the catalog's parts share of SQLite: a prepared statement that keeps
// its own failure message, and the operator's words for a failure code.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace nivra::catalogsql {

// The connection is borrowed and must stay open for as long as the statement lives. A failed Step
// also makes Ok() false, and Reset does not undo that.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        // The length -1 reads the SQL up to its NUL. On failure stmt_ stays null, which
        // sqlite3_finalize accepts.
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
        if (rc_ != SQLITE_OK) error_ = sqlite3_errmsg(db);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return rc_ == SQLITE_OK; }
    int Rc() const { return rc_; }
    Statement& Bind(int i, int64_t v) {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Statement& Bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so a temporary string may be
        // bound.
        sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& BindNull(int i) {
        sqlite3_bind_null(stmt_, i);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code (kept in Rc()).
    int Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            rc_ = rc;
            error_ = sqlite3_errmsg(db_);
        }
        return rc;
    }
    // SQLite's own words for the last failure, kept before another call
    // replaces them.
    const std::string& Error() const { return error_; }
    // sqlite3_reset keeps the bound values; clearing them makes each parameter NULL until it is
    // bound again.
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
    bool IsNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
    // Valid until the next step.
    std::string_view View(int col) const {
        // The text is fetched before its length, since fetching may convert the value and the
        // length is that of the converted form. A NULL column gives an empty view.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)))
                 : std::string_view();
    }
    // A copy, which unlike View outlives the next step.
    std::string Text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
    std::string error_;
};

inline std::string Reason(int rc, const std::string& message) {
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, becomes 5,
    // SQLITE_BUSY.
    switch (rc & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "the catalog is locked by another program";
        case SQLITE_READONLY:
            return "the catalog is read-only";
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return "the catalog is damaged";
        case SQLITE_FULL:
            return "the catalog is full";
        case SQLITE_CANTOPEN:
            return "the catalog cannot be opened";
        case SQLITE_IOERR:
            return "the catalog cannot be read or written";
        case SQLITE_NOMEM:
            return "no memory for the catalog";
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "the catalog may not be written";
        default:
            return "catalog error: " + (message.empty() ? std::string(sqlite3_errstr(rc)) : message);
    }
}

}  // namespace nivra::catalogsql
