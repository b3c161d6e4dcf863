/*
 * Keeps the text and colour of every results field, the duty-cycle rows and the charts, and maps
 * widget label names to them. ShowSystemResults reads one analysable system's results and writes
 * each field through ResultText inside a Batch, so listeners get one notification. It then colours
 * the payback fields, fills the rows, gathers the engine's per-point arrays into ChartInputs and
 * builds the charts. After a run, a change of the document's life-cycle inputs rebuilds only the
 * two cash-flow charts from the stored inputs. Label lookups use a static index covering the field
 * labels and four labels per duty-cycle row.
 */
#include "app/result_fields.h"

#include "app/app_context.h"
#include "app/project_systems.h"
#include "app/system_texts.h"
#include "engine/debug_log.h"
#include "engine/text_routines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

// Every field holds this text from construction and again after ClearResultFields, until a run
// writes it.
const char* const kNotAvailable = "N/A";

// The method the results compare with the drive: the system's own.
constexpr int kPresentMethod = 3;
// The engine's payback time for "not paid back within five years".
constexpr double kPaybackBeyondFiveYears = 6;

using LabelTable = std::array<std::vector<const char*>, ResultFieldCount>;

// Maps each field number to the widget labels that show its text. Fields 36, 52, 91 and 92 are
// shown by two labels each.
LabelTable BuildLabelTable() {
    LabelTable t;
    auto one = [&](int field, const char* label) { t[static_cast<std::size_t>(field)] = {label}; };
    auto two = [&](int field, const char* first, const char* second) {
        t[static_cast<std::size_t>(field)] = {first, second};
    };
    one(0, "lblApplTypeAggr_NumbOfSyst_Valu");
    one(1, "lblApplTypeAggr_TotlPowr_Valu");
    one(2, "lblStp3_ProjMgmt_CataNumb_Valu");
    one(3, "Co2LabelMain");
    one(4, "lblStp3_ProjMgmt_DrivInstCost_Valu");
    one(5, "lblStp3_ProjMgmt_DrivMotrEffc_Valu");
    one(6, "lblStp3_ProjMgmt_DrivPric_Valu");
    one(7, "lblStp3_ProjMgmt_FlowMiniHead_Valu");
    one(8, "Present_Co2");
    one(9, "Co2_System");
    one(10, "Tot_Present_Co2");
    one(11, "Tot_Present_Co23");
    one(12, "Tot_Co2_System");
    one(13, "Tot_Co2_System3");
    one(14, "Present_Kw");
    one(15, "Kw_System");
    one(16, "Tot_Present_Kw");
    one(17, "Tot_Present_Kw3");
    one(18, "Tot_Kw_System");
    one(19, "Tot_Kw_System3");
    one(20, "PaybackLabel02");
    one(21, "PaybackLabel023");
    one(22, "Co2_Saved");
    one(23, "Tot_Co2_Saved");
    one(24, "Tot_Co2_Saved3");
    one(25, "Tot_Single");
    one(26, "Tot_Multi");
    one(27, "Tot_Multi3");
    one(28, "Energy_Saved");
    one(29, "Tot_Energy_Saved");
    one(30, "Kw_Saved");
    one(31, "Tot_Kw_Saved");
    one(32, "Tot_Kw_Saved3");
    one(33, "Demand_Saved");
    one(34, "Tot_Demand_Saved");
    one(35, "FlowControlLabel2");
    two(36, "FlowType", "lblStp3_ProjMgmt_FlowType_Valu");
    one(37, "lblStp3_ProjMgmt_MotrEffc_Valu");
    one(38, "lblStp3_ProjMgmt_MotrEffcLostPerRwnd_Valu");
    one(39, "lblStp3_ProjMgmt_MotrFla_Valu");
    one(40, "lblStp3_ProjMgmt_MotrNumbOfTimeRwnd_Valu");
    one(41, "lblStp3_ProjMgmt_MotrPowr_Valu");
    one(42, "lblStp3_ProjMgmt_MotrPric_Valu");
    one(43, "lblStp3_ProjMgmt_MotrRpm_Valu");
    one(44, "lblStp3_ProjMgmt_MotrVltg_Valu");
    one(45, "lblStp3_ProjMgmt_NumbOfSyst_Valu");
    one(46, "Opr_Hours");
    one(47, "Tot_Opr_Hours");
    one(48, "lblStp3_ProjMgmt_DaysPerWeek_Valu");
    one(49, "lblStp3_ProjMgmt_HorsPerDayOrYear");
    one(50, "lblStp3_ProjMgmt_HorsPerDayOrYear_Valu");
    one(51, "lblStp3_ProjMgmt_WeekPerYear_Valu");
    two(52, "CmLabel", "CmLabel2");
    one(53, "Tot_Equipment_Cost_5Years");
    one(54, "Tot_Equipment_Cost3");
    one(55, "Tot_Equipment_Cost");
    one(56, "lblStp5_PaybPerYear_Expn_FlowCtrl_Year1");
    one(57, "lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_5YearSum");
    one(58, "lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_Year1");
    one(59, "lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_5YearSum_Proj");
    one(60, "Tot_Install_Cost_5Years");
    one(61, "Tot_Install_Cost3");
    one(62, "Tot_Install_Cost");
    one(63, "Net_Cash_Flow_Total_5Year");
    one(64, "Net_Cash_Flow_Year1");
    one(65, "Net_Cash_Flow_Year2");
    one(66, "Net_Cash_Flow_Year3");
    one(67, "Net_Cash_Flow_Year4");
    one(68, "Net_Cash_Flow_Year5");
    one(69, "Tot_Energy_Saved_After_5Years");
    one(70, "Tot_Energy_Saved_Year1");
    one(71, "Tot_Energy_Saved3");
    one(72, "Tot_Energy_Saved_Year2");
    one(73, "Tot_Energy_Saved_Year3");
    one(74, "Tot_Energy_Saved_Year4");
    one(75, "Tot_Energy_Saved_Year5");
    one(76, "lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Totl");
    one(77, "lblStp4_Over_ProjCostAndRebt_SavdUtilDmndChrgTotl_Valu");
    one(78, "lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Yer1");
    one(79, "Tot_Demand_Saved3");
    one(80, "lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Yer2");
    one(81, "lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Yer3");
    one(82, "lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Yer4");
    one(83, "lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Yer5");
    one(84, "Tot_Util_Rebate_5Years");
    one(85, "Tot_Util_Rebate3");
    one(86, "Tot_Util_Rebate");
    one(87, "Tot_Util_Rebate_Year2");
    one(88, "Tot_Util_Rebate_Year3");
    one(89, "Tot_Util_Rebate_Year4");
    one(90, "Tot_Util_Rebate_Year5");
    two(91, "SystemIdLabel", "lblStp3_ProjMgmt_SystIden_Valu");
    two(92, "SystemType", "lblStp3_ProjMgmt_ApplType_Valu");
    one(93, "lblStp3_ProjMgmt_UtilAltrRate_Valu");
    one(94, "lblStp3_ProjMgmt_UtilDmndChrg_Valu");
    one(95, "lblStp3_ProjMgmt_UtilDmndChrgRebt_Valu");
    one(96, "lblStp3_ProjMgmt_UtilInctRebt_Valu");
    one(97, "lblStp3_ProjMgmt_UtilMotrPowrRebt_Valu");
    one(98, "lblStp3_ProjMgmt_UtilRate_Valu");
    one(99, "WeightLabelMain");
    return t;
}

const LabelTable& Labels() {
    // Built once, on the first call.
    static const LabelTable table = BuildLabelTable();
    return table;
}

// Label name -> field (0..99) or duty-cycle row label (1000 + 4 x (point - 1) + column).
constexpr int kRowLabelBase = 1000;

const std::unordered_map<std::string_view, int>& LabelIndex() {
    static const auto index = [] {
        // The map's string_view keys point into these strings, so they are kept static for the
        // program's life. The views are taken only after the vector is filled, because growing it
        // moves the strings.
        static std::vector<std::string> rowNames;
        std::unordered_map<std::string_view, int> map;
        // emplace keeps the first field for a label that appears twice.
        for (int field = 0; field < ResultFieldCount; ++field)
            for (const char* label : Labels()[static_cast<std::size_t>(field)])
                map.emplace(label, field);
        rowNames.reserve(4 * FlowPointCount);
        for (int point = 1; point <= FlowPointCount; ++point) {
            const auto names = ResultFields::DutyCycleRowLabelNames(point);
            for (int column = 0; column < 4; ++column)
                rowNames.push_back(names[static_cast<std::size_t>(column)]);
        }
        for (std::size_t i = 0; i < rowNames.size(); ++i)
            map.emplace(rowNames[i], kRowLabelBase + static_cast<int>(i));
        return map;
    }();
    return index;
}

bool ValidField(int field) {
    return field >= 0 && field < ResultFieldCount;
}

std::string Number(double value, int decimals) {
    return FloatToText(0, decimals, false, value);
}

std::string Caption(int interval) {
    // Any interval other than yearly or one-time gives an empty caption.
    return interval == RebateYearly ? "Yearly" : interval == RebateOneTime ? "One-time" : "";
}

// Batches the notifications of one run into one.
class Batch {
public:
    explicit Batch(int& depth) : m_depth(depth) { ++m_depth; }
    ~Batch() { --m_depth; }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    int& m_depth;
};

} // namespace

std::string PaybackTimeText(double Years) {
    // Positive infinity reads "Never", exactly 6 reads "> 5 Years", 0 reads "Immediately", and any
    // other value shows three decimals.
    if (std::isinf(Years) && Years > 0)
        return "Never";
    if (Years == kPaybackBeyondFiveYears)
        return "> 5 Years";
    if (Years != 0)
        return Number(Years, 3) + " Years";
    return "Immediately";
}

std::uint32_t ResultColorRgb(ResultColor Color) {
    switch (Color) {
    case ResultColor::Red:
        return 0xFF0000;
    case ResultColor::Blue:
        return 0x0000FF;
    default:
        // WindowText and any other colour map to black.
        return 0x000000;
    }
}

ResultFields::ResultFields(AppContext& App) : m_app(App) {
    // Each field starts as "N/A"; colours keep their default values.
    m_text.fill(kNotAvailable);
    // The document outlives the results (it is built first and goes last).
    m_lifeCycleConnection = QObject::connect(&m_app.Document, &ProjectDocument::lifeCycleChanged,
                                             [this] { ApplyLifeCycleInputs(); });
}

ResultFields::~ResultFields() {
    // Disconnecting stops the lambda, which holds this, from running after destruction.
    QObject::disconnect(m_lifeCycleConnection);
}

void ResultFields::ApplyLifeCycleInputs() {
    // Nothing happens before the first run, or when the inputs equal those of the charts already
    // built.
    if (!m_charts.Filled)
        return;
    const TLifeCycleInputs& inputs = m_app.Document.LifeCycle();
    if (inputs == m_chartInputs.LifeCycle.Inputs)
        return;
    // The amounts are the payback table's of the last run; only the inputs change.
    for (TLifeCycleResult* r : {&m_chartInputs.LifeCycle, &m_chartInputs.ProjectLifeCycle})
        *r = LifeCycle(inputs, r->NetInvestment, r->YearlySavedCost, r->YearlyRebates);
    // The stored results are updated too, so fields and charts read the same life-cycle figures.
    m_results.System.LifeCycle = m_chartInputs.LifeCycle;
    m_results.Project.LifeCycle = m_chartInputs.ProjectLifeCycle;
    BuildCashFlowCharts(m_charts, m_chartInputs);
    // Counts every rebuild of the cash-flow charts, here and in ShowSystemResults.
    ++m_cashFlowRevision;
    Notify();
}

const std::vector<const char*>& ResultFields::LabelNames(int Field) {
    static const std::vector<const char*> none;
    // An invalid field gets a shared empty list.
    return ValidField(Field) ? Labels()[static_cast<std::size_t>(Field)] : none;
}

int ResultFields::FieldOfLabel(std::string_view LabelName) {
    const auto& index = LabelIndex();
    const auto it = index.find(LabelName);
    // Duty-cycle row labels and unknown names both give −1.
    return it == index.end() || it->second >= kRowLabelBase ? -1 : it->second;
}

const std::string& ResultFields::Text(int Field) const {
    static const std::string empty;
    return ValidField(Field) ? m_text[static_cast<std::size_t>(Field)] : empty;
}

ResultColor ResultFields::Color(int Field) const {
    return ValidField(Field) ? m_color[static_cast<std::size_t>(Field)] : ResultColor::WindowText;
}

const DutyCycleRowTexts& ResultFields::DutyCycleRow(int Point) const {
    // The point is clamped: 0 or below reads point 1's row, and above FlowPointCount reads the
    // last row.
    return m_rows[static_cast<std::size_t>(std::clamp(Point, 1, FlowPointCount) - 1)];
}

std::array<std::string, 4> ResultFields::DutyCycleRowLabelNames(int Point) {
    const std::string n = std::to_string(Point);
    // The column order is rate type, flow percent, flow percent label, flow time; LabelIndex and
    // LabelText depend on it.
    return {
        "lblStp3_ProjMgmt_UtilRateType" + n + "_Valu", "lblStp3_ProjMgmt_FlowPerc" + n + "_Valu",
        "lblStp3_ProjMgmt_FlowPercLabl" + n + "_Valu", "lblStp3_ProjMgmt_FlowTime" + n + "_Valu"};
}

// The pointer refers to this object's own storage and stays valid as long as it lives. A later
// write changes the text it points to.
const std::string* ResultFields::LabelText(std::string_view LabelName) const {
    const auto& index = LabelIndex();
    const auto it = index.find(LabelName);
    if (it == index.end())
        return nullptr;
    if (it->second < kRowLabelBase)
        return &m_text[static_cast<std::size_t>(it->second)];
    // Example: 1010 gives i = 10, row 2 (point 3), column 2, which is the flow percent label.
    const int i = it->second - kRowLabelBase;
    const DutyCycleRowTexts& row = m_rows[static_cast<std::size_t>(i / 4)];
    switch (i % 4) {
    case 0:
        return &row.RateType;
    case 1:
        return &row.FlowPercent;
    case 2:
        return &row.FlowPercentLabel;
    default:
        return &row.FlowTime;
    }
}

void ResultFields::Write(int Field, std::string Text) {
    // Writes without notifying, so batched updates can use it.
    if (ValidField(Field))
        m_text[static_cast<std::size_t>(Field)] = std::move(Text);
}

void ResultFields::SetResultField(int Field, const std::string& Text,
                                  std::optional<ResultColor> Color) {
    if (!ValidField(Field))
        return;
    Write(Field, Text);
    // Without a colour the field keeps the one it had.
    if (Color)
        m_color[static_cast<std::size_t>(Field)] = *Color;
    Notify();
}

void ResultFields::ClearResultFields() {
    // Only texts and the flag are reset; colours, duty-cycle rows and charts keep their last
    // values.
    m_text.fill(kNotAvailable);
    m_hasResults = false;
    Notify();
}

void ResultFields::ShowGeneralValue(int Field, const std::string& Prefix, const std::string& Suffix,
                                    double Value) {
    SetResultField(Field, GeneralValueText(Prefix, Suffix, Value));
}

void ResultFields::ShowEnergyValue(int Field, const std::string& Suffix, double Divisor,
                                   double Value) {
    // A zero divisor leaves the field unchanged and sends no notification; the same holds for the
    // weight and money variants.
    if (Divisor != 0)
        SetResultField(Field, EnergyText(Value, {Suffix, Divisor}));
}

void ResultFields::ShowWeightValue(int Field, const std::string& Suffix, double Divisor,
                                   double Value) {
    if (Divisor != 0)
        SetResultField(Field, WeightText(Value, {Suffix, Divisor}));
}

void ResultFields::ShowMoneyValue(int Field, const std::string& Prefix, double Divisor,
                                  double Value) {
    // The value is divided first, then shown with no decimals after the prefix.
    if (Divisor != 0)
        SetResultField(Field, MoneyText(Prefix, Value / Divisor));
}

void ResultFields::ShowRateValue(int Field, const std::string& Prefix, int Parameter,
                                 double Value) {
    SetResultField(Field,
                   RateText(Prefix, m_app.Document.registry().PrmDecimals(Parameter), Value));
}

void ResultFields::FormatPaybackTime(int Field, double Years) {
    const bool never = std::isinf(Years) && Years > 0;
    // Only a positive infinity is red; every other payback time, including "> 5 Years", is blue.
    SetResultField(Field, PaybackTimeText(Years), never ? ResultColor::Red : ResultColor::Blue);
}

void ResultFields::AppendRebateInterval(std::string& Text, int Interval) {
    Text += RebateIntervalCaption(Interval);
}

void ResultFields::AppendRebatePer(std::string& Text, int Per) const {
    Text += RebatePerText(Per, GetPowerUnits(m_app.Document.engine().ProjectAnalysis));
}

int ResultFields::AddListener(std::function<void()> Listener) {
    // Ids increase by one per added listener; the returned id is what RemoveListener takes.
    m_listeners.emplace_back(m_nextListenerId, std::move(Listener));
    return m_nextListenerId++;
}

void ResultFields::RemoveListener(int Id) {
    std::erase_if(m_listeners, [Id](const auto& entry) { return entry.first == Id; });
}

void ResultFields::Notify() {
    if (m_batchDepth > 0)
        return;
    // A listener may remove itself while being told.
    const auto listeners = m_listeners;
    for (const auto& entry : listeners)
        entry.second();
}

void ResultFields::WriteDebugLogs(const TZelEnergySystemAnalysis& System) const {
    std::string fileName = AnalysisLogFileName;
    // An empty configured name falls back to a name derived from the program's path.
    if (fileName.empty())
        fileName = ::AnalysisLogFileName(m_app.Document.state().ProgramPath);
    bool ok = false;
    TZelDebugLog log(ok, {true, fileName});
    // When the log cannot be opened, nothing is written.
    if (!ok)
        return;
    System.DebugLog(log);
    m_app.Document.engine().ProjectAnalysis.DebugLog(log);
}

ResultUnit ResultFields::EnergyUnit(bool AutoPowerUnits, double ComparedKwh) {
    return EnergyDisplayUnit(AutoPowerUnits, ComparedKwh);
}

ResultUnit ResultFields::WeightUnit(bool MetricUnits, const std::string& WeightLabel,
                                    double ComparedWeight) {
    return WeightDisplayUnit(MetricUnits, WeightLabel, ComparedWeight);
}

// Returns the text of every field this function knows from the run's results and units, or nullopt
// for fields it does not fill, which then keep their current text.
std::optional<std::string> ResultText(const ResultSet& R, int Field) {
    const SystemResults& s = R.System;
    const ProjectResults& p = R.Project;
    const ResultUnits& u = R.Units;
    const std::string money = u.CurrencySymbol + " ";
    const auto energy = EnergyText;
    const auto weight = WeightText;
    auto cash = [&money](double value) { return MoneyText(money, value); };
    auto column = [](const PaybackColumns& values, int index) {
        return values[static_cast<std::size_t>(index)];
    };
    constexpr int year1 = PaybackFirstYear;
    constexpr int total = PaybackTotalColumn;
    switch (Field) {
    case rfCataNumb:
        return s.CatalogNumber;
    case rfCo2LabelMain: {
        char sentence[320];
        // snprintf cuts a sentence longer than the 320-byte buffer and always ends it with a
        // terminator.
        std::snprintf(sentence, sizeof sentence,
                      "Carbon Dioxide (CO2) savings estimation based on electricity produced "
                      "from %s at %s %s of CO2 per kWh",
                      p.CarbonSource.c_str(), Number(s.Co2PerKwh, 3).c_str(),
                      u.WeightLabel.c_str());
        return std::string(sentence);
    }
    case rfDrivInstCost:
        return cash(s.InstallationCost);
    case rfDrivMotrEffc:
        return GeneralValueText("", "%", s.DriveMotorEfficiency);
    case rfDrivPric:
        return cash(s.DrivePrice);
    case rfFlowMiniHead:
        return GeneralValueText("", u.PressureUnit, s.MinimumHead);
    case rfPresent_Co2:
        return weight(s.PresentCo2, s.WeightUnit);
    case rfCo2_System:
        return weight(s.DriveCo2, s.WeightUnit);
    case rfTot_Present_Co2:
        return weight(s.PresentCo2Total, s.WeightUnit);
    case rfTot_Present_Co23:
        return weight(p.PresentCo2, p.WeightUnit);
    case rfTot_Co2_System:
        return weight(s.DriveCo2Total, s.WeightUnit);
    case rfTot_Co2_System3:
        return weight(p.DriveCo2, p.WeightUnit);
    case rfPresent_Kw:
        return energy(s.PresentEnergy, s.EnergyUnit);
    case rfKw_System:
        return energy(s.DriveEnergy, s.EnergyUnit);
    case rfTot_Present_Kw:
        return energy(s.PresentEnergyTotal, s.EnergyUnit);
    case rfTot_Present_Kw3:
        return energy(p.PresentEnergy, p.EnergyUnit);
    case rfTot_Kw_System:
        return energy(s.DriveEnergyTotal, s.EnergyUnit);
    case rfTot_Kw_System3:
        return energy(p.DriveEnergy, p.EnergyUnit);
    case rfPaybackLabel02:
        return PaybackTimeText(s.PaybackYears);
    case rfPaybackLabel023:
        return PaybackTimeText(p.PaybackYears);
    case rfCo2_Saved:
        return weight(s.SavedCo2, s.WeightUnit);
    case rfTot_Co2_Saved:
        return weight(s.SavedCo2Total, s.WeightUnit);
    case rfTot_Co2_Saved3:
        return weight(p.SavedCo2, p.WeightUnit);
    case rfTot_Single:
        return cash(s.SavedCost);
    case rfTot_Multi:
        return cash(s.SavedCostTotal);
    case rfTot_Multi3:
        return cash(p.SavedCost);
    case rfEnergy_Saved:
        return cash(s.SavedEnergyCost);
    case rfTot_Energy_Saved:
        return cash(s.SavedEnergyCostTotal);
    case rfKw_Saved:
        return energy(s.SavedEnergy, s.EnergyUnit);
    case rfTot_Kw_Saved:
        return energy(s.SavedEnergyTotal, s.EnergyUnit);
    case rfTot_Kw_Saved3:
        return energy(p.SavedEnergy, p.EnergyUnit);
    case rfDemand_Saved:
        return cash(s.SavedDemandCharge);
    case rfTot_Demand_Saved:
        return cash(s.SavedDemandChargeTotal);
    case rfFlowControlLabel2:
        // The caption shows only when the system has a flow control to name.
        return s.FlowControl.empty() ? "" : "Flow Control:";
    case rfFlowType:
        return s.FlowControl;
    case rfMotrEffc:
        return GeneralValueText("", "%", s.MotorEfficiency);
    case rfMotrEffcLostPerRwnd:
        return GeneralValueText("", "%", s.EfficiencyLostPerRewind);
    case rfMotrFla:
        return GeneralValueText("", "A", s.Fla);
    case rfMotrNumbOfTimeRwnd:
        return GeneralValueText("", "", s.TimesRewound);
    case rfMotrPowr:
        return GeneralValueText("", u.PowerUnit, s.MotorPower);
    case rfMotrPric:
        return cash(s.MotorPrice);
    case rfMotrRpm:
        return GeneralValueText("", "", s.Rpm);
    case rfMotrVltg:
        return GeneralValueText("", "V", s.Voltage);
    case rfNumbOfSyst:
        return GeneralValueText("", "", s.Systems);
    case rfOpr_Hours:
        return EnergyText(s.OperatingHours, {" Hours", 1});
    case rfTot_Opr_Hours:
        return EnergyText(s.OperatingHoursTotal, {" Hours", 1});
    case rfDaysPerWeek:
        return GeneralValueText("", "Days", s.DaysPerWeek);
    case rfHorsPerDayOrYear:
        // The caption follows whether hours were entered per year or per day, matching the value
        // chosen below.
        return s.HoursPerYearGiven ? "Hours per Year:" : "Hours per Day:";
    case rfHorsPerDayOrYear_Valu:
        return GeneralValueText("", "Hours", s.HoursPerYearGiven ? s.HoursPerYear : s.HoursPerDay);
    case rfWeekPerYear:
        return GeneralValueText("", "Weeks", s.WeeksPerYear);
    case rfCmLabel:
        // This text also becomes the payback charts' subtitle, taken through Text(rfCmLabel)
        // during a run.
        return p.CumulativePayback
                   ? "Cumulative (Zero-crossing indicates break-even point)"
                   : "Non-Cumulative (Break-even point is total cost divided by the savings per "
                     "year)";
    case rfTot_Equipment_Cost_5Years:
        // "total" is the five-year sum column of the payback table and "year1" its first year.
        return cash(column(s.EquipmentCost, total));
    case rfTot_Equipment_Cost3:
        return cash(column(p.EquipmentCost, total));
    case rfTot_Equipment_Cost:
        return cash(column(s.EquipmentCost, year1));
    case rfExpn_FlowCtrl_Year1:
        return cash(s.ExpensesFirstYear);
    case rfExpnTotl_FlowCtrl_5YearSum:
        return cash(column(s.ExpensesTotal, total));
    case rfExpnTotl_FlowCtrl_Year1:
        return cash(column(s.ExpensesTotal, year1));
    case rfExpnTotl_FlowCtrl_5YearSum_Proj:
        return cash(column(p.Expenses, total));
    case rfTot_Install_Cost_5Years:
        return cash(column(s.InstallationCostColumns, total));
    case rfTot_Install_Cost3:
        return cash(column(p.InstallationCost, total));
    case rfTot_Install_Cost:
        return cash(column(s.InstallationCostColumns, year1));
    case rfNet_Cash_Flow_Total_5Year:
        return cash(column(s.NetCashFlow, total));
    case rfTot_Energy_Saved_After_5Years:
        return cash(column(s.SavedEnergyCostColumns, total));
    case rfTot_Energy_Saved_Year1:
        return cash(column(s.SavedEnergyCostColumns, year1));
    case rfTot_Energy_Saved3:
        return cash(p.SavedEnergyCostFirstYear);
    case rfSavdUtilDmndChrg_Totl:
        return cash(column(s.SavedDemandChargeColumns, total));
    case rfSavdUtilDmndChrgTotl_Proj:
        return cash(column(p.SavedDemandCharge, total));
    case rfSavdUtilDmndChrg_Yer1:
        return cash(column(s.SavedDemandChargeColumns, year1));
    case rfTot_Demand_Saved3:
        return cash(p.SavedDemandChargeFirstYear);
    case rfTot_Util_Rebate_5Years:
        return cash(column(s.UtilityRebate, total));
    case rfTot_Util_Rebate3:
        return cash(column(p.UtilityRebate, total));
    case rfTot_Util_Rebate:
        return cash(column(s.UtilityRebate, year1));
    case rfSystemIdLabel:
        return s.Title;
    case rfSystemType:
        return s.Type;
    case rfUtilAltrRate:
        return RateText(money, u.AlternateRateDecimals, s.AlternateRate);
    case rfUtilDmndChrg:
        return RateText(money, u.DemandChargeDecimals, s.DemandCharge);
    case rfUtilDmndChrgRebt:
        return RateText(money, u.DemandRebateDecimals, s.DemandRebate);
    case rfUtilInctRebt:
        return GeneralValueText(u.CurrencySymbol, RebateIntervalCaption(p.IncentiveInterval),
                                p.Incentive);
    case rfUtilMotrPowrRebt:
        return GeneralValueText(u.CurrencySymbol,
                                RebatePerText(s.MotorPowerRebatePer, u.PowerUnit) + "; " +
                                    RebateIntervalCaption(s.MotorPowerRebateInterval),
                                s.MotorPowerRebate);
    case rfUtilRate:
        return RateText(money, u.RateDecimals, s.Rate);
    case rfWeightLabelMain:
        return std::string("Weight Units: ") + (u.MetricUnits ? "Metric" : "English");
    default:
        break;
    }
    // Years 2..5 of the payback table are payback columns 3..6.
    if (Field >= rfNet_Cash_Flow_Year1 && Field < rfNet_Cash_Flow_Year1 + 5)
        return cash(column(s.NetCashFlow, year1 + Field - rfNet_Cash_Flow_Year1));
    // Year 2 starts one column after year1, so Tot_Energy_Saved_Year4, two fields after Year2,
    // reads column year1 + 3.
    if (Field >= rfTot_Energy_Saved_Year2 && Field < rfTot_Energy_Saved_Year2 + 4)
        return cash(column(s.SavedEnergyCostColumns, year1 + 1 + Field - rfTot_Energy_Saved_Year2));
    if (Field >= rfSavdUtilDmndChrg_Yer2 && Field < rfSavdUtilDmndChrg_Yer2 + 4)
        return cash(
            column(s.SavedDemandChargeColumns, year1 + 1 + Field - rfSavdUtilDmndChrg_Yer2));
    if (Field >= rfTot_Util_Rebate_Year2 && Field < rfTot_Util_Rebate_Year2 + 4)
        return cash(column(s.UtilityRebate, year1 + 1 + Field - rfTot_Util_Rebate_Year2));
    return std::nullopt; // the systems' aggregates fill their own fields
}

std::string EnergyText(double Value, const ResultUnit& Unit) {
    // The value is divided by the unit's divisor and shown with no decimals before the suffix.
    return Number(Value / Unit.Divisor, 0) + Unit.Suffix;
}

std::string WeightText(double Value, const ResultUnit& Unit) {
    // Weights are divided by the unit's divisor and keep two decimals.
    return Number(Value / Unit.Divisor, 2) + Unit.Suffix;
}

std::string MoneyText(const std::string& Prefix, double Value) {
    return Prefix + Number(Value, 0);
}

std::string RateText(const std::string& Prefix, int Decimals, double Value) {
    return Prefix + Number(Value, Decimals);
}

std::string GeneralValueText(const std::string& Prefix, const std::string& Suffix, double Value) {
    // A whole value shows no decimals and any fraction shows one, so 92 and 92.5 read differently
    // while 92.25 is shown with one decimal.
    std::string text = Number(Value, std::trunc(Value) != Value ? 1 : 0);
    // The prefix and suffix are each set off by a space and left out when empty.
    if (!Prefix.empty())
        text = Prefix + " " + text;
    if (!Suffix.empty())
        text += " " + Suffix;
    return text;
}

std::string RebateIntervalCaption(int Interval) {
    return Caption(Interval);
}

std::string RebatePerText(int Per, const std::string& PowerUnit) {
    // 0 is per power unit and 1 is per system; any other value leaves just "per ".
    return "per " + (Per == 0 ? PowerUnit : Per == 1 ? std::string("system") : std::string());
}

bool ResultFields::ShowSystemResults(int SystemIndex) {
    const TZelEnergyProjectAnalysis& project = m_app.Document.engine().ProjectAnalysis;
    // The calculation has initialised the system; the results only read it.
    if (!project.IsAnalysable(SystemIndex))
        return false;
    // The results are read before the batch, so a failure while reading changes nothing stored.
    ResultSet results = ReadResults(m_app, SystemIndex);
    if (AnalysisLogging)
        WriteDebugLogs(*project.SystemAnalysis(SystemIndex));

    {
        Batch batch(m_batchDepth);
        m_results = std::move(results);
        m_hasResults = true;
        const SystemResults& s = m_results.System;
        m_systemIndex = SystemIndex;
        // Fields for which ResultText has no text keep what they held.
        for (int field = 0; field < ResultFieldCount; ++field)
            if (std::optional<std::string> text = ResultText(m_results, field))
                Write(field, std::move(*text));
        for (int field : {rfPaybackLabel02, rfPaybackLabel023}) {
            const double years =
                field == rfPaybackLabel02 ? s.PaybackYears : m_results.Project.PaybackYears;
            // Colours are set directly here rather than through SetResultField, so the batch's
            // single notification covers them.
            m_color[static_cast<std::size_t>(field)] =
                std::isinf(years) && years > 0 ? ResultColor::Red : ResultColor::Blue;
        }
        for (int point = 1; point <= FlowPointCount; ++point) {
            const DutyPointResult& p = s.Points[static_cast<std::size_t>(point - 1)];
            DutyCycleRowTexts& row = m_rows[static_cast<std::size_t>(point - 1)];
            // A peak flag shows the off-peak or alternate rate; otherwise "Normal".
            row.RateType = p.Peak ? "Off-Peak/Alternate" : "Normal";
            row.FlowPercent = std::to_string(p.FlowPercent);
            row.FlowPercentLabel = p.Label;
            row.FlowTime = std::to_string(p.TimePercent);
        }

        const TZelEnergySystemAnalysis& a = *project.SystemAnalysis(SystemIndex);
        const int fc = kPresentMethod;
        ChartInputs in;
        in.SystemTitle = s.Title;
        // The present method is named by its flow control, or by the system's type when there is
        // none.
        in.CompareTitle = s.FlowControl.empty() ? s.Type : s.FlowControl;
        in.ProjectName = m_app.Document.Customer().ProjectName;
        // Read after the field loop, so it holds this run's payback mode sentence.
        in.PaybackMode = Text(rfCmLabel);
        a.Flow_Percent_AsArray(in.FlowPercent);
        a.Flow_Time_AsArray(in.FlowTime);
        a.FlowPercent_OperatingPowerRequiredTotal_AsArray(fc, in.PowerCompare);
        a.FlowPercent_OperatingPowerRequiredTotal_AsArray(1, in.PowerDrive);
        a.FlowPercent_OperatingPowerPerYearTotal_AsArray(fc, in.EnergyCompare);
        a.FlowPercent_OperatingPowerPerYearTotal_AsArray(1, in.EnergyDrive);
        a.FlowPercent_SavedOperatingPowerPerYearTotal_AsArray(fc, in.EnergySavings);
        a.FlowPercent_Co2WeightPerYearTotal_AsArray(fc, in.Co2Compare);
        a.FlowPercent_Co2WeightPerYearTotal_AsArray(1, in.Co2Drive);
        a.PaybackPerYear_PaybackTotal_AsArray(fc, in.Payback);
        project.PaybackPerYear_PaybackTotal_AsArray(fc, in.ProjectPayback);
        in.AutoPowerUnits = m_results.Units.AutoPowerUnits;
        in.MetricUnits = m_results.Units.MetricUnits;
        in.WeightLabel = m_results.Units.WeightLabel;
        in.CurrencySymbol = m_results.Units.CurrencySymbol;
        in.LifeCycle = s.LifeCycle;
        in.ProjectLifeCycle = m_results.Project.LifeCycle;
        in.Systems = s.Systems;
        // The inputs are kept after the charts are built so ApplyLifeCycleInputs can rebuild the
        // cash-flow charts without a new run.
        m_charts = BuildSystemCharts(in);
        m_chartInputs = std::move(in);
        ++m_runCount;
        ++m_cashFlowRevision;
    }
    // Called after the batch's scope has closed, so listeners hear this run exactly once.
    Notify();
    return true;
}
