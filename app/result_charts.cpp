/*
 * Turns the engine's per-flow-point arrays, payback rows and life-cycle results into chart
 * descriptions without drawing anything: bars, axes, units, titles and the "Show values" choices.
 * BuildSystemCharts is the entry point. For each chart it picks a unit with SelectChartUnit, fills
 * the series with PlotFlowPointBars, and then sizes the axes with FitLeftAxis. FitLeftAxis first
 * widens the flow axis using BarWidth and BarCentre, so bars must be plotted before the axes are
 * fitted. NiceValueAxis picks the round value axis shared by the bar, payback and cash-flow
 * charts, and the cash-flow charts come last through BuildCashFlowCharts.
 */
#include "app/result_charts.h"

#include "engine/text_routines.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

constexpr int kFlowAxisDecimals = 0;
constexpr double kFlowAxisMaximum = 100;
// The Step 3 summary's chart leaves room right of the 100 % bar.
constexpr double kSummaryFlowAxisMaximum = 105;
constexpr double kFlowAxisStep = 10;
constexpr int kPaybackYears = 5;
// Labelled intervals of a value axis at most.
constexpr double kMaximumIntervals = 6;

// A point is plotted only when both its flow percent and its time share are above zero. Points are
// indexed from 1, as every loop over FlowPointCount in this file does.
bool IsActive(const TFlowPercentArray_Single& flowPercent, const TFlowPercentArray_Single& flowTime,
              int point) {
    return flowPercent[point] > 0 && flowTime[point] > 0;
}

ChartAxis FlowAxis(double maximum) {
    return {0, maximum, kFlowAxisStep, kFlowAxisDecimals, "Flow (%)"};
}

// The series starts with no bars and the default bar width; PlotFlowPointBars fills in both.
ChartBarSeries Series(const char* name, std::string title, std::uint32_t color) {
    ChartBarSeries s;
    s.Name = name;
    s.Title = std::move(title);
    s.Color = color;
    return s;
}

// The flow axis runs from 0 to 100 % and further by steps of 5 % where a bar
// would stand outside: a full-flow bar is drawn whole, not cut in half.
void FitFlowAxis(BarChartData& chart) {
    // Each bar's width is measured against the axis range as it stands when that bar is reached,
    // so a range widened by an earlier bar also widens the later bars' slots.
    for (int i = 0; i < static_cast<int>(chart.Series.size()); ++i) {
        const ChartBarSeries& s = chart.Series[static_cast<std::size_t>(i)];
        const double half = chart.BarWidth(s) / 2;
        for (const ChartBar& bar : s.Bars) {
            const double centre = chart.BarCentre(i, bar.FlowPercent);
            // Example with one series of ten bars on 0..100: slot 10, width 10 × 33 % = 3.3, half
            // 1.65. A bar at 100 reaches 101.65, and ceil(101.65 / 5) × 5 = 105 becomes the
            // maximum.
            chart.Bottom.Maximum =
                std::max(chart.Bottom.Maximum, std::ceil((centre + half) / 5) * 5);
            // A bar at flow 1 starts at 1 − 1.65 = −0.65, which floors to −5, so the axis also
            // opens below zero.
            chart.Bottom.Minimum =
                std::min(chart.Bottom.Minimum, std::floor((centre - half) / 5) * 5);
        }
    }
}

// Left axis from 0 to a round value above the highest bar. A bar below zero
// (a point where the drive uses more than the present method) pulls the axis
// down with it rather than vanishing below a fixed zero.
void FitLeftAxis(BarChartData& chart, std::string title, int decimals) {
    // The flow axis is fitted first because the value scan below only reads bar values; both steps
    // need the series already plotted.
    FitFlowAxis(chart);
    // Starting both bounds at 0 keeps zero inside the axis even when every bar is positive or
    // every bar is negative.
    double low = 0;
    double high = 0;
    for (const ChartBarSeries& s : chart.Series)
        for (const ChartBar& bar : s.Bars) {
            low = std::min(low, bar.Value);
            high = std::max(high, bar.Value);
        }
    chart.Left = NiceValueAxis(low, high, decimals);
    chart.Left.Title = std::move(title);
}

// The bar heights are the time percents themselves (Values is flowTime, divisor 1), so no unit
// switch applies.
BarChartData DutyCycleChart(const char* name, const char* seriesName,
                            const TFlowPercentArray_Single& flowPercent,
                            const TFlowPercentArray_Single& flowTime, double flowAxisMaximum) {
    BarChartData chart;
    chart.Name = name;
    chart.Bottom = FlowAxis(flowAxisMaximum);
    chart.Unit = "%";
    chart.Series.push_back(Series(seriesName, "Duty Cycle", ChartDriveColor));
    PlotFlowPointBars(chart.Series[0], flowPercent, 1, flowTime, flowTime);
    FitLeftAxis(chart, "Time (%)", 0);
    chart.ValueChoices = {"None", "Duty Cycle"};
    return chart;
}

// A chart comparing the present method with the drive.
BarChartData CompareChart(const char* name, const char* compareName, const char* driveName,
                          const ChartInputs& in, const TFlowPercentArray_Single& compare,
                          const TFlowPercentArray_Single& drive, std::string unit, double divisor) {
    // The left axis is not fitted here; each caller sets its title through FitLeftAxis after this
    // returns.
    BarChartData chart;
    chart.Name = name;
    chart.Bottom = FlowAxis(kFlowAxisMaximum);
    chart.Unit = std::move(unit);
    chart.Divisor = divisor;
    chart.ShowLegend = true;
    chart.Series.push_back(Series(compareName, in.CompareTitle + " ", ChartCompareColor));
    chart.Series.push_back(Series(driveName, DriveSeriesTitle, ChartDriveColor));
    // Both series use the same flow and time arrays, so they hold bars for the same points.
    // BarCentre puts series 0 left of each flow and series 1 right of it.
    PlotFlowPointBars(chart.Series[0], in.FlowPercent, divisor, compare, in.FlowTime);
    PlotFlowPointBars(chart.Series[1], in.FlowPercent, divisor, drive, in.FlowTime);
    // The chooser lists the drive before the present method, the reverse of the series order.
    chart.ValueChoices = {"None", DriveSeriesTitle, in.CompareTitle + " "};
    return chart;
}

// The payback array is read from index 1: chart years 0..5 take values[1]..values[6].
PaybackChartData PaybackChart(const char* name, std::string title, std::string subtitle,
                              const TPaybackYearArray_Single& values,
                              const std::string& currencySymbol) {
    PaybackChartData chart;
    chart.Name = name;
    chart.Title = std::move(title);
    chart.Subtitle = std::move(subtitle);
    for (int year = 0; year <= kPaybackYears; ++year)
        chart.Values[static_cast<std::size_t>(year)] = values[year + 1];
    // A fixed 0..5 year axis labelled every year with no decimals.
    chart.Bottom = {0, kPaybackYears, 1, 0, "Years"};
    chart.Left = PaybackAxis(chart.Values);
    chart.Left.Title = "Savings (" + currencySymbol + ")";
    chart.CurrencySymbol = currencySymbol;
    chart.ValueChoices = {"None", "Payback"};
    return chart;
}

// The cash-flow chart labels every year up to twenty years, beyond that
// every second or a later year that ends on the last one.
constexpr int kMostLabelledYears = 20;
// Value marks need more room than year labels.
constexpr int kMostMarkedYears = 8;

// The smallest step that keeps the labels to Most intervals, or a little
// larger one that divides the life so that the last year is labelled too.
int YearStep(int lifeYears, int most) {
    const int step = std::max(1, (lifeYears + most - 1) / most);
    for (int candidate = step; candidate <= 2 * step + 1; ++candidate)
        if (lifeYears % candidate == 0)
            return candidate;
    return step;
}

std::string PercentText(double percent) {
    return FloatToText(0, LifeCyclePercentDecimals, false, percent) + " %";
}

} // namespace

// Example with ten bars on a 0..100 axis: slot 10, BarWidthPercent 33, width 3.3. The max with 1
// keeps an empty series from dividing by zero.
double BarChartData::BarWidth(const ChartBarSeries& S) const {
    const double slot = (Bottom.Maximum - Bottom.Minimum) /
                        static_cast<double>(std::max<std::size_t>(1, S.Bars.size()));
    return slot * S.BarWidthPercent / 100;
}

// An index outside the series list returns the flow unchanged.
double BarChartData::BarCentre(int Index, double FlowPercent) const {
    if (Index < 0 || Index >= static_cast<int>(Series.size()))
        return FlowPercent;
    const double width = BarWidth(Series[static_cast<std::size_t>(Index)]);
    const double count = static_cast<double>(Series.size());
    // With two series and width 3.3, a flow of 50 centres the bars at 48.35 and 51.65, so they
    // touch at the flow. With one series the bar stands on the flow.
    return FlowPercent + (Index - (count - 1) / 2) * width;
}

void PlotFlowPointBars(ChartBarSeries& S, const TFlowPercentArray_Single& FlowPercent,
                       double Divisor, const TFlowPercentArray_Single& Values,
                       const TFlowPercentArray_Single& FlowTime) {
    // A zero divisor returns before anything changes, leaving the previous bars and width in
    // place.
    if (Divisor == 0)
        return;
    // Clearing first makes a second call replace the bars instead of adding to them.
    S.Bars.clear();
    for (int point = 1; point <= FlowPointCount; ++point) {
        if (!IsActive(FlowPercent, FlowTime, point))
            continue;
        const double value = Values[point];
        S.Bars.push_back({point, FlowPercent[point], Divisor == 1 ? value : value / Divisor});
    }
    // The width grows with the bar count, e.g. 3 × (10 + 1) = 33 % of the slot for ten bars.
    S.BarWidthPercent = 3.0 * static_cast<double>(S.Bars.size() + 1);
}

// Writes Unit and Divisor only at the first active point above Threshold and otherwise leaves them
// alone. Calling it over several arrays with the same outputs therefore switches if any array
// needs it and never switches back.
void SelectChartUnit(const TFlowPercentArray_Single& Values,
                     const TFlowPercentArray_Single& FlowPercent,
                     const TFlowPercentArray_Single& FlowTime, const std::string& UnitText,
                     double Threshold, std::string& Unit, double& Divisor) {
    for (int point = 1; point <= FlowPointCount; ++point) {
        if (IsActive(FlowPercent, FlowTime, point) && Values[point] > Threshold) {
            Divisor = Threshold;
            Unit = UnitText;
            return;
        }
    }
}

ChartAxis NiceValueAxis(double Low, double High, int Decimals) {
    // Zero is forced into the range so the zero line is always on the axis.
    Low = std::min(Low, 0.0);
    High = std::max(High, 0.0);
    if (!std::isfinite(Low) || !std::isfinite(High))
        Low = High = 0;
    // The smallest step the labels can tell apart.
    const double smallest = std::pow(10.0, -Decimals);
    // Room above and below the bars for the value marks.
    double span = (High - Low) * 1.08;
    // An all-zero range still gets six of the smallest steps, e.g. 0..6 with no decimals.
    if (span <= 0)
        span = kMaximumIntervals * smallest;
    // The first round step (1, 2, 2.5 or 5 times a power of ten) that covers
    // the span in at most six intervals and whose labels all read differently.
    double magnitude = std::pow(10.0, std::floor(std::log10(span / kMaximumIntervals)));
    double step = 0;
    // Example with 0..1234 and one decimal: span 1332.72, magnitude 100. Step 100 gives 13.3
    // intervals and 200 gives 6.66, while 250 gives 5.33, which fits. Magnitude grows tenfold per
    // try, at most 40 times.
    for (int tries = 0; step == 0 && tries < 40; ++tries, magnitude *= 10) {
        for (double factor : {1.0, 2.0, 2.5, 5.0}) {
            const double candidate = factor * magnitude;
            const double inSmallest = candidate / smallest;
            // Candidates finer than the labels' decimals, or not a whole multiple of them, are
            // skipped. For example, with no decimals 0.5 is skipped and 1 is the least.
            if (inSmallest < 1 - 1e-9 || std::fabs(inSmallest - std::round(inSmallest)) > 1e-6)
                continue;
            if (span / candidate <= kMaximumIntervals) {
                step = candidate;
                break;
            }
        }
    }
    // When no candidate fits, the whole span becomes one step.
    if (step == 0)
        step = span;
    ChartAxis axis;
    axis.Decimals = Decimals;
    axis.Step = step;
    const double room = (High - Low) * 0.04;
    axis.Minimum = Low < 0 ? std::floor((Low - room) / step) * step : 0;
    // Continuing the example: room 49.36, and ceil(1283.36 / 250) × 250 = 1500.
    axis.Maximum = High > 0 ? std::ceil((High + room) / step) * step : 0;
    // When both bounds are zero the axis still spans six steps upward.
    if (axis.Maximum <= axis.Minimum)
        axis.Maximum = axis.Minimum + kMaximumIntervals * step;
    return axis;
}

// The axis includes the lowest and highest of the six years, and NiceValueAxis adds zero.
ChartAxis PaybackAxis(const std::array<double, 6>& Values) {
    const auto [low, high] = std::minmax_element(Values.begin(), Values.end());
    return NiceValueAxis(*low, *high, 0);
}

std::string AxisLabel(const ChartAxis& Axis, double Value) {
    return FloatToText(0, Axis.Decimals, false, Value);
}

// Examples: 0.123 gets 2 decimals, 23.4 gets 1, 38876 gets 0. Every value on a "%" chart gets 0.
int BarValueDecimals(const BarChartData& Chart, double Value) {
    if (Chart.Unit == "%")
        return 0;
    const double size = std::fabs(Value);
    if (size >= 100)
        return 0;
    return size >= 10 ? 1 : 2;
}

std::string BarValueText(const BarChartData& Chart, double Value) {
    return FloatToText(0, BarValueDecimals(Chart, Value), false, Value);
}

BarChartData EditorDutyCycleChart(const TFlowPercentArray_Single& FlowPercent,
                                  const TFlowPercentArray_Single& FlowTime) {
    BarChartData chart =
        DutyCycleChart("DutyChart", "DutySeries", FlowPercent, FlowTime, kFlowAxisMaximum);
    // The editor's chart is small: a label on every other tick keeps "100" whole.
    chart.Bottom.Step = 2 * kFlowAxisStep;
    return chart;
}

SystemCharts BuildSystemCharts(const ChartInputs& In) {
    SystemCharts charts;
    const std::string& s = In.SystemTitle;

    // CO2 emissions switch to tons whatever the power-unit preference says.
    std::string co2Unit = " " + In.WeightLabel;
    double co2Divisor = 1;
    const std::string tons = std::string(" Ton(s)/") + (In.MetricUnits ? "Metric" : "US");
    const double ton = In.MetricUnits ? MetricTonKg : ShortTonLbs;
    // Either the present method's or the drive's array above one ton at an active point moves the
    // whole chart to tons, divided by 2000 lbs or 1000 kg.
    SelectChartUnit(In.Co2Compare, In.FlowPercent, In.FlowTime, tons, ton, co2Unit, co2Divisor);
    SelectChartUnit(In.Co2Drive, In.FlowPercent, In.FlowTime, tons, ton, co2Unit, co2Divisor);
    charts.Co2Emissions =
        CompareChart("Co2Chart", "Co2_Required_Anu_Compare", "Co2_Required_Anu_Drive", In,
                     In.Co2Compare, In.Co2Drive, co2Unit.substr(1), co2Divisor);
    charts.Co2Emissions.Title = "CO2 Emissions: " + s;
    FitLeftAxis(charts.Co2Emissions, "CO2 Emissions (" + charts.Co2Emissions.Unit + ")", 1);

    charts.DutyCycle =
        DutyCycleChart("DutyChart3", "DutySeries2", In.FlowPercent, In.FlowTime, kFlowAxisMaximum);
    charts.DutyCycle.Title = In.DutyCycleCaption + ": " + s;
    // The summary's axis reaches 105 and gets no title.
    charts.DutyCycleSummary = DutyCycleChart("chtDutyCycle", "brsDutyCycle", In.FlowPercent,
                                             In.FlowTime, kSummaryFlowAxisMaximum);

    // Energy and power move to the larger unit only when the user wants
    // automatic units and an active point of any of the chart's arrays needs it.
    auto unitOf = [&](std::initializer_list<const TFlowPercentArray_Single*> arrays,
                      const char* unit, const char* large) {
        // The pair starts at the base unit with divisor 1. With automatic units, any active point
        // above 1000 in any listed array switches it, e.g. 1500 kWh gives "MWh" and divisor 1000.
        std::pair<std::string, double> chosen{unit, 1};
        if (In.AutoPowerUnits)
            for (const TFlowPercentArray_Single* values : arrays)
                SelectChartUnit(*values, In.FlowPercent, In.FlowTime, large, UnitsPerThousand,
                                chosen.first, chosen.second);
        return chosen;
    };

    const auto [savedUnit, savedDivisor] = unitOf({&In.EnergySavings}, "kWh", "MWh");
    // The savings chart is built inline because it has one series, not the present-method and
    // drive pair of CompareChart.
    BarChartData& savings = charts.EnergySavings;
    savings.Name = "SaveChart";
    savings.Title = "Annual Energy Savings: " + s;
    savings.Bottom = FlowAxis(kFlowAxisMaximum);
    savings.Unit = savedUnit;
    savings.Divisor = savedDivisor;
    savings.ShowLegend = true;
    savings.Series.push_back(Series("SavingsChart", "Savings ", ChartSavingsColor));
    PlotFlowPointBars(savings.Series[0], In.FlowPercent, savedDivisor, In.EnergySavings,
                      In.FlowTime);
    FitLeftAxis(savings, "Energy (" + savedUnit + ")", 1);
    savings.ValueChoices = {"None", "Energy Savings"};

    const auto [energyUnit, energyDivisor] =
        unitOf({&In.EnergyCompare, &In.EnergyDrive}, "kWh", "MWh");
    charts.EnergyUsage =
        CompareChart("PowerChart2", "PowerRequired_Anu_Compare", "PowerRequired_Anu_Drive", In,
                     In.EnergyCompare, In.EnergyDrive, energyUnit, energyDivisor);
    charts.EnergyUsage.Title = "Annual Energy Usage: " + s;
    FitLeftAxis(charts.EnergyUsage, "Energy (" + energyUnit + ")", 1);

    // The subtitle is the payback mode sentence taken from the results' cumulative or
    // non-cumulative label.
    charts.Payback = PaybackChart("PaybackChart1", "Simple Payback: " + s, In.PaybackMode,
                                  In.Payback, In.CurrencySymbol);

    const auto [powerUnit, powerDivisor] = unitOf({&In.PowerCompare, &In.PowerDrive}, "kW", "MW");
    charts.PowerRequired =
        CompareChart("PowerChart1", "PowerRequired_Compare", "PowerRequired_Drive", In,
                     In.PowerCompare, In.PowerDrive, powerUnit, powerDivisor);
    charts.PowerRequired.Title = "Power Required: " + s;
    FitLeftAxis(charts.PowerRequired, "Power (" + powerUnit + ")", 1);

    charts.ProjectPayback = PaybackChart("PaybackChart2", "Simple Payback: " + In.ProjectName,
                                         In.PaybackMode, In.ProjectPayback, In.CurrencySymbol);
    // The cash-flow charts come last, and Filled is set only after every chart is built.
    BuildCashFlowCharts(charts, In);
    charts.Filled = true;
    return charts;
}

void BuildCashFlowCharts(SystemCharts& Charts, const ChartInputs& In) {
    // The system's figures are those of its payback table: one of its
    // identical systems.
    const std::string one = In.Systems > 1
                                ? "one system (of " + std::to_string(In.Systems) + " identical)"
                                : std::string("one system");
    Charts.CashFlow =
        BuildCashFlowChart("CashFlowChart1", "Discounted Cash Flow: " + In.SystemTitle, one,
                           In.LifeCycle, In.CurrencySymbol);
    Charts.ProjectCashFlow =
        BuildCashFlowChart("CashFlowChart2", "Discounted Cash Flow: " + In.ProjectName,
                           "all systems", In.ProjectLifeCycle, In.CurrencySymbol);
}

std::vector<int> CashFlowMarkYears(const CashFlowChartData& Chart) {
    std::vector<int> years;
    // A chart with no values gets no marks.
    if (Chart.Values.empty())
        return years;
    const int last = static_cast<int>(Chart.Values.size()) - 1;
    // Example: 26 values give last 25 and step 5, so marks fall at 0, 5, 10, 15, 20 and 25. With
    // last 23 and step 3 the loop stops at 18 and 23 is added, so 21 is left out.
    const int step = YearStep(last, kMostMarkedYears);
    // A step that does not end on the last year leaves out the year before
    // it that would stand too close.
    for (int year = 0; year <= last - step || year == 0; year += step)
        years.push_back(year);
    if (years.back() != last)
        years.push_back(last);
    return years;
}

std::string DiscountedPaybackText(const std::optional<double>& Years, int LifeYears) {
    std::string text = "Discounted payback: ";
    // No crossing within the life gives "not within" and the life in years. A crossing at 0 reads
    // "immediately", and any other value is shown with one decimal.
    if (!Years)
        return text + "not within " + std::to_string(LifeYears) + " years";
    if (*Years == 0)
        return text + "immediately";
    return text + FloatToText(0, 1, false, *Years) + " years";
}

CashFlowChartData BuildCashFlowChart(const char* Name, std::string Title, const std::string& Whose,
                                     const TLifeCycleResult& Result,
                                     const std::string& CurrencySymbol) {
    const TLifeCycleInputs& in = Result.Inputs;
    CashFlowChartData chart;
    chart.Name = Name;
    chart.Title = std::move(Title);
    chart.Subtitle = std::to_string(in.LifeYears) + " years, discount rate " +
                     PercentText(in.DiscountRatePercent);
    // The energy price part appears only when escalation is nonzero; a rise gets an explicit "+".
    if (in.EscalationPercent != 0)
        chart.Subtitle += std::string(", energy price ") + (in.EscalationPercent > 0 ? "+" : "") +
                          PercentText(in.EscalationPercent) + " a year";
    chart.Subtitle += ": " + Whose;
    chart.Values = DiscountedCumulativeCashFlow(Result);
    chart.PaybackYears = Result.DiscountedPaybackYears;
    chart.PaybackText = DiscountedPaybackText(Result.DiscountedPaybackYears, in.LifeYears);
    // At least one year keeps the bottom axis from collapsing when there are zero or one values.
    const int lastYear = std::max(1, static_cast<int>(chart.Values.size()) - 1);
    chart.Bottom = {0, static_cast<double>(lastYear),
                    static_cast<double>(YearStep(lastYear, kMostLabelledYears)), 0, "Years"};
    // The bounds start at 0 so the zero line, where payback happens, is always inside the left
    // axis.
    double low = 0;
    double high = 0;
    for (const double value : chart.Values) {
        low = std::min(low, value);
        high = std::max(high, value);
    }
    chart.Left = NiceValueAxis(low, high, 0);
    chart.Left.Title = "Discounted cash flow (" + CurrencySymbol + ")";
    chart.CurrencySymbol = CurrencySymbol;
    chart.ValueChoices = {"None", "Cash Flow"};
    return chart;
}
