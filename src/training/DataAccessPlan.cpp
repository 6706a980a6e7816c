// The plan: the rows of the table Program.
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Format.h"
#include "training/DataAccess.h"
#include "training/DataAccessPrivate.h"

using dataaccess::Database;
using dataaccess::planPath;
using dataaccess::reportFailure;
using dataaccess::Statement;

namespace {

const char* const kPlanReadFailed = "Error: failed to read the plan with message '%s'.";

// Week, day, level and the five sets from column firstColumn on, then the
// rest when the statement selects it.
void readProgramRow(const Statement& stmt, Program& p, int firstColumn, bool withInterval) {
    int c = firstColumn;
    p.setWeek(stmt.integer(c++));
    p.setDay(stmt.integer(c++));
    p.setLevel(stmt.integer(c++));
    p.setRep1(stmt.integer(c++));
    p.setRep2(stmt.integer(c++));
    p.setRep3(stmt.integer(c++));
    p.setRep4(stmt.integer(c++));
    p.setRep5(stmt.integer(c++));
    if (withInterval) p.setInterval(stmt.integer(c));
}

// The first row that the condition selects, a Program with every field 0
// when it selects none, or null when the plan cannot be read: that failure
// is reported for the method at the line.
std::shared_ptr<Program> readOneProgram(const char* method, int line, const std::string& condition) {
    auto p = std::make_shared<Program>();
    Database db(planPath(), false);
    Statement stmt(
        db, "select ProgramId, Week, Day, Level, Rep1, Rep2, Rep3, Rep4, Rep5, Interval from Program " + condition);
    const int rc = stmt.isPrepared() ? stmt.step() : SQLITE_ERROR;
    if (rc == SQLITE_ROW) {
        p->setProgramId(stmt.integer(0));
        readProgramRow(stmt, *p, 1, true);
    } else if (rc != SQLITE_DONE) {
        reportFailure(method, line, kPlanReadFailed, db.errorMessage());
        return nullptr;
    }
    return p;
}

}  // namespace

std::shared_ptr<Program> DataAccess::getProgram(int day, int week, int level) {
    return readOneProgram("DataAccess::getProgram", __LINE__,
                          base::format("where day=%i and week=%i and level=%i", day, week, level));
}

std::shared_ptr<Program> DataAccess::getProgramForId(int programId) {
    return readOneProgram("DataAccess::getProgramForId", __LINE__, base::format("where programId=%d", programId));
}

std::vector<std::shared_ptr<Program>> DataAccess::getProgramData() {
    std::vector<std::shared_ptr<Program>> rows;
    Database db(planPath(), false);
    Statement stmt(db, "select Week, Day, Level, Rep1, Rep2, Rep3, Rep4, Rep5 from Program");
    if (!stmt.isPrepared()) return rows;
    while (stmt.step() == SQLITE_ROW) {
        auto p = std::make_shared<Program>();
        readProgramRow(stmt, *p, 0, false);
        rows.push_back(std::move(p));
    }
    return rows;
}
