// The exhaustion tests: the rows of the table Test.
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "training/DataAccess.h"
#include "training/DataAccessPrivate.h"

using dataaccess::Database;
using dataaccess::logPath;
using dataaccess::runWrite;
using dataaccess::Statement;
using dataaccess::WriteTexts;

void DataAccess::saveTest(const Test& test) {
    static const WriteTexts texts{"DataAccess::saveTest", "Error: failed to prepare statement with message '%s'.",
                                  "Error: failed to insert into the database with message '%s'."};
    const double now = base::Date::now().timeIntervalSince1970();
    runWrite(texts, "INSERT INTO Test(Week, Day, Score, TestDate) VALUES (?, ?, ?, ?);", __LINE__,
             [&](Statement& stmt) {
                 stmt.bind(1, test.week());
                 stmt.bind(2, test.day());
                 stmt.bind(3, test.score());
                 stmt.bind(4, now);
             });
}

void DataAccess::createNewTestTable() {
    Database db(logPath(), true);
    if (!db.isOpen()) return;
    {
        Statement query(db, "SELECT name FROM sqlite_master WHERE type='table' AND name='Test';");
        if (!query.isPrepared()) return;
        if (query.step() == SQLITE_ROW) return;
    }
    Statement create(db,
                     "CREATE TABLE Test (  Week INTEGER NOT NULL DEFAULT 0,  Day INTEGER NOT NULL DEFAULT 0,  "
                     "Score STRING NOT NULL DEFAULT 0, TestDate REAL);");
    if (!create.isPrepared() || create.step() != SQLITE_DONE)
        base::log("DataAccess: could not create the table Test: " + db.errorMessage());
}

namespace {
// The columns that readTest reads, in its order.
const char* const kTestColumns = "Week, Day, Score, TestDate";

std::shared_ptr<Test> readTest(const Statement& stmt) {
    auto t = std::make_shared<Test>();
    t->setWeek(stmt.integer(0));
    t->setDay(stmt.integer(1));
    t->setScore(stmt.text(2));
    t->setTestDate(stmt.real(3));
    return t;
}
}  // namespace

std::vector<std::shared_ptr<Test>> DataAccess::getTestData() {
    std::vector<std::shared_ptr<Test>> rows;
    Database db(logPath(), false);
    Statement stmt(db, std::string("select ") + kTestColumns + " from Test");
    if (!stmt.isPrepared()) return rows;
    while (stmt.step() == SQLITE_ROW) rows.push_back(readTest(stmt));
    return rows;
}

std::shared_ptr<Test> DataAccess::getTest(int day, int week) {
    Database db(logPath(), false);
    Statement stmt(db, base::format("select %s from Test where day=%i and week=%i", kTestColumns, day, week));
    if (stmt.isPrepared() && stmt.step() == SQLITE_ROW) return readTest(stmt);
    return std::make_shared<Test>();
}
