#include "charts/CHTAxis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "charts/AxisTestSupport.h"
#include "charts/CHTAxisLabelGroup.h"
#include "charts/CHTColor.h"
#include "charts/CHTCoderExtensions.h"
#include "charts/CHTGridLineGroup.h"
#include "charts/CHTGridLines.h"
#include "charts/CHTMutableLineStyle.h"
#include "charts/CHTMutableTextStyle.h"
#include "charts/CHTTextLayer.h"

using charttest::D;
using charttest::R;
using charttest::values;
using charttest::XYChart;

namespace {

// The axis hands its visible range and its settings to the tick function of
// its labelling policy and keeps what it returns (the tables of locations
// are tested on the functions, in CHTTickGenerationTest); a generation that
// gives nothing leaves the axis labelled, without labels.
TEST(CHTAxisTest, RelabelKeepsWhatTheTickFunctionOfItsPolicyGives) {
    struct Case {
        int policy;
        int scaleType;
        const char* location;
        const char* length;
        CHTTickLocations (*generate)(const CHTPlotRange&, const CHTTickPolicy&);
    };
    const Case cases[] = {
        {CHTAxisLabelingPolicyFixedInterval, CHTScaleTypeLinear, "0", "11", CHTFixedIntervalTickLocations},
        {CHTAxisLabelingPolicyAutomatic, CHTScaleTypeLinear, "0", "10", CHTAutomaticTickLocations},
        {CHTAxisLabelingPolicyAutomatic, CHTScaleTypeLog, "1", "99", CHTAutomaticTickLocations},
        {CHTAxisLabelingPolicyEqualDivisions, CHTScaleTypeLinear, "0", "8", CHTEqualDivisionTickLocations}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.policy);
        XYChart chart;
        chart.space->setXScaleType(c.scaleType);
        chart.space->setXRange(R(c.location, c.length));
        auto& axis = *chart.x;
        axis.setLabelingPolicy(c.policy);
        axis.setMajorIntervalLength(D("2"));
        axis.setLabelingOrigin(D("1"));
        axis.setMinorTicksPerInterval(1);
        axis.setPreferredNumberOfMajorTicks(5);
        axis.relabel();
        CHTTickPolicy policy;
        policy.majorIntervalLength = D("2");
        policy.labelingOrigin = D("1");
        policy.minorTicksPerInterval = 1;
        policy.preferredNumberOfMajorTicks = 5;
        policy.scaleType = c.scaleType;
        const CHTTickLocations ticks = c.generate(*R(c.location, c.length), policy);
        ASSERT_FALSE(ticks.major.empty());
        EXPECT_EQ(axis.majorTickLocations(), ticks.major);
        EXPECT_EQ(axis.minorTickLocations(), ticks.minor);
        EXPECT_EQ(axis.axisLabels().size(), ticks.major.size());
    }
    XYChart chart;
    chart.space->setYRange(R("NaN", "10"));
    chart.y->setLabelingPolicy(CHTAxisLabelingPolicyFixedInterval);
    chart.y->relabel();
    EXPECT_TRUE(chart.y->majorTickLocations().empty());
    EXPECT_FALSE(chart.y->needsRelabel());
    EXPECT_TRUE(chart.y->axisLabels().empty());
}

TEST(CHTAxisTest, NiceNumRoundsToOneTwoFiveOrTen) {
    EXPECT_DOUBLE_EQ(niceNum(0, true), 0);
    EXPECT_DOUBLE_EQ(niceNum(-0.37, true), -0.5);
    EXPECT_DOUBLE_EQ(niceNum(23, true), 20);
    EXPECT_DOUBLE_EQ(niceNum(23, false), 50);
    EXPECT_DOUBLE_EQ(niceNum(2.5, true), 2);
    EXPECT_DOUBLE_EQ(niceNum(1.4, false), 2);
}

TEST(CHTAxisTest, ExclusionRangeRemovesTheTickFromBothSets) {
    XYChart chart;
    chart.space->setXRange(R("-2", "4"));
    chart.x->setMajorIntervalLength(D("1"));
    chart.x->setMinorTicksPerInterval(1);
    chart.x->setLabelExclusionRanges({R("0", "0"), R("1.5", "0")});
    chart.x->relabel();
    EXPECT_EQ(values(chart.x->majorTickLocations()), (std::vector<double>{-2, -1, 1, 2}));
    EXPECT_EQ(values(chart.x->minorTickLocations()), (std::vector<double>{-1.5, -0.5, 0.5}));
    for (const auto& label : chart.x->axisLabels()) EXPECT_FALSE(label->tickLocation() == D("0"));
}

// ---- relabel and labels ----

TEST(CHTAxisTest, NewAxisDefaults) {
    CHTAxis axis;
    EXPECT_EQ(axis.labelingPolicy(), 2);
    EXPECT_TRUE(axis.majorIntervalLength() == D("1"));
    EXPECT_TRUE(axis.labelingOrigin() == D("0"));
    EXPECT_EQ(axis.minorTicksPerInterval(), 1u);
    EXPECT_EQ(axis.majorTickLength(), 5);
    EXPECT_EQ(axis.minorTickLength(), 3);
    EXPECT_EQ(axis.labelOffset(), 2);
    EXPECT_EQ(axis.minorTickLabelOffset(), 2);
    EXPECT_EQ(axis.titleOffset(), 30);
    EXPECT_FALSE(axis.majorGridLineStyle());
    EXPECT_FALSE(axis.minorGridLineStyle());
    EXPECT_TRUE(axis.axisLineStyle());
    EXPECT_EQ(axis.labelFormatter()->stringFromDecimal(D("1")), "1.0");
    EXPECT_EQ(axis.labelFormatter()->stringFromDecimal(D("0.25")), "0.2");
    EXPECT_TRUE(axis.needsRelabel());
    EXPECT_TRUE(std::isnan(axis.titleRotation()));
    EXPECT_TRUE(axis.titleLocation().isNaN());
    EXPECT_TRUE(CHTAxis::needsDisplayForKey("labelOffset"));
    EXPECT_FALSE(CHTAxis::needsDisplayForKey("coordinate"));
}

TEST(CHTAxisTest, PreferredTickCountRelabelsOnlyUnderTheCountingPolicies) {
    CHTAxis axis;
    axis.relabel();  // no plot space: stays marked
    axis.setNeedsRelabel(false);
    axis.setPreferredNumberOfMajorTicks(7);
    EXPECT_FALSE(axis.needsRelabel());
    axis.setLabelingPolicy(4);
    axis.setNeedsRelabel(false);
    axis.setPreferredNumberOfMajorTicks(3);
    EXPECT_TRUE(axis.needsRelabel());
    axis.setLabelingPolicy(3);
    axis.setNeedsRelabel(false);
    axis.setPreferredNumberOfMajorTicks(4);
    EXPECT_TRUE(axis.needsRelabel());

    // Under equal divisions the new count reaches the ticks.
    XYChart chart;
    chart.space->setXRange(R("0", "8"));
    chart.x->setLabelingPolicy(4);
    chart.x->setMinorTicksPerInterval(0);
    chart.x->setPreferredNumberOfMajorTicks(5);
    chart.x->relabel();
    EXPECT_EQ(chart.x->majorTickLocations().size(), 5u);
    chart.x->setPreferredNumberOfMajorTicks(3);
    chart.x->relabel();
    EXPECT_EQ(values(chart.x->majorTickLocations()), (std::vector<double>{0, 4, 8}));
}

TEST(CHTAxisTest, SettingTheHeldLocationsChangesNothing) {
    XYChart chart;
    chart.x->setLabelingPolicy(1);
    chart.x->setMinorTickLocations({D("1"), D("2")});
    chart.x->setNeedsRelabel(false);
    chart.x->setMinorTickLocations({D("2"), D("1")});
    EXPECT_FALSE(chart.x->needsRelabel());
    chart.x->setMinorTickLocations({D("3")});
    EXPECT_TRUE(chart.x->needsRelabel());
}

TEST(CHTAxisTest, RelabellingWithUnchangedLocationsKeepsLabelsAndTextLayers) {
    XYChart chart;
    chart.x->relabel();
    ASSERT_EQ(chart.x->axisLabels().size(), 11u);
    std::vector<std::pair<CHTAxisLabel*, CHTLayer*>> before;
    std::vector<std::weak_ptr<CHTLayer>> oldLayers;
    for (const auto& label : chart.x->axisLabels()) {
        before.emplace_back(label.get(), label->contentLayer().get());
        oldLayers.push_back(label->contentLayer());
    }
    chart.x->setNeedsRelabel();
    chart.x->relabel();
    std::vector<std::pair<CHTAxisLabel*, CHTLayer*>> after;
    for (const auto& label : chart.x->axisLabels()) after.emplace_back(label.get(), label->contentLayer().get());
    EXPECT_EQ(before, after);

    // A new formatter gives every label a new text.
    auto formatter = std::make_shared<base::NumberFormatter>();
    formatter->setMaximumFractionDigits(2);
    formatter->setMinimumFractionDigits(2);
    chart.x->setLabelFormatter(formatter);
    chart.x->relabel();
    std::size_t i = 0;
    for (const auto& label : chart.x->axisLabels()) {
        EXPECT_EQ(label.get(), before[i].first);
        EXPECT_NE(label->contentLayer().get(), before[i].second);
        // The old text layer left the label group (and, held by nothing, is gone).
        EXPECT_TRUE(oldLayers[i].expired());
        auto text = std::dynamic_pointer_cast<CHTTextLayer>(label->contentLayer());
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text(), formatter->stringFromDecimal(label->tickLocation()));
        ++i;
    }
    EXPECT_FALSE(chart.x->labelFormatterChanged());

    // A moved range keeps the labels that stay and drops the others.
    CHTAxisLabel* atFive = nullptr;
    for (const auto& label : chart.x->axisLabels())
        if (label->tickLocation() == D("5")) atFive = label.get();
    chart.space->setXRange(R("5", "10"));
    chart.x->setNeedsRelabel();
    chart.x->relabel();
    EXPECT_EQ(chart.x->axisLabels().begin()->get(), atFive);
    EXPECT_EQ(chart.area->axisLabelGroup()->sublayers().size(),
              chart.x->axisLabels().size() + chart.y->axisLabels().size());
}

TEST(CHTAxisTest, PolicyNoneKeepsTheCallersLabelsAndPolicyOneLabelsItsLocations) {
    XYChart chart;
    chart.x->setLabelingPolicy(0);
    auto own = CHTAxisLabel::initWithText("Days", CHTTextStyle::textStyle());
    own->setTickLocation(D("3"));
    chart.x->setAxisLabels(CHTAxisLabelSet{own});
    chart.x->setMajorTickLocations({D("1"), D("2")});
    chart.x->relabel();
    ASSERT_EQ(chart.x->axisLabels().size(), 1u);
    EXPECT_EQ(*chart.x->axisLabels().begin(), own);
    EXPECT_EQ(values(chart.x->majorTickLocations()), (std::vector<double>{1, 2}));

    chart.x->setLabelingPolicy(1);
    chart.x->relabel();
    std::vector<double> labelled;
    for (const auto& label : chart.x->axisLabels()) labelled.push_back(label->tickLocation().toDouble());
    EXPECT_EQ(labelled, (std::vector<double>{1, 2}));
    EXPECT_EQ(own->contentLayer()->superlayer(), nullptr);
}

TEST(CHTAxisTest, NoIntervalRemovesAllLabels) {
    XYChart chart;
    chart.x->relabel();
    ASSERT_FALSE(chart.x->axisLabels().empty());
    auto layer = (*chart.x->axisLabels().begin())->contentLayer();
    chart.x->setMajorIntervalLength(D("0"));
    chart.x->relabel();
    EXPECT_TRUE(chart.x->axisLabels().empty());
    EXPECT_TRUE(chart.x->majorTickLocations().empty());
    EXPECT_EQ(layer->superlayer(), nullptr);
}

class VetoingDelegate : public CHTAxisDelegate {
public:
    bool axisShouldRelabel(CHTAxis*) override {
        ++asked;
        return allow;
    }
    void axisDidRelabel(CHTAxis*) override { ++told; }
    std::optional<bool> axisShouldUpdateAxisLabelsAtLocations(CHTAxis*, const CHTDecimalSet&) override {
        return updateLabels;
    }
    bool allow = false;
    std::optional<bool> updateLabels;
    int asked = 0, told = 0;
};

TEST(CHTAxisTest, DelegateCanSkipARelabelOrTheLabels) {
    XYChart chart;
    auto delegate = std::make_shared<VetoingDelegate>();
    chart.x->setDelegate(delegate);
    chart.x->relabel();
    EXPECT_EQ(delegate->asked, 1);
    EXPECT_EQ(delegate->told, 0);
    EXPECT_FALSE(chart.x->needsRelabel());
    EXPECT_TRUE(chart.x->majorTickLocations().empty());

    delegate->allow = true;
    delegate->updateLabels = false;
    chart.x->setNeedsRelabel();
    chart.x->relabel();
    EXPECT_EQ(delegate->told, 1);
    EXPECT_EQ(chart.x->majorTickLocations().size(), 11u);
    EXPECT_TRUE(chart.x->axisLabels().empty());
}

TEST(CHTAxisTest, MinorLabelsComeWithAFormatterAndGoWithoutOne) {
    XYChart chart;
    chart.x->setMinorTickLabelFormatter(std::make_shared<base::NumberFormatter>());
    chart.x->relabel();
    EXPECT_EQ(chart.x->minorTickAxisLabels().size(), 10u);
    auto layer = (*chart.x->minorTickAxisLabels().begin())->contentLayer();
    EXPECT_EQ(layer->superlayer(), chart.area->axisLabelGroup().get());
    chart.x->setMinorTickLabelFormatter(nullptr);
    EXPECT_TRUE(chart.x->minorTickAxisLabels().empty());
    EXPECT_EQ(layer->superlayer(), nullptr);
}

TEST(CHTAxisTest, LabelsTitleAndMinorLabelsLeaveWithTheirPlotArea) {
    XYChart chart;
    chart.x->setMinorTickLabelFormatter(std::make_shared<base::NumberFormatter>());
    chart.x->setTitle(std::string("Days"));
    chart.x->relabel();
    auto major = (*chart.x->axisLabels().begin())->contentLayer();
    auto minor = (*chart.x->minorTickAxisLabels().begin())->contentLayer();
    auto title = chart.x->axisTitle()->contentLayer();
    ASSERT_TRUE(major->superlayer() && minor->superlayer() && title->superlayer());
    chart.area->setAxisSet(nullptr);
    EXPECT_EQ(major->superlayer(), nullptr);
    EXPECT_EQ(minor->superlayer(), nullptr);
    EXPECT_EQ(title->superlayer(), nullptr);
    EXPECT_FALSE(chart.area->axisLabelGroup());
    EXPECT_FALSE(chart.area->axisTitleGroup());
}

TEST(CHTAxisTest, LayoutMakesTheLabelsOfAFreshChart) {
    XYChart chart;
    chart.area->layoutIfNeeded();
    EXPECT_EQ(chart.x->axisLabels().size(), 11u);
    EXPECT_EQ(chart.y->axisLabels().size(), 101u);
    EXPECT_FALSE(chart.x->needsRelabel());
    // Labels of the x axis hang below it, centred on their ticks.
    for (const auto& label : chart.x->axisLabels()) {
        gfx::Point tick = chart.x->viewPointForCoordinateDecimalNumber(label->tickLocation());
        gfx::Rect frame = label->contentLayer()->frame();
        EXPECT_NEAR(frame.midX(), tick.x, 0.51);
        EXPECT_NEAR(frame.maxY(), tick.y - (2 + 5), 0.51);
    }
}

TEST(CHTAxisTest, AlternatingBandFillsAcceptFillsColoursAndNull) {
    CHTAxis axis;
    axis.setAlternatingBandFills({CHTColor::lightGrayColor(), nullptr, CHTFill::fillWithColor(CHTColor::redColor())});
    ASSERT_EQ(axis.alternatingBandFills().size(), 3u);
    EXPECT_TRUE(axis.alternatingBandFills()[0]);
    EXPECT_EQ(axis.alternatingBandFills()[0]->classForCoder(), "CHTFill");
    EXPECT_FALSE(axis.alternatingBandFills()[1]);
    try {
        axis.setAlternatingBandFills({CHTColor::redColor(), R("0", "1")});
        FAIL();
    } catch (const base::Exception& e) {
        EXPECT_EQ(e.name(), "CHTException");
        EXPECT_EQ(e.reason(),
                  "Alternating band fills must be one or more of the following: CHTFill, CHTColor, CHTGradient, "
                  "CHTImage, or [NSNull null].");
    }
    EXPECT_EQ(axis.alternatingBandFills().size(), 3u);
}

TEST(CHTAxisTest, TitleComesAndGoesWithItsText) {
    XYChart chart;
    EXPECT_FALSE(chart.x->axisTitle());
    chart.x->setTitle(std::string("Days"));
    auto title = chart.x->axisTitle();
    ASSERT_TRUE(title);
    auto layer = std::dynamic_pointer_cast<CHTTextLayer>(title->contentLayer());
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->text(), "Days");
    EXPECT_EQ(layer->superlayer(), chart.area->axisTitleGroup().get());
    EXPECT_EQ(title->offset(), 30);

    chart.x->setTitle(std::string("Weeks"));
    EXPECT_EQ(chart.x->axisTitle(), title);
    EXPECT_EQ(layer->text(), "Weeks");

    chart.x->setTitle(std::nullopt);
    EXPECT_FALSE(chart.x->axisTitle());
    EXPECT_EQ(layer->superlayer(), nullptr);
}

TEST(CHTAxisTest, TitleLocationFallsBackToTheDefault) {
    XYChart chart;
    EXPECT_TRUE(chart.x->titleLocation() == D("5"));
    chart.x->setTitleLocation(D("2"));
    EXPECT_TRUE(chart.x->titleLocation() == D("2"));
    chart.x->setTitleLocation(CHTDecimalNaN());
    EXPECT_TRUE(chart.x->titleLocation() == D("5"));
}

TEST(CHTAxisTest, SeparateLayersMoveGridLinesIntoALayerOfTheirOwn) {
    XYChart chart;
    chart.x->setMajorGridLineStyle(CHTLineStyle::lineStyle());
    ASSERT_TRUE(chart.area->majorGridLineGroup());
    EXPECT_FALSE(chart.x->majorGridLines());
    chart.x->setSeparateLayers(true);
    auto own = chart.x->majorGridLines();
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->isMajor());
    EXPECT_EQ(own->axis(), chart.x);
    EXPECT_EQ(own->superlayer(), chart.area->majorGridLineGroup().get());
    EXPECT_FALSE(chart.x->minorGridLines());
    chart.x->setSeparateLayers(false);
    EXPECT_FALSE(chart.x->majorGridLines());
    EXPECT_EQ(own->superlayer(), nullptr);
}

TEST(CHTAxisTest, LimitBandsAreKeptInOrder) {
    CHTAxis axis;
    auto a = CHTLimitBand::limitBandWithRange(R("0", "1"), CHTFill::fillWithColor(CHTColor::redColor()));
    auto b = CHTLimitBand::limitBandWithRange(R("2", "1"), nullptr);
    axis.addBackgroundLimitBand(nullptr);
    axis.addBackgroundLimitBand(a);
    axis.addBackgroundLimitBand(b);
    EXPECT_EQ(axis.backgroundLimitBands(), (std::vector<std::shared_ptr<CHTLimitBand>>{a, b}));
    axis.removeBackgroundLimitBand(a);
    EXPECT_EQ(axis.backgroundLimitBands(), (std::vector<std::shared_ptr<CHTLimitBand>>{b}));
    auto copy = b->copy();
    EXPECT_NE(copy->range(), b->range());
    EXPECT_TRUE(copy->range()->isEqualToRange(b->range().get()));
    EXPECT_EQ(b->description().rfind("<CHTLimitBand", 0), 0u);
}

TEST(CHTAxisTest, ConfiguredAxisAndAxisSetSurviveAnArchive) {
    CHTRegisterCodingClasses();
    XYChart chart;
    auto& x = *chart.x;
    x.setMajorIntervalLength(D("2.5"));
    x.setLabelingOrigin(D("0.5"));
    x.setMinorTicksPerInterval(3);
    x.setLabelingPolicy(4);
    x.setPreferredNumberOfMajorTicks(6);
    x.setTickDirection(1);
    x.setLabelRotation(0.5f);
    x.setTitle(std::string("Days"));
    x.setTitleOffset(12);
    x.setOrthogonalCoordinateDecimal(D("3"));
    x.setAxisConstraints(CHTConstraints::constraintWithRelativeOffset(0.25f));
    x.setVisibleRange(R("1", "5"));
    x.setLabelExclusionRanges({R("2", "1")});
    x.setAlternatingBandFills({CHTColor::lightGrayColor(), nullptr});
    x.addBackgroundLimitBand(
        CHTLimitBand::limitBandWithRange(R("1", "2"), CHTFill::fillWithColor(CHTColor::redColor())));
    auto grid = CHTLineStyle::lineStyle();
    grid->setLineWidth(0.5f);
    x.setMajorGridLineStyle(grid);
    x.setAxisLineStyle(nullptr);
    auto formatter = std::make_shared<base::NumberFormatter>();
    formatter->setMaximumFractionDigits(3);
    x.setLabelFormatter(formatter);
    chart.axisSet->setBorderLineStyle(CHTLineStyle::lineStyle());
    x.relabel();

    auto data = base::KeyedArchiver::archivedDataWithRootObject(chart.area);
    auto area = base::KeyedUnarchiver::unarchiveObjectOfType<CHTPlotArea>(data);
    ASSERT_TRUE(area);
    auto set = std::dynamic_pointer_cast<CHTXYAxisSet>(area->axisSet());
    ASSERT_TRUE(set);
    EXPECT_TRUE(set->borderLineStyle());
    auto decoded = set->xAxis();
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->plotArea(), area);
    EXPECT_TRUE(decoded->majorIntervalLength() == D("2.5"));
    EXPECT_TRUE(decoded->labelingOrigin() == D("0.5"));
    EXPECT_EQ(decoded->minorTicksPerInterval(), 3u);
    EXPECT_EQ(decoded->labelingPolicy(), 4);
    EXPECT_EQ(decoded->preferredNumberOfMajorTicks(), 6u);
    EXPECT_EQ(decoded->tickDirection(), 1);
    EXPECT_FLOAT_EQ(decoded->labelRotation(), 0.5f);
    EXPECT_EQ(decoded->title(), std::optional<std::string>("Days"));
    EXPECT_FLOAT_EQ(decoded->titleOffset(), 12);
    EXPECT_TRUE(decoded->orthogonalCoordinateDecimal() == D("3"));
    ASSERT_TRUE(decoded->axisConstraints());
    EXPECT_TRUE(decoded->axisConstraints()->isEqualToConstraint(x.axisConstraints().get()));
    EXPECT_TRUE(decoded->visibleRange()->isEqualToRange(R("1", "5").get()));
    ASSERT_EQ(decoded->labelExclusionRanges().size(), 1u);
    ASSERT_EQ(decoded->alternatingBandFills().size(), 2u);
    EXPECT_TRUE(decoded->alternatingBandFills()[0]);
    EXPECT_FALSE(decoded->alternatingBandFills()[1]);
    ASSERT_EQ(decoded->backgroundLimitBands().size(), 1u);
    EXPECT_TRUE(decoded->backgroundLimitBands()[0]->range()->isEqualToRange(R("1", "2").get()));
    ASSERT_TRUE(decoded->majorGridLineStyle());
    EXPECT_FLOAT_EQ(decoded->majorGridLineStyle()->lineWidth(), 0.5f);
    EXPECT_FALSE(decoded->axisLineStyle());
    ASSERT_TRUE(decoded->labelFormatter());
    EXPECT_EQ(decoded->labelFormatter()->maximumFractionDigits(), 3);
    EXPECT_EQ(values(decoded->majorTickLocations()), values(x.majorTickLocations()));
    EXPECT_EQ(decoded->axisLabels().size(), x.axisLabels().size());
    ASSERT_TRUE(decoded->plotSpace());
    EXPECT_EQ(decoded->plotSpace(), set->yAxis()->plotSpace());
    EXPECT_TRUE(area->majorGridLineGroup());
    EXPECT_EQ(area->majorGridLineGroup()->plotArea(), area);
}

}  // namespace
