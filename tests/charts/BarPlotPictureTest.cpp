// The bar plot's pixels against reference pictures drawn before its drawing
// was made faster: thousands of bars narrower than a pixel, a few wide
// bars with rounded tips at twice the scale, and bars whose fill and line
// style the data source gives for some of them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "PictureTestSupport.h"
#include "charts/CHTBarPlot.h"
#include "charts/CHTColor.h"
#include "charts/CHTFill.h"
#include "charts/CHTMutableLineStyle.h"
#include "charts/PlotTestSupport.h"
#include "platform/gfx/Context.h"

using namespace plottest;

namespace {

constexpr gfx::Size kPicture{320, 240};

// Locations 0, 1, 2, ... with a log's rise and fall as the tips, handed
// over as whole ranges of doubles; no bar has a style of its own.
class RisingSource : public CHTPlotDataSource {
public:
    explicit RisingSource(int records) {
        for (int i = 0; i < records; ++i) {
            location.push_back(i);
            tip.push_back(50 + 35 * std::sin(i / 60.0) + (i % 5) * 3);
        }
    }
    std::size_t numberOfRecordsForPlot(CHTPlot*) override { return location.size(); }
    std::optional<std::span<const double>> doublesForPlot(CHTPlot*, std::size_t field, CHTRecordRange range) override {
        const std::vector<double>& v = field == CHTBarPlotFieldBarLocation ? location : tip;
        return std::span<const double>(v.data() + range.location, range.length);
    }
    std::vector<double> location, tip;
};

// The plot drawn into a white picture whose user space runs y-up, as chart
// layers draw.
std::shared_ptr<gfx::Image> drawn(CHTBarPlot& plot, gfx::Float scale) {
    gfx::ImageContext ctx(kPicture, scale);
    ctx.setFillColor(gfx::Color::white());
    ctx.fillRect(gfx::Rect(gfx::Point(0, 0), kPicture));
    ctx.translate(0, kPicture.height);
    ctx.scale(1, -1);
    plot.drawInContext(ctx);
    return ctx.image();
}

std::shared_ptr<CHTBarPlot> tubularPlot(Stage& stage, const std::shared_ptr<CHTPlotDataSource>& source) {
    auto plot = stage.add(CHTBarPlot::tubularBarPlotWithColor(CHTColor::greenColor(), false));
    plot->setDataSource(source);
    plot->reloadData();
    return plot;
}

}  // namespace

TEST(BarPlotPictureTest, ThousandsOfBarsNarrowerThanAPixel) {
    Stage stage(kPicture, 0, 2001, 0, 110);
    auto plot = tubularPlot(stage, std::make_shared<RisingSource>(2000));
    EXPECT_TRUE(test::drawsLikeReference(*drawn(*plot, 1), "bar-plot-narrow"));
}

TEST(BarPlotPictureTest, WideBarsWithRoundedTipsAtTwiceTheScale) {
    Stage stage(kPicture, -0.5, 24, 0, 110);
    auto plot = tubularPlot(stage, std::make_shared<RisingSource>(24));
    plot->setBarCornerRadius(6);
    EXPECT_TRUE(test::drawsLikeReference(*drawn(*plot, 2), "bar-plot-wide"));
}

TEST(BarPlotPictureTest, BarsWithTheirOwnFillAndLineStyle) {
    Stage stage(kPicture, -0.5, 12, 0, 12);
    auto source = std::make_shared<TableSource>(Answer::Number);
    std::vector<double> locations, tips;
    for (int i = 0; i < 12; ++i) {
        locations.push_back(i);
        tips.push_back(1 + (i * 7) % 11);
    }
    source->set(CHTBarPlotFieldBarLocation, std::move(locations));
    source->set(CHTBarPlotFieldBarTip, std::move(tips));
    source->fills[3] = CHTDataSourceObject<CHTFill>::of(CHTFill::fillWithColor(CHTColor::redColor()));
    auto dashed = CHTLineStyle::lineStyle();
    dashed->setLineWidth(3);
    dashed->setLineColor(CHTColor::blueColor());
    dashed->setDashPattern({4, 2});
    source->lineStyles[5] = CHTDataSourceObject<CHTLineStyle>::of(dashed);
    auto plot = tubularPlot(stage, source);
    plot->setBarCornerRadius(4);
    EXPECT_TRUE(test::drawsLikeReference(*drawn(*plot, 2), "bar-plot-styled"));
}
