// The plan: the rows of the table Program.
#include <sqlite3.h>

#include <memory>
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

}  // namespace

std::shared_ptr<Program> DataAccess::getProgram(int day, int week, int level) {
    auto p = std::make_shared<Program>();
    Database db(planPath(), false);
    Statement stmt(db, base::format("select ProgramId, Week, Day, Level, Rep1, Rep2, Rep3, Rep4, Rep5, Interval "
                                    "from Program where day=%i and week=%i and level=%i",
                                    day, week, level));
    const int rc = stmt.isPrepared() ? stmt.step() : SQLITE_ERROR;
    if (rc == SQLITE_ROW) {
        p->setProgramId(stmt.integer(0));
        readProgramRow(stmt, *p, 1, true);
    } else if (rc != SQLITE_DONE) {
        reportFailure("DataAccess::getProgram", __LINE__, kPlanReadFailed, db.errorMessage());
        return nullptr;
    }
    return p;
}

std::shared_ptr<Program> DataAccess::getProgramForId(int programId) {
    auto p = std::make_shared<Program>();
    Database db(planPath(), false);
    Statement stmt(db, base::format("select ProgramId, Week, Day, Level, Rep1, Rep2, Rep3, Rep4, Rep5, Interval "
                                    "from Program where programId=%d",
                                    programId));
    const int rc = stmt.isPrepared() ? stmt.step() : SQLITE_ERROR;
    if (rc == SQLITE_ROW) {
        p->setProgramId(programId);
        readProgramRow(stmt, *p, 1, true);
    } else if (rc != SQLITE_DONE) {
        reportFailure("DataAccess::getProgramForId", __LINE__, kPlanReadFailed, db.errorMessage());
        return nullptr;
    }
    return p;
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
