// The log: the logged days of the table LogDay, their writes, the lookups of
// held days, and the log's index.
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/UserDefaults.h"
#include "training/DataAccess.h"
#include "training/DataAccessPrivate.h"
#include "training/SettingsKeys.h"
#include "training/Utility.h"

using dataaccess::Database;
using dataaccess::kLogColumns;
using dataaccess::logPath;
using dataaccess::readLogRow;
using dataaccess::runWrite;
using dataaccess::Statement;
using dataaccess::wallClockMillis;
using dataaccess::wholeMillis;
using dataaccess::WriteTexts;

namespace {

// Binds week, day and level, the place of a day in the plan, from index
// first on.
void bindLogPlace(Statement& stmt, int first, const Log& log) {
    stmt.bind(first, log.week());
    stmt.bind(first + 1, log.day());
    stmt.bind(first + 2, log.level());
}

// Binds the columns of kLogColumns from index first on: the record's, with
// logDate in place of its own LogDate text.
void bindLogColumns(Statement& stmt, int first, const Log& log, const std::string& logDate) {
    bindLogPlace(stmt, first, log);
    for (int i = 0; i < 9; ++i) stmt.bind(first + 3 + i, log.reps()[static_cast<std::size_t>(i)]);
    stmt.bind(first + 12, logDate);
}

void bindLogColumns(Statement& stmt, int first, const Log& log) { bindLogColumns(stmt, first, log, log.logDate()); }

std::vector<std::shared_ptr<Log>> readLog() {
    std::vector<std::shared_ptr<Log>> rows;
    rows.reserve(256);
    Database db(logPath(), false);
    Statement stmt(db, std::string("select ") + kLogColumns + " from LogDay");
    if (!stmt.isPrepared()) return rows;
    int rc;
    while ((rc = stmt.step()) == SQLITE_ROW) rows.push_back(std::make_shared<Log>(readLogRow(stmt)));
    if (rc != SQLITE_DONE) base::log("DataAccess: reading the log stopped: " + db.errorMessage());
    return rows;
}

}  // namespace

Log dataaccess::readLogRow(const Statement& stmt) {
    Log log;
    log.setWeek(stmt.integer(0));
    log.setDay(stmt.integer(1));
    log.setLevel(stmt.integer(2));
    std::array<int, 9> reps;
    for (int i = 0; i < 9; ++i) reps[static_cast<std::size_t>(i)] = stmt.integer(3 + i);
    log.setReps(reps);
    log.setLogDate(stmt.text(12));
    return log;
}

bool DataAccess::saveLog(const Log& log) { return saveLog(log, base::Date::now()); }

bool DataAccess::saveLog(const Log& log, base::Date moment) { return saveLog(log, logDateText(moment)); }

bool DataAccess::saveLog(const Log& log, const std::string& stamp) {
    static const WriteTexts texts{"DataAccess::saveLog", "Error: failed to prepare statement with message '%s'.",
                                  "Error: failed to insert into the database with message '%s'."};
    return runWrite(
        texts, std::string("INSERT INTO LogDay(") + kLogColumns + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);",
        __LINE__, [&](Statement& stmt) { bindLogColumns(stmt, 1, log, stamp); });
}

std::optional<bool> DataAccess::holdsDay(const Log& log, base::Date moment) {
    return holdsDay(log, logDateText(moment));
}

std::optional<bool> DataAccess::holdsDay(const Log& log, const std::string& logDate) {
    Database db(logPath(), false);
    Statement stmt(db, "SELECT count(*) FROM LogDay WHERE Week = ? AND Day = ? AND Level = ? AND LogDate = ?");
    if (!stmt.isPrepared()) return std::nullopt;
    bindLogPlace(stmt, 1, log);
    stmt.bind(4, logDate);
    if (stmt.step() != SQLITE_ROW) return std::nullopt;
    return stmt.integer64(0) > 0;
}

std::optional<bool> DataAccess::holdsDayAt(const Log& log, base::Date moment) {
    Database db(logPath(), false);
    Statement stmt(db, "SELECT LogDate FROM LogDay WHERE Week = ? AND Day = ? AND Level = ?");
    if (!stmt.isPrepared()) return std::nullopt;
    bindLogPlace(stmt, 1, log);
    const long long at = wholeMillis(moment);
    int rc = SQLITE_ROW;
    while ((rc = stmt.step()) == SQLITE_ROW) {
        const auto local = wallClockMillis(stmt.text(0));
        if (!local) continue;
        // The zone's offset, to a quarter hour: the moment in the settings
        // may have been rounded to the microsecond.
        constexpr long long kQuarter = 15LL * 60 * 1000;
        const long long offset = *local - at;
        if (offset < -12 * 4 * kQuarter - 1 || offset > 14 * 4 * kQuarter + 1) continue;
        const long long rest = ((offset % kQuarter) + kQuarter) % kQuarter;
        if (rest <= 1 || rest >= kQuarter - 1) return true;
    }
    if (rc != SQLITE_DONE) return std::nullopt;
    return false;
}

void DataAccess::updateDay(const Log& newData, const Log& oldData) {
    static const WriteTexts texts{"DataAccess::updateDay",
                                  "Error: failed to prepare update statement with message '%s'.",
                                  "Error: failed to update with message '%s'."};
    runWrite(texts,
             "UPDATE LogDay SET Week = ?, Day = ?, Level = ?, Rep1 = ?, Rep2 = ?, Rep3 = ?, Rep4 = ?, Rep5 = ?, "
             "Rep6 = ?, Rep7 = ?, Rep8 = ?, Rep9 = ?, LogDate = ? WHERE Week = ? AND Day = ? AND Level = ? AND "
             "Rep1 = ? AND Rep2 = ? AND Rep3 = ? AND Rep4 = ? AND Rep5 = ? AND Rep6 = ? AND Rep7 = ? AND Rep8 = ? "
             "AND Rep9 = ? AND LogDate = ?;",
             __LINE__, [&](Statement& stmt) {
                 bindLogColumns(stmt, 1, newData);
                 bindLogColumns(stmt, 14, oldData);
             });
}

void DataAccess::deleteDay(const Log& log) {
    static const WriteTexts texts{"DataAccess::deleteDay",
                                  "Error: Failed to prepare delete statement with message '%s'.",
                                  "Error: failed to delete with message '%s'."};
    runWrite(texts,
             "DELETE FROM LogDay WHERE Week = ? AND Day = ? AND Level = ? AND Rep1 = ? AND Rep2 = ? AND Rep3 = ? "
             "AND Rep4 = ? AND Rep5 = ? AND Rep6 = ? AND Rep7 = ? AND Rep8 = ? AND Rep9 = ? AND LogDate = ?;",
             __LINE__, [&](Statement& stmt) { bindLogColumns(stmt, 1, log); });
}

void DataAccess::clearAllData() {
    static const WriteTexts texts{"DataAccess::clearAllData",
                                  "Error: Failed to prepare delete statement with message '%s'.",
                                  "Error: failed to delete with message '%s'."};
    runWrite(texts, "DELETE FROM LogDay", __LINE__, [](Statement&) {});
}

void DataAccess::fillLog() {
    auto& defaults = base::UserDefaults::standardUserDefaults();
    const int currentDay = static_cast<int>(defaults.integerForKey(settingskeys::kDay));
    const int currentWeek = static_cast<int>(defaults.integerForKey(settingskeys::kWeek));
    const int level = static_cast<int>(defaults.integerForKey(settingskeys::kLevel));
    const long long n = static_cast<long long>(currentDay) + 3LL * currentWeek - 3;
    int day = 1;
    int week = 1;
    for (long long i = 0; i < n; ++i) {
        auto row = getProgram(day, week, level);
        if (!row) return;  // the plan cannot be read (reported): no day is logged as zeros
        Log log;
        log.setWeek(week);
        log.setDay(day);
        log.setLevel(level);
        log.setReps(row->nineSlots(week, day));
        saveLog(log);
        const auto next = Utility::nextDay(day, week);
        day = next.day;
        week = next.week;
    }
}

std::vector<std::shared_ptr<Log>> DataAccess::getLogData() { return readLog(); }

std::vector<std::shared_ptr<Log>> DataAccess::getLogDataReversed() {
    auto rows = readLog();
    // The time zone as it is now (the dates below read it without asking).
    tzset();
    for (auto& log : rows) log->setDateSort(dateOfLogDate(log->logDate()));
    // Later insertions first among days of the same date; a row whose date
    // can't be read sorts last.
    std::reverse(rows.begin(), rows.end());
    const auto newerFirst = [](const std::shared_ptr<Log>& a, const std::shared_ptr<Log>& b) {
        if (!a->dateSort()) return false;
        if (!b->dateSort()) return true;
        return *a->dateSort() > *b->dateSort();
    };
    // Days are logged in the order they happen, so the reversed list is
    // mostly in order already.
    if (!std::is_sorted(rows.begin(), rows.end(), newerFirst)) std::stable_sort(rows.begin(), rows.end(), newerFirst);
    return rows;
}

void DataAccess::indexLog() {
    Database db(logPath(), true);
    if (!db.isOpen()) return;
    // The held days at start are each looked up by their place and LogDate
    // text; without an index each lookup reads the whole log.
    Statement create(db, "CREATE INDEX IF NOT EXISTS LogDayPlace ON LogDay(Week, Day, Level, LogDate);");
    if (!create.isPrepared() || create.step() != SQLITE_DONE)
        base::log("DataAccess: could not index the log: " + db.errorMessage());
}
