// What the charts show, without drawing them: the bars, their unit and
// divisor, the payback lines and the axis ranges.
#include "app/result_charts.h"
#include "app/system_curve_sketch.h"
#include "tests/app/result_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

// The charts plot the engine's single-precision arrays: a bar is good to a
// millionth of its value, and never asked for more than a thousandth of its unit.
constexpr double kTolerance = 1e-3;
double Tolerance(double value) {
    return std::max(kTolerance, std::fabs(value) * 1e-6);
}

struct Bar {
    double Flow;
    double Value;
};

void ExpectBars(const ChartBarSeries& series, const std::vector<Bar>& bars) {
    SCOPED_TRACE(series.Name);
    ASSERT_EQ(series.Bars.size(), bars.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_DOUBLE_EQ(series.Bars[i].FlowPercent, bars[i].Flow);
        EXPECT_NEAR(series.Bars[i].Value, bars[i].Value, Tolerance(bars[i].Value));
    }
}

void ExpectAxis(const ChartAxis& axis, double minimum, double maximum, double step,
                const std::string& title) {
    EXPECT_DOUBLE_EQ(axis.Minimum, minimum) << title;
    EXPECT_DOUBLE_EQ(axis.Maximum, maximum) << title;
    EXPECT_DOUBLE_EQ(axis.Step, step) << title;
    EXPECT_EQ(axis.Title, title);
}

using ResultChartsTest = ResultFixture;

TEST_F(ResultChartsTest, FanChartsShowTheWorkedOutValues) {
    AddFan();
    ASSERT_TRUE(Run(1));
    const SystemCharts& c = results.charts();
    ASSERT_TRUE(c.Filled);

    // Two systems: the line draws 2 x 7.457 kW at both points; the drive
    // 2 x 7.457 / 0.97 at full flow and an eighth of that at half flow.
    const BarChartData& power = c.PowerRequired;
    EXPECT_EQ(power.Name, "PowerChart1");
    EXPECT_EQ(power.Title, "Power Required: Supply fan AHU-1");
    EXPECT_EQ(power.Series[0].Name, "PowerRequired_Compare");
    EXPECT_EQ(power.Series[0].Title, "None (Across-the-Line) ");
    EXPECT_EQ(power.Series[0].Color, ChartCompareColor);
    EXPECT_EQ(power.Series[1].Title, "Variable Frequency Drive");
    EXPECT_EQ(power.Series[1].Color, ChartDriveColor);
    ExpectBars(power.Series[0], {{100, 14.914}, {50, 14.914}});
    ExpectBars(power.Series[1], {{100, 15.37526}, {50, 1.92191}});
    EXPECT_DOUBLE_EQ(power.Series[0].BarWidthPercent, 9); // 3 x (2 + 1)
    EXPECT_EQ(power.Unit, "kW");
    EXPECT_TRUE(power.ShowLegend);
    // The drive's full-flow bar stands right of 100 %: the axis makes room.
    ExpectAxis(power.Bottom, 0, 105, 10, "Flow (%)");
    ExpectAxis(power.Left, 0, 20, 5, "Power (kW)");
    EXPECT_EQ(power.Left.Decimals, 1);
    EXPECT_EQ(power.ValueChoices, (std::vector<std::string>{"None", "Variable Frequency Drive",
                                                            "None (Across-the-Line) "}));

    // 4,380 hours at each point.
    const BarChartData& usage = c.EnergyUsage;
    EXPECT_EQ(usage.Title, "Annual Energy Usage: Supply fan AHU-1");
    ExpectBars(usage.Series[0], {{100, 65323.32}, {50, 65323.32}});
    ExpectBars(usage.Series[1], {{100, 67343.629}, {50, 8417.954}});
    ExpectAxis(usage.Left, 0, 80000, 20000, "Energy (kWh)");

    // At full flow the drive's losses cost energy: that bar is below zero and
    // the axis goes down to show it.
    const BarChartData& savings = c.EnergySavings;
    EXPECT_EQ(savings.Title, "Annual Energy Savings: Supply fan AHU-1");
    EXPECT_EQ(savings.Series[0].Title, "Savings ");
    EXPECT_EQ(savings.Series[0].Color, ChartSavingsColor);
    ExpectBars(savings.Series[0], {{100, -2020.309}, {50, 56905.366}});
    ExpectAxis(savings.Left, -20000, 60000, 20000, "Energy (kWh)");

    // 46,052.94 lbs of CO2 at each point is above a short ton.
    const BarChartData& co2 = c.Co2Emissions;
    EXPECT_EQ(co2.Title, "CO2 Emissions: Supply fan AHU-1");
    EXPECT_EQ(co2.Unit, "Ton(s)/US");
    EXPECT_DOUBLE_EQ(co2.Divisor, 2000);
    ExpectBars(co2.Series[0], {{100, 23.02647}, {50, 23.02647}});
    ExpectBars(co2.Series[1], {{100, 23.73863}, {50, 2.96733}});
    ExpectAxis(co2.Left, 0, 25, 5, "CO2 Emissions (Ton(s)/US)");

    const BarChartData& duty = c.DutyCycle;
    EXPECT_EQ(duty.Title, "Duty Cycle: Supply fan AHU-1");
    EXPECT_FALSE(duty.ShowLegend);
    ExpectBars(duty.Series[0], {{100, 50}, {50, 50}});
    ExpectAxis(duty.Left, 0, 60, 10, "Time (%)");
    ExpectAxis(c.DutyCycleSummary.Bottom, 0, 105, 10, "Flow (%)");
    EXPECT_EQ(c.DutyCycleSummary.Series[0].Name, "brsDutyCycle");

    // Year 0 is the investment of both systems; the line then rises by
    // 5,488.51 a year after the first year's -1,511.49.
    const PaybackChartData& payback = c.Payback;
    EXPECT_EQ(payback.Title, "Simple Payback: Supply fan AHU-1");
    EXPECT_EQ(payback.Subtitle, "Cumulative (Zero-crossing indicates break-even point)");
    const std::array<double, 6> expected = {-7000,    -1511.494, 3977.012,
                                            9465.517, 14954.023, 20442.529};
    for (std::size_t year = 0; year < expected.size(); ++year)
        EXPECT_NEAR(payback.Values[year], expected[year], Tolerance(expected[year])) << year;
    ExpectAxis(payback.Bottom, 0, 5, 1, "Years");
    ExpectAxis(payback.Left, -10000, 25000, 5000, "Savings ($)");
    EXPECT_EQ(payback.CurrencySymbol, "$");
}

TEST_F(ResultChartsTest, ProjectPaybackCarriesTheIncentiveAndTheProjectName) {
    AddPump();
    project.SetUtility_Rebate(500);
    project.SetUtility_IncentiveRebateInterval(RebateOneTime);
    TProjectValues values = app.Document.Values();
    values.Customer.ProjectName = "Riverside pumps";
    app.Document.Replace(values);
    ASSERT_TRUE(Run(1));
    const PaybackChartData& p = results.charts().ProjectPayback;
    EXPECT_EQ(p.Name, "PaybackChart2");
    EXPECT_EQ(p.Title, "Simple Payback: Riverside pumps");
    EXPECT_NEAR(p.Values[0], -4500, kTolerance);
    EXPECT_NEAR(p.Values[5], 13519.324, Tolerance(13519.324));
    // The system's own line has no incentive.
    EXPECT_NEAR(results.charts().Payback.Values[0], -5000, kTolerance);
}

// The cash-flow charts carry the figures the command-line tool writes: the
// system's (one of its identical systems) and the project's, and they follow
// the life-cycle inputs without a new run.
TEST_F(ResultChartsTest, CashFlowChartsFollowTheRunAndTheLifeCycleInputs) {
    TZelEnergySystemAnalysis& fan = AddFan();
    ASSERT_TRUE(Run(1));
    const auto expectFlows = [&](const CashFlowChartData& chart, const TLifeCycleResult& r) {
        SCOPED_TRACE(chart.Name);
        const std::vector<double> expected = DiscountedCumulativeCashFlow(r);
        ASSERT_EQ(chart.Values.size(), expected.size());
        for (std::size_t t = 0; t < expected.size(); ++t)
            EXPECT_NEAR(chart.Values[t], expected[t], 1e-9 * std::max(1.0, std::fabs(expected[t])))
                << "year " << t;
        EXPECT_EQ(chart.PaybackYears, r.DiscountedPaybackYears);
    };
    const SystemCharts& c = results.charts();
    EXPECT_EQ(c.CashFlow.Name, "CashFlowChart1");
    EXPECT_EQ(c.CashFlow.Title, "Discounted Cash Flow: Supply fan AHU-1");
    EXPECT_EQ(c.CashFlow.Subtitle, "15 years, discount rate 5.00 %: one system (of 2 identical)");
    EXPECT_EQ(c.ProjectCashFlow.Subtitle, "15 years, discount rate 5.00 %: all systems");
    expectFlows(c.CashFlow, SystemLifeCycle(fan, app.Document.LifeCycle()));
    expectFlows(c.ProjectCashFlow, ProjectLifeCycle(project, app.Document.LifeCycle()));
    // One of the two fans: the investment of one drive and its installation.
    EXPECT_NEAR(c.CashFlow.Values[0], -3500, kTolerance);
    EXPECT_NEAR(c.ProjectCashFlow.Values[0], -7000, kTolerance);
    ExpectAxis(c.CashFlow.Bottom, 0, 15, 1, "Years");
    EXPECT_EQ(c.CashFlow.Left.Title, "Discounted cash flow ($)");

    const int run = results.runCount();
    const int revision = results.cashFlowRevision();
    int told = 0;
    ShownResultsListener listener(results, [&] { ++told; });
    TLifeCycleInputs inputs;
    inputs.LifeYears = 8;
    inputs.DiscountRatePercent = 9;
    inputs.EscalationPercent = -2.5;
    app.Document.SetLifeCycle(inputs);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(results.runCount(), run); // no new run: the other charts stay
    EXPECT_EQ(results.cashFlowRevision(), revision + 1);
    EXPECT_EQ(c.CashFlow.Subtitle,
              "8 years, discount rate 9.00 %, energy price -2.50 % a year: one system (of 2 "
              "identical)");
    expectFlows(c.CashFlow, SystemLifeCycle(fan, inputs));
    expectFlows(c.ProjectCashFlow, ProjectLifeCycle(project, inputs));
    ExpectAxis(c.CashFlow.Bottom, 0, 8, 1, "Years");

    // The same inputs again change nothing.
    app.Document.SetLifeCycle(inputs);
    EXPECT_EQ(told, 1);
}

// The chart is the running sum of each year's cash flow discounted to today,
// worked out here year by year from the amounts and the inputs, and the
// discounted payback where that sum reaches zero.
TEST(ChartDataTest, CashFlowChartIsTheDiscountedRunningSumOfTheCashFlows) {
    struct Case {
        const char* What;
        double Investment, Saved, Rebates;
        int Life;
        double Discount, Escalation;
        std::optional<double> Payback; // none: not reached within the life
        const char* PaybackText;
    } cases[] = {
        // C3 = -1830.26, C4 = 637.85: 3 + 1830.26 / 2468.11.
        {"level savings", 10000, 3000, 0, 5, 5, 0, 3.7415625, "Discounted payback: 3.7 years"},
        {"rising price and a yearly rebate", 12000, 2000, 300, 15, 6, 4, 5.6456008,
         "Discounted payback: 5.6 years"},
        {"no discount", 4000, 1000, 0, 10, 0, 0, 4.0, "Discounted payback: 4.0 years"},
        {"falling price, never paid back", 20000, 1500, 0, 12, 8, -10, std::nullopt,
         "Discounted payback: not within 12 years"},
        {"nothing invested", 0, 500, 0, 3, 5, 0, 0.0, "Discounted payback: immediately"},
        {"rebates above the cost", -250, 500, 0, 1, 5, 0, 0.0, "Discounted payback: immediately"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.What);
        const TLifeCycleInputs in{k.Life, k.Discount, k.Escalation};
        const TLifeCycleResult r = LifeCycle(in, k.Investment, k.Saved, k.Rebates);
        const CashFlowChartData chart =
            BuildCashFlowChart("CashFlowChart1", "T", "one system", r, "$");
        ASSERT_EQ(chart.Values.size(), static_cast<std::size_t>(k.Life + 1));
        double sum = -k.Investment;
        EXPECT_NEAR(chart.Values[0], sum, 1e-9);
        for (int t = 1; t <= k.Life; ++t) {
            sum += (k.Saved * std::pow(1 + k.Escalation / 100, t) + k.Rebates) /
                   std::pow(1 + k.Discount / 100, t);
            EXPECT_NEAR(chart.Values[static_cast<std::size_t>(t)], sum, 1e-7) << "year " << t;
        }
        ASSERT_EQ(chart.PaybackYears.has_value(), k.Payback.has_value());
        if (k.Payback) {
            EXPECT_NEAR(*chart.PaybackYears, *k.Payback, 1e-6);
        }
        EXPECT_EQ(chart.PaybackText, k.PaybackText);
        // Every value and the zero line inside the left axis; the years 0 to N below.
        const auto [low, high] = std::minmax_element(chart.Values.begin(), chart.Values.end());
        EXPECT_LE(chart.Left.Minimum, std::min(*low, 0.0));
        EXPECT_GE(chart.Left.Maximum, std::max(*high, 0.0));
        EXPECT_DOUBLE_EQ(chart.Bottom.Minimum, 0);
        EXPECT_DOUBLE_EQ(chart.Bottom.Maximum, k.Life);
    }
}

// Every year is labelled up to twenty, beyond that a step that ends on the
// last year where one does; the value marks stay few and never crowd the
// last one.
TEST(ChartDataTest, CashFlowYearsAreLabelledAndMarkedEvenly) {
    struct Case {
        int Life;
        double AxisStep;
        std::vector<int> Marked;
    } cases[] = {
        {1, 1, {0, 1}},
        {2, 1, {0, 1, 2}},
        {13, 1, {0, 2, 4, 6, 8, 10, 13}},
        {15, 1, {0, 3, 6, 9, 12, 15}},
        {20, 1, {0, 4, 8, 12, 16, 20}},
        {25, 5, {0, 5, 10, 15, 20, 25}},
        {37, 2, {0, 5, 10, 15, 20, 25, 30, 37}},
        {40, 2, {0, 5, 10, 15, 20, 25, 30, 35, 40}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Life);
        const TLifeCycleResult r = LifeCycle({k.Life, 5, 0}, 1000, 300, 0);
        const CashFlowChartData chart = BuildCashFlowChart("CashFlowChart1", "T", "", r, "$");
        EXPECT_DOUBLE_EQ(chart.Bottom.Step, k.AxisStep);
        EXPECT_EQ(CashFlowMarkYears(chart), k.Marked);
    }
}

TEST(ChartDataTest, OnlyPointsWithFlowAndTimeGetBars) {
    TFlowPercentArray_Single flow, time, values;
    for (int p = 1; p <= FlowPointCount; ++p) {
        flow[p] = static_cast<float>(110 - 10 * p);
        values[p] = static_cast<float>(p);
    }
    time[1] = 40;
    time[2] = 60;
    time[3] = 0; // no time
    flow[4] = 0; // no flow
    time[4] = 10;
    ChartBarSeries s;
    PlotFlowPointBars(s, flow, 1, values, time);
    ExpectBars(s, {{100, 1}, {90, 2}});
    EXPECT_DOUBLE_EQ(s.BarWidthPercent, 9);
    // The divisor divides; zero leaves the series as it was.
    PlotFlowPointBars(s, flow, 2, values, time);
    ExpectBars(s, {{100, 0.5}, {90, 1}});
    PlotFlowPointBars(s, flow, 0, values, time);
    ExpectBars(s, {{100, 0.5}, {90, 1}});
    // Ten active points take 33 percent; none leave an empty series of 3 percent.
    for (int p = 1; p <= FlowPointCount; ++p)
        time[p] = 10;
    flow[4] = 70;
    PlotFlowPointBars(s, flow, 1, values, time);
    EXPECT_EQ(s.Bars.size(), 10u);
    EXPECT_DOUBLE_EQ(s.BarWidthPercent, 33);
    time.Fill(0);
    PlotFlowPointBars(s, flow, 1, values, time);
    EXPECT_TRUE(s.Bars.empty());
    EXPECT_DOUBLE_EQ(s.BarWidthPercent, 3);
}

TEST(ChartDataTest, UnitSwitchesOnAnActivePointStrictlyAboveTheThreshold) {
    TFlowPercentArray_Single flow, time;
    for (int p = 1; p <= FlowPointCount; ++p) {
        flow[p] = static_cast<float>(110 - 10 * p);
        time[p] = 10;
    }
    struct Case {
        const char* What;
        int Point;
        float Value;
        float Time;
        bool Switches;
    };
    for (const Case& c :
         {Case{"exactly the threshold", 3, 1000, 10, false}, Case{"above", 3, 1000.5f, 10, true},
          Case{"above without time", 3, 5000, 0, false}}) {
        TFlowPercentArray_Single values, t = time;
        values[c.Point] = c.Value;
        t[c.Point] = c.Time;
        std::string unit = "kWh";
        double divisor = 1;
        SelectChartUnit(values, flow, t, "MWh", 1000, unit, divisor);
        EXPECT_EQ(unit, c.Switches ? "MWh" : "kWh") << c.What;
        EXPECT_DOUBLE_EQ(divisor, c.Switches ? 1000 : 1) << c.What;
    }
}

ChartInputs TwoPointInputs() {
    ChartInputs in;
    in.SystemTitle = "P-1";
    in.CompareTitle = "Throttling Valve";
    in.FlowPercent[1] = 100;
    in.FlowPercent[2] = 50;
    in.FlowTime[1] = 50;
    in.FlowTime[2] = 50;
    return in;
}

TEST(ChartDataTest, OneLargePointSwitchesTheWholeChartOnlyWithAutomaticUnits) {
    ChartInputs in = TwoPointInputs();
    in.EnergyCompare[1] = 1500;
    in.EnergyDrive[1] = 900; // below a thousand, still in MWh with the rest
    in.EnergyDrive[2] = 100;
    in.PowerCompare[1] = 999;
    in.Co2Compare[1] = 2000; // exactly a short ton: stays in pounds
    in.Co2Drive[2] = 1200;
    in.AutoPowerUnits = true;
    SystemCharts c = BuildSystemCharts(in);
    EXPECT_EQ(c.EnergyUsage.Unit, "MWh");
    ExpectBars(c.EnergyUsage.Series[1], {{100, 0.9}, {50, 0.1}});
    EXPECT_EQ(c.EnergyUsage.Left.Title, "Energy (MWh)");
    EXPECT_EQ(c.PowerRequired.Unit, "kW");
    EXPECT_EQ(c.Co2Emissions.Unit, "lbs");
    EXPECT_EQ(c.Co2Emissions.Left.Title, "CO2 Emissions (lbs)");

    in.AutoPowerUnits = false;
    in.Co2Compare[1] = 2000.5f;
    c = BuildSystemCharts(in);
    EXPECT_EQ(c.EnergyUsage.Unit, "kWh");
    EXPECT_EQ(c.Co2Emissions.Unit, "Ton(s)/US"); // tons whatever the preference

    in.MetricUnits = true;
    in.WeightLabel = "kg";
    in.Co2Compare[1] = 1000;
    c = BuildSystemCharts(in);
    EXPECT_EQ(c.Co2Emissions.Unit, "Ton(s)/Metric");
    ExpectBars(c.Co2Emissions.Series[1], {{100, 0}, {50, 1.2}});
}

TEST(ChartDataTest, PaybackAxisHoldsEveryPlottedValue) {
    ChartInputs in = TwoPointInputs();
    // A drive that never pays: the line keeps falling below its year-0 value.
    const float falling[] = {-3000, -3500, -4000, -4500, -5000, -5500, -2500};
    for (int column = 1; column <= PaybackColumnCount; ++column)
        in.Payback[column] = falling[column - 1];
    ChartAxis axis = BuildSystemCharts(in).Payback.Left;
    EXPECT_LE(axis.Minimum, -5500);
    EXPECT_GE(axis.Maximum, 0); // the zero line stays in view
    // A line that starts above zero and stays there.
    const float rising[] = {500, 1500, 2500, 3500, 4500, 5500, 5000};
    for (int column = 1; column <= PaybackColumnCount; ++column)
        in.Payback[column] = rising[column - 1];
    axis = BuildSystemCharts(in).Payback.Left;
    EXPECT_DOUBLE_EQ(axis.Minimum, 0);
    EXPECT_GE(axis.Maximum, 5500);
    // The five-year total (column 7) is not plotted.
    EXPECT_DOUBLE_EQ(BuildSystemCharts(in).Payback.Values[5], 5500);
}

TEST(ChartDataTest, AxisTicksAreRoundAndDistinct) {
    struct Case {
        double Low, High;
        int Decimals;
        double Minimum, Maximum, Step;
    };
    for (const Case& c :
         {Case{0, 15.375, 1, 0, 20, 5}, Case{0, 0, 0, 0, 6, 1}, Case{0, 0.3, 0, 0, 1, 1},
          Case{0, 0.3, 1, 0, 0.4, 0.1}, Case{-7000, 20442.5, 0, -10000, 25000, 5000},
          Case{0, 1234567, 1, 0, 1500000, 250000}, Case{0, 7.2, 0, 0, 8, 2}}) {
        const ChartAxis axis = NiceValueAxis(c.Low, c.High, c.Decimals);
        EXPECT_NEAR(axis.Minimum, c.Minimum, 1e-9) << c.High;
        EXPECT_NEAR(axis.Maximum, c.Maximum, 1e-9) << c.High;
        EXPECT_NEAR(axis.Step, c.Step, 1e-9) << c.High;
    }
    EXPECT_EQ(AxisLabel({0, 0, 0, 1, ""}, 1234.5), "1,234.5");
}

// Small figures keep their digits: 0.12 t of CO2 must not read "0", nor 0.68 kW "1".
TEST(ChartDataTest, BarValueLabelsKeepTheFiguresDigits) {
    struct Case {
        const char* Unit;
        double Value;
        const char* Text;
    };
    for (const Case& c :
         {Case{"Ton(s)/US", 0.12, "0.12"}, Case{"kW", 0.68, "0.68"}, Case{"kW", 2.345, "2.35"},
          Case{"kW", 31.74, "31.7"}, Case{"kWh", 38876.4, "38,876"}, Case{"kWh", -2020.3, "-2,020"},
          Case{"kW", -0.5, "-0.50"}, Case{"%", 12.4, "12"}, Case{"%", 5, "5"}}) {
        BarChartData chart;
        chart.Unit = c.Unit;
        EXPECT_EQ(BarValueText(chart, c.Value), c.Text) << c.Unit << ' ' << c.Value;
    }
}

TEST(ChartDataTest, EditorDutyCycleChartFollowsTheTypedTable) {
    TFlowPercentArray_Single flow, time;
    flow[1] = 100;
    time[1] = 30;
    flow[2] = 70;
    time[2] = 70;
    const BarChartData chart = EditorDutyCycleChart(flow, time);
    EXPECT_EQ(chart.Name, "DutyChart");
    ExpectBars(chart.Series[0], {{100, 30}, {70, 70}});
    EXPECT_EQ(chart.Left.Title, "Time (%)");
    EXPECT_DOUBLE_EQ(chart.Bottom.Maximum, 105);
    // Without a full-flow point the axis ends at 100 %.
    flow[1] = 90;
    EXPECT_DOUBLE_EQ(EditorDutyCycleChart(flow, time).Bottom.Maximum, 100);
}

} // namespace

// Step 3's sketch: the system curve and the full-speed curve meet at the design
// point (100 % flow, 100 % head); a duty point whose required speed lies below
// the minimum speed is drawn on the minimum-speed curve and marked. Half the
// head static and a 70 % minimum speed: r0 = sqrt((h(q) + 0.33 q^2) / 1.33)
// with h(q) = 0.5 + 0.5 q^2 is 0.633 at 20 %, 0.690 at 40 % and 0.775 at 60 %.
TEST(SystemCurveSketchTest, CurvesMeetAtTheDesignPointAndPointsBelowTheMinimumSpeedAreMarked) {
    const std::array<int, 10> flows{100, 80, 60, 40, 20, 10, 0, 0, 0, 0};
    const std::array<bool, 10> used{true, true, true, true, true, false};
    const SystemCurveSketch sketch = SketchSystemCurve(0.5, 0.7, flows, used, 1.2, 12);
    for (const auto* curve : {&sketch.System, &sketch.FullSpeed, &sketch.MinimumSpeed})
        ASSERT_EQ(curve->size(), 13u);
    EXPECT_NEAR(sketch.System[10].x(), 1.0, 1e-12);
    EXPECT_NEAR(sketch.System[10].y(), 1.0, 1e-12);
    EXPECT_NEAR(sketch.FullSpeed[10].y(), 1.0, 1e-12);
    EXPECT_NEAR(sketch.System[0].y(), 0.5, 1e-12);               // the static share at no flow
    EXPECT_NEAR(sketch.MinimumSpeed[0].y(), 1.33 * 0.49, 1e-12); // shut-off head at 70 % speed

    struct Expected {
        double flow;
        bool atMinimum;
        double head;
    };
    const Expected expected[] = {
        {1.0, false, 1.0},
        {0.8, false, 0.5 + 0.5 * 0.64},
        {0.6, false, 0.5 + 0.5 * 0.36},
        {0.4, true, 1.33 * 0.49 - 0.33 * 0.16},
        {0.2, true, 1.33 * 0.49 - 0.33 * 0.04},
    };
    ASSERT_EQ(sketch.DutyPoints.size(), std::size(expected)); // 10 % has no time
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("flow " + std::to_string(expected[i].flow));
        EXPECT_NEAR(sketch.DutyPoints[i].At.x(), expected[i].flow, 1e-12);
        EXPECT_EQ(sketch.DutyPoints[i].AtMinimumSpeed, expected[i].atMinimum);
        EXPECT_NEAR(sketch.DutyPoints[i].At.y(), expected[i].head, 1e-9);
    }

    // Without a minimum speed there is no minimum-speed curve.
    EXPECT_TRUE(SketchSystemCurve(0.5, 0, flows, used, 1.2, 12).MinimumSpeed.empty());
}
