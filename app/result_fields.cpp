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
#include <unordered_map>
#include <utility>

namespace {

const char* const kNotAvailable = "N/A";

// The method the results compare with the drive: the system's own.
constexpr int kPresentMethod = 3;
// The engine's payback time for "not paid back within five years".
constexpr double kPaybackBeyondFiveYears = 6;

using LabelTable = std::array<std::vector<const char*>, ResultFieldCount>;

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
    static const LabelTable table = BuildLabelTable();
    return table;
}

// Label name -> field (0..99) or duty-cycle row label (1000 + 4 x (point - 1) + column).
constexpr int kRowLabelBase = 1000;

const std::unordered_map<std::string_view, int>& LabelIndex() {
    static const auto index = [] {
        static std::vector<std::string> rowNames;
        std::unordered_map<std::string_view, int> map;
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
    return interval == RebateYearly ? "Yearly" : interval == RebateOneTime ? "One-time" : "";
}

const char* CarbonSource(int selection, const std::string& customTitle) {
    switch (selection) {
    case 1:
        return "Natural Gas";
    case 2:
        return "Oil";
    case 3:
        return customTitle.empty() ? "User Defined" : customTitle.c_str();
    default:
        return "Coal";
    }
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
        return 0x000000;
    }
}

ResultFields::ResultFields(AppContext& App) : m_app(App) {
    m_text.fill(kNotAvailable);
    // The document outlives the results (it is built first and goes last).
    m_lifeCycleConnection = QObject::connect(&m_app.Document, &ProjectDocument::lifeCycleChanged,
                                             [this] { ApplyLifeCycleInputs(); });
}

ResultFields::~ResultFields() {
    QObject::disconnect(m_lifeCycleConnection);
}

void ResultFields::ApplyLifeCycleInputs() {
    if (!m_charts.Filled)
        return;
    const TLifeCycleInputs& inputs = m_app.Document.LifeCycle();
    if (inputs == m_chartInputs.LifeCycle.Inputs)
        return;
    // The amounts are the payback table's of the last run; only the inputs change.
    for (TLifeCycleResult* r : {&m_chartInputs.LifeCycle, &m_chartInputs.ProjectLifeCycle})
        *r = LifeCycle(inputs, r->NetInvestment, r->YearlySavedCost, r->YearlyRebates);
    BuildCashFlowCharts(m_charts, m_chartInputs);
    ++m_cashFlowRevision;
    Notify();
}

const std::vector<const char*>& ResultFields::LabelNames(int Field) {
    static const std::vector<const char*> none;
    return ValidField(Field) ? Labels()[static_cast<std::size_t>(Field)] : none;
}

int ResultFields::FieldOfLabel(std::string_view LabelName) {
    const auto& index = LabelIndex();
    const auto it = index.find(LabelName);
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
    return m_rows[static_cast<std::size_t>(std::clamp(Point, 1, FlowPointCount) - 1)];
}

std::array<std::string, 4> ResultFields::DutyCycleRowLabelNames(int Point) {
    const std::string n = std::to_string(Point);
    return {
        "lblStp3_ProjMgmt_UtilRateType" + n + "_Valu", "lblStp3_ProjMgmt_FlowPerc" + n + "_Valu",
        "lblStp3_ProjMgmt_FlowPercLabl" + n + "_Valu", "lblStp3_ProjMgmt_FlowTime" + n + "_Valu"};
}

const std::string* ResultFields::LabelText(std::string_view LabelName) const {
    const auto& index = LabelIndex();
    const auto it = index.find(LabelName);
    if (it == index.end())
        return nullptr;
    if (it->second < kRowLabelBase)
        return &m_text[static_cast<std::size_t>(it->second)];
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
    if (ValidField(Field))
        m_text[static_cast<std::size_t>(Field)] = std::move(Text);
}

void ResultFields::SetResultField(int Field, const std::string& Text,
                                  std::optional<ResultColor> Color) {
    if (!ValidField(Field))
        return;
    Write(Field, Text);
    if (Color)
        m_color[static_cast<std::size_t>(Field)] = *Color;
    Notify();
}

void ResultFields::ClearResultFields() {
    m_text.fill(kNotAvailable);
    Notify();
}

void ResultFields::ShowGeneralValue(int Field, const std::string& Prefix, const std::string& Suffix,
                                    double Value) {
    std::string text = Number(Value, std::trunc(Value) != Value ? 1 : 0);
    if (!Prefix.empty())
        text = Prefix + " " + text;
    if (!Suffix.empty())
        text += " " + Suffix;
    SetResultField(Field, text);
}

void ResultFields::ShowEnergyValue(int Field, const std::string& Suffix, double Divisor,
                                   double Value) {
    if (Divisor != 0)
        SetResultField(Field, Number(Value / Divisor, 0) + Suffix);
}

void ResultFields::ShowWeightValue(int Field, const std::string& Suffix, double Divisor,
                                   double Value) {
    if (Divisor != 0)
        SetResultField(Field, Number(Value / Divisor, 2) + Suffix);
}

void ResultFields::ShowMoneyValue(int Field, const std::string& Prefix, double Divisor,
                                  double Value) {
    if (Divisor != 0)
        SetResultField(Field, Prefix + Number(Value / Divisor, 0));
}

void ResultFields::ShowRateValue(int Field, const std::string& Prefix, int Parameter,
                                 double Value) {
    SetResultField(Field, Prefix + Number(Value, m_app.Registry.PrmDecimals(Parameter)));
}

void ResultFields::FormatPaybackTime(int Field, double Years) {
    const bool never = std::isinf(Years) && Years > 0;
    SetResultField(Field, PaybackTimeText(Years), never ? ResultColor::Red : ResultColor::Blue);
}

void ResultFields::AppendRebateInterval(std::string& Text, int Interval) {
    Text += Caption(Interval);
}

void ResultFields::AppendRebatePer(std::string& Text, int Per) const {
    Text += "per ";
    if (Per == 0)
        Text += GetPowerUnits(m_app.Engine.ProjectAnalysis);
    else if (Per == 1)
        Text += "system";
}

int ResultFields::AddListener(std::function<void()> Listener) {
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
    if (fileName.empty())
        fileName = ::AnalysisLogFileName(m_app.State.ProgramPath);
    bool ok = false;
    TZelDebugLog log(ok, {true, fileName});
    if (!ok)
        return;
    System.DebugLog(log);
    m_app.Engine.ProjectAnalysis.DebugLog(log);
}

ResultUnit ResultFields::EnergyUnit(bool AutoPowerUnits, double ComparedKwh) {
    if (AutoPowerUnits && ComparedKwh > UnitsPerThousand)
        return {" MWh", UnitsPerThousand};
    return {" kWh", 1};
}

ResultUnit ResultFields::WeightUnit(bool MetricUnits, const std::string& WeightLabel,
                                    double ComparedWeight) {
    const double ton = MetricUnits ? MetricTonKg : ShortTonLbs;
    if (ComparedWeight > ton)
        return {std::string(" ") + TProgramSetup::WeightLabelTons, ton};
    return {" " + WeightLabel, 1};
}

bool ResultFields::ShowSystemResults(int SystemIndex) {
    TZelEnergyProjectAnalysisSettings settings;
    bool cleared = false;
    TZelEnergyProjectAnalysis::Clear(cleared, settings);
    settings.SystemIndex = SystemIndex;
    return cleared && ShowSystemResults(settings, kPresentMethod);
}

bool ResultFields::ShowSystemResults(const TZelEnergyProjectAnalysisSettings& Settings,
                                     int FlowControlIndex) {
    TZelEnergyProjectAnalysis& project = m_app.Engine.ProjectAnalysis;
    const int index = Settings.SystemIndex;
    if (!project.IsValidSystemIndex(index) || FlowControlIndex < 2 || FlowControlIndex > 6)
        return false;
    bool ok = false;
    project.Initialize(ok, Settings);
    if (!ok)
        return false;
    const TZelEnergySystemAnalysis& s = *project.SystemAnalysis(index);
    const int fc = FlowControlIndex;
    const TApplicationState& state = m_app.State;
    const std::string& weightLabel = m_app.Setup.WeightLabel;
    if (AnalysisLogging)
        WriteDebugLogs(s);

    {
        Batch batch(m_batchDepth);
        m_systemIndex = index;
        m_yearlyRebateRowVisible = s.Utility_MotorPowerRebateInterval() == RebateYearly;
        m_flowControlRowVisible = s.Application_Type() != ApplicationCoolingTower;
        m_dailyHoursVisible = s.HoursSelect() != 1;

        char sentence[320];
        std::snprintf(
            sentence, sizeof sentence,
            "Carbon Dioxide (CO2) savings estimation based on electricity produced from "
            "%s at %s %s of CO2 per kWh",
            CarbonSource(project.Carbon_Foot_Print_Selection(), state.CarbonFootprintTitle),
            Number(s.Co2WeightPerPower(), 3).c_str(), weightLabel.c_str());
        SetResultField(rfCo2LabelMain, sentence);

        SetResultField(rfWeightLabelMain,
                       std::string("Weight Units: ") + (state.MetricUnits ? "Metric" : "English"));
        SetResultField(rfSystemIdLabel, GetSystemTitle(project, index));
        SetResultField(rfSystemType, GetSystemType(project, index));
        SetResultField(rfFlowType, GetSystemFlowControl(project, m_app.Setup, index));
        SetResultField(rfFlowControlLabel2, Text(rfFlowType).empty() ? "" : "Flow Control:");

        SetResultField(rfCmLabel, project.L3s() ? "Cumulative (Zero-crossing indicates break-even "
                                                  "point)"
                                                : "Non-Cumulative (Break-even point is total cost "
                                                  "divided by the savings per year)");
        FormatPaybackTime(rfPaybackLabel02, s.FlowControl_PaybackTime(fc));
        FormatPaybackTime(rfPaybackLabel023, project.FlowControl_PaybackTime(fc));

        const std::string power = GetPowerUnits(project);
        ShowGeneralValue(rfFlowMiniHead, "", GetPressureUnits(state.MetricUnits), s.Head());
        ShowGeneralValue(rfMotrPowr, "", power, s.Motor_Power(project.Power_Kw_Selected()));
        ShowGeneralValue(rfMotrVltg, "", "V", GetSystemVoltageValue(project, index));
        ShowGeneralValue(rfMotrFla, "", "A", s.Fla());
        ShowGeneralValue(rfMotrEffc, "", "%", s.Mtr_Eff());
        ShowGeneralValue(rfMotrEffcLostPerRwnd, "", "%", s.Motor_EfficiencyLostPerRewind());
        ShowGeneralValue(rfMotrNumbOfTimeRwnd, "", "", s.Motor_NumberOfTimesRewound());
        ShowGeneralValue(rfMotrRpm, "", "", s.Motor_Rpm());
        ShowGeneralValue(rfDrivMotrEffc, "", "%", s.Drive_MotorEfficiency());
        ShowGeneralValue(rfNumbOfSyst, "", "", s.Systems());
        SetResultField(rfCataNumb, GetSystemCatalogNumber(project, index));

        std::string incentive;
        AppendRebateInterval(incentive, project.Utility_IncentiveRebateInterval());
        ShowGeneralValue(rfUtilInctRebt, state.CurrencySymbol, incentive, project.Utility_Rebate());
        std::string rebate;
        AppendRebatePer(rebate, s.Utility_MotorPowerRebatePer());
        rebate += "; ";
        AppendRebateInterval(rebate, s.Utility_MotorPowerRebateInterval());
        ShowGeneralValue(rfUtilMotrPowrRebt, state.CurrencySymbol, rebate,
                         s.Utility_MotorPowerRebate());

        for (int point = 1; point <= FlowPointCount; ++point) {
            DutyCycleRowTexts& row = m_rows[static_cast<std::size_t>(point - 1)];
            row.RateType = s.Peak_Select(point) ? "Off-Peak/Alternate" : "Normal";
            row.FlowPercent = std::to_string(s.Flow_Percent(point));
            row.FlowPercentLabel = s.Flow_PercentLabel(point);
            row.FlowTime = std::to_string(s.Flow_Time(point));
        }

        const bool yearly = s.HoursSelect() == 1;
        SetResultField(rfHorsPerDayOrYear, yearly ? "Hours per Year:" : "Hours per Day:");
        ShowGeneralValue(rfHorsPerDayOrYear_Valu, "", "Hours",
                         yearly ? s.Hours_PerYear() : s.Hours_PerDay());
        ShowGeneralValue(rfDaysPerWeek, "", "Days", s.Days_PerWeek());
        ShowGeneralValue(rfWeekPerYear, "", "Weeks", s.Weeks_PerYear());
        ShowEnergyValue(rfOpr_Hours, " Hours", 1, s.OperatingTimePerYear());
        ShowEnergyValue(rfTot_Opr_Hours, " Hours", 1, s.OperatingTimePerYearTotal());

        // Each group takes the unit its present method's value calls for.
        using Values = std::initializer_list<std::pair<int, double>>;
        auto energyGroup = [&](double compared, Values values) {
            const ResultUnit unit = EnergyUnit(state.AutoPowerUnits, compared);
            for (const auto& [field, value] : values)
                ShowEnergyValue(field, unit.Suffix, unit.Divisor, value);
        };
        auto weightGroup = [&](double compared, Values values) {
            const ResultUnit unit = WeightUnit(state.MetricUnits, weightLabel, compared);
            for (const auto& [field, value] : values)
                ShowWeightValue(field, unit.Suffix, unit.Divisor, value);
        };
        energyGroup(s.FlowControl_OperatingPowerPerYear(fc),
                    {{rfPresent_Kw, s.FlowControl_OperatingPowerPerYear(fc)},
                     {rfKw_System, s.FlowControl_OperatingPowerPerYear(1)},
                     {rfTot_Present_Kw, s.FlowControl_OperatingPowerPerYearTotal(fc)},
                     {rfTot_Kw_System, s.FlowControl_OperatingPowerPerYearTotal(1)},
                     {rfKw_Saved, s.FlowControl_SavedOperatingPowerPerYear(fc)},
                     {rfTot_Kw_Saved, s.FlowControl_SavedOperatingPowerPerYearTotal(fc)}});
        energyGroup(project.FlowControl_OperatingPowerPerYearTotal(fc),
                    {{rfTot_Present_Kw3, project.FlowControl_OperatingPowerPerYearTotal(fc)},
                     {rfTot_Kw_System3, project.FlowControl_OperatingPowerPerYearTotal(1)},
                     {rfTot_Kw_Saved3, project.FlowControl_SavedOperatingPowerPerYearTotal(fc)}});
        weightGroup(s.FlowControl_Co2WeightPerYear(fc),
                    {{rfPresent_Co2, s.FlowControl_Co2WeightPerYear(fc)},
                     {rfCo2_System, s.FlowControl_Co2WeightPerYear(1)},
                     {rfTot_Present_Co2, s.FlowControl_Co2WeightPerYearTotal(fc)},
                     {rfTot_Co2_System, s.FlowControl_Co2WeightPerYearTotal(1)},
                     {rfCo2_Saved, s.FlowControl_SavedCo2WeightPerYear(fc)},
                     {rfTot_Co2_Saved, s.FlowControl_SavedCo2WeightPerYearTotal(fc)}});
        weightGroup(project.FlowControl_Co2WeightPerYearTotal(fc),
                    {{rfTot_Present_Co23, project.FlowControl_Co2WeightPerYearTotal(fc)},
                     {rfTot_Co2_System3, project.FlowControl_Co2WeightPerYearTotal(1)},
                     {rfTot_Co2_Saved3, project.FlowControl_SavedCo2WeightPerYearTotal(fc)}});

        const std::string money = state.CurrencySymbol + " ";
        auto show = [&](int field, double value) { ShowMoneyValue(field, money, 1, value); };
        show(rfDrivInstCost, s.Installation_Cost());
        show(rfDrivPric, s.Drive_Sell_Price());
        show(rfMotrPric, s.Motor_Price());
        show(rfTot_Single, s.FlowControl_SavedCostPerYear(fc));
        show(rfTot_Multi, s.FlowControl_SavedCostPerYearTotal(fc));
        show(rfTot_Multi3, project.FlowControl_SavedCostPerYearTotal(fc));
        show(rfEnergy_Saved, s.FlowControl_SavedOperatingCostPerYear(fc));
        show(rfTot_Energy_Saved, s.FlowControl_SavedOperatingCostPerYearTotal(fc));
        show(rfDemand_Saved, s.FlowControl_SavedUtilityDemandChargePerYear(fc));
        show(rfTot_Demand_Saved, s.FlowControl_SavedUtilityDemandChargePerYearTotal(fc));
        show(rfTot_Equipment_Cost_5Years, s.PaybackPerYear_EquipmentCostTotal(fc, 7));
        show(rfTot_Equipment_Cost3, project.PaybackPerYear_EquipmentCostTotal(fc, 7));
        show(rfTot_Equipment_Cost, s.PaybackPerYear_EquipmentCostTotal(fc, 2));
        show(rfExpn_FlowCtrl_Year1, s.PaybackPerYear_Expenses(fc, 2));
        show(rfExpnTotl_FlowCtrl_5YearSum, s.PaybackPerYear_ExpensesTotal(fc, 7));
        show(rfExpnTotl_FlowCtrl_Year1, s.PaybackPerYear_ExpensesTotal(fc, 2));
        show(rfExpnTotl_FlowCtrl_5YearSum_Proj, project.PaybackPerYear_ExpensesTotal(fc, 7));
        show(rfTot_Install_Cost_5Years, s.PaybackPerYear_InstallationCostTotal(fc, 7));
        show(rfTot_Install_Cost3, project.PaybackPerYear_InstallationCostTotal(fc, 7));
        show(rfTot_Install_Cost, s.PaybackPerYear_InstallationCostTotal(fc, 2));
        show(rfNet_Cash_Flow_Total_5Year, s.PaybackPerYear_PaybackTotal(fc, 7));
        show(rfTot_Energy_Saved_After_5Years, s.PaybackPerYear_SavedOperatingCostTotal(fc, 7));
        show(rfTot_Energy_Saved_Year1, s.PaybackPerYear_SavedOperatingCostTotal(fc, 2));
        show(rfTot_Energy_Saved3, project.PaybackPerYear_SavedOperatingCostTotal(fc, 2));
        show(rfSavdUtilDmndChrg_Totl, s.PaybackPerYear_SavedUtilityDemandChargeTotal(fc, 7));
        show(rfSavdUtilDmndChrgTotl_Proj,
             project.PaybackPerYear_SavedUtilityDemandChargeTotal(fc, 7));
        show(rfSavdUtilDmndChrg_Yer1, s.PaybackPerYear_SavedUtilityDemandChargeTotal(fc, 2));
        show(rfTot_Demand_Saved3, project.PaybackPerYear_SavedUtilityDemandChargeTotal(fc, 2));
        show(rfTot_Util_Rebate_5Years, s.PaybackPerYear_UtilityRebateTotal(fc, 7));
        show(rfTot_Util_Rebate3, project.PaybackPerYear_UtilityRebateTotal(fc, 7));
        show(rfTot_Util_Rebate, s.PaybackPerYear_UtilityRebateTotal(fc, 2));
        // Years 1..5 are payback columns 2..6; the first year has its own field above.
        for (int year = 1; year <= 5; ++year) {
            const int column = year + 1;
            show(rfNet_Cash_Flow_Year1 + year - 1, s.PaybackPerYear_PaybackTotal(fc, column));
            if (year == 1)
                continue;
            show(rfTot_Energy_Saved_Year2 + year - 2,
                 s.PaybackPerYear_SavedOperatingCostTotal(fc, column));
            show(rfSavdUtilDmndChrg_Yer2 + year - 2,
                 s.PaybackPerYear_SavedUtilityDemandChargeTotal(fc, column));
            show(rfTot_Util_Rebate_Year2 + year - 2,
                 s.PaybackPerYear_UtilityRebateTotal(fc, column));
        }
        ShowRateValue(rfUtilAltrRate, money, Prm(TParameter::AlternateRate), s.Alternate_Rate());
        ShowRateValue(rfUtilDmndChrg, money, Prm(TParameter::DemandCharge), s.Demand_Charge());
        ShowRateValue(rfUtilDmndChrgRebt, money, Prm(TParameter::DemandRebate), s.Demand_Rebate());
        ShowRateValue(rfUtilRate, money, Prm(TParameter::Rate), s.Utility_Rate());

        ChartInputs in;
        in.SystemTitle = Text(rfSystemIdLabel);
        in.CompareTitle = Text(rfFlowType).empty() ? Text(rfSystemType) : Text(rfFlowType);
        in.ProjectName = m_app.Document.Customer().ProjectName;
        in.PaybackMode = Text(rfCmLabel);
        s.Flow_Percent_AsArray(in.FlowPercent);
        s.Flow_Time_AsArray(in.FlowTime);
        s.FlowPercent_OperatingPowerRequiredTotal_AsArray(fc, in.PowerCompare);
        s.FlowPercent_OperatingPowerRequiredTotal_AsArray(1, in.PowerDrive);
        s.FlowPercent_OperatingPowerPerYearTotal_AsArray(fc, in.EnergyCompare);
        s.FlowPercent_OperatingPowerPerYearTotal_AsArray(1, in.EnergyDrive);
        s.FlowPercent_SavedOperatingPowerPerYearTotal_AsArray(fc, in.EnergySavings);
        s.FlowPercent_Co2WeightPerYearTotal_AsArray(fc, in.Co2Compare);
        s.FlowPercent_Co2WeightPerYearTotal_AsArray(1, in.Co2Drive);
        s.PaybackPerYear_PaybackTotal_AsArray(fc, in.Payback);
        project.PaybackPerYear_PaybackTotal_AsArray(fc, in.ProjectPayback);
        in.AutoPowerUnits = state.AutoPowerUnits;
        in.MetricUnits = state.MetricUnits;
        in.WeightLabel = weightLabel;
        in.CurrencySymbol = state.CurrencySymbol;
        in.LifeCycle = SystemLifeCycle(s, m_app.Document.LifeCycle());
        in.ProjectLifeCycle = ProjectLifeCycle(project, m_app.Document.LifeCycle());
        in.Systems = s.Systems();
        m_charts = BuildSystemCharts(in);
        m_chartInputs = std::move(in);
        ++m_runCount;
        ++m_cashFlowRevision;
    }
    Notify();
    return true;
}
