// Binning a measured log into the ten duty-cycle points: logs built so that
// the answer is known by construction.
#include "engine/logged_duty_cycle.h"
#include "engine/static_head.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Sample times are in milliseconds, so one minute is 60,000 and every interval and median below is
// measured in these units.
constexpr std::int64_t kMinute = 60'000;
constexpr double kHourTolerance = 1e-9;

// One sample a minute from time 0, the values in order.
std::vector<LoggedSample> EveryMinute(const std::vector<double>& Values) {
    std::vector<LoggedSample> samples;
    // The samples are spaced evenly, so the median interval is one minute and no gap is ever
    // counted as missing time.
    for (std::size_t i = 0; i < Values.size(); ++i)
        samples.push_back({static_cast<std::int64_t>(i) * kMinute, Values[i]});
    return samples;
}

// Full defaults to DefaultFullFrequencyHz and Static to 0, meaning no static head; Flow and Speed
// cases pass 0 for Full because those units are already a share of full flow.
LoggedBinning Binning(LoggedUnit Unit, double Full = DefaultFullFrequencyHz, double Static = 0) {
    LoggedBinning b;
    b.Unit = Unit;
    b.FullValue = Full;
    b.StaticShare = Static;
    return b;
}

// Point 1..10 of an operating sample, 0 for off.
int PointOf(const LoggedDutyCycle& Result) {
    // Each log built here holds one value, so all operating time falls on a single point at 100 %.
    // A split across points gives -1, which matches no expected point.
    if (Result.HoursOperating == 0)
        return 0;
    // Index k is point k + 1, and FlowPercent runs 100, 90, … 10, so point 1 is 100 % flow.
    for (std::size_t k = 0; k < Result.FlowTime.size(); ++k)
        if (Result.FlowTime[k] == 100)
            return static_cast<int>(k) + 1;
    return -1;
}

} // namespace

// The boundaries sit halfway between points: 95 still bins to 100 % and 94.99 to 90 %. Values from
// 5 up reach point 10, and anything below the default off threshold of 5 is off. A value above
// full, such as 130 %, is binned at point 1 and counted as clipped.
TEST(LoggedDutyCycleTest, EachUnitTurnsItsValueIntoTheNearestFlowPoint) {
    // r = 0.8 with 30 % static head: q = sqrt((1.33 * 0.64 - 0.3) / 1.03) = 0.7315.
    const struct {
        LoggedBinning Binning;
        double Value;
        int Point; // 0: off
        bool Clipped;
    } cases[] = {
        {Binning(LoggedUnit::Flow), 100, 1, false},
        {Binning(LoggedUnit::Flow), 95, 1, false},
        {Binning(LoggedUnit::Flow), 94.99, 2, false},
        {Binning(LoggedUnit::Flow), 85, 2, false},
        {Binning(LoggedUnit::Flow), 50, 6, false},
        {Binning(LoggedUnit::Flow), 15, 9, false},
        {Binning(LoggedUnit::Flow), 14.99, 10, false},
        {Binning(LoggedUnit::Flow), 5, 10, false},
        {Binning(LoggedUnit::Flow), 4.99, 0, false},
        {Binning(LoggedUnit::Flow), 0, 0, false},
        {Binning(LoggedUnit::Flow), -3, 0, false},
        {Binning(LoggedUnit::Flow), 130, 1, true},
        {Binning(LoggedUnit::Speed), 75, 3, false},
        {Binning(LoggedUnit::Speed), 80, 3, false},
        {Binning(LoggedUnit::Speed, 0, 0.3), 80, 4, false},
        {Binning(LoggedUnit::Speed, 0, 0.3), 50, 9, false}, // q = 0.18 -> 20 %
        {Binning(LoggedUnit::Speed, 0, 0.3), 40, 0, false}, // below the lift: no flow
        {Binning(LoggedUnit::Frequency), 57, 1, false},     // 95 % of 60 Hz
        {Binning(LoggedUnit::Frequency), 30, 6, false},
        {Binning(LoggedUnit::Frequency, 50), 30, 5, false},
        {Binning(LoggedUnit::Frequency, 50), 55, 1, true},
        {Binning(LoggedUnit::Power, 80), 10, 6, false},         // (1/8)^(1/3) = 0.5
        {Binning(LoggedUnit::Power, 80), 80 * 0.343, 4, false}, // 0.7^3
        {Binning(LoggedUnit::Power, 80), 0.008, 0, false},      // 4.6 % flow
        {Binning(LoggedUnit::Power, 80), 88, 1, true},
        // With 30 % static head the power of a flow is the model's R(q) x full.
        {Binning(LoggedUnit::Power, 80, 0.3), 80 * 0.2505, 6, false}, // q = 0.5
        {Binning(LoggedUnit::Power, 80, 0.3), 80 * 0.4547, 4, false}, // q = 0.7
        {Binning(LoggedUnit::Power, 80, 0.3), 4, 0, false}, // below R(0) = 0.0712: no flow
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(LoggedUnitName(c.Binning.Unit)) + " " + std::to_string(c.Value) +
                     " static " + std::to_string(c.Binning.StaticShare));
        // Two samples one minute apart give a median interval, so the last sample also holds time.
        // That is why the clipped and off counts are expected to be 2, not 1.
        const LoggedDutyCycle result = BinLoggedSamples(EveryMinute({c.Value, c.Value}), c.Binning);
        EXPECT_EQ(PointOf(result), c.Point);
        EXPECT_EQ(result.ClippedSamples, c.Clipped ? 2 : 0);
        EXPECT_EQ(result.OffSamples, c.Point == 0 ? 2 : 0);
    }
    // Without static head, speed maps straight to flow, so 80 gives 0.8 on the next line.
    EXPECT_NEAR(LoggedFlowFraction(80, Binning(LoggedUnit::Speed, 0, 0.3)), 0.7315, 5e-5);
    EXPECT_DOUBLE_EQ(LoggedFlowFraction(80, Binning(LoggedUnit::Speed)), 0.8);
}

TEST(LoggedDutyCycleTest, TheOffThresholdIsTheUsersChoice) {
    LoggedBinning b = Binning(LoggedUnit::Flow);
    // Raising the threshold to 20 makes 19.9 and 0 off, while exactly 20 still operates and bins
    // at the 20 % point.
    b.OffPercent = 20;
    const LoggedDutyCycle result = BinLoggedSamples(EveryMinute({19.9, 20, 50, 0}), b);
    EXPECT_EQ(result.OffSamples, 2);
    EXPECT_EQ(result.FlowTime[8], 50); // 20 %
    EXPECT_EQ(result.FlowTime[5], 50); // 50 %
    EXPECT_NEAR(result.HoursOff, 2.0 / 60, kHourTolerance);
    // Two of four logged minutes operate, so the year gets half of 8760 hours.
    EXPECT_EQ(result.OperatingHoursPerYear, 4380);
}

TEST(LoggedDutyCycleTest, AOneHourLogOfConstantFlowRunsAllYearAtThatFlow) {
    const LoggedDutyCycle result =
        BinLoggedSamples(EveryMinute(std::vector<double>(60, 70)), Binning(LoggedUnit::Flow));
    // 70 % is the fourth point, index 3, and it takes the whole share.
    EXPECT_EQ(result.FlowTime, (std::array<int, 10>{0, 0, 0, 100, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(result.FlowPercent, (std::array<int, 10>{100, 90, 80, 70, 60, 50, 40, 30, 20, 10}));
    EXPECT_NEAR(result.HoursLogged, 1, kHourTolerance);
    EXPECT_NEAR(result.HoursOperating, 1, kHourTolerance);
    EXPECT_NEAR(result.PointHours[3], 1, kHourTolerance);
    EXPECT_EQ(result.HoursOff, 0);
    EXPECT_EQ(result.HoursMissing, 0);
    // With no off or missing time, the logged hour is fully operating and scales to the whole year
    // of 8760 hours.
    EXPECT_EQ(result.OperatingHoursPerYear, 8760);
    EXPECT_EQ(result.Samples, 60);
    EXPECT_EQ(result.MedianIntervalMs, kMinute);
}

// The intervals are 1, 1, 1, 7 and 1 minutes with a median of 1. The 7-minute gap exceeds twice
// the median, so the sample at minute 3 holds 2 minutes and 5 are missing. Logged time is 11
// minutes of spans plus the last sample's minute, giving 12.
TEST(LoggedDutyCycleTest, AGapBeyondTwiceTheMedianIntervalIsMissingTime) {
    // Minutes 0, 1, 2, 3, then 10, 11: the sample at 3 holds 2 minutes, 5 are missing.
    std::vector<LoggedSample> samples;
    const std::pair<int, double> rows[] = {{0, 50}, {1, 50}, {2, 0}, {3, 90}, {10, 50}, {11, 0}};
    for (const auto& [minute, value] : rows)
        samples.push_back({minute * kMinute, value});
    const LoggedDutyCycle result = BinLoggedSamples(samples, Binning(LoggedUnit::Flow));
    EXPECT_NEAR(result.HoursLogged, 12.0 / 60, kHourTolerance);
    EXPECT_NEAR(result.HoursMissing, 5.0 / 60, kHourTolerance);
    EXPECT_NEAR(result.HoursOff, 2.0 / 60, kHourTolerance);
    // Operating time is 1 + 1 at 50 %, 2 at 90 % and 1 more at 50 %, which makes 5 minutes, 3 of
    // them at 50 %.
    EXPECT_NEAR(result.HoursOperating, 5.0 / 60, kHourTolerance);
    EXPECT_EQ(result.FlowTime[1], 40); // 90 %: 2 of 5 minutes
    EXPECT_EQ(result.FlowTime[5], 60); // 50 %: 3 of 5
    // 5 of the 7 minutes that were logged at all.
    EXPECT_EQ(result.OperatingHoursPerYear, 6257);
}

// The median of 1, 1, 3, 3 is 2 minutes. Only gaps beyond 4 minutes count as missing, and the last
// sample holds 2 minutes, so logged time is 8 + 2 = 10.
TEST(LoggedDutyCycleTest, TheMedianOfAnEvenCountIsTheMeanOfTheMiddleTwo) {
    // Intervals 1, 1, 3, 3 minutes: median 2, nothing beyond 4 is missing; the last holds 2.
    std::vector<LoggedSample> samples;
    for (int minute : {0, 1, 2, 5, 8})
        samples.push_back({minute * kMinute, 60});
    const LoggedDutyCycle result = BinLoggedSamples(samples, Binning(LoggedUnit::Flow));
    EXPECT_EQ(result.MedianIntervalMs, 2 * kMinute);
    EXPECT_EQ(result.HoursMissing, 0);
    EXPECT_NEAR(result.HoursLogged, 10.0 / 60, kHourTolerance);
}

TEST(LoggedDutyCycleTest, HoursPerYearRoundHalfUp) {
    // One operating minute in 17,520: exactly half an hour a year.
    std::vector<double> values(17'520, 0);
    values[100] = 100;
    EXPECT_EQ(
        BinLoggedSamples(EveryMinute(values), Binning(LoggedUnit::Flow)).OperatingHoursPerYear, 1);
    values[100] = 0;
    EXPECT_EQ(
        BinLoggedSamples(EveryMinute(values), Binning(LoggedUnit::Flow)).OperatingHoursPerYear, 0);
}

// Parts become whole percentages that always sum to 100, except when every part is zero. Each part
// gets the floor of its exact share, and the leftover points go to the largest remainders. For
// 203, 404 and 393 of 1000, the floors are 20, 40 and 39, summing to 99, so the 0.4 remainder gets
// the extra point: 41. Equal remainders favour the lower index, which is the higher flow.
TEST(LoggedDutyCycleTest, LargestRemaindersMakeTheTimesTotalExactly100) {
    const struct {
        std::array<std::int64_t, 10> Parts;
        std::array<int, 10> Percent;
    } cases[] = {
        {{1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, {34, 33, 33, 0, 0, 0, 0, 0, 0, 0}},
        {{0, 0, 0, 0, 0, 0, 0, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 34, 33, 33}},
        {{1, 1, 1, 1, 1, 1, 0, 0, 0, 0}, {17, 17, 17, 17, 16, 16, 0, 0, 0, 0}},
        {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}},
        // 14.2857 each of seven: equal remainders, the higher flows first.
        {{0, 0, 0, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 15, 15, 14, 14, 14, 14, 14}},
        // Remainders 0.3, 0.4, 0.3: the largest gets the missing point, not the first.
        {{0, 0, 0, 0, 0, 0, 0, 203, 404, 393}, {0, 0, 0, 0, 0, 0, 0, 20, 41, 39}},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LargestRemainderPercent(c.Parts), c.Percent);
}

TEST(LoggedDutyCycleTest, BinnedTimesFollowTheLargestRemainderToo) {
    // One minute each at 100, 90 and 80 %: 34, 33, 33.
    const LoggedDutyCycle result =
        BinLoggedSamples(EveryMinute({100, 90, 80}), Binning(LoggedUnit::Flow));
    // Exact shares of 33.33 each leave one point over, and the tie goes to 100 %.
    EXPECT_EQ(result.FlowTime, (std::array<int, 10>{34, 33, 33, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(LoggedDutyCycleTest, SortingKeepsTheLastRowOfEachTime) {
    std::vector<LoggedSample> samples = {
        {3 * kMinute, 30}, {0, 10},           {1 * kMinute, 11},
        {3 * kMinute, 33}, {2 * kMinute, 20}, {1 * kMinute, 12},
    };
    // The return value is the number of rows dropped. Of the two rows at minute 1 and the two at
    // minute 3, the later row in input order is kept, so the values are 12 and 33.
    EXPECT_EQ(SortLoggedSamples(samples), 2);
    const std::vector<std::pair<std::int64_t, double>> expected = {
        {0, 10}, {kMinute, 12}, {2 * kMinute, 20}, {3 * kMinute, 33}};
    ASSERT_EQ(samples.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(samples[i].TimeMs, expected[i].first);
        EXPECT_EQ(samples[i].Value, expected[i].second);
    }
}

TEST(LoggedDutyCycleTest, AllOffGivesNoTimesAndNoHours) {
    const LoggedDutyCycle result =
        BinLoggedSamples(EveryMinute({0, 0, 2}), Binning(LoggedUnit::Flow));
    // The value 2 is below the default off threshold, so all three minutes are off and no
    // percentages are shared out.
    EXPECT_EQ(result.FlowTime, (std::array<int, 10>{}));
    EXPECT_EQ(result.OperatingHoursPerYear, 0);
    EXPECT_NEAR(result.HoursOff, 3.0 / 60, kHourTolerance);
}

// CheckLoggedBinning holds a value only when the settings are refused. Frequency and Power need a
// positive, non-NaN full value, and a static share of 0.95 is refused while 0.9 is accepted.
TEST(LoggedDutyCycleTest, SettingsThatCannotBinAreRefused) {
    LoggedBinning off = Binning(LoggedUnit::Flow);
    off.OffPercent = 101;
    const struct {
        LoggedBinning Binning;
        bool Refused;
    } cases[] = {
        {Binning(LoggedUnit::Flow, 0), false}, // no full value needed
        {Binning(LoggedUnit::Frequency, 0), true},
        {Binning(LoggedUnit::Power, -5), true},
        {Binning(LoggedUnit::Power, std::nan("")), true},
        {Binning(LoggedUnit::Speed, 0, 0.95), true},
        {Binning(LoggedUnit::Speed, 0, 0.9), false},
        {Binning(LoggedUnit::Power, 10, 0.2), false}, // solved through the static head model
        {off, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckLoggedBinning(c.Binning).has_value(), c.Refused);
        if (c.Refused) {
            // Refused settings bin nothing, so no samples are reported.
            EXPECT_EQ(BinLoggedSamples(EveryMinute({50, 50}), c.Binning).Samples, 0);
        }
    }
    // A single sample has no interval from which to take a median, so nothing is binned.
    EXPECT_EQ(BinLoggedSamples(EveryMinute({50}), Binning(LoggedUnit::Flow)).Samples, 0);
}

// A power log with static head is turned into flow by solving the static head
// model's shaft power ratio for flow: the inverse of R(q) to well within a
// percent of flow.
TEST(LoggedDutyCycleTest, PowerWithStaticHeadInvertsTheShaftPowerRatio) {
    for (const double s : {0.1, 0.3, 0.6})
        for (const double q : {0.15, 0.5, 0.8, 1.0}) {
            // R(q) is computed at a full value of 40 and then fed back as a power reading, so the
            // solved flow must return q.
            const double power = StaticHeadShaftPowerRatio(q, s, 0) * 40;
            EXPECT_NEAR(LoggedFlowFraction(power, Binning(LoggedUnit::Power, 40, s)), q, 1e-9)
                << "s " << s << " q " << q;
        }
}

TEST(LoggedDutyCycleTest, UnitNamesReadBack) {
    for (LoggedUnit unit :
         {LoggedUnit::Flow, LoggedUnit::Speed, LoggedUnit::Frequency, LoggedUnit::Power})
        EXPECT_EQ(LoggedUnitFromName(LoggedUnitName(unit)), unit);
    // An unknown name gives an empty result instead of a unit.
    EXPECT_FALSE(LoggedUnitFromName("rpm"));
}
