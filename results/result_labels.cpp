/*
 * Maps label objectNames to the result each label shows, and produces that label's text and colour
 * from ShownResults. A table built on first use joins three kinds of names: fixed names in kLabels
 * tied to a ResultItem, the aggregate names, and four generated names per duty-cycle flow point.
 * resultLabelSource looks a name up in that table. resultLabelText and resultLabelColor then read
 * the matching value, and only Result labels get a colour of their own.
 */
#include "results/result_labels.h"

#include "app/shown_results.h"

#include <unordered_map>
#include <utility>

namespace {

using Item = ResultItem;

// Pairs an objectName with the item it shows. Several names can share one item, such as Title,
// Type or FlowControl, so the same value can appear on different pages.
struct NamedItem {
    const char* name;
    Item item;
};

// The labels of the Step 4 pages and of the Step 3 summary.
constexpr NamedItem kLabels[] = {
    {"lblStp3_ProjMgmt_CataNumb_Valu", Item::CatalogNumber},
    {"Co2LabelMain", Item::Co2Sentence},
    {"lblStp3_ProjMgmt_DrivInstCost_Valu", Item::InstallationCost},
    {"lblStp3_ProjMgmt_DrivMotrEffc_Valu", Item::DriveMotorEfficiency},
    {"lblStp3_ProjMgmt_DrivPric_Valu", Item::DrivePrice},
    {"lblStp3_ProjMgmt_FlowMiniHead_Valu", Item::MinimumHead},
    {"Present_Co2", Item::PresentCo2},
    {"Co2_System", Item::DriveCo2},
    {"Tot_Present_Co2", Item::PresentCo2Total},
    {"Tot_Present_Co23", Item::ProjectPresentCo2},
    {"Tot_Co2_System", Item::DriveCo2Total},
    {"Tot_Co2_System3", Item::ProjectDriveCo2},
    {"Present_Kw", Item::PresentEnergy},
    {"Kw_System", Item::DriveEnergy},
    {"Tot_Present_Kw", Item::PresentEnergyTotal},
    {"Tot_Present_Kw3", Item::ProjectPresentEnergy},
    {"Tot_Kw_System", Item::DriveEnergyTotal},
    {"Tot_Kw_System3", Item::ProjectDriveEnergy},
    {"PaybackLabel02", Item::PaybackYears},
    {"PaybackLabel023", Item::ProjectPaybackYears},
    {"Co2_Saved", Item::SavedCo2},
    {"Tot_Co2_Saved", Item::SavedCo2Total},
    {"Tot_Co2_Saved3", Item::ProjectSavedCo2},
    {"Tot_Single", Item::SavedCost},
    {"Tot_Multi", Item::SavedCostTotal},
    {"Tot_Multi3", Item::ProjectSavedCost},
    {"Energy_Saved", Item::SavedEnergyCost},
    {"Tot_Energy_Saved", Item::SavedEnergyCostTotal},
    {"Kw_Saved", Item::SavedEnergy},
    {"Tot_Kw_Saved", Item::SavedEnergyTotal},
    {"Tot_Kw_Saved3", Item::ProjectSavedEnergy},
    {"Demand_Saved", Item::SavedDemandCharge},
    {"Tot_Demand_Saved", Item::SavedDemandChargeTotal},
    {"FlowControlLabel2", Item::FlowControlCaption},
    {"FlowType", Item::FlowControl},
    {"lblStp3_ProjMgmt_FlowType_Valu", Item::FlowControl},
    {"lblStp3_ProjMgmt_MotrEffc_Valu", Item::MotorEfficiency},
    {"lblStp3_ProjMgmt_MotrEffcLostPerRwnd_Valu", Item::EfficiencyLostPerRewind},
    {"lblStp3_ProjMgmt_MotrFla_Valu", Item::Fla},
    {"lblStp3_ProjMgmt_MotrNumbOfTimeRwnd_Valu", Item::TimesRewound},
    {"lblStp3_ProjMgmt_MotrPowr_Valu", Item::MotorPower},
    {"lblStp3_ProjMgmt_MotrPric_Valu", Item::MotorPrice},
    {"lblStp3_ProjMgmt_MotrRpm_Valu", Item::Rpm},
    {"lblStp3_ProjMgmt_MotrVltg_Valu", Item::Voltage},
    {"lblStp3_ProjMgmt_NumbOfSyst_Valu", Item::Systems},
    {"Opr_Hours", Item::OperatingHours},
    {"Tot_Opr_Hours", Item::OperatingHoursTotal},
    {"lblStp3_ProjMgmt_DaysPerWeek_Valu", Item::DaysPerWeek},
    {"lblStp3_ProjMgmt_HorsPerDayOrYear", Item::HoursCaption},
    {"lblStp3_ProjMgmt_HorsPerDayOrYear_Valu", Item::Hours},
    {"lblStp3_ProjMgmt_WeekPerYear_Valu", Item::WeeksPerYear},
    {"CmLabel", Item::PaybackMode},
    {"CmLabel2", Item::PaybackMode},
    {"Tot_Equipment_Cost_5Years", Item::EquipmentCostFiveYears},
    {"Tot_Equipment_Cost3", Item::ProjectEquipmentCost},
    {"Tot_Equipment_Cost", Item::EquipmentCostYear1},
    {"lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_5YearSum_Proj", Item::ProjectExpenses},
    {"Tot_Install_Cost_5Years", Item::InstallationCostFiveYears},
    {"Tot_Install_Cost3", Item::ProjectInstallationCost},
    {"Tot_Install_Cost", Item::InstallationCostYear1},
    {"Net_Cash_Flow_Total_5Year", Item::NetCashFlowFiveYears},
    {"Net_Cash_Flow_Year1", Item::NetCashFlowYear1},
    {"Net_Cash_Flow_Year2", Item::NetCashFlowYear2},
    {"Net_Cash_Flow_Year3", Item::NetCashFlowYear3},
    {"Net_Cash_Flow_Year4", Item::NetCashFlowYear4},
    {"Net_Cash_Flow_Year5", Item::NetCashFlowYear5},
    {"Tot_Energy_Saved_After_5Years", Item::SavedEnergyCostFiveYears},
    {"Tot_Energy_Saved_Year1", Item::SavedEnergyCostYear1},
    {"Tot_Energy_Saved3", Item::ProjectSavedEnergyCost},
    {"Tot_Energy_Saved_Year2", Item::SavedEnergyCostYear2},
    {"Tot_Energy_Saved_Year3", Item::SavedEnergyCostYear3},
    {"Tot_Energy_Saved_Year4", Item::SavedEnergyCostYear4},
    {"Tot_Energy_Saved_Year5", Item::SavedEnergyCostYear5},
    {"lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Totl", Item::SavedDemandChargeFiveYears},
    {"lblStp4_Over_ProjCostAndRebt_SavdUtilDmndChrgTotl_Valu",
     Item::ProjectSavedDemandChargeFiveYears},
    {"lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Yer1", Item::SavedDemandChargeYear1},
    {"Tot_Demand_Saved3", Item::ProjectSavedDemandCharge},
    {"lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Yer2", Item::SavedDemandChargeYear2},
    {"lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Yer3", Item::SavedDemandChargeYear3},
    {"lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Yer4", Item::SavedDemandChargeYear4},
    {"lblStp4_SystCalc_PaybAnly_SavdUtilDmndChrg_Yer5", Item::SavedDemandChargeYear5},
    {"Tot_Util_Rebate_5Years", Item::UtilityRebateFiveYears},
    {"Tot_Util_Rebate3", Item::ProjectUtilityRebate},
    {"Tot_Util_Rebate", Item::UtilityRebateYear1},
    {"Tot_Util_Rebate_Year2", Item::UtilityRebateYear2},
    {"Tot_Util_Rebate_Year3", Item::UtilityRebateYear3},
    {"Tot_Util_Rebate_Year4", Item::UtilityRebateYear4},
    {"Tot_Util_Rebate_Year5", Item::UtilityRebateYear5},
    {"SystemIdLabel", Item::Title},
    {"lblStp3_ProjMgmt_SystIden_Valu", Item::Title},
    {"SystemType", Item::Type},
    {"lblStp3_ProjMgmt_ApplType_Valu", Item::Type},
    {"lblStp3_ProjMgmt_UtilAltrRate_Valu", Item::AlternateRate},
    {"lblStp3_ProjMgmt_UtilDmndChrg_Valu", Item::DemandCharge},
    {"lblStp3_ProjMgmt_UtilDmndChrgRebt_Valu", Item::DemandRebate},
    {"lblStp3_ProjMgmt_UtilInctRebt_Valu", Item::ProjectIncentive},
    {"lblStp3_ProjMgmt_UtilMotrPowrRebt_Valu", Item::MotorPowerRebate},
    {"lblStp3_ProjMgmt_UtilRate_Valu", Item::Rate},
    {"WeightLabelMain", Item::WeightUnits},
};

// The number of units and the total power of a category's systems.
constexpr const char* kAggregateLabels[] = {"lblApplTypeAggr_NumbOfSyst_Valu",
                                            "lblApplTypeAggr_TotlPowr_Valu"};

// names keeps the insertion order: kLabels first, then the aggregates, then the duty-cycle rows by
// point and column. sources serves the lookups.
struct Table {
    std::vector<std::string> names;
    std::unordered_map<std::string, ResultLabelSource> sources;
};

const Table& labelTable() {
    // Built once, on the first call. Initialisation of a function-local static is thread-safe in
    // C++11 and later.
    static const Table kTable = [] {
        Table t;
        // If a name were added twice, names would hold it twice, but emplace keeps only the first
        // source.
        const auto add = [&t](std::string name, ResultLabelSource source) {
            t.names.push_back(name);
            t.sources.emplace(std::move(name), source);
        };
        for (const NamedItem& label : kLabels)
            add(label.name, {ResultLabelSource::Kind::Result, label.item});
        for (const char* name : kAggregateLabels)
            add(name, {ResultLabelSource::Kind::Aggregate});
        // Each point adds four names. For point 2 they are lblStp3_ProjMgmt_UtilRateType2_Valu,
        // lblStp3_ProjMgmt_FlowPerc2_Valu, lblStp3_ProjMgmt_FlowPercLabl2_Valu and
        // lblStp3_ProjMgmt_FlowTime2_Valu.
        for (int point = 1; point <= FlowPointCount; ++point) {
            const auto names = dutyCycleRowLabelNames(point);
            for (std::size_t column = 0; column < names.size(); ++column)
                add(names[column], {ResultLabelSource::Kind::DutyCycle, Item::Title, point,
                                    static_cast<DutyCycleColumn>(column)});
        }
        return t;
    }();
    return kTable;
}

} // namespace

std::optional<ResultLabelSource> resultLabelSource(std::string_view objectName) {
    const auto& sources = labelTable().sources;
    // The view is copied into a std::string because the map is keyed by std::string.
    const auto it = sources.find(std::string(objectName));
    if (it == sources.end())
        return std::nullopt;
    // Names not in the table give nullopt, which the binder takes to mean the label is not a
    // result label.
    return it->second;
}

const std::vector<std::string>& resultLabelNames() {
    // Every name in table order, including the aggregate and duty-cycle names.
    return labelTable().names;
}

std::vector<std::string> resultLabelNames(ResultItem item) {
    // Searches kLabels only, in its order. Aggregate and duty-cycle names are never returned, and
    // an item with no label gives an empty vector.
    std::vector<std::string> names;
    for (const NamedItem& label : kLabels)
        if (label.item == item)
            names.emplace_back(label.name);
    return names;
}

std::array<std::string, 4> dutyCycleRowLabelNames(int point) {
    // The point number is written without padding, so point 10 gives
    // lblStp3_ProjMgmt_FlowPerc10_Valu.
    const std::string n = std::to_string(point);
    return {
        "lblStp3_ProjMgmt_UtilRateType" + n + "_Valu", "lblStp3_ProjMgmt_FlowPerc" + n + "_Valu",
        "lblStp3_ProjMgmt_FlowPercLabl" + n + "_Valu", "lblStp3_ProjMgmt_FlowTime" + n + "_Valu"};
}

// Result labels take the text ShownResults formats for their item. Duty-cycle labels are worked
// out from the last run's system for their point and stay empty before any run. Aggregate labels
// fall through to kNotAvailableText.
std::string resultLabelText(const ShownResults& results, const ResultLabelSource& source) {
    switch (source.kind) {
    case ResultLabelSource::Kind::Result:
        return results.text(source.item);
    case ResultLabelSource::Kind::DutyCycle: {
        if (results.runCount() == 0)
            return {};
        // row is a local copy, so its strings are moved out rather than copied.
        DutyCycleRowTexts row = dutyCycleRowTexts(results.lastRun().System, source.point);
        switch (source.column) {
        case DutyCycleColumn::RateType:
            return std::move(row.RateType);
        case DutyCycleColumn::FlowPercent:
            return std::move(row.FlowPercent);
        case DutyCycleColumn::FlowPercentLabel:
            return std::move(row.FlowPercentLabel);
        case DutyCycleColumn::FlowTime:
            return std::move(row.FlowTime);
        }
        // Reached only for a column value outside the four cases above.
        return {};
    }
    case ResultLabelSource::Kind::Aggregate:
        break;
    }
    // Reached by aggregate labels and by any kind the switch does not return for.
    return kNotAvailableText;
}

ResultColor resultLabelColor(const ShownResults& results, const ResultLabelSource& source) {
    // Duty-cycle and aggregate labels always keep WindowText, which the binder treats as the
    // label's own palette.
    return source.kind == ResultLabelSource::Kind::Result ? results.color(source.item)
                                                          : ResultColor::WindowText;
}
