// One round trip over configured instances of the archivable chart classes:
// each is archived, decoded as its own class and archived again, and the two
// archives must be the same bytes. A property the decoder drops or reads
// wrong changes the second archive; a configured instance whose archive is
// that of a fresh one would hide that, so each case also differs from its
// class's fresh instance. What an archive means beyond its bytes (a plot
// space's graph kept conditionally, themes by name, damaged archives, the
// wiring of decoded layers) is tested beside each class, as are the trading
// range plot and the axis: their decoded defaults archive differently (a
// default line style made mutable comes back immutable, a shared colour
// comes back as two), though every value is the same.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "charts/AxisTestSupport.h"
#include "charts/CHTAnnotation.h"
#include "charts/CHTAnnotationHostLayer.h"
#include "charts/CHTAxisLabel.h"
#include "charts/CHTBorderedLayer.h"
#include "charts/CHTCoderExtensions.h"
#include "charts/CHTColor.h"
#include "charts/CHTFill.h"
#include "charts/CHTGradient.h"
#include "charts/CHTLayerAnnotation.h"
#include "charts/CHTMutableLineStyle.h"
#include "charts/CHTMutableShadow.h"
#include "charts/CHTMutableTextStyle.h"
#include "charts/CHTPieChart.h"
#include "charts/CHTPlotSpaceAnnotation.h"
#include "charts/CHTPlotSymbol.h"
#include "charts/CHTTextLayer.h"
#include "charts/CHTTimeFormatter.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/KeyedArchiver.h"

using charttest::D;
using charttest::XYChart;

namespace {

struct RoundTripCase {
    friend void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }
    std::string name;
    // A configured instance, and a fresh one of the same class.
    std::function<std::shared_ptr<const base::Coding>()> configured;
    std::function<std::shared_ptr<const base::Coding>()> fresh;
};

std::shared_ptr<CHTMutableLineStyle> lineOfWidth(CGFloat width) {
    auto style = CHTLineStyle::lineStyle();
    style->setLineWidth(width);
    return style;
}

std::shared_ptr<base::DateFormatter> utcFormatter() {
    auto f = std::make_shared<base::DateFormatter>();
    f->setLocale("en_US_POSIX");
    f->setTimeZone("UTC");
    f->setDateFormat("yyyy-MM-dd HH:mm");
    return f;
}

const RoundTripCase kCases[] = {
    {"Color", [] { return CHTColor::orangeColor(); }, [] { return CHTColor::blackColor(); }},
    {"Gradient",
     [] {
         auto g = CHTGradient::aquaSelectedGradient()->gradientWithBlendingMode(CHTInverseChromaticBlendingMode);
         g->setAngle(30);
         return g;
     },
     [] { return CHTGradient::gradientWithBeginningColor(CHTColor::blackColor(), CHTColor::blackColor()); }},
    {"ColourFill", [] { return CHTFill::fillWithColor(CHTColor::greenColor()); },
     [] { return CHTFill::fillWithColor(CHTColor::blackColor()); }},
    {"TextStyle",
     [] {
         auto style = CHTTextStyle::textStyle();
         style->setFontSize(20);
         style->setTextAlignment(gfx::TextAlignment::Center);
         return style->copy();
     },
     [] { return CHTTextStyle::textStyle()->copy(); }},
    {"PlotSymbol",
     [] {
         auto symbol = CHTPlotSymbol::starPlotSymbol();
         symbol->setLineStyle(lineOfWidth(2));
         symbol->setSize({7, 9});
         symbol->setFill(CHTFill::fillWithColor(CHTColor::greenColor()));
         auto shadow = CHTShadow::shadow();
         shadow->setShadowOffset({2, -3});
         shadow->setShadowBlurRadius(1.5f);
         shadow->setShadowColor(CHTColor::blackColor());
         symbol->setShadow(shadow);
         symbol->setUsesEvenOddClipRule(true);
         return symbol;
     },
     [] { return CHTPlotSymbol::starPlotSymbol(); }},
    {"AxisLabel",
     [] {
         auto label = CHTAxisLabel::initWithText("5.0", nullptr);
         label->setOffset(7);
         label->setRotation(0.25f);
         label->setAlignment(2);
         label->setTickLocation(D("5"));
         return label;
     },
     [] { return CHTAxisLabel::initWithText("5.0", nullptr); }},
    {"TimeFormatter",
     [] {
         auto formatter = CHTTimeFormatter::initWithDateFormatter(utcFormatter());
         formatter->setReferenceDate(base::Date(1262304000));
         return formatter;
     },
     [] { return CHTTimeFormatter::initWithDateFormatter(utcFormatter()); }},
    {"PieChart",
     [] {
         auto pie = std::make_shared<CHTPieChart>(gfx::Rect(0, 0, 100, 100));
         pie->setPieInnerRadius(12);
         pie->setStartAngle(1.25f);
         pie->setSliceDirection(CHTPieDirectionCounterClockwise);
         pie->setCenterAnchor({0.25f, 0.75f});
         pie->setBorderLineStyle(CHTLineStyle::lineStyle());
         pie->setOverlayFill(CHTFill::fillWithColor(CHTColor::clearColor()));
         return pie;
     },
     [] { return std::make_shared<CHTPieChart>(gfx::Rect(0, 0, 100, 100)); }},
    {"BorderedLayerWithAnnotation",
     [] {
         auto layer = std::make_shared<CHTBorderedLayer>(gfx::Rect(0, 0, 50, 40));
         layer->setPaddingLeft(3);
         layer->setCornerRadius(5);
         layer->setBorderLineStyle(lineOfWidth(2));
         layer->setFill(CHTFill::fillWithColor(CHTColor::blueColor()));
         auto a = std::make_shared<CHTAnnotation>();
         a->setContentLayer(CHTTextLayer::initWithText("note"));
         a->setRotation(0.5f);
         layer->addAnnotation(a);
         return layer;
     },
     [] { return std::make_shared<CHTBorderedLayer>(gfx::Rect(0, 0, 50, 40)); }},
    {"LayerAnnotationOnItsHost",
     [] {
         auto host = std::make_shared<CHTAnnotationHostLayer>(gfx::Rect(0, 0, 300, 200));
         auto annotation = CHTLayerAnnotation::initWithAnchorLayer(host);
         annotation->setContentLayer(std::make_shared<CHTLayer>(gfx::Rect(0, 0, 20, 10)));
         host->addAnnotation(annotation);
         annotation->setRectAnchor(2);
         return host;
     },
     [] { return std::make_shared<CHTAnnotationHostLayer>(gfx::Rect(0, 0, 300, 200)); }},
    {"PlotSpaceAnnotationInItsPlotArea",
     [] {
         XYChart chart;
         auto annotation = CHTPlotSpaceAnnotation::initWithPlotSpace(chart.space, {D("5"), D("50")});
         annotation->setContentLayer(std::make_shared<CHTLayer>(gfx::Rect(0, 0, 10, 10)));
         chart.area->addAnnotation(annotation);
         return chart.area;
     },
     [] { return XYChart().area; }},
};

// The archive as XML text, so that a failure shows where two differ.
std::string text(const base::Data& archive) {
    auto value = base::Value::fromPlist(archive);
    return value ? value->toXMLPlist() : "(not a property list)";
}

class CHTArchiveRoundTripTest : public testing::TestWithParam<RoundTripCase> {
protected:
    void SetUp() override { CHTRegisterCodingClasses(); }
};

TEST_P(CHTArchiveRoundTripTest, ArchiveDecodeArchiveGivesTheSameBytes) {
    const auto object = GetParam().configured();
    const base::Data archive = base::KeyedArchiver::archivedDataWithRootObject(object);
    EXPECT_TRUE(archive == base::KeyedArchiver::archivedDataWithRootObject(GetParam().configured()))
        << "the same object archives to the same bytes";
    EXPECT_FALSE(archive == base::KeyedArchiver::archivedDataWithRootObject(GetParam().fresh()))
        << "the configuration reaches the archive";
    const auto decoded = base::KeyedUnarchiver::unarchiveObjectWithData(archive);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->classForCoder(), object->classForCoder());
    const base::Data again = base::KeyedArchiver::archivedDataWithRootObject(decoded);
    EXPECT_EQ(text(again), text(archive));
    EXPECT_TRUE(again == archive);
}

INSTANTIATE_TEST_SUITE_P(Classes, CHTArchiveRoundTripTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

}  // namespace
