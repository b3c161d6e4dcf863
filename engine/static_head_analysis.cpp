// The drive's second estimate, with static head and minimum speed: the members
// of the system and project analyses that compute it.
#include "engine/project_analysis.h"
#include "engine/system_analysis.h"

#include "engine/unit_conversion.h"

#include <cmath>

namespace {

// Method 1 is the drive that the second estimate replaces. kFcPresent is the method the savings
// below are measured against, and its flow times decide which points count for the demand saving.
constexpr int kFcDrive = 1;
constexpr int kFcPresent = FcFirstMethod;
constexpr double kMonthsPerYear = 12;
// The search for the smallest saving starts here, and any real saving is smaller. The found flag,
// not this value, decides whether any saving was seen.
constexpr double kNoDemandSaving = 1'000'000'000;

} // namespace

// Either input on its own makes the second estimate differ from the drive's. With both at zero,
// the model's shaft power ratio is exactly q cubed.
bool TZelEnergySystemAnalysis::HasStaticHead() const {
    return Flow_StaticHeadShare() > 0 || Flow_MinimumSpeed() > 0;
}

// The share is kept with one decimal in percent; rounding here keeps float
// noise (33.3f is 33.2999992) out of the model.
double TZelEnergySystemAnalysis::StaticHead_SharePercent() const {
    // Worked through: 33.2999992 times 10 is 332.999992, which rounds to 333, and dividing by 10
    // gives 33.3.
    return std::round(static_cast<double>(Flow_StaticHeadShare()) * 10) / 10;
}

double TZelEnergySystemAnalysis::StaticHead_Share() const {
    return StaticHead_SharePercent() / 100;
}

double TZelEnergySystemAnalysis::StaticHead_MinimumSpeed() const {
    // Dividing by 100.0 keeps the ratio fractional whatever numeric type the percent comes in, so
    // 30 % becomes m = 0.3.
    return Flow_MinimumSpeed() / 100.0;
}

// The results are computed on the first query after the flag is cleared, which Initialize and
// SystemChanged do. The returned reference points to the cached member, and the next recompute
// overwrites it.
const TStaticHeadResults& TZelEnergySystemAnalysis::StaticHead() const {
    if (!m_blnStaticHeadCalculated) {
        ComputeStaticHead();
        m_blnStaticHeadCalculated = true;
    }
    return m_shResults;
}

// Every step after the shaft power is the drive's own, in the same order of
// operations, so that without static head the figures equal the drive's to the bit.
void TZelEnergySystemAnalysis::ComputeStaticHead() const {
    // r aliases the cache, and resetting it first lets every sum below start from zero.
    TStaticHeadResults& r = m_shResults;
    r = TStaticHeadResults{};
    const TZelEnergySystemAnalysisSettings& settings = m_bepParameters.Settings;
    const double s = StaticHead_Share();
    const double m = StaticHead_MinimumSpeed();
    const double hp = Mtr_Hp();
    const double motor = MotorEfficiency();
    // Under the other calculation rules the drive's curve holds its power
    // fraction; without static head the estimate keeps that curve.
    const bool driveCurve = settings.CompatibilityMode != bcmZelwood && !HasStaticHead();

    // These calls are made for their side effect: each fills its whole table for every method and
    // point, so the Pt and FlowPercent_ reads below see current values. The arguments only name a
    // valid entry.
    FlowPercent_ShaftPower(kFcDrive, 1);
    FlowPercent_OperatingPowerRequired(kFcPresent, 1);
    FlowPercent_OperatingTimePerYear(kFcDrive, 1);
    for (int p = 1; p <= FlowPointCount; ++p) {
        const TFlowPercentResults& drive = Pt(kFcDrive, p);
        TStaticHeadPointResults& point = r.FlowPercent[p];
        // The drive's flow percent is the duty cycle's own, because method 1 never runs across the
        // line; 80 % gives q = 0.8.
        point.Model = StaticHeadPointAt(drive.FlowPercent / 100, s, m);
        // Otherwise the shaft power is the motor horsepower scaled by R. With s and m at zero and
        // q = 0.5, R is 0.125, so a 40 hp motor gives 5 hp.
        point.ShaftPower = driveCurve ? drive.ShaftPower : hp * point.Model.ShaftPowerRatio;
        const double kw = point.ShaftPower * KwPerHp(settings.CompatibilityMode);
        const double e = InputEfficiency(kFcDrive, p, motor);
        // A zero input efficiency gives zero power rather than a division by zero.
        point.OperatingPowerRequired = e == 0 ? 0.0 : kw / e;
        point.OperatingPowerPerYear = point.OperatingPowerRequired * drive.OperatingTimePerYear;
        // Peak points are billed at the alternate rate, by the same rule as the drive's cost per
        // hour.
        const double rate = IsPeakPoint(kFcDrive, p) ? Alternate_Rate() : Utility_Rate();
        const double costPerHour = rate * point.OperatingPowerRequired;
        point.OperatingCostPerYear = costPerHour * drive.OperatingTimePerYear;
        r.OperatingPowerPerYear += point.OperatingPowerPerYear;
        r.OperatingCostPerYear += point.OperatingCostPerYear;
    }

    // Against the present method, as the drive's savings are.
    r.SavedOperatingPowerPerYear =
        FlowControl_OperatingPowerPerYear(kFcPresent) - r.OperatingPowerPerYear;
    r.SavedOperatingCostPerYear =
        FlowControl_OperatingCostPerYear(kFcPresent) - r.OperatingCostPerYear;
    // The demand saving follows FlowControl_SavedPowerRequiredMinimum but compares the present
    // method with the second estimate. Points the present method runs less than 1 % of the time
    // are skipped, and the smallest positive saving wins, so savings of 6, 3 and -2 kW give 3.
    double minimum = kNoDemandSaving;
    bool found = false;
    for (int p = 1; p <= FlowPointCount; ++p) {
        if (FlowPercent_FlowTime(kFcPresent, p) < 1)
            continue;
        const double saved = FlowPercent_OperatingPowerRequired(kFcPresent, p) -
                             r.FlowPercent[p].OperatingPowerRequired;
        if (saved > 0 && saved < minimum) {
            minimum = saved;
            found = true;
        }
    }
    r.SavedPowerRequiredMinimum = found ? minimum : 0.0;
    // A positive demand unit bills demand in kVA, so the kW saving is converted with the settings'
    // factor.
    const double demand = demandUnit() > 0
                              ? KwToKva(r.SavedPowerRequiredMinimum, settings.Kva_Conversion)
                              : r.SavedPowerRequiredMinimum;
    // The demand charge is saved twelve times a year; the demand rebate is earned once.
    r.SavedUtilityDemandChargePerYear = demand * kMonthsPerYear * Demand_Charge();
    r.EarnedUtilityDemandChargeRebate = demand * Demand_Rebate();
    r.SavedCostPerYear = r.SavedOperatingCostPerYear + r.SavedUtilityDemandChargePerYear;

    // The payback table: the investment in the purchase column and again in
    // year one, savings from year one on, rebates as the system grants them.
    const double rebate = UtilityMotorPowerRebate();
    // The motor power rebate goes either once into the purchase column or into every year,
    // depending on its interval. Any other interval leaves both at zero.
    const double purchase = Utility_MotorPowerRebateInterval() == RebateOneTime ? rebate : 0.0;
    const double perYear = Utility_MotorPowerRebateInterval() == RebateYearly ? rebate : 0.0;
    const double equipment = EquipmentCost();
    const double installation = InstallationCost();
    TPaybackYearResults total;
    for (int yr = PaybackPurchaseColumn; yr <= PaybackLastYear; ++yr) {
        TPaybackYearResults& y = r.PaybackPerYear[yr];
        // invested covers the purchase column and year one, and operating covers year one onward,
        // so year one carries both the investment and the first savings.
        const bool invested = yr <= PaybackFirstYear;
        const bool operating = yr >= PaybackFirstYear;
        y.EquipmentCost = invested ? equipment : 0.0;
        y.InstallationCost = invested ? installation : 0.0;
        y.Expenses = invested ? equipment + installation : 0.0;
        y.SavedOperatingCost = operating ? r.SavedOperatingCostPerYear : 0.0;
        y.SavedUtilityDemandCharge = operating ? r.SavedUtilityDemandChargePerYear : 0.0;
        y.SavedCost = operating ? r.SavedCostPerYear : 0.0;
        // Year one also gets the one-time rebate a second time, plus the demand rebate and the
        // yearly rebate.
        if (yr == PaybackPurchaseColumn)
            y.UtilityRebate = purchase;
        else if (yr == PaybackFirstYear)
            y.UtilityRebate = r.EarnedUtilityDemandChargeRebate + purchase + perYear;
        else
            y.UtilityRebate = perYear;
        y.Savings = y.SavedCost + y.UtilityRebate;
        const double d = y.Savings - y.Expenses;
        // Accumulation starts with year one; the purchase column stands apart.
        const bool carried = yr > PaybackFirstYear;
        // CumulativePayback always adds the previous year's value, while Payback does so only with
        // L3s. With -5000 in the purchase column, -2000 in year one and 3000 in year two, year
        // two's cumulative value is 1000.
        y.CumulativePayback = d + (carried ? r.PaybackPerYear[yr - 1].CumulativePayback : 0);
        y.Payback = d + (carried && settings.L3s ? r.PaybackPerYear[yr - 1].Payback : 0);
        total.Savings += y.Savings; // the purchase column counts here
        if (!operating)
            continue;
        total.EquipmentCost += y.EquipmentCost;
        total.InstallationCost += y.InstallationCost;
        total.Expenses += y.Expenses;
        total.SavedOperatingCost += y.SavedOperatingCost;
        total.SavedUtilityDemandCharge += y.SavedUtilityDemandCharge;
        total.SavedCost += y.SavedCost;
        total.UtilityRebate += y.UtilityRebate;
        // The total column sums each year's own difference, never the carried values.
        total.Payback += d;
        total.CumulativePayback += d;
    }
    r.PaybackPerYear[PaybackTotalColumn] = total;
    // Multiplied scales the system's figures the same way the drive's payback time does, and
    // PaybackTimeFromTable turns the first and last cumulative columns into years.
    r.PaybackTime =
        PaybackTimeFromTable(Multiplied(r.SavedCostPerYear),
                             Multiplied(r.PaybackPerYear[PaybackPurchaseColumn].CumulativePayback),
                             Multiplied(r.PaybackPerYear[PaybackLastYear].CumulativePayback));

    r.Co2WeightPerYear = Co2WeightPerPower() * r.OperatingPowerPerYear;
    // The two forms are equal in exact arithmetic; each is used under the calculation rule where
    // the drive's CO2 saving uses it.
    r.SavedCo2WeightPerYear = settings.CompatibilityMode == bcmZelwood
                                  ? FlowControl_Co2WeightPerYear(kFcPresent) - r.Co2WeightPerYear
                                  : Co2WeightPerPower() * r.SavedOperatingPowerPerYear;
}

// ---- queries: a neutral value for a bad point or year, like the drive's ----

double TZelEnergySystemAnalysis::StaticHead_Speed(int Point) const {
    // Each query triggers the full computation when it is stale. An invalid point returns 0 (or
    // false) without computing.
    return ValidPoint(Point) ? StaticHead().FlowPercent[Point].Model.Speed : 0.0;
}

bool TZelEnergySystemAnalysis::StaticHead_AtMinimumSpeed(int Point) const {
    return ValidPoint(Point) && StaticHead().FlowPercent[Point].Model.AtMinimumSpeed;
}

double TZelEnergySystemAnalysis::StaticHead_ShaftPower(int Point) const {
    return ValidPoint(Point) ? StaticHead().FlowPercent[Point].ShaftPower : 0.0;
}

double TZelEnergySystemAnalysis::StaticHead_OperatingPowerRequired(int Point) const {
    return ValidPoint(Point) ? StaticHead().FlowPercent[Point].OperatingPowerRequired : 0.0;
}

double TZelEnergySystemAnalysis::StaticHead_OperatingPowerPerYear(int Point) const {
    return ValidPoint(Point) ? StaticHead().FlowPercent[Point].OperatingPowerPerYear : 0.0;
}

double TZelEnergySystemAnalysis::StaticHead_CumulativePaybackTotal(int Yr) const {
    return ValidYear(Yr) ? Multiplied(StaticHead().PaybackPerYear[Yr].CumulativePayback) : 0.0;
}

// StaticHead_Name returns the cached field. The _TOTAL form also defines StaticHead_NameTotal,
// which returns the same field through Multiplied.
#define ZEL_STATIC_HEAD(Name)                                                                      \
    double TZelEnergySystemAnalysis::StaticHead_##Name() const {                                   \
        return StaticHead().Name;                                                                  \
    }
#define ZEL_STATIC_HEAD_TOTAL(Name)                                                                \
    ZEL_STATIC_HEAD(Name)                                                                          \
    double TZelEnergySystemAnalysis::StaticHead_##Name##Total() const {                            \
        return Multiplied(StaticHead().Name);                                                      \
    }

ZEL_STATIC_HEAD_TOTAL(OperatingPowerPerYear)
ZEL_STATIC_HEAD(OperatingCostPerYear)
ZEL_STATIC_HEAD_TOTAL(SavedOperatingPowerPerYear)
ZEL_STATIC_HEAD(SavedOperatingCostPerYear)
ZEL_STATIC_HEAD_TOTAL(SavedUtilityDemandChargePerYear)
ZEL_STATIC_HEAD_TOTAL(SavedCostPerYear)
ZEL_STATIC_HEAD(PaybackTime)
ZEL_STATIC_HEAD_TOTAL(Co2WeightPerYear)
ZEL_STATIC_HEAD_TOTAL(SavedCo2WeightPerYear)

#undef ZEL_STATIC_HEAD_TOTAL
#undef ZEL_STATIC_HEAD

// ---- project totals ----

bool TZelEnergyProjectAnalysis::HasStaticHead() const {
    // This is true as soon as any system has a static head share or minimum speed, and false when
    // there are no systems.
    for (int i = 1; i <= m_intSystemCount; ++i)
        if (SystemAnalysis(i)->HasStaticHead())
            return true;
    return false;
}

const TProjectStaticHeadResults& TZelEnergyProjectAnalysis::StaticHead() const {
    // The totals are cached under the pavStaticHead bit, which is set only after every sum and the
    // payback time are in place.
    if (m_pavCalculatedValues[pavStaticHead])
        return m_shTotals;
    TProjectStaticHeadResults& r = m_shTotals;
    r = TProjectStaticHeadResults{};
    double firstColumn = 0;
    double lastYear = 0;
    // Each system contributes its already multiplied totals. The payback time comes from the
    // summed table ends, not from the systems' own payback times.
    for (int i = 1; i <= m_intSystemCount; ++i) {
        const TZelEnergySystemAnalysis& s = *SystemAnalysis(i);
        r.OperatingPowerPerYearTotal += s.StaticHead_OperatingPowerPerYearTotal();
        r.SavedOperatingPowerPerYearTotal += s.StaticHead_SavedOperatingPowerPerYearTotal();
        r.SavedCostPerYearTotal += s.StaticHead_SavedCostPerYearTotal();
        r.Co2WeightPerYearTotal += s.StaticHead_Co2WeightPerYearTotal();
        r.SavedCo2WeightPerYearTotal += s.StaticHead_SavedCo2WeightPerYearTotal();
        firstColumn += s.StaticHead_CumulativePaybackTotal(PaybackPurchaseColumn);
        lastYear += s.StaticHead_CumulativePaybackTotal(PaybackLastYear);
    }
    // The present method's running incentive for each end column is added before the payback time
    // is derived.
    r.PaybackTime = PaybackTimeFromTable(
        r.SavedCostPerYearTotal, firstColumn + RunningIncentive(kFcPresent, PaybackPurchaseColumn),
        lastYear + RunningIncentive(kFcPresent, PaybackLastYear));
    m_pavCalculatedValues.set(pavStaticHead);
    return m_shTotals;
}

// Each getter goes through StaticHead(), so whichever is called first computes every total.
double TZelEnergyProjectAnalysis::StaticHead_OperatingPowerPerYearTotal() const {
    return StaticHead().OperatingPowerPerYearTotal;
}
double TZelEnergyProjectAnalysis::StaticHead_SavedOperatingPowerPerYearTotal() const {
    return StaticHead().SavedOperatingPowerPerYearTotal;
}
double TZelEnergyProjectAnalysis::StaticHead_SavedCostPerYearTotal() const {
    return StaticHead().SavedCostPerYearTotal;
}
double TZelEnergyProjectAnalysis::StaticHead_Co2WeightPerYearTotal() const {
    return StaticHead().Co2WeightPerYearTotal;
}
double TZelEnergyProjectAnalysis::StaticHead_SavedCo2WeightPerYearTotal() const {
    return StaticHead().SavedCo2WeightPerYearTotal;
}
double TZelEnergyProjectAnalysis::StaticHead_PaybackTime() const {
    return StaticHead().PaybackTime;
}
