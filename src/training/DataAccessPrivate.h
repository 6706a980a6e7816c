#pragma once
// What the parts of DataAccess share: the connection of one store call, its
// statements, the two files' paths, and the reporting of failures. The
// connection's keeping and the open transaction are defined in
// DataAccess.cpp; failures are reported under that file's name.
#include <sqlite3.h>

#include <cstddef>
#include <optional>
#include <string>

#include "platform/base/Date.h"
#include "training/Log.h"

namespace dataaccess {

// One open database file, for one store call: the connection of the open
// transaction on the file, else a kept connection when the file is
// unchanged since its last use, a new one otherwise. When the call is done
// the connection is kept for the next.
class Database {
public:
    // Opens an existing file; never creates one, so that a missing database
    // stays missing (and gets copied again at the next start).
    Database(std::string path, bool writing);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool isOpen() const { return rc_ == SQLITE_OK; }
    sqlite3* handle() const { return db_; }
    std::string errorMessage() const {
        if (db_) return sqlite3_errmsg(db_);
        return sqlite3_errstr(rc_);
    }

private:
    std::string path_;
    bool writing_;
    bool inTransaction_ = false;
    sqlite3* db_ = nullptr;
    int rc_ = SQLITE_OK;
};

// One prepared statement; finalized when the object goes.
class Statement {
public:
    Statement(const Database& db, const std::string& sql) {
        if (db.isOpen()) ok_ = sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &stmt_, nullptr) == SQLITE_OK && stmt_;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isPrepared() const { return ok_; }
    int step() { return sqlite3_step(stmt_); }
    void bind(int index, int value) { sqlite3_bind_int(stmt_, index, value); }
    void bind(int index, double value) { sqlite3_bind_double(stmt_, index, value); }
    void bind(int index, const std::string& value) {
        sqlite3_bind_text(stmt_, index, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }
    int integer(int column) const { return sqlite3_column_int(stmt_, column); }
    long long integer64(int column) const { return sqlite3_column_int64(stmt_, column); }
    double real(int column) const { return sqlite3_column_double(stmt_, column); }
    std::string text(int column) const {
        const unsigned char* t = sqlite3_column_text(stmt_, column);
        if (!t) return {};
        return std::string(reinterpret_cast<const char*>(t),
                           static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
};

std::string planPath();
std::string logPath();

void reportFailure(const char* method, int line, const char* format, const std::string& message);

// The failure texts of one writing operation.
struct WriteTexts {
    const char* method;
    const char* prepare;
    const char* step;
};

const char* const kOpenFailed = "Error: failed to open the database with message '%s'.";

// Runs one writing statement on the log database: open, prepare, bind, one
// step, finalize, close. Every failure on the way is reported.
template <class Binder>
bool runWrite(const WriteTexts& texts, const std::string& sql, int line, Binder bind) {
    Database db(logPath(), true);
    if (!db.isOpen()) {
        reportFailure(texts.method, line, kOpenFailed, db.errorMessage());
        return false;
    }
    Statement stmt(db, sql);
    if (!stmt.isPrepared()) {
        reportFailure(texts.method, line, texts.prepare, db.errorMessage());
        return false;
    }
    bind(stmt);
    const int rc = stmt.step();
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        reportFailure(texts.method, line, texts.step, db.errorMessage());
        return false;
    }
    return true;
}

// The thirteen stored columns of a logged day, in the order that
// readLogRow reads and bindLogColumns binds them.
const char* const kLogColumns = "Week, Day, Level, Rep1, Rep2, Rep3, Rep4, Rep5, Rep6, Rep7, Rep8, Rep9, LogDate";

// The logged day of a statement that selects the columns of kLogColumns
// first.
Log readLogRow(const Statement& stmt);

// A moment in whole milliseconds since 1970, rounded as its LogDate text
// holds it: 45.123 is held as 45.12299... and must still read .123.
long long wholeMillis(base::Date moment);

// The local time a LogDate text holds, counted in milliseconds as if it were
// universal time, or nullopt when the text is not of that form.
std::optional<long long> wallClockMillis(const std::string& logDate);

}  // namespace dataaccess
