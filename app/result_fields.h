// The results of the selected system and of the project as display texts: 100
// named fields, each a text and a colour, plus the ten duty-cycle rows of the
// Step 3 summary and the chart data of the same run. A run reads the numbers
// once (ResultSet, app/system_results.h) and writes every field with
// ResultText; the estimator's labels show the fields (a label whose objectName
// is one of a field's label names shows that field), and the report's
// variables write the same texts from the same numbers.
//
// The units of each value group are decided anew on every run: one field can
// read kWh in one run and MWh in the next.
#pragma once

#include "app/result_charts.h"
#include "app/system_results.h"
#include "engine/project_analysis.h"

#include <QMetaObject>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AppContext;

inline constexpr int ResultFieldCount = 100;

// The fields, named after their first label.
enum ResultField : int {
    rfApplTypeAggr_NumbOfSyst = 0, // filled by the systems' aggregates, only cleared here
    rfApplTypeAggr_TotlPowr = 1,   // filled by the systems' aggregates, only cleared here
    rfCataNumb = 2,
    rfCo2LabelMain = 3,
    rfDrivInstCost = 4,
    rfDrivMotrEffc = 5,
    rfDrivPric = 6,
    rfFlowMiniHead = 7,
    rfPresent_Co2 = 8,
    rfCo2_System = 9,
    rfTot_Present_Co2 = 10,
    rfTot_Present_Co23 = 11,
    rfTot_Co2_System = 12,
    rfTot_Co2_System3 = 13,
    rfPresent_Kw = 14,
    rfKw_System = 15,
    rfTot_Present_Kw = 16,
    rfTot_Present_Kw3 = 17,
    rfTot_Kw_System = 18,
    rfTot_Kw_System3 = 19,
    rfPaybackLabel02 = 20,
    rfPaybackLabel023 = 21,
    rfCo2_Saved = 22,
    rfTot_Co2_Saved = 23,
    rfTot_Co2_Saved3 = 24,
    rfTot_Single = 25,
    rfTot_Multi = 26,
    rfTot_Multi3 = 27,
    rfEnergy_Saved = 28,
    rfTot_Energy_Saved = 29,
    rfKw_Saved = 30,
    rfTot_Kw_Saved = 31,
    rfTot_Kw_Saved3 = 32,
    rfDemand_Saved = 33,
    rfTot_Demand_Saved = 34,
    rfFlowControlLabel2 = 35,
    rfFlowType = 36,
    rfMotrEffc = 37,
    rfMotrEffcLostPerRwnd = 38,
    rfMotrFla = 39,
    rfMotrNumbOfTimeRwnd = 40,
    rfMotrPowr = 41,
    rfMotrPric = 42,
    rfMotrRpm = 43,
    rfMotrVltg = 44,
    rfNumbOfSyst = 45,
    rfOpr_Hours = 46,
    rfTot_Opr_Hours = 47,
    rfDaysPerWeek = 48,
    rfHorsPerDayOrYear = 49,
    rfHorsPerDayOrYear_Valu = 50,
    rfWeekPerYear = 51,
    rfCmLabel = 52,
    rfTot_Equipment_Cost_5Years = 53,
    rfTot_Equipment_Cost3 = 54,
    rfTot_Equipment_Cost = 55,
    rfExpn_FlowCtrl_Year1 = 56,
    rfExpnTotl_FlowCtrl_5YearSum = 57,
    rfExpnTotl_FlowCtrl_Year1 = 58,
    rfExpnTotl_FlowCtrl_5YearSum_Proj = 59,
    rfTot_Install_Cost_5Years = 60,
    rfTot_Install_Cost3 = 61,
    rfTot_Install_Cost = 62,
    rfNet_Cash_Flow_Total_5Year = 63,
    rfNet_Cash_Flow_Year1 = 64, // .. Year5 = 68
    rfTot_Energy_Saved_After_5Years = 69,
    rfTot_Energy_Saved_Year1 = 70,
    rfTot_Energy_Saved3 = 71,
    rfTot_Energy_Saved_Year2 = 72, // .. Year5 = 75
    rfSavdUtilDmndChrg_Totl = 76,
    rfSavdUtilDmndChrgTotl_Proj = 77,
    rfSavdUtilDmndChrg_Yer1 = 78,
    rfTot_Demand_Saved3 = 79,
    rfSavdUtilDmndChrg_Yer2 = 80, // .. Yer5 = 83
    rfTot_Util_Rebate_5Years = 84,
    rfTot_Util_Rebate3 = 85,
    rfTot_Util_Rebate = 86,
    rfTot_Util_Rebate_Year2 = 87, // .. Year5 = 90
    rfSystemIdLabel = 91,
    rfSystemType = 92,
    rfUtilAltrRate = 93,
    rfUtilDmndChrg = 94,
    rfUtilDmndChrgRebt = 95,
    rfUtilInctRebt = 96,
    rfUtilMotrPowrRebt = 97,
    rfUtilRate = 98,
    rfWeightLabelMain = 99,
};

// Font colour of a field. WindowText is the label's normal colour; only the
// payback fields are ever given another.
enum class ResultColor : std::uint8_t { WindowText, Red, Blue };
// 0xRRGGBB of an explicit colour (WindowText answers black).
std::uint32_t ResultColorRgb(ResultColor Color);

// The payback time as the payback fields show it: "Never" for infinity,
// "> 5 Years" for exactly 6, "Immediately" for 0, else the years with three
// decimals and " Years".
std::string PaybackTimeText(double Years);

// The text a field shows for the results R, the one place the result texts
// are made: the estimator's labels and the report's variables both show it.
// None for the two fields the systems' aggregates fill.
std::optional<std::string> ResultText(const ResultSet& R, int Field);
// The texts of the values; numbers use the user's separators.
// Whole units of Value / Unit.Divisor followed by Unit.Suffix (which carries
// its own blank): energies and hours.
std::string EnergyText(double Value, const ResultUnit& Unit);
// Value / Unit.Divisor with two decimals followed by Unit.Suffix: CO2.
std::string WeightText(double Value, const ResultUnit& Unit);
// Prefix (the currency and a blank) and Value without decimals.
std::string MoneyText(const std::string& Prefix, double Value);
// Prefix and Value with Decimals, its parameter's: 0.092 per kWh stays 0.092.
std::string RateText(const std::string& Prefix, int Decimals, double Value);
// Number with one decimal when Value has a fraction, else none; "Prefix "
// before and " Suffix" after when given.
std::string GeneralValueText(const std::string& Prefix, const std::string& Suffix, double Value);
// "Yearly" for 0, "One-time" for 1, nothing otherwise.
std::string RebateIntervalCaption(int Interval);
// "per " and the power unit (Per 0) or "system" (Per 1).
std::string RebatePerText(int Per, const std::string& PowerUnit);

// One row of the Step 3 summary's duty-cycle table.
struct DutyCycleRowTexts {
    std::string RateType; // "Off-Peak/Alternate" or "Normal"
    std::string FlowPercent;
    std::string FlowPercentLabel;
    std::string FlowTime;
};

class ResultFields {
public:
    explicit ResultFields(AppContext& App);
    ~ResultFields();
    ResultFields(const ResultFields&) = delete;
    ResultFields& operator=(const ResultFields&) = delete;

    // ---- the fields ----
    static const std::vector<const char*>& LabelNames(int Field); // empty outside 0..99
    // The field a label belongs to, -1 when none does.
    static int FieldOfLabel(std::string_view LabelName);

    const std::string& Text(int Field) const;               // "" outside 0..99
    ResultColor Color(int Field) const;                     // WindowText outside 0..99
    const DutyCycleRowTexts& DutyCycleRow(int Point) const; // point 1..10
    // The text shown by a label of any field or duty-cycle row; nullptr when
    // no result label has that name.
    const std::string* LabelText(std::string_view LabelName) const;
    // Names of the four duty-cycle row labels of a point 1..10.
    static std::array<std::string, 4> DutyCycleRowLabelNames(int Point);

    // Writes Text into the field; Color, when given, becomes its colour.
    void SetResultField(int Field, const std::string& Text,
                        std::optional<ResultColor> Color = std::nullopt);
    // "N/A" into every field, colours unchanged. The duty-cycle rows keep
    // their texts.
    void ClearResultFields();

    // ---- formatters; each writes one field ----
    // Number with one decimal when Value has a fraction, else none; "Prefix "
    // before and " Suffix" after when given.
    void ShowGeneralValue(int Field, const std::string& Prefix, const std::string& Suffix,
                          double Value);
    // Whole units of Value / Divisor followed by Suffix (which carries its own
    // blank). A Divisor of 0 leaves the field as it was (also below).
    void ShowEnergyValue(int Field, const std::string& Suffix, double Divisor, double Value);
    // Value / Divisor with two decimals followed by Suffix.
    void ShowWeightValue(int Field, const std::string& Suffix, double Divisor, double Value);
    // Prefix and Value / Divisor without decimals.
    void ShowMoneyValue(int Field, const std::string& Prefix, double Divisor, double Value);
    // A rate: Prefix and the value with its parameter's decimals, so 0.092 per
    // kWh stays 0.092 and a rate of 1.75 is not rounded to 2.
    void ShowRateValue(int Field, const std::string& Prefix, int Parameter, double Value);
    // "Never" in red for infinity; in blue "> 5 Years" for exactly 6,
    // "Immediately" for 0, otherwise the years with three decimals.
    void FormatPaybackTime(int Field, double Years);

    // Rebate texts: the interval's caption ("Yearly" for 0, "One-time" for 1,
    // nothing otherwise) and "per " with the power unit (Per 0) or "system" (Per 1).
    static void AppendRebateInterval(std::string& Text, int Interval);
    void AppendRebatePer(std::string& Text, int Per) const;

    // ---- the units of the value groups, decided on the compared method ----
    // " MWh" / 1000 above 1000 kWh when automatic units are on, else " kWh" / 1.
    static ResultUnit EnergyUnit(bool AutoPowerUnits, double ComparedKwh);
    // " Ton(s)" and the ton (2000 lbs, or 1000 kg with metric units) above a
    // ton, else the weight label ("lbs" or "kg") / 1.
    static ResultUnit WeightUnit(bool MetricUnits, const std::string& WeightLabel,
                                 double ComparedWeight);

    // ---- the run ----
    // Reads the results of system SystemIndex, which the calculation has
    // initialised (CalculateSingleSystem), and of the project, and fills every
    // field, the duty-cycle rows and the charts from them. Never initialises
    // the analysis. False, with nothing changed, for a system the project
    // cannot analyse (no system at that index, an application or a present
    // method without curves).
    bool ShowSystemResults(int SystemIndex);
    // The numbers of the last successful run, with their units; nullptr
    // before any run and after a clear (the fields then read "N/A").
    const ResultSet* Results() const { return m_hasResults ? &m_results : nullptr; }

    // The system of the last successful run (0 before any).
    int SystemIndex() const { return m_systemIndex; }
    // The Step 4 row of yearly utility rebates (years 2 to 5) is shown only for
    // a yearly incentive.
    bool YearlyRebateRowVisible() const { return m_results.System.YearlyRebateRowVisible; }
    // Step 3 summary layout of the shown system: the flow-control row (not
    // for a cooling tower) and the days and weeks rows (daily hours only).
    bool FlowControlRowVisible() const { return m_results.System.FlowControlRowVisible; }
    bool DailyHoursVisible() const { return m_results.System.DailyHoursVisible; }

    // The charts of the last run.
    const SystemCharts& Charts() const { return m_charts; }
    // Counts the successful runs: the charts changed when it did.
    int RunCount() const { return m_runCount; }
    // Counts the changes of the cash-flow charts: every run, and every change
    // of the project's life-cycle inputs after one (which redraws only them).
    int CashFlowRevision() const { return m_cashFlowRevision; }

    // While set, every successful run first writes the system's and then the
    // project's debug log to this file (empty: the analysis log of the user's
    // state folder).
    bool AnalysisLogging = false;
    std::string AnalysisLogFileName;

    // Called after a run, a clear or a single write, so that labels, charts
    // and tables show the new texts. The id removes the listener again.
    int AddListener(std::function<void()> Listener);
    void RemoveListener(int Id);

private:
    void Notify();
    void ApplyLifeCycleInputs();
    void WriteDebugLogs(const TZelEnergySystemAnalysis& System) const;
    void Write(int Field, std::string Text);

    AppContext& m_app;
    std::array<std::string, ResultFieldCount> m_text;
    std::array<ResultColor, ResultFieldCount> m_color{};
    std::array<DutyCycleRowTexts, 10> m_rows;
    ResultSet m_results;
    bool m_hasResults = false;
    int m_systemIndex = 0;
    int m_runCount = 0;
    SystemCharts m_charts;
    ChartInputs m_chartInputs; // of the last run
    int m_cashFlowRevision = 0;
    QMetaObject::Connection m_lifeCycleConnection;
    std::vector<std::pair<int, std::function<void()>>> m_listeners;
    int m_nextListenerId = 1;
    int m_batchDepth = 0;
};

// Calls a function after every change of the fields for as long as it lives:
// a widget that shows results holds one.
class ResultFieldsListener {
public:
    ResultFieldsListener(ResultFields& Fields, std::function<void()> Changed)
        : m_fields(Fields), m_id(Fields.AddListener(std::move(Changed))) {}
    ~ResultFieldsListener() { m_fields.RemoveListener(m_id); }
    ResultFieldsListener(const ResultFieldsListener&) = delete;
    ResultFieldsListener& operator=(const ResultFieldsListener&) = delete;

private:
    ResultFields& m_fields;
    int m_id;
};
