// The totals of the log and the home screen's texts of yesterday, today and
// tomorrow.
#include <sqlite3.h>

#include <array>
#include <optional>
#include <string>

#include "platform/base/Format.h"
#include "training/DataAccess.h"
#include "training/DataAccessPrivate.h"
#include "training/Utility.h"

using dataaccess::Database;
using dataaccess::kLogColumns;
using dataaccess::logPath;
using dataaccess::readLogRow;
using dataaccess::Statement;

namespace {

// The last inserted log row, or nullopt when the file or statement fails.
// An empty table gives a row of zeros.
std::optional<Log> lastLogRow() {
    Database db(logPath(), false);
    Statement stmt(db, std::string("select ") + kLogColumns + ", max(rowid) from LogDay");
    if (!stmt.isPrepared()) return std::nullopt;
    Log log;
    if (stmt.step() == SQLITE_ROW) log = readLogRow(stmt);
    return log;
}

long long singleInteger(const char* sql) {
    Database db(logPath(), false);
    Statement stmt(db, sql);
    if (!stmt.isPrepared() || stmt.step() != SQLITE_ROW) return 0;
    return stmt.integer64(0);
}

// The sets of a day as the home screen lists them, a doubled set marked
// "(x2)": "12(x2), 14(x2), 12(x2), 12, 30".
std::string setsText(int week, int day, const std::array<int, 5>& sets) {
    const int doubled = Program::doubledSets(week, day);
    std::string text;
    for (int i = 0; i < 5; ++i) {
        if (i) text += ", ";
        text += base::format(i < doubled ? "%i(x2)" : "%i", sets[static_cast<std::size_t>(i)]);
    }
    return text;
}

// The day text of the home screen for a plan row at a position.
std::string dayText(int week, int day, int level, const Program& p, bool testDay) {
    if (testDay && Program::doubledSets(week, day) == 0) return "Test day";
    return base::format("Week %i, Day % i, Level %i\rReps: %@\rRest: %i seconds", week, day, level,
                        setsText(week, day, {p.rep1(), p.rep2(), p.rep3(), p.rep4(), p.rep5()}), p.interval());
}

const char* const kComplete = "Program complete!\rReset to another level";

}  // namespace

long long DataAccess::getTotalToday() {
    const int day = Utility::GetDay();
    const int week = Utility::GetWeek();
    const auto row = getProgram(day, week, Utility::getLevel());
    if (!row) return 0;
    long long sum = 0;
    for (int v : row->nineSlots(week, day)) sum += v;
    return sum;
}

long long DataAccess::getTotalYesterday() {
    const auto last = lastLogRow();
    if (!last || last->day() == 0 || last->week() == 0 || last->level() == 0) return 0;
    return last->total();
}

long long DataAccess::getTotalReps() {
    return singleInteger(
        "SELECT sum(rep1 + rep2 + rep3 + rep4 + rep5 + rep6 + rep7 + rep8 + rep9) as Total FROM LogDay");
}

long long DataAccess::getMaxReps() {
    return singleInteger(
        "SELECT MAX(rep1 + rep2 + rep3 + rep4 + rep5 + rep6 + rep7 + rep8 + rep9) as MaxTotal FROM LogDay");
}

std::string DataAccess::getTodayString() {
    const int week = Utility::GetWeek();
    const int day = Utility::GetDay();
    const int level = Utility::getLevel();
    if (week > 6) return kComplete;
    const auto row = getProgram(day, week, level);
    if (!row) return {};  // the plan cannot be read (reported): no day of zeros
    return dayText(week, day, level, *row, Utility::IsTestDay());
}

std::string DataAccess::getTomorrowString() {
    const auto next = Utility::nextDay(Utility::GetDay(), Utility::GetWeek());
    const int level = Utility::getLevel();
    if (next.week > 6) return kComplete;
    const auto row = getProgram(next.day, next.week, level);
    if (!row) return {};
    const bool testDay = next.day == 1 && (next.week == 3 || next.week == 5 || next.week == 6);
    return dayText(next.week, next.day, level, *row, testDay);
}

std::optional<std::string> DataAccess::getYesterdayString() {
    const auto last = lastLogRow();
    if (!last) return std::nullopt;
    const Log& l = *last;
    if (l.day() == 0 || l.week() == 0 || l.level() == 0) return std::string("N/A");
    return base::format("Week %i, Day % i, Level %i\rReps: %@", l.week(), l.day(), l.level(),
                        setsText(l.week(), l.day(), Program::setsOfSlots(l.week(), l.day(), l.reps())));
}
