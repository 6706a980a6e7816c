// The rules of a training day, driven without a screen: the session's own
// timer on the manual clock, the set number, the doubled sets and the kept
// day.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "training/DataAccess.h"
#include "training/SettingsKeys.h"
#include "training/WorkoutSession.h"

namespace {

class WorkoutSessionTest : public storetest::StoreTest {
protected:
    // Starts the day placed in the settings, as the screen does when it
    // appears and its start is tapped.
    std::shared_ptr<WorkoutSession> start() {
        auto session = WorkoutSession::create();
        session->readPosition();
        EXPECT_TRUE(session->startFresh());
        session->loadToday();
        std::weak_ptr<WorkoutSession> weak = session;
        session->beginDay([this, weak] {
            auto s = weak.lock();
            if (s && s->tick() == WorkoutSession::Tick::RestOver) {
                restsOver++;
                s->nextSet();
            }
        });
        return session;
    }
    int restsOver = 0;
};

TEST_F(WorkoutSessionTest, AFirstDayRestsOnTheClockAndIsLoggedWithTheMomentItWasFinished) {
    setPosition(1, 1, 1);
    auto session = start();
    ASSERT_TRUE(session->today());
    EXPECT_EQ(session->repNum(), 1);
    for (int set = 1; set <= 4; ++set) {
        session->beginRest();
        EXPECT_EQ(session->restCountdown(), 60);
        base::RunLoop::main().advanceBy(60);
        EXPECT_EQ(session->restCountdown(), 0) << "a rest ends after its last second, not on it";
        EXPECT_EQ(restsOver, set - 1);
        base::RunLoop::main().advanceBy(1);
        EXPECT_EQ(restsOver, set);
        EXPECT_EQ(session->repNum(), set + 1);
        EXPECT_FALSE(session->isGoing());
        EXPECT_EQ(defaults().integerForKey("Tolvek_RepNum"), set + 1) << "the position is written after every set";
    }
    session->completeDay();
    EXPECT_EQ(defaults().integerForKey("Tolvek_Day"), 2);
    const auto kept = WorkoutSession::keptDays();
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_TRUE(kept[0].finished);
    EXPECT_EQ(kept[0].day.total(), 13);
    EXPECT_EQ(DataAccess::holdsDay(kept[0].day, *kept[0].finished), std::optional<bool>(false));

    session->saveDay();
    session->saveDay();
    EXPECT_EQ(logRows(), 1) << "a day is stored once";
    EXPECT_EQ(DataAccess::holdsDay(kept[0].day, *kept[0].finished), std::optional<bool>(true));
    EXPECT_TRUE(WorkoutSession::keptDays().empty());
}

TEST_F(WorkoutSessionTest, TheKeptDaysStopAtTheirMostAndADayBeyondIsToldAndStillLogged) {
    Log kept;
    kept.setWeek(1);
    kept.setDay(1);
    kept.setLevel(1);
    for (std::size_t i = 0; i < WorkoutSession::kMostKeptDays; ++i)
        ASSERT_TRUE(
            WorkoutSession::keepCompletedDay(kept, base::Date(1700000000.0 + 86400.0 * static_cast<double>(i))));
    EXPECT_FALSE(WorkoutSession::keepCompletedDay(kept, base::Date(1690000000.0)));
    const auto days = WorkoutSession::keptDays();
    ASSERT_EQ(days.size(), WorkoutSession::kMostKeptDays) << "none is dropped";
    EXPECT_EQ(days.front().finished->timeIntervalSince1970(), 1700000000.0);

    // The next completed day cannot be kept: the user is told at once.
    setPosition(1, 1, 1);
    auto session = start();
    session->completeDay();
    auto alert = std::dynamic_pointer_cast<ui::AlertView>(storetest::app().frontAlert());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(),
              "Tolvek already keeps 100 finished days that your training log could not take, and keeps no more: this "
              "day is lost if it cannot be saved before Tolvek closes. Please check that the folder of your training "
              "log can be written and has room.");
    EXPECT_EQ(WorkoutSession::keptDays().size(), WorkoutSession::kMostKeptDays);
    // Done logs it all the same.
    session->saveDay();
    EXPECT_EQ(logRows(), 1);
}

// The doubled days, as a table: week 5 day 2 does its first three sets
// twice, week 6 day 3 its first four; the log takes every round in turn.
TEST_F(WorkoutSessionTest, TheDoubledSetsOfWeekFiveDayTwoAndWeekSixDayThreeAreDoneTwiceAndLoggedInTurn) {
    struct Case {
        int week, day;
        std::vector<int> sets;
    };
    const Case cases[] = {{5, 2, {1, 1, 2, 2, 3, 3, 4, 5}}, {6, 3, {1, 1, 2, 2, 3, 3, 4, 4, 5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("week " + std::to_string(c.week) + " day " + std::to_string(c.day));
        setPosition(c.day, c.week, 2);
        setPlanRow(c.week, c.day, 2, {11, 12, 13, 14, 15}, 60);
        auto session = start();
        std::vector<int> sets{session->repNum()};
        while (session->nextSet() && sets.size() < 20) sets.push_back(session->repNum());
        EXPECT_EQ(sets, c.sets);
        EXPECT_EQ(session->repNum(), 1) << "after the fifth set the day starts over";
        session->completeDay();
        session->saveDay();
        auto log = DataAccess::getLogDataReversed();
        ASSERT_FALSE(log.empty());
        std::array<int, 9> slots{};
        for (std::size_t i = 0; i < c.sets.size(); ++i) slots[i] = 10 + c.sets[i];
        EXPECT_EQ(log[0]->reps(), slots);
        EXPECT_EQ(log[0]->week(), c.week);
        EXPECT_EQ(log[0]->day(), c.day);
    }
}

}  // namespace

namespace {

// CPU time of this process so far, in seconds: unlike the wall clock, it
// does not count time the machine gives other programs or the disk.
double cpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A kept day as the settings file holds it, finished at the moment.
base::Value keptEntry(int week, int day, int level, int first, base::Date finished) {
    base::Dictionary entry;
    entry.set("Finished", base::Value(finished));
    entry.set("LogDate", base::Value(DataAccess::logDateText(finished)));
    entry.set("Week", base::Value(static_cast<long long>(week)));
    entry.set("Day", base::Value(static_cast<long long>(day)));
    entry.set("Level", base::Value(static_cast<long long>(level)));
    base::Array reps;
    for (int i = 0; i < 5; ++i) reps.push_back(base::Value(static_cast<long long>(first + i)));
    entry.set("Reps", base::Value(std::move(reps)));
    return base::Value(std::move(entry));
}

}  // namespace

TEST_F(WorkoutSessionTest, HeldDaysAreStoredInTimeInProportionToTheirNumberEachOnceAndInOrder) {
    // A hand-made list of many days finished a minute apart, as the start
    // finds it: stored once each, in order, and gone from the settings.
    DataAccess::indexLog();
    auto storeMany = [&](int count) {
        DataAccess::clearAllData();
        base::Array list;
        for (int i = 0; i < count; ++i)
            list.push_back(keptEntry(1 + i % 6, 1 + i % 3, 1 + i % 3, i % 50, base::Date(1.7e9 + 60.0 * i)));
        defaults().setObject(settingskeys::kUnsavedDay, base::Value(std::move(list)));
        const double began = cpuSeconds();
        EXPECT_TRUE(WorkoutSession::storeKeptDays());
        const double took = cpuSeconds() - began;
        const auto rows = DataAccess::getLogData();
        EXPECT_EQ(rows.size(), static_cast<std::size_t>(count));
        for (int i = 0; i < count && i < static_cast<int>(rows.size()); ++i)
            if (rows[i]->logDate() != DataAccess::logDateText(base::Date(1.7e9 + 60.0 * i)) ||
                rows[i]->rep1() != i % 50) {
                ADD_FAILURE() << "row " << i << " is " << rows[i]->logDate();
                break;
            }
        EXPECT_TRUE(WorkoutSession::keptDays().empty());
        EXPECT_FALSE(WorkoutSession::hasUnstoredDays());
        return took;
    };
    // Four times the days in about four times the time (the best of a few
    // runs, so that a busy moment of the machine does not count); stored in
    // a time that grows with the square, they would take sixteen times.
    const double quarter = std::min({storeMany(2500), storeMany(2500), storeMany(2500)});
    const double whole = std::min(storeMany(10000), storeMany(10000));
    std::printf("held days stored: 2500 in %.3f s, 10000 in %.3f s of processor time\n", quarter, whole);
    EXPECT_LE(whole, 6 * quarter);
}
