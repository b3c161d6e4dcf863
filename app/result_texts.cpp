/*
 * Turns the numbers of one result set into the texts that labels, the summary and the report show.
 * ResultText is the single switch from a ResultItem to its text: it picks the system or project
 * value and hands it to a formatter such as MoneyText, EnergyText, WeightText, RateText or
 * GeneralValueText. Those formatters take the units and divisors stored in the result set, so an
 * item's unit can change between runs. Payback times pass through PaybackTimeText, and resultColor
 * colours only those two items. Year items map to payback columns by arithmetic on the enum, which
 * relies on each row's five year items being consecutive.
 */
#include "app/result_texts.h"

#include "engine/text_routines.h"

#include <cmath>
#include <cstdio>

namespace {

// The engine's payback time for "not paid back within five years".
constexpr double kPaybackBeyondFiveYears = 6;

// Each caller chooses the decimals; the remaining FloatToText arguments are the same for every
// text here.
std::string Number(double value, int decimals) {
    return FloatToText(0, decimals, false, value);
}

// Only positive infinity counts as never paid back; a finite time, including the engine's 6 for
// beyond five years, does not.
bool neverPaidBack(double years) {
    return std::isinf(years) && years > 0;
}

// Year Year (1..5) of a payback row: payback columns 2..6.
double yearColumn(const PaybackColumns& values, int year) {
    // Year 1 maps to PaybackFirstYear, so year 3 reads column PaybackFirstYear + 2; no range check
    // is made, and the callers pass 1..5.
    return values[static_cast<std::size_t>(PaybackFirstYear + year - 1)];
}

} // namespace

// The tests run in this order, so 6 is caught before the general nonzero branch could print it as
// years; 2.5 reaches that branch and gets three decimals.
std::string PaybackTimeText(double Years) {
    if (neverPaidBack(Years))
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

ResultColor resultColor(const ResultSet& r, ResultItem item) {
    // Every other item keeps the normal colour; for the two payback items, the system's or the
    // project's years decide, so "> 5 Years" is still blue.
    if (item != ResultItem::PaybackYears && item != ResultItem::ProjectPaybackYears)
        return ResultColor::WindowText;
    const double years =
        item == ResultItem::PaybackYears ? r.System.PaybackYears : r.Project.PaybackYears;
    return neverPaidBack(years) ? ResultColor::Red : ResultColor::Blue;
}

DutyCycleRowTexts dutyCycleRowTexts(const SystemResults& system, int point) {
    DutyCycleRowTexts row;
    // A point outside 1..FlowPointCount returns a row of empty strings instead of indexing Points.
    if (point < 1 || point > FlowPointCount)
        return row;
    // Points is indexed from 0, so point 1 is the first duty point.
    const DutyPointResult& p = system.Points[static_cast<std::size_t>(point - 1)];
    row.RateType = p.Peak ? "Off-Peak/Alternate" : "Normal";
    row.FlowPercent = std::to_string(p.FlowPercent);
    row.FlowPercentLabel = p.Label;
    row.FlowTime = std::to_string(p.TimePercent);
    return row;
}

// Every text is made from R alone, so a new run's values and units show on the next call; an Item
// value that no case names returns an empty string.
std::string ResultText(const ResultSet& R, ResultItem Item) {
    const SystemResults& s = R.System;
    const ProjectResults& p = R.Project;
    const ResultUnits& u = R.Units;
    // The currency symbol and a blank open every money and rate text built below.
    const std::string money = u.CurrencySymbol + " ";
    const auto energy = EnergyText;
    const auto weight = WeightText;
    auto cash = [&money](double value) { return MoneyText(money, value); };
    auto column = [](const PaybackColumns& values, int index) {
        return values[static_cast<std::size_t>(index)];
    };
    // The item's year in the row that begins with FirstYear.
    auto year = [Item](ResultItem firstYear) {
        // Relies on the year items of a row being consecutive, as the header's static_asserts
        // check: UtilityRebateYear4 minus UtilityRebateYear1 is 3, plus 1 gives year 4.
        return static_cast<int>(Item) - static_cast<int>(firstYear) + 1;
    };
    constexpr int year1 = PaybackFirstYear;
    constexpr int total = PaybackTotalColumn;
    switch (Item) {
    case ResultItem::CatalogNumber:
        return s.CatalogNumber;
    case ResultItem::Co2Sentence: {
        // The sentence is formatted into a fixed 320-character buffer; snprintf cuts a longer
        // result to fit rather than writing past it.
        char sentence[320];
        std::snprintf(sentence, sizeof sentence,
                      "Carbon Dioxide (CO2) savings estimation based on electricity produced "
                      "from %s at %s %s of CO2 per kWh",
                      p.CarbonSource.c_str(), Number(s.Co2PerKwh, 3).c_str(),
                      u.WeightLabel.c_str());
        return std::string(sentence);
    }
    case ResultItem::InstallationCost:
        return cash(s.InstallationCost);
    case ResultItem::DriveMotorEfficiency:
        return GeneralValueText("", "%", s.DriveMotorEfficiency);
    case ResultItem::DrivePrice:
        return cash(s.DrivePrice);
    case ResultItem::MinimumHead:
        return GeneralValueText("", u.PressureUnit, s.MinimumHead);
    case ResultItem::PresentCo2:
        return weight(s.PresentCo2, s.WeightUnit);
    case ResultItem::DriveCo2:
        return weight(s.DriveCo2, s.WeightUnit);
    case ResultItem::PresentCo2Total:
        return weight(s.PresentCo2Total, s.WeightUnit);
    case ResultItem::ProjectPresentCo2:
        return weight(p.PresentCo2, p.WeightUnit);
    case ResultItem::DriveCo2Total:
        return weight(s.DriveCo2Total, s.WeightUnit);
    case ResultItem::ProjectDriveCo2:
        return weight(p.DriveCo2, p.WeightUnit);
    case ResultItem::PresentEnergy:
        return energy(s.PresentEnergy, s.EnergyUnit);
    case ResultItem::DriveEnergy:
        return energy(s.DriveEnergy, s.EnergyUnit);
    case ResultItem::PresentEnergyTotal:
        return energy(s.PresentEnergyTotal, s.EnergyUnit);
    case ResultItem::ProjectPresentEnergy:
        return energy(p.PresentEnergy, p.EnergyUnit);
    case ResultItem::DriveEnergyTotal:
        return energy(s.DriveEnergyTotal, s.EnergyUnit);
    case ResultItem::ProjectDriveEnergy:
        return energy(p.DriveEnergy, p.EnergyUnit);
    case ResultItem::PaybackYears:
        return PaybackTimeText(s.PaybackYears);
    case ResultItem::ProjectPaybackYears:
        return PaybackTimeText(p.PaybackYears);
    case ResultItem::SavedCo2:
        return weight(s.SavedCo2, s.WeightUnit);
    case ResultItem::SavedCo2Total:
        return weight(s.SavedCo2Total, s.WeightUnit);
    case ResultItem::ProjectSavedCo2:
        return weight(p.SavedCo2, p.WeightUnit);
    case ResultItem::SavedCost:
        return cash(s.SavedCost);
    case ResultItem::SavedCostTotal:
        return cash(s.SavedCostTotal);
    case ResultItem::ProjectSavedCost:
        return cash(p.SavedCost);
    case ResultItem::SavedEnergyCost:
        return cash(s.SavedEnergyCost);
    case ResultItem::SavedEnergyCostTotal:
        return cash(s.SavedEnergyCostTotal);
    case ResultItem::SavedEnergy:
        return energy(s.SavedEnergy, s.EnergyUnit);
    case ResultItem::SavedEnergyTotal:
        return energy(s.SavedEnergyTotal, s.EnergyUnit);
    case ResultItem::ProjectSavedEnergy:
        return energy(p.SavedEnergy, p.EnergyUnit);
    case ResultItem::SavedDemandCharge:
        return cash(s.SavedDemandCharge);
    case ResultItem::SavedDemandChargeTotal:
        return cash(s.SavedDemandChargeTotal);
    case ResultItem::FlowControlCaption:
        // The caption disappears together with the method name, so a system without one shows
        // neither.
        return s.FlowControl.empty() ? "" : "Flow Control:";
    case ResultItem::FlowControl:
        return s.FlowControl;
    case ResultItem::MotorEfficiency:
        return GeneralValueText("", "%", s.MotorEfficiency);
    case ResultItem::EfficiencyLostPerRewind:
        return GeneralValueText("", "%", s.EfficiencyLostPerRewind);
    case ResultItem::Fla:
        return GeneralValueText("", "A", s.Fla);
    case ResultItem::TimesRewound:
        return GeneralValueText("", "", s.TimesRewound);
    case ResultItem::MotorPower:
        return GeneralValueText("", u.PowerUnit, s.MotorPower);
    case ResultItem::MotorPrice:
        return cash(s.MotorPrice);
    case ResultItem::Rpm:
        return GeneralValueText("", "", s.Rpm);
    case ResultItem::Voltage:
        return GeneralValueText("", "V", s.Voltage);
    case ResultItem::Systems:
        return GeneralValueText("", "", s.Systems);
    case ResultItem::OperatingHours:
        // Hours reuse EnergyText with a divisor of 1 and the suffix " Hours", so they show as
        // whole hours.
        return EnergyText(s.OperatingHours, {" Hours", 1});
    case ResultItem::OperatingHoursTotal:
        return EnergyText(s.OperatingHoursTotal, {" Hours", 1});
    case ResultItem::DaysPerWeek:
        return GeneralValueText("", "Days", s.DaysPerWeek);
    case ResultItem::HoursCaption:
        // Caption and value follow the same flag, so hours per year that were typed show under
        // "Hours per Year:"; otherwise the hours per day show.
        return s.HoursPerYearGiven ? "Hours per Year:" : "Hours per Day:";
    case ResultItem::Hours:
        return GeneralValueText("", "Hours", s.HoursPerYearGiven ? s.HoursPerYear : s.HoursPerDay);
    case ResultItem::WeeksPerYear:
        return GeneralValueText("", "Weeks", s.WeeksPerYear);
    case ResultItem::PaybackMode:
        return p.CumulativePayback
                   ? "Cumulative (Zero-crossing indicates break-even point)"
                   : "Non-Cumulative (Break-even point is total cost divided by the savings per "
                     "year)";
    case ResultItem::EquipmentCostFiveYears:
        // FiveYears items read the payback row's total column, and Year1 items read its first-year
        // column.
        return cash(column(s.EquipmentCost, total));
    case ResultItem::ProjectEquipmentCost:
        return cash(column(p.EquipmentCost, total));
    case ResultItem::EquipmentCostYear1:
        return cash(column(s.EquipmentCost, year1));
    case ResultItem::ExpensesFirstYear:
        return cash(s.ExpensesFirstYear);
    case ResultItem::ExpensesFiveYears:
        return cash(column(s.ExpensesTotal, total));
    case ResultItem::ExpensesYear1:
        return cash(column(s.ExpensesTotal, year1));
    case ResultItem::ProjectExpenses:
        return cash(column(p.Expenses, total));
    case ResultItem::InstallationCostFiveYears:
        return cash(column(s.InstallationCostColumns, total));
    case ResultItem::ProjectInstallationCost:
        return cash(column(p.InstallationCost, total));
    case ResultItem::InstallationCostYear1:
        return cash(column(s.InstallationCostColumns, year1));
    case ResultItem::NetCashFlowFiveYears:
        return cash(column(s.NetCashFlow, total));
    case ResultItem::SavedEnergyCostFiveYears:
        return cash(column(s.SavedEnergyCostColumns, total));
    case ResultItem::ProjectSavedEnergyCost:
        // The project's energy-cost and demand-charge savings items show first-year figures, while
        // ProjectSavedDemandChargeFiveYears reads the total column.
        return cash(p.SavedEnergyCostFirstYear);
    case ResultItem::SavedDemandChargeFiveYears:
        return cash(column(s.SavedDemandChargeColumns, total));
    case ResultItem::ProjectSavedDemandChargeFiveYears:
        return cash(column(p.SavedDemandCharge, total));
    case ResultItem::ProjectSavedDemandCharge:
        return cash(p.SavedDemandChargeFirstYear);
    case ResultItem::UtilityRebateFiveYears:
        return cash(column(s.UtilityRebate, total));
    case ResultItem::ProjectUtilityRebate:
        return cash(column(p.UtilityRebate, total));
    case ResultItem::Title:
        return s.Title;
    case ResultItem::Type:
        return s.Type;
    case ResultItem::AlternateRate:
        return RateText(money, u.AlternateRateDecimals, s.AlternateRate);
    case ResultItem::DemandCharge:
        return RateText(money, u.DemandChargeDecimals, s.DemandCharge);
    case ResultItem::DemandRebate:
        return RateText(money, u.DemandRebateDecimals, s.DemandRebate);
    case ResultItem::ProjectIncentive:
        // The interval caption is the suffix, so a yearly incentive reads as the currency, the
        // amount and "Yearly", separated by blanks; an unknown interval leaves no suffix.
        return GeneralValueText(u.CurrencySymbol, RebateIntervalCaption(p.IncentiveInterval),
                                p.Incentive);
    case ResultItem::MotorPowerRebate:
        // The suffix joins the per-text and the interval caption with "; ", giving for example
        // "per system; One-time".
        return GeneralValueText(u.CurrencySymbol,
                                RebatePerText(s.MotorPowerRebatePer, u.PowerUnit) + "; " +
                                    RebateIntervalCaption(s.MotorPowerRebateInterval),
                                s.MotorPowerRebate);
    case ResultItem::Rate:
        return RateText(money, u.RateDecimals, s.Rate);
    case ResultItem::WeightUnits:
        return std::string("Weight Units: ") + (u.MetricUnits ? "Metric" : "English");
    case ResultItem::UtilityRebateYear1:
    case ResultItem::UtilityRebateYear2:
    case ResultItem::UtilityRebateYear3:
    case ResultItem::UtilityRebateYear4:
    case ResultItem::UtilityRebateYear5:
        // year() turns the item into 1..5 and yearColumn turns that into a column, so
        // UtilityRebateYear2 reads column PaybackFirstYear + 1.
        return cash(yearColumn(s.UtilityRebate, year(ResultItem::UtilityRebateYear1)));
    case ResultItem::SavedDemandChargeYear1:
    case ResultItem::SavedDemandChargeYear2:
    case ResultItem::SavedDemandChargeYear3:
    case ResultItem::SavedDemandChargeYear4:
    case ResultItem::SavedDemandChargeYear5:
        return cash(
            yearColumn(s.SavedDemandChargeColumns, year(ResultItem::SavedDemandChargeYear1)));
    case ResultItem::SavedEnergyCostYear1:
    case ResultItem::SavedEnergyCostYear2:
    case ResultItem::SavedEnergyCostYear3:
    case ResultItem::SavedEnergyCostYear4:
    case ResultItem::SavedEnergyCostYear5:
        return cash(yearColumn(s.SavedEnergyCostColumns, year(ResultItem::SavedEnergyCostYear1)));
    case ResultItem::NetCashFlowYear1:
    case ResultItem::NetCashFlowYear2:
    case ResultItem::NetCashFlowYear3:
    case ResultItem::NetCashFlowYear4:
    case ResultItem::NetCashFlowYear5:
        return cash(yearColumn(s.NetCashFlow, year(ResultItem::NetCashFlowYear1)));
    }
    return {};
}

std::string EnergyText(double Value, const ResultUnit& Unit) {
    // Value is divided first and then written without decimals: with divisor 1000, a value of 1500
    // becomes 1.5 before it is written.
    return Number(Value / Unit.Divisor, 0) + Unit.Suffix;
}

std::string WeightText(double Value, const ResultUnit& Unit) {
    // Value is divided as in EnergyText but kept to two decimals: with divisor 1000, a value of
    // 2500 becomes 2.5 and is written with two decimals.
    return Number(Value / Unit.Divisor, 2) + Unit.Suffix;
}

std::string MoneyText(const std::string& Prefix, double Value) {
    return Prefix + Number(Value, 0);
}

std::string RateText(const std::string& Prefix, int Decimals, double Value) {
    return Prefix + Number(Value, Decimals);
}

std::string GeneralValueText(const std::string& Prefix, const std::string& Suffix, double Value) {
    // std::trunc compares the value with its whole part: 7.25 has a fraction and gets one decimal,
    // while 460 equals its truncation and gets none.
    std::string text = Number(Value, std::trunc(Value) != Value ? 1 : 0);
    if (!Prefix.empty())
        text = Prefix + " " + text;
    if (!Suffix.empty())
        text += " " + Suffix;
    return text;
}

std::string RebateIntervalCaption(int Interval) {
    return Interval == RebateYearly ? "Yearly" : Interval == RebateOneTime ? "One-time" : "";
}

std::string RebatePerText(int Per, const std::string& PowerUnit) {
    // Any Per other than 0 or 1 leaves just "per ".
    return "per " + (Per == 0 ? PowerUnit : Per == 1 ? std::string("system") : std::string());
}
