#include "charts/CHTTickGeneration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "charts/AxisTestSupport.h"

using charttest::D;
using charttest::R;
using charttest::values;

namespace {

// ---- the locations of each policy, as tables ----

struct GeneratorCase {
    std::string name;
    int policy;
    const char* location;
    const char* length;
    const char* interval;
    const char* origin;
    unsigned minorTicks;
    unsigned preferred;
    int scaleType;
    std::vector<double> majors;
    std::vector<double> minors;
};

// The generator of a labelling policy (2 fixed interval, 3 automatic, 4
// equal divisions) over the range, with the settings.
CHTTickLocations generate(int policy, const char* location, const char* length, const CHTTickPolicy& settings) {
    auto range = R(location, length);
    switch (policy) {
    case 2: return CHTFixedIntervalTickLocations(*range, settings);
    case 3: return CHTAutomaticTickLocations(*range, settings);
    default: return CHTEqualDivisionTickLocations(*range, settings);
    }
}

class GeneratorTest : public testing::TestWithParam<GeneratorCase> {};

TEST_P(GeneratorTest, GeneratesTheExpectedLocations) {
    const auto& c = GetParam();
    CHTTickPolicy settings;
    settings.majorIntervalLength = D(c.interval);
    settings.labelingOrigin = D(c.origin);
    settings.minorTicksPerInterval = c.minorTicks;
    settings.preferredNumberOfMajorTicks = c.preferred;
    settings.scaleType = c.scaleType;
    const CHTTickLocations ticks = generate(c.policy, c.location, c.length, settings);
    std::vector<double> majors = values(ticks.major), minors = values(ticks.minor);
    ASSERT_EQ(majors.size(), c.majors.size()) << testing::PrintToString(majors);
    for (std::size_t i = 0; i < majors.size(); ++i) EXPECT_NEAR(majors[i], c.majors[i], 1e-9);
    ASSERT_EQ(minors.size(), c.minors.size()) << testing::PrintToString(minors);
    for (std::size_t i = 0; i < minors.size(); ++i) EXPECT_NEAR(minors[i], c.minors[i], 1e-9);
    // No minor tick ever stands on a major one.
    for (double m : minors)
        for (double M : majors) EXPECT_GT(std::fabs(m - M), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Policies, GeneratorTest,
    testing::Values(
        GeneratorCase{"FixedHalfOverMinusOneToZero",
                      2,
                      "-1",
                      "1",
                      "0.5",
                      "0",
                      4,
                      0,
                      0,
                      {-1, -0.5, 0},
                      {-0.9, -0.8, -0.7, -0.6, -0.4, -0.3, -0.2, -0.1}},
        GeneratorCase{
            "FixedTwoOverZeroToEleven", 2, "0", "11", "2", "0", 1, 0, 0, {0, 2, 4, 6, 8, 10}, {1, 3, 5, 7, 9, 11}},
        GeneratorCase{"FixedTwoFromOriginOne", 2, "0", "6", "2", "1", 1, 0, 0, {1, 3, 5}, {0, 2, 4, 6}},
        GeneratorCase{"FixedZeroInterval", 2, "0", "10", "0", "0", 1, 0, 0, {}, {}},
        GeneratorCase{"FixedNegativeInterval", 2, "0", "10", "-1", "0", 1, 0, 0, {}, {}},
        GeneratorCase{"FixedOverDescendingRange", 2, "10", "-4", "2", "0", 0, 0, 0, {6, 8, 10}, {}},
        GeneratorCase{"AutoZeroPreferred", 3, "0", "10", "1", "0", 0, 0, 0, {0, 2, 4, 6, 8, 10}, {}},
        GeneratorCase{"AutoOneMinor", 3, "0", "10", "1", "0", 1, 0, 0, {0, 2, 4, 6, 8, 10}, {1, 3, 5, 7, 9}},
        GeneratorCase{"AutoOnePreferredIsTwo", 3, "0", "10", "1", "0", 0, 1, 0, {0, 10}, {}},
        GeneratorCase{"AutoLogReachingZero", 3, "0", "100", "1", "0", 1, 0, 1, {}, {}},
        GeneratorCase{"AutoLogOneToHundred", 3, "1", "99", "1", "0", 1, 0, 1, {1, 10, 100}, {6, 60}},
        GeneratorCase{"AutoZeroLength", 3, "5", "0", "1", "0", 1, 0, 0, {}, {}},
        GeneratorCase{"EqualFiveOverZeroToEight", 4, "0", "8", "1", "0", 0, 5, 0, {0, 2, 4, 6, 8}, {}},
        GeneratorCase{"EqualNoneAskedGivesEnds", 4, "0", "8", "1", "0", 0, 0, 0, {0, 8}, {}},
        GeneratorCase{"EqualWithMinors", 4, "0", "8", "1", "0", 1, 3, 0, {0, 4, 8}, {2, 6}},
        GeneratorCase{"EqualZeroLength", 4, "3", "0", "1", "0", 1, 5, 0, {}, {}},
        // Ends that lie on a limit in decimals but not in binary (0.7 + 0.1 is
        // 0.7999999999999999 in doubles; 1000 - 999.9 is 0.10000000000002274),
        // or that a 38-digit third overshoots (5 / 3 three times), are kept.
        GeneratorCase{"AutoKeepsTheEndOfPointSevenPlusPointOne",
                      3,
                      "0.7",
                      "0.1",
                      "1",
                      "0",
                      0,
                      0,
                      0,
                      {0.7, 0.72, 0.74, 0.76, 0.78, 0.8},
                      {}},
        GeneratorCase{"AutoLogKeepsTheStartOfADescendingRange",
                      3,
                      "1000",
                      "-999.9",
                      "1",
                      "0",
                      0,
                      0,
                      1,
                      {0.1, 1, 10, 100, 1000},
                      {}},
        GeneratorCase{"EqualKeepsTheEndOfThirds", 4, "0", "5", "1", "0", 0, 4, 0, {0, 5.0 / 3, 10.0 / 3, 5}, {}}),
    [](const testing::TestParamInfo<GeneratorCase>& info) { return info.param.name; });

// Each of these once looped for ever or made millions of ticks; each now
// ends with a bounded or an empty set.
struct TerminationCase {
    std::string name;
    int policy;
    const char* location;
    const char* length;
    const char* interval;
    unsigned minorTicks;
    unsigned preferred;
    int scaleType;
    std::size_t maxMajors;
};

class TerminationTest : public testing::TestWithParam<TerminationCase> {};

TEST_P(TerminationTest, EndsBounded) {
    const auto& c = GetParam();
    CHTTickPolicy settings;
    settings.majorIntervalLength = D(c.interval);
    settings.minorTicksPerInterval = c.minorTicks;
    settings.preferredNumberOfMajorTicks = c.preferred;
    settings.scaleType = c.scaleType;
    const CHTTickLocations ticks = generate(c.policy, c.location, c.length, settings);
    EXPECT_LE(ticks.major.size(), c.maxMajors);
    EXPECT_LE(ticks.major.size() + ticks.minor.size(), kCHTMaximumTickLocations);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TerminationTest,
    testing::Values(TerminationCase{"NaNBound", 2, "NaN", "10", "1", 1, 0, 0, 0},
                    TerminationCase{"NaNLength", 4, "0", "NaN", "1", 1, 5, 0, 0},
                    TerminationCase{"NaNInterval", 2, "0", "10", "NaN", 1, 0, 0, 0},
                    TerminationCase{"StepTooSmallToGrow", 2, "1000000000000000000000000000000", "1", "0.0000000001", 1,
                                    0, 0, 1},
                    TerminationCase{"LogShorterThanOne", 3, "1", "0.5", "1", 1, 0, 1, 2},
                    TerminationCase{"LogTinyRange", 3, "0.001", "0.0001", "1", 9, 0, 1, 2},
                    TerminationCase{"HugeLoggedDay", 2, "0", "99999999", "1", 1, 0, 0, 0},
                    // The 11 majors fit: only the minor ticks are dropped.
                    TerminationCase{"HugeMinorCount", 2, "0", "100", "10", 4000000000u, 0, 0, 11},
                    TerminationCase{"HugePreferredEqual", 4, "0", "100", "1", 0, 4000000000u, 0, 0},
                    TerminationCase{"HugePreferredAuto", 3, "0", "100", "1", 0, 4000000000u, 0, 0}),
    [](const testing::TestParamInfo<TerminationCase>& info) { return info.param.name; });

TEST(CHTTickGenerationTest, EndTicksStandExactlyOnTheDecimalLimits) {
    CHTTickPolicy settings;
    CHTTickLocations ticks = CHTAutomaticTickLocations(*R("0.7", "0.1"), settings);
    EXPECT_TRUE(ticks.major.count(D("0.7")));
    EXPECT_TRUE(ticks.major.count(D("0.8")));
    settings.preferredNumberOfMajorTicks = 4;
    ticks = CHTEqualDivisionTickLocations(*R("0", "5"), settings);
    EXPECT_TRUE(ticks.major.count(D("5")));
}

TEST(CHTTickGenerationTest, TooManyTicksInAllDropOnlyTheMinorTicks) {
    // 501 majors fit their cap; with 99 minors each the ticks in all do not.
    auto range = R("0", "500");
    CHTTickPolicy settings;
    settings.majorIntervalLength = D("1");
    settings.minorTicksPerInterval = 99;
    CHTTickLocations ticks = CHTFixedIntervalTickLocations(*range, settings);
    EXPECT_EQ(ticks.major.size(), 501u);
    EXPECT_TRUE(ticks.minor.empty());

    settings.preferredNumberOfMajorTicks = 501;
    ticks = CHTEqualDivisionTickLocations(*range, settings);
    EXPECT_EQ(ticks.major.size(), 501u);
    EXPECT_TRUE(ticks.minor.empty());

    // Automatic: an interval of 100 gives 6 majors, and 5 intervals of 1999
    // minors make 10,001 ticks.
    settings.preferredNumberOfMajorTicks = 5;
    settings.minorTicksPerInterval = 1999;
    ticks = CHTAutomaticTickLocations(*range, settings);
    EXPECT_EQ(values(ticks.major), (std::vector<double>{0, 100, 200, 300, 400, 500}));
    EXPECT_TRUE(ticks.minor.empty());
    // One fewer minor per interval fits: all 9,990 are there.
    settings.minorTicksPerInterval = 1998;
    ticks = CHTAutomaticTickLocations(*range, settings);
    EXPECT_EQ(ticks.minor.size(), 5u * 1998u);
}

// ---- caps, mirrors and tolerances ----

TEST(CHTTickGenerationTest, CapsAreSettingsAndTheResultSaysWhichOneApplied) {
    CHTTickPolicy policy;  // interval 1 from 0, one minor tick per interval
    auto range = R("0", "10");
    CHTTickLocations ticks = CHTFixedIntervalTickLocations(*range, policy);
    EXPECT_EQ(ticks.major.size(), 11u);
    EXPECT_EQ(ticks.minor.size(), 10u);
    EXPECT_EQ(ticks.cap, CHTTickCap::None);

    // 21 ticks in all are more than 15; the 11 majors fit their cap.
    policy.maximumTickLocations = 15;
    ticks = CHTFixedIntervalTickLocations(*range, policy);
    EXPECT_EQ(ticks.major.size(), 11u);
    EXPECT_TRUE(ticks.minor.empty());
    EXPECT_EQ(ticks.cap, CHTTickCap::MinorTicksDropped);

    policy.maximumMajorTickLocations = 10;
    for (auto generate : {CHTFixedIntervalTickLocations, CHTEqualDivisionTickLocations}) {
        policy.preferredNumberOfMajorTicks = 11;
        ticks = generate(*range, policy);
        EXPECT_TRUE(ticks.major.empty());
        EXPECT_TRUE(ticks.minor.empty());
        EXPECT_EQ(ticks.cap, CHTTickCap::AllTicksDropped);
    }
    // Automatic: 6 majors (an interval of 2) are more than a cap of 3 and
    // its margin of 2.
    policy.preferredNumberOfMajorTicks = 0;
    policy.maximumMajorTickLocations = 3;
    ticks = CHTAutomaticTickLocations(*range, policy);
    EXPECT_TRUE(ticks.major.empty());
    EXPECT_EQ(ticks.cap, CHTTickCap::AllTicksDropped);
}

TEST(CHTTickGenerationTest, ADescendingRangeGivesTheTicksOfItsAscendingMirror) {
    CHTTickPolicy policy;
    policy.majorIntervalLength = charttest::D("0.3");
    policy.labelingOrigin = charttest::D("0.1");
    policy.minorTicksPerInterval = 2;
    policy.preferredNumberOfMajorTicks = 4;
    auto up = R("-0.7", "2.2"), down = R("1.5", "-2.2");
    for (auto generate : {CHTFixedIntervalTickLocations, CHTEqualDivisionTickLocations, CHTAutomaticTickLocations}) {
        CHTTickLocations a = generate(*up, policy), b = generate(*down, policy);
        EXPECT_FALSE(a.major.empty());
        EXPECT_EQ(a.major, b.major) << testing::PrintToString(values(b.major));
        EXPECT_EQ(a.minor, b.minor) << testing::PrintToString(values(b.minor));
    }
    policy.scaleType = CHTScaleTypeLog;
    auto logUp = R("0.5", "99.5"), logDown = R("100", "-99.5");
    EXPECT_EQ(CHTAutomaticTickLocations(*logUp, policy).major, CHTAutomaticTickLocations(*logDown, policy).major);
}

TEST(CHTTickGenerationTest, ARangeInsideOneIntervalKeepsTheMinorTicksOfThatInterval) {
    CHTTickPolicy policy;  // interval 1 from 0
    policy.minorTicksPerInterval = 4;
    CHTTickLocations ticks = CHTFixedIntervalTickLocations(*R("0.25", "0.5"), policy);
    EXPECT_TRUE(ticks.major.empty());
    EXPECT_EQ(values(ticks.minor), (std::vector<double>{0.4, 0.6}));
}

TEST(CHTTickGenerationTest, TheEndTickToleranceIsNoLongerThanARangeMuchNarrowerThanItsInterval) {
    // 2e-10 wide around 1: the tick at 1 stays in the middle, not on a limit.
    CHTTickPolicy policy;
    policy.minorTicksPerInterval = 0;
    CHTTickLocations ticks = CHTFixedIntervalTickLocations(*R("0.9999999999", "0.0000000002"), policy);
    ASSERT_EQ(ticks.major.size(), 1u);
    EXPECT_EQ(*ticks.major.begin(), charttest::D("1"));
}

}  // namespace
