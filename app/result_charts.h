// What the result charts show, prepared without drawing: which bars at which
// flow, in which unit and divided by what, the payback lines, the titles and
// the axis ranges. The chart widgets draw exactly this; the tests check it
// without a window.
#pragma once

#include "engine/finance.h"
#include "engine/zel_types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Energy and power switch to the next unit (kWh to MWh, kW to MW) above a thousand.
inline constexpr double UnitsPerThousand = 1000;
// A ton: 2000 lbs (short ton) with English units, 1000 kg with metric ones.
inline constexpr double ShortTonLbs = 2000;
inline constexpr double MetricTonKg = 1000;

// Series colours.
inline constexpr std::uint32_t ChartCompareColor = 0xFF0000; // the present method: red
inline constexpr std::uint32_t ChartDriveColor = 0x15B4FF;   // drive and duty cycle: light blue
inline constexpr std::uint32_t ChartSavingsColor = 0x00FF00; // savings: lime
inline constexpr std::uint32_t ChartPaybackColor = 0x0000FF; // payback line: blue
inline constexpr std::uint32_t ChartZeroLineColor = 0xFF0000;
inline constexpr std::uint32_t ChartBreakEvenColor = 0x00A000; // discounted payback: green

inline constexpr const char* DriveSeriesTitle = "Variable Frequency Drive";

struct ChartAxis {
    double Minimum = 0;
    double Maximum = 0;
    double Step = 0;  // distance of the labelled ticks
    int Decimals = 0; // of the labels, grouped by thousands in the user's locale
    std::string Title;
};

struct ChartBar {
    int Point = 0;          // duty-cycle point 1..10
    double FlowPercent = 0; // x position
    double Value = 0;       // height: the value divided by the chart's divisor
};

struct ChartBarSeries {
    std::string Name;  // the series' object name ("PowerRequired_Compare")
    std::string Title; // legend text
    std::uint32_t Color = 0;
    std::vector<ChartBar> Bars;
    double BarWidthPercent = 3; // 3 x (bars + 1): ten bars take 33 percent of their slot
};

struct BarChartData {
    std::string Name;  // the chart's object name ("PowerChart1")
    std::string Title; // one line
    ChartAxis Bottom;
    ChartAxis Left;
    std::string Unit; // of the values: "kWh", "MW", "lbs", "Ton(s)/US", "%"
    double Divisor = 1;
    bool ShowLegend = false;
    std::vector<ChartBarSeries> Series;
    // Items of the "Show values:" chooser: "None" and one per series (for two
    // series the drive first, then the present method).
    std::vector<std::string> ValueChoices;

    // Width of one bar in x units: its share of the slot each active point has.
    double BarWidth(const ChartBarSeries& Series) const;
    // Where the bar of series Index at a flow is centred: the series stand
    // side by side around the flow.
    double BarCentre(int Index, double FlowPercent) const;
};

struct PaybackChartData {
    std::string Name;     // "PaybackChart1" or "PaybackChart2"
    std::string Title;    // "Simple Payback: " and the system's title or the project's name
    std::string Subtitle; // the payback mode sentence
    std::string SeriesTitle = "Savings";
    std::array<double, 6> Values{}; // year 0 (the investment) to year 5; the total is not plotted
    ChartAxis Bottom;               // years 0 to 5
    ChartAxis Left;                 // covers every plotted value and the zero line
    std::string CurrencySymbol;     // the values read "$ -3,000"
    std::vector<std::string> ValueChoices;
};

// The discounted cumulative cash flow over the drive's life: year 0 holds
// the net investment, and every later year adds its cash flow discounted to
// today. Where the line crosses zero is the discounted payback.
struct CashFlowChartData {
    std::string Name;     // "CashFlowChart1" or "CashFlowChart2"
    std::string Title;    // "Discounted Cash Flow: " and the system's title or the project's name
    std::string Subtitle; // the life-cycle inputs and whose cash flow it is
    std::string SeriesTitle = "Discounted cumulative cash flow";
    std::vector<double> Values;         // C0 .. CN
    std::optional<double> PaybackYears; // where the line reaches zero; none within the life
    std::string PaybackText;            // "Discounted payback: 3.4 years"
    ChartAxis Bottom;                   // years 0 to N
    ChartAxis Left;                     // covers every value and the zero line
    std::string CurrencySymbol;
    std::vector<std::string> ValueChoices;
};

// Everything the charts of one results run need, as numbers and texts.
struct ChartInputs {
    std::string SystemTitle;  // the system's title
    std::string CompareTitle; // the present method's name, or the system's type
    std::string ProjectName;
    std::string PaybackMode; // the payback mode sentence
    std::string DutyCycleCaption = "Duty Cycle";
    TFlowPercentArray_Single FlowPercent;
    TFlowPercentArray_Single FlowTime;
    TFlowPercentArray_Single PowerCompare, PowerDrive;   // kW, all identical systems
    TFlowPercentArray_Single EnergyCompare, EnergyDrive; // kWh per year
    TFlowPercentArray_Single EnergySavings;              // kWh per year
    TFlowPercentArray_Single Co2Compare, Co2Drive;       // weight per year
    TPaybackYearArray_Single Payback;                    // the system's
    TPaybackYearArray_Single ProjectPayback;
    // The life-cycle figures of one of the identical systems and of the project.
    TLifeCycleResult LifeCycle;
    TLifeCycleResult ProjectLifeCycle;
    int Systems = 1; // identical systems of the shown system
    bool AutoPowerUnits = false;
    bool MetricUnits = false;
    std::string WeightLabel = "lbs";
    std::string CurrencySymbol = "$";
};

struct SystemCharts {
    BarChartData DutyCycle;        // "Duty Cycle" tab
    BarChartData DutyCycleSummary; // the Step 3 summary's small chart
    PaybackChartData Payback;
    BarChartData PowerRequired;
    BarChartData EnergyUsage;
    BarChartData EnergySavings;
    BarChartData Co2Emissions;
    PaybackChartData ProjectPayback;
    CashFlowChartData CashFlow; // beside the payback: one of the identical systems
    CashFlowChartData ProjectCashFlow;
    bool Filled = false; // false until a results run filled them
};

SystemCharts BuildSystemCharts(const ChartInputs& In);

// The two cash-flow charts alone, from In's life-cycle figures: a change of
// the life-cycle inputs redraws them without a new run.
void BuildCashFlowCharts(SystemCharts& Charts, const ChartInputs& In);

// A cash-flow chart of the figures: Whose ends the subtitle ("one system",
// "all systems").
CashFlowChartData BuildCashFlowChart(const char* Name, std::string Title, const std::string& Whose,
                                     const TLifeCycleResult& Result,
                                     const std::string& CurrencySymbol);

// The years whose values "Show values:" writes on the cash-flow chart: a
// few, evenly spaced, the first and the last among them.
std::vector<int> CashFlowMarkYears(const CashFlowChartData& Chart);

// "Discounted payback: 3.4 years", "... immediately" (nothing invested) or
// "... not within 15 years".
std::string DiscountedPaybackText(const std::optional<double>& Years, int LifeYears);

// The system editor's duty-cycle chart from the flow and time percents being
// typed (divisor 1).
BarChartData EditorDutyCycleChart(const TFlowPercentArray_Single& FlowPercent,
                                  const TFlowPercentArray_Single& FlowTime);

// Fills Series with one bar per point that has flow and time (Value / Divisor
// high) and sets its bar width; a Divisor of 0 leaves it unchanged.
void PlotFlowPointBars(ChartBarSeries& Series, const TFlowPercentArray_Single& FlowPercent,
                       double Divisor, const TFlowPercentArray_Single& Values,
                       const TFlowPercentArray_Single& FlowTime);

// Switches Unit and Divisor to UnitText and Threshold when a point that has
// flow and time is above Threshold.
void SelectChartUnit(const TFlowPercentArray_Single& Values,
                     const TFlowPercentArray_Single& FlowPercent,
                     const TFlowPercentArray_Single& FlowTime, const std::string& UnitText,
                     double Threshold, std::string& Unit, double& Divisor);

// A value axis from Low to High (either may be 0) with round labelled ticks
// and some room beyond the extreme values for the value marks.
ChartAxis NiceValueAxis(double Low, double High, int Decimals);

// The payback line's left axis: every year's value and the zero line inside.
ChartAxis PaybackAxis(const std::array<double, 6>& Values);

// A label text of the axis: Value with the axis's decimals in the user's locale.
std::string AxisLabel(const ChartAxis& Axis, double Value);

// A bar's value as its label shows it: a percent of the time in whole numbers,
// anything else with the decimals the figure needs to keep two or three
// significant digits (0.12, 2.35, 31.7, 38,876).
int BarValueDecimals(const BarChartData& Chart, double Value);
std::string BarValueText(const BarChartData& Chart, double Value);
