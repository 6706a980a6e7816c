// The workout from the keyboard: Space (and Return) press the screen's main
// action, whichever the mode shows.
#include <gtest/gtest.h>

#include "WorkoutTestSupport.h"
#include "training/Utility.h"

namespace workouttest {
namespace {

bool press(host::HeadlessDriver& driver, const char* name) { return driver.pressKey(*ui::parseKeyName(name)); }

TEST_F(WorkoutTest, SpaceStartsTheDayEndsEachSetAndEachRestAndFinishesTheDay) {
    placed(1, 1, 1);
    launch();
    openToday();
    ASSERT_EQ(today().todayMode(), TodayModeReady);
    ASSERT_TRUE(press(*driver, "space")) << driver->lastError();  // Tap To Start
    EXPECT_EQ(today().todayMode(), TodayModeSet);
    EXPECT_EQ(plate(), "2");
    ASSERT_TRUE(press(*driver, "space"));  // the set's Done
    EXPECT_EQ(today().todayMode(), TodayModeRest);
    ASSERT_TRUE(press(*driver, "space"));  // End Rest
    driver->wait(1);
    EXPECT_EQ(today().todayMode(), TodayModeSet);
    EXPECT_EQ(plate(), "3");
    // Return does the same where no text input is being edited.
    ASSERT_TRUE(press(*driver, "Return"));
    EXPECT_EQ(today().todayMode(), TodayModeRest);
    driver->wait(61);  // a rest left to run out
    for (int set = 3; set <= 5; ++set) {
        ASSERT_EQ(today().todayMode(), TodayModeSet) << set;
        ASSERT_TRUE(press(*driver, "space"));
        if (set < 5) {
            ASSERT_TRUE(press(*driver, "space"));
            driver->wait(1);
        }
    }
    EXPECT_EQ(today().todayMode(), TodayModeDayComplete);
    expect("Day Completed");
    // Nothing of the finished day but its Done is a main action: Space ends
    // the day (it neither repeats nor shares it).
    ASSERT_TRUE(press(*driver, "space"));
    driver->wait(2);
    EXPECT_EQ(app->nav->topViewController(), app->home);
    EXPECT_EQ(Utility::GetDay(), 2);
}

}  // namespace
}  // namespace workouttest
