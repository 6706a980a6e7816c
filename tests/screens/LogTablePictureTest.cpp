// The log page's rows as pixels, against reference pictures drawn before
// the disclosure button was painted from kept pictures, fonts shared their
// metrics and the month names were read once; and those three made once for
// all rows, not again for every row and frame.
#include "PictureTestSupport.h"
#include "ProgressTestSupport.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/TableView.h"
#include "screens/DayText.h"
#include "screens/LogTableViewController.h"

namespace {

using progresstest::ProgressTest;

constexpr gfx::Size kPage{320, 416};
constexpr ui::Float kRow = LogTableViewController::kRowHeight;
constexpr int kDays = 14;

class LogTablePictureTest : public ProgressTest {
protected:
    // Fourteen days over a year and more: every month's name, and days of
    // five, eight and nine sets.
    void addDays() {
        for (int i = 0; i < kDays; ++i) {
            const int week = i % 6 + 1, day = i % 3 + 1;
            std::array<int, 9> reps{};
            for (int slot = 0; slot < dayTextValueCount(week, day); ++slot) reps[slot] = 10 + (i + slot) % 7;
            addDay(week, day, 2, reps, base::format("Tue %i %02i %02i 18:00:00.000", 2025 + i / 12, i % 12 + 1, 3 + i));
        }
    }
    std::shared_ptr<LogTableViewController> openLog() {
        auto screen = openProgress();
        if (!screen) return nullptr;
        tap("Log");
        return screen->logPage();
    }
    // The page at the offset, drawn at twice the scale as the window draws.
    std::shared_ptr<gfx::Image> pageAt(LogTableViewController& page, ui::Float offset) {
        page.logTableView()->setContentOffset(ui::Point(0, offset));
        gfx::ImageContext ctx(kPage, 2);
        page.view()->renderInContext(ctx);
        return ctx.image();
    }
};

TEST_F(LogTablePictureTest, RowsDrawTheSamePixelsAsBefore) {
    launch();
    addDays();
    auto page = openLog();
    ASSERT_TRUE(page);
    page->loadData();
    ASSERT_EQ(page->logTableView()->numberOfRowsInSection(0), kDays + 1);
    // The first screen, the sort row out of sight.
    EXPECT_TRUE(test::drawsLikeReference(*pageAt(*page, kRow), "log-table-first-screen"));
    // Scrolled to a quarter point: every row's button falls half a device
    // pixel down, another phase of its picture.
    EXPECT_TRUE(test::drawsLikeReference(*pageAt(*page, 5 * kRow + 37.25f), "log-table-scrolled"));
    // The sort row at the top, its row without a button.
    EXPECT_TRUE(test::drawsLikeReference(*pageAt(*page, 0), "log-table-sort-row"));
}

TEST_F(LogTablePictureTest, TheButtonPicturesFontMetricsAndMonthNamesAreMadeOnceNotPerRow) {
    launch();
    addDays();
    auto page = openLog();
    ASSERT_TRUE(page);
    page->loadData();
    auto table = page->logTableView();
    const auto offsets = {kRow, 3 * kRow, 6 * kRow, 9 * kRow, 11 * kRow};
    // A first pass over the list: every look and font of its rows appears.
    const std::size_t picturesBefore = ui::draw::detailDisclosurePicturesMade();
    for (ui::Float offset : offsets) pageAt(*page, offset);
    // One shadow and one face at the one pixel phase whole rows fall on.
    EXPECT_LE(ui::draw::detailDisclosurePicturesMade() - picturesBefore, 2u);
    EXPECT_EQ(LogTableViewController::monthNamesRead(), 1u);

    // Again: new cells for every row, and nothing made again.
    const std::size_t pictures = ui::draw::detailDisclosurePicturesMade();
    const std::size_t metrics = gfx::Font::metricsRead();
    std::size_t rowsDrawn = 0;
    for (ui::Float offset : offsets) {
        pageAt(*page, offset);
        rowsDrawn += table->visibleCells().size();
    }
    EXPECT_GE(rowsDrawn, 25u);
    EXPECT_EQ(ui::draw::detailDisclosurePicturesMade(), pictures);
    EXPECT_EQ(gfx::Font::metricsRead(), metrics);
    EXPECT_EQ(LogTableViewController::monthNamesRead(), 1u);
}

}  // namespace
