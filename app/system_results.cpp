/*
 * Copies a finished calculation out of the engine into plain result structs. ReadResults reads the
 * units first, then the selected system's figures and the project totals, both against the present
 * method kPresent and the drive FcVfd. Per-year payback tables become column arrays through
 * Columns, and the display units for energy and CO2 are chosen from the present method's figures.
 * Nothing here runs or initialises the analysis; it only reads what the last calculation left.
 */
#include "app/system_results.h"

#include "app/app_context.h"
#include "app/system_texts.h"

namespace {

// The method the results compare with the drive: the system's own.
constexpr int kPresent = FcFirstMethod;

// Columns are numbered from 1 as in the engine's payback tables, so slot 0 of the array stays
// value-initialised at zero and the array must hold PaybackColumnCount + 1 entries.
template <typename Query> PaybackColumns Columns(Query Get) {
    PaybackColumns columns{};
    for (int column = 1; column <= PaybackColumnCount; ++column)
        columns[static_cast<std::size_t>(column)] = Get(column);
    return columns;
}

const char* CarbonSource(int selection, const std::string& customTitle) {
    // Selections 1 to 3 are named, and any other value, 0 included, reads as coal. A custom source
    // with an empty title falls back to "User Defined".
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

} // namespace

ResultUnit EnergyDisplayUnit(bool AutoPowerUnits, double ComparedKwh) {
    // The switch is strict: an amount equal to UnitsPerThousand stays in kWh, and without
    // AutoPowerUnits every amount does.
    if (AutoPowerUnits && ComparedKwh > UnitsPerThousand)
        return {" MWh", UnitsPerThousand};
    return {" kWh", 1};
}

ResultUnit WeightDisplayUnit(bool MetricUnits, const std::string& WeightLabel,
                             double ComparedWeight) {
    // Unlike energy, weight has no automatic switch flag: any compared weight above one ton,
    // metric or short according to MetricUnits, is shown in tons.
    const double ton = MetricUnits ? MetricTonKg : ShortTonLbs;
    if (ComparedWeight > ton)
        return {std::string(" ") + TProgramSetup::WeightLabelTons, ton};
    return {" " + WeightLabel, 1};
}

ResultUnits ReadResultUnits(const AppContext& App) {
    ResultUnits units;
    // The units come from four places: currency and the metric and auto flags from the document
    // state, the weight label from the preferences, power from the engine, and the shown decimals
    // of the rates and demand figures from the parameter registry.
    units.CurrencySymbol = App.Document.state().CurrencySymbol;
    units.PowerUnit = GetPowerUnits(App.Document.engine().ProjectAnalysis);
    units.WeightLabel = App.Preferences.setup().WeightLabel;
    units.PressureUnit = GetPressureUnits(App.Document.state().MetricUnits);
    units.MetricUnits = App.Document.state().MetricUnits;
    units.AutoPowerUnits = App.Document.state().AutoPowerUnits;
    units.PowerKw = App.Document.engine().ProjectAnalysis.Power_Kw_Selected();
    units.RateDecimals = App.Document.registry().PrmDecimals(Prm(TParameter::Rate));
    units.AlternateRateDecimals =
        App.Document.registry().PrmDecimals(Prm(TParameter::AlternateRate));
    units.DemandChargeDecimals = App.Document.registry().PrmDecimals(Prm(TParameter::DemandCharge));
    units.DemandRebateDecimals = App.Document.registry().PrmDecimals(Prm(TParameter::DemandRebate));
    return units;
}

SystemResults ReadSystemResults(const AppContext& App, const ResultUnits& Units, int SystemIndex) {
    const TZelEnergyProjectAnalysis& project = App.Document.engine().ProjectAnalysis;
    SystemResults r;
    // An index the project does not know returns a default SystemResults, so its Index and
    // visibility flags keep their defaults.
    if (!project.IsValidSystemIndex(SystemIndex))
        return r;
    const TZelEnergySystemAnalysis& s = *project.SystemAnalysis(SystemIndex);
    const int fc = kPresent;
    r.Index = SystemIndex;
    r.ApplicationType = s.Application_Type();
    r.FlowControlCode = s.Flow_Control();
    r.Systems = s.Systems();
    r.Description = s.Application_Description();
    r.Title = GetSystemTitle(project, SystemIndex);
    r.Type = GetSystemType(project, SystemIndex);
    r.FlowControl = GetSystemFlowControl(project, App.Preferences.setup(), SystemIndex);
    r.CatalogNumber = GetSystemCatalogNumber(project, SystemIndex);

    r.MinimumHead = s.Head();
    r.MotorPower = s.Motor_Power(Units.PowerKw);
    r.Voltage = GetSystemVoltageValue(project, SystemIndex);
    r.Fla = s.Fla();
    r.MotorEfficiency = s.Mtr_Eff();
    r.EfficiencyLostPerRewind = s.Motor_EfficiencyLostPerRewind();
    r.TimesRewound = s.Motor_NumberOfTimesRewound();
    r.Rpm = s.Motor_Rpm();
    r.DriveMotorEfficiency = s.Drive_MotorEfficiency();
    r.InstallationCost = s.Installation_Cost();
    r.DrivePrice = s.Drive_Sell_Price();
    r.MotorPrice = s.Motor_Price();
    r.Rate = s.Utility_Rate();
    r.AlternateRate = s.Alternate_Rate();
    r.DemandCharge = s.Demand_Charge();
    r.DemandRebate = s.Demand_Rebate();
    r.MotorPowerRebate = s.Utility_MotorPowerRebate();
    r.MotorPowerRebatePer = s.Utility_MotorPowerRebatePer();
    r.MotorPowerRebateInterval = s.Utility_MotorPowerRebateInterval();
    // A HoursSelect of 1 sets HoursPerYearGiven, which below hides the days and weeks rows.
    r.HoursPerYearGiven = s.HoursSelect() == 1;
    r.HoursPerDay = s.Hours_PerDay();
    r.DaysPerWeek = s.Days_PerWeek();
    r.WeeksPerYear = s.Weeks_PerYear();
    r.HoursPerYear = s.Hours_PerYear();
    // The year's hours and each point's share of them as the engine counts
    // them (round the clock is a full year).
    r.YearHours = s.OperatingTimePerYear();
    for (int point = 1; point <= FlowPointCount; ++point) {
        // The engine numbers duty points from 1, while Points is zero-based.
        DutyPointResult& p = r.Points[static_cast<std::size_t>(point - 1)];
        p.Peak = s.Peak_Select(point);
        p.FlowPercent = s.Flow_Percent(point);
        p.Label = s.Flow_PercentLabel(point);
        p.TimePercent = s.Flow_Time(point);
        // Each point's hours are read for the drive method FcVfd, not the present method.
        p.HoursPerYear = s.FlowPercent_OperatingTimePerYear(FcVfd, point);
    }

    r.OperatingHours = s.OperatingTimePerYear();
    r.OperatingHoursTotal = s.OperatingTimePerYearTotal();
    r.PresentEnergy = s.FlowControl_OperatingPowerPerYear(fc);
    r.PresentEnergyTotal = s.FlowControl_OperatingPowerPerYearTotal(fc);
    r.DriveEnergy = s.FlowControl_OperatingPowerPerYear(FcVfd);
    r.DriveEnergyTotal = s.FlowControl_OperatingPowerPerYearTotal(FcVfd);
    r.SavedEnergy = s.FlowControl_SavedOperatingPowerPerYear(fc);
    r.SavedEnergyTotal = s.FlowControl_SavedOperatingPowerPerYearTotal(fc);
    r.PresentCo2 = s.FlowControl_Co2WeightPerYear(fc);
    r.PresentCo2Total = s.FlowControl_Co2WeightPerYearTotal(fc);
    r.DriveCo2 = s.FlowControl_Co2WeightPerYear(FcVfd);
    r.DriveCo2Total = s.FlowControl_Co2WeightPerYearTotal(FcVfd);
    r.SavedCo2 = s.FlowControl_SavedCo2WeightPerYear(fc);
    r.SavedCo2Total = s.FlowControl_SavedCo2WeightPerYearTotal(fc);
    r.SavedEnergyCost = s.FlowControl_SavedOperatingCostPerYear(fc);
    r.SavedEnergyCostTotal = s.FlowControl_SavedOperatingCostPerYearTotal(fc);
    r.SavedDemandCharge = s.FlowControl_SavedUtilityDemandChargePerYear(fc);
    r.SavedDemandChargeTotal = s.FlowControl_SavedUtilityDemandChargePerYearTotal(fc);
    r.SavedCost = s.FlowControl_SavedCostPerYear(fc);
    r.SavedCostTotal = s.FlowControl_SavedCostPerYearTotal(fc);
    r.PaybackYears = s.FlowControl_PaybackTime(fc);
    r.Co2PerKwh = s.Co2WeightPerPower();
    // The units follow the single-system present figures PresentEnergy and PresentCo2, not their
    // Totals.
    r.EnergyUnit = EnergyDisplayUnit(Units.AutoPowerUnits, r.PresentEnergy);
    r.WeightUnit = WeightDisplayUnit(Units.MetricUnits, Units.WeightLabel, r.PresentCo2);

    r.EquipmentCost = Columns([&](int c) { return s.PaybackPerYear_EquipmentCostTotal(fc, c); });
    r.InstallationCostColumns =
        Columns([&](int c) { return s.PaybackPerYear_InstallationCostTotal(fc, c); });
    r.UtilityRebate = Columns([&](int c) { return s.PaybackPerYear_UtilityRebateTotal(fc, c); });
    r.SavedDemandChargeColumns =
        Columns([&](int c) { return s.PaybackPerYear_SavedUtilityDemandChargeTotal(fc, c); });
    r.SavedEnergyCostColumns =
        Columns([&](int c) { return s.PaybackPerYear_SavedOperatingCostTotal(fc, c); });
    r.NetCashFlow = Columns([&](int c) { return s.PaybackPerYear_PaybackTotal(fc, c); });
    r.ExpensesTotal = Columns([&](int c) { return s.PaybackPerYear_ExpensesTotal(fc, c); });
    // Only the first year's expenses are kept as a single value beside the column totals.
    r.ExpensesFirstYear = s.PaybackPerYear_Expenses(fc, PaybackFirstYear);

    // Life-cycle figures are computed now from the document's current life-cycle inputs, and
    // ShownResults recomputes them when those inputs change.
    r.LifeCycle = SystemLifeCycle(s, App.Document.LifeCycle());

    // These three flags fix the page layout: the yearly rebate row for a yearly motor-power rebate
    // interval, the flow-control row for all but cooling towers, and the days and weeks rows only
    // when hours were not given per year.
    r.YearlyRebateRowVisible = r.MotorPowerRebateInterval == RebateYearly;
    r.FlowControlRowVisible = r.ApplicationType != ApplicationCoolingTower;
    r.DailyHoursVisible = !r.HoursPerYearGiven;
    return r;
}

ProjectResults ReadProjectResults(const AppContext& App, const ResultUnits& Units) {
    // No index check here: the project totals are read whatever system is selected.
    const TZelEnergyProjectAnalysis& project = App.Document.engine().ProjectAnalysis;
    const int fc = kPresent;
    ProjectResults r;
    r.SystemCount = project.SystemCount();
    r.PresentEnergy = project.FlowControl_OperatingPowerPerYearTotal(fc);
    r.DriveEnergy = project.FlowControl_OperatingPowerPerYearTotal(FcVfd);
    r.SavedEnergy = project.FlowControl_SavedOperatingPowerPerYearTotal(fc);
    r.PresentCo2 = project.FlowControl_Co2WeightPerYearTotal(fc);
    r.DriveCo2 = project.FlowControl_Co2WeightPerYearTotal(FcVfd);
    r.SavedCo2 = project.FlowControl_SavedCo2WeightPerYearTotal(fc);
    // Energy cost and demand charge savings are taken from the first payback year rather than as
    // yearly totals.
    r.SavedEnergyCostFirstYear =
        project.PaybackPerYear_SavedOperatingCostTotal(fc, PaybackFirstYear);
    r.SavedDemandChargeFirstYear =
        project.PaybackPerYear_SavedUtilityDemandChargeTotal(fc, PaybackFirstYear);
    r.SavedCost = project.FlowControl_SavedCostPerYearTotal(fc);
    r.PaybackYears = project.FlowControl_PaybackTime(fc);
    r.EquipmentCost =
        Columns([&](int c) { return project.PaybackPerYear_EquipmentCostTotal(fc, c); });
    r.InstallationCost =
        Columns([&](int c) { return project.PaybackPerYear_InstallationCostTotal(fc, c); });
    r.UtilityRebate =
        Columns([&](int c) { return project.PaybackPerYear_UtilityRebateTotal(fc, c); });
    r.SavedDemandCharge =
        Columns([&](int c) { return project.PaybackPerYear_SavedUtilityDemandChargeTotal(fc, c); });
    r.Expenses = Columns([&](int c) { return project.PaybackPerYear_ExpensesTotal(fc, c); });
    r.NetCashFlow = Columns([&](int c) { return project.PaybackPerYear_PaybackTotal(fc, c); });
    r.Incentive = project.Utility_Rebate();
    r.IncentiveInterval = project.Utility_IncentiveRebateInterval();
    r.CarbonSelection = project.Carbon_Foot_Print_Selection();
    // The custom title comes from the document state and matters only for selection 3.
    r.CarbonSource = CarbonSource(r.CarbonSelection, App.Document.state().CarbonFootprintTitle);
    r.CumulativePayback = project.L3s();
    r.EnergyUnit = EnergyDisplayUnit(Units.AutoPowerUnits, r.PresentEnergy);
    r.WeightUnit = WeightDisplayUnit(Units.MetricUnits, Units.WeightLabel, r.PresentCo2);
    r.LifeCycle = ProjectLifeCycle(project, App.Document.LifeCycle());
    return r;
}

ResultSet ReadResults(const AppContext& App, int SystemIndex) {
    ResultSet set;
    // Units are read first because both the system read and the project read take them.
    set.Units = ReadResultUnits(App);
    set.System = ReadSystemResults(App, set.Units, SystemIndex);
    set.Project = ReadProjectResults(App, set.Units);
    return set;
}
