// The store's connections: opening the two files, keeping connections
// between calls, the one transaction storeAtOnce holds, the reporting of
// failures, and the start-up checks of the files.
#include "training/DataAccess.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/base/Format.h"
#include "training/AppState.h"
#include "training/DataAccessPrivate.h"

#ifdef __FILE_NAME__
#define STORE_SOURCE_FILE __FILE_NAME__
#else
#define STORE_SOURCE_FILE __FILE__
#endif

namespace {

// The file a connection was opened on, as the file system saw it after the
// connection was last used: a file moved aside, replaced, or written by
// other means no longer matches.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};
    timespec modified{};

    bool operator==(const FileIdentity& o) const {
        return device == o.device && inode == o.inode && size == o.size && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

std::optional<FileIdentity> identityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_ctim, st.st_mtim};
}

// Connections kept open between store calls on this thread, one per file and
// mode. Opening a file and reading its schema cost more than the queries the
// program runs on it, and the home screen alone asks a dozen of them. A kept
// connection serves again only while the file at its path is the one it was
// last used on; otherwise it is closed and the file opened afresh.
class KeptConnections {
public:
    KeptConnections() = default;
    KeptConnections(const KeptConnections&) = delete;
    KeptConnections& operator=(const KeptConnections&) = delete;
    ~KeptConnections() {
        for (auto& kept : kept_) sqlite3_close(kept.db);
    }

    // The kept connection for the file and mode, taken out of the keeping
    // while it is used, or nullptr.
    sqlite3* take(const std::string& path, bool writing) {
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (it->path != path || it->writing != writing) continue;
            sqlite3* db = it->db;
            const bool same = identityOf(path) == it->identity;
            kept_.erase(it);
            if (same) return db;
            sqlite3_close(db);
            return nullptr;
        }
        return nullptr;
    }

    // Keeps a connection that its user is done with. One that is still in a
    // transaction, or whose file is gone, is closed instead.
    void giveBack(const std::string& path, bool writing, sqlite3* db) {
        const auto identity = identityOf(path);
        const bool taken = std::any_of(kept_.begin(), kept_.end(),
                                       [&](const Kept& k) { return k.path == path && k.writing == writing; });
        if (!identity || taken || sqlite3_get_autocommit(db) == 0) {
            sqlite3_close(db);
            return;
        }
        if (kept_.size() >= kMaxKept) {
            sqlite3_close(kept_.front().db);
            kept_.erase(kept_.begin());
        }
        kept_.push_back({path, writing, db, *identity});
    }

private:
    struct Kept {
        std::string path;
        bool writing;
        sqlite3* db;
        FileIdentity identity;
    };
    // The plan and the log, each read and written; more only when the
    // files' folder changes under a running program.
    static constexpr std::size_t kMaxKept = 4;
    std::vector<Kept> kept_;
};

KeptConnections& keptConnections() {
    thread_local KeptConnections kept;
    return kept;
}

// The connection of the transaction that storeAtOnce() holds open on this
// thread: every store call on its file uses it, reading or writing.
struct OpenTransaction {
    std::string path;
    sqlite3* db = nullptr;
};

OpenTransaction& openTransaction() {
    thread_local OpenTransaction open;
    return open;
}

}  // namespace

namespace dataaccess {

Database::Database(std::string path, bool writing) : path_(std::move(path)), writing_(writing) {
    if (path_.empty()) {
        rc_ = SQLITE_CANTOPEN;
        return;
    }
    if (const auto& open = openTransaction(); open.db && open.path == path_) {
        db_ = open.db;
        inTransaction_ = true;
        // A transaction that a failure ended takes no more: a write now
        // would reach the file alone, while the caller learns that the
        // writes before it did not.
        if (sqlite3_get_autocommit(db_) != 0) rc_ = SQLITE_ABORT;
        return;
    }
    db_ = keptConnections().take(path_, writing);
    if (db_) return;
    const int flags = writing ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    rc_ = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc_ == SQLITE_OK) sqlite3_busy_timeout(db_, 2000);
}

Database::~Database() {
    if (inTransaction_) return;  // the transaction's holder closes it
    if (rc_ == SQLITE_OK && db_) keptConnections().giveBack(path_, writing_, db_);
    else sqlite3_close(db_);
}

std::string planPath() {
    auto app = AppState::current();
    return app ? app->databasePath() : std::string();
}

std::string logPath() {
    auto app = AppState::current();
    return app ? app->logDatabasePath() : std::string();
}

void reportFailure(const char* method, int line, const char* format, const std::string& message) {
    base::AssertionHandler::current().handleFailureInMethod(method, DataAccess::classObject(), STORE_SOURCE_FILE, line,
                                                            base::format(format, message));
}

}  // namespace dataaccess

using dataaccess::Database;
using dataaccess::logPath;
using dataaccess::reportFailure;
using dataaccess::Statement;

const void* DataAccess::classObject() {
    static const char tag = 0;
    return &tag;
}

// ---- writes at once

bool DataAccess::storeAtOnce(const std::function<void()>& writes) {
    auto& open = openTransaction();
    if (open.db) {  // within another: part of it
        writes();
        return true;
    }
    Database db(logPath(), true);
    // Without a transaction (the log cannot be opened or written) the writes
    // run one by one, each reporting its own failure.
    if (!db.isOpen() || sqlite3_exec(db.handle(), "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        writes();
        return true;
    }
    open = {logPath(), db.handle()};
    {
        // Let go of the connection however the writes end (an exception
        // leaves the transaction to be rolled back as the connection closes).
        struct Release {
            OpenTransaction& open;
            ~Release() { open = {}; }
        } release{open};
        writes();
    }
    // A write that failed on the disk (full, or an I/O error) may have
    // ended the transaction already, taking every write before it along.
    if (sqlite3_get_autocommit(db.handle()) != 0) return false;
    if (sqlite3_exec(db.handle(), "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    reportFailure("DataAccess::storeAtOnce", __LINE__, "Error: failed to write to the database with message '%s'.",
                  db.errorMessage());
    sqlite3_exec(db.handle(), "ROLLBACK;", nullptr, nullptr, nullptr);
    return false;
}

// ---- start-up checks

// The start-up checks open the file for writing: SQLite then rolls back a
// journal that a program killed in the middle of a write left beside it (a
// reader alone cannot, and would find the file unusable).
bool DataAccess::planIsUsable(const std::string& path) {
    Database db(path, true);
    if (!db.isOpen()) return false;
    {
        Statement check(db, "PRAGMA quick_check");
        if (!check.isPrepared() || check.step() != SQLITE_ROW || check.text(0) != "ok") return false;
    }
    Statement rows(db, "select count(*) from Program");
    return rows.isPrepared() && rows.step() == SQLITE_ROW && rows.integer64(0) > 0;
}

bool DataAccess::logIsUsable(const std::string& path) {
    Database db(path, true);
    if (!db.isOpen()) return false;
    Statement rows(db, "select count(*) from LogDay");
    return rows.isPrepared() && rows.step() == SQLITE_ROW;
}
