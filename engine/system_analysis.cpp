/*
 * Computes, for each flow-control method and flow point, a system's shaft power, electrical input,
 * yearly energy, cost and CO2, then each method's savings against the drive (method 1), the
 * demand-charge saving, a payback table and a payback time. Every query is cached with one bit per
 * result table in m_savCalculatedValues. The first query fills the whole table for all methods and
 * points (or columns), after asking for the tables it reads. SystemChanged clears the bits when a
 * listed input changes, and Initialize clears them when the settings change; static head inputs
 * clear only the second estimate's flag. Total queries pass a value through Multiplied.
 */
#include "engine/system_analysis.h"

#include "engine/cached_table.h"

#include "engine/unit_conversion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// This is the payback time when there is no yearly saving, and the drive's own payback time, since
// the drive is not compared with itself.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Twelve monthly demand charges a year.
constexpr double kMonthsPerYear = 12;

// The demand saving starts above any real power and only ever shrinks.
constexpr double kNoDemandSaving = 1'000'000'000;

// The values whose change makes every cached result stale. Motor power in kW
// is here too: it changes the horsepower the calculation runs on.
bool InvalidatesResults(TZelEnergySystemValue value) {
    // Any value not listed here, including the static head inputs handled in SystemChanged, leaves
    // every cached result as it is.
    switch (value) {
    case esvBypassRequired:
    case esvDrive_InstallationCost:
    case esvDrive_MotorEfficiency:
    case esvDrive_Price:
    case esvFlow_IsAcrossTheLine:
    case esvFlow_IsPeak:
    case esvFlow_Percent:
    case esvFlow_Time:
    case esvDemandUnit:
    case esvMotor_Efficiency:
    case esvMotor_EfficiencyLostPerRewind:
    case esvMotor_NumberOfTimesRewound:
    case esvMotor_PowerHp:
    case esvMotor_PowerKw:
    case esvMotor_Price:
    case esvNumberOfSystems:
    case esvOperation_DaysPerWeek:
    case esvOperation_HoursPerDay:
    case esvOperation_HoursPerYear:
    case esvOperation_HoursSelection:
    case esvOperation_WeeksPerYear:
    case esvUtility_AlternateRate:
    case esvUtility_DemandCharge:
    case esvUtility_DemandChargeRebate:
    case esvUtility_IncentiveRebate:
    case esvUtility_IncentiveRebateInterval:
    case esvUtility_MotorPowerRebate:
    case esvUtility_MotorPowerRebateInterval:
    case esvUtility_MotorPowerRebatePer:
    case esvUtility_Rate:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- life cycle ----

TZelEnergySystemAnalysis::TZelEnergySystemAnalysis() {
    // The state stays Initializing while the change handler is registered. It ends as Initialized
    // only if registration succeeded and ClassState() then reads Initialized; otherwise it is
    // Uninitialized.
    m_bcsClassState = Initializing;
    bool registered = false;
    AddChangeEventHandler(registered,
                          MakeChangeEvent<&TZelEnergySystemAnalysis::SystemChanged>(this));
    m_bcsClassState = registered && ClassState() == Initialized ? Initialized : Uninitialized;
}

// Success reports whether the delegated constructor reached Initialized.
TZelEnergySystemAnalysis::TZelEnergySystemAnalysis(bool& Success) : TZelEnergySystemAnalysis() {
    Success = m_bcsClassState == Initialized;
}

TZelEnergySystemAnalysis::~TZelEnergySystemAnalysis() {
    m_bcsClassState = Uninitialized;
}

// Only the Settings argument is reset to its defaults; the analysis's caches and stored settings
// are not touched.
void TZelEnergySystemAnalysis::Clear(bool& Success, TZelEnergySystemAnalysisSettings& Settings) {
    Settings = TZelEnergySystemAnalysisSettings{};
    Success = true;
}

// The range check keeps an out-of-range Value away from test, so such a value reads as not
// calculated.
bool TZelEnergySystemAnalysis::IsCalculated(int Value) const {
    return Value >= 0 && Value < static_cast<int>(m_savCalculatedValues.size()) &&
           m_savCalculatedValues.test(static_cast<std::size_t>(Value));
}

// An out-of-range Value is ignored.
void TZelEnergySystemAnalysis::SetCalculated(int Value) {
    if (Value >= 0 && Value < static_cast<int>(m_savCalculatedValues.size()))
        m_savCalculatedValues.set(static_cast<std::size_t>(Value));
}

// Curves are compared as handed over: the across-the-line substitution happens
// at lookup, so a system that changes its control method never keeps a stale
// copy of a curve.
bool TZelEnergySystemAnalysis::IsSettingsChanged(
    const TZelEnergySystemAnalysisSettings& Settings) const {
    // Only the fields compared here count as a settings change. Efficiency, the per-method curves,
    // is compared as a whole with its ==.
    const TZelEnergySystemAnalysisSettings& current = m_bepParameters.Settings;
    return current.Carbon_Foot_Print_Selection != Settings.Carbon_Foot_Print_Selection ||
           current.Cfp_Lbs != Settings.Cfp_Lbs || current.Cfp_Lbs1 != Settings.Cfp_Lbs1 ||
           current.Cfp_Lbs2 != Settings.Cfp_Lbs2 || current.Cfp_Lbs3 != Settings.Cfp_Lbs3 ||
           current.CompatibilityMode != Settings.CompatibilityMode ||
           current.Kva_Conversion != Settings.Kva_Conversion || current.L3s != Settings.L3s ||
           current.Power_Kw_Selected != Settings.Power_Kw_Selected ||
           !(current.Efficiency == Settings.Efficiency);
}

void TZelEnergySystemAnalysis::Initialize(bool& Success,
                                          const TZelEnergySystemAnalysisSettings& Settings) {
    Success = false;
    // The caches are cleared and the settings copied only on the first initialization or on a real
    // change, so re-initializing with equal settings keeps every cached result. Success stays
    // false until the state is Initialized again.
    const TZelClassState previous = m_bcsClassState;
    m_bcsClassState = Initializing;
    if (previous != Initialized || IsSettingsChanged(Settings)) {
        m_savCalculatedValues.reset(); // a settings change is not a record change: no OnReset
        m_blnStaticHeadCalculated = false;
        m_bepParameters.Settings = Settings;
    }
    m_bcsClassState = Initialized;
    Success = true;
}

void TZelEnergySystemAnalysis::SystemChanged(TZelEnergySystem*,
                                             TZelEnergySystemValue ValueChanged) {
    // Static head and minimum speed change only the second estimate of the drive.
    const bool staticHead =
        ValueChanged == esvFlow_StaticHeadShare || ValueChanged == esvFlow_MinimumSpeed;
    if (!staticHead && !InvalidatesResults(ValueChanged))
        return;
    if (!staticHead)
        m_savCalculatedValues.reset();
    m_blnStaticHeadCalculated = false;
    DoReset();
}

void TZelEnergySystemAnalysis::DoReset() {
    // The reset handler is optional; when none is set, nothing is notified.
    if (m_evtReset)
        m_evtReset(this);
}

// ---- the cached-query pattern ----

// The tables a point value depends on are filled first (prepare), so the
// per-entry computation reads them directly instead of going through queries.
template <typename Prepare, typename Compute>
double TZelEnergySystemAnalysis::PointValue(TZelEnergySystemAnalysisValue flag,
                                            double TFlowPercentResults::*field, int FC, int Point,
                                            Prepare prepare, Compute compute) const {
    // An invalid method or point returns 0 and computes nothing. The first valid query fills the
    // table for every method and point and only then sets the flag, so later queries just read the
    // table.
    if (!ValidFc(FC) || !ValidPoint(Point))
        return 0;
    if (!m_savCalculatedValues[flag]) {
        // prepare runs before the fill because compute reads its dependency tables directly
        // through Pt. Without it, those entries would hold stale or default values.
        prepare();
        for (int fc = 1; fc <= FlowControlCount; ++fc)
            for (int p = 1; p <= FlowPointCount; ++p)
                m_bepParameters.FlowControl[fc].FlowPercent[p].*field = compute(fc, p);
        m_savCalculatedValues.set(flag);
    }
    return m_bepParameters.FlowControl[FC].FlowPercent[Point].*field;
}

template <typename Compute>
double TZelEnergySystemAnalysis::FcValue(TZelEnergySystemAnalysisValue flag,
                                         double TFlowControlResults::*field, int FC,
                                         Compute compute) const {
    // This is the per-method counterpart: the flag, table field, method index and compute are
    // handed to CachedPerFlowControl.
    return CachedPerFlowControl(m_savCalculatedValues, flag, m_bepParameters.FlowControl, field, FC,
                                compute);
}

template <typename Compute>
double TZelEnergySystemAnalysis::ScalarValue(TZelEnergySystemAnalysisValue flag, double& field,
                                             Compute compute) const {
    // compute runs once per cleared flag; after that, the stored field is returned.
    if (!m_savCalculatedValues[flag]) {
        field = compute();
        m_savCalculatedValues.set(flag);
    }
    return field;
}

double TZelEnergySystemAnalysis::YearValue(TZelEnergySystemAnalysisValue flag,
                                           double TPaybackYearResults::*field, int FC,
                                           int Yr) const {
    // FillPaybackColumn fills the one payback field chosen by flag, for all methods at once. An
    // invalid method or year returns 0.
    if (!ValidFc(FC) || !ValidYear(Yr))
        return 0;
    if (!m_savCalculatedValues[flag]) {
        FillPaybackColumn(flag);
        m_savCalculatedValues.set(flag);
    }
    return m_bepParameters.FlowControl[FC].PaybackPerYear[Yr].*field;
}

// ---- operating time, flow and efficiency ----

double TZelEnergySystemAnalysis::OperatingTimePerYear() const {
    if (!m_savCalculatedValues[savOperatingTimePerYear]) {
        const std::int64_t hours = OperatingHoursPerYear(*this);
        // Only nonsense input gets near the limit; keep it a number, not an overflow.
        m_bepParameters.OperatingTimePerYear =
            static_cast<std::int32_t>(std::min<std::int64_t>(hours, INT32_MAX));
        m_savCalculatedValues.set(savOperatingTimePerYear);
    }
    return m_bepParameters.OperatingTimePerYear;
}

double TZelEnergySystemAnalysis::OperatingTimePerYearTotal() const {
    return Multiplied(OperatingTimePerYear());
}

// FC 2 always runs across the line; the present method (and the unused 4..7)
// does when the system has no flow control.
bool TZelEnergySystemAnalysis::FlowControl_IsAcrossTheLine(int FC) const {
    // An invalid method reads as not across the line, and method 1, the drive, never runs across
    // it.
    if (!ValidFc(FC))
        return false;
    if (FC == 1)
        return false;
    if (FC == 2)
        return true;
    return Flow_IsAcrossTheLine();
}

double TZelEnergySystemAnalysis::FlowPercent_FlowPercent(int FC, int Point) const {
    return PointValue(
        savFlowPercent_FlowPercent, &TFlowPercentResults::FlowPercent, FC, Point, [] {},
        [this](int fc, int p) {
            // A method across the line runs at 100 % flow at every point; the others follow the
            // duty cycle's flow percent.
            return FlowControl_IsAcrossTheLine(fc) ? 100.0 : Flow_Percent(p);
        });
}

double TZelEnergySystemAnalysis::FlowPercent_FlowTime(int FC, int Point) const {
    return PointValue(
        savFlowPercent_FlowTime, &TFlowPercentResults::FlowTime, FC, Point, [] {},
        [this](int fc, int p) {
            // The reference runs at full flow all year: all time at point 1.
            if (fc == 2)
                return p == 1 ? 100.0 : 0.0;
            // Every other method shares the duty cycle's time split, given as a percentage per
            // point.
            return static_cast<double>(Flow_Time(p));
        });
}

double TZelEnergySystemAnalysis::FlowPercent_OperatingTimePerYear(int FC, int Point) const {
    return PointValue(
        savFlowPercent_OperatingTimePerYear, &TFlowPercentResults::OperatingTimePerYear, FC, Point,
        [this] { FlowPercent_FlowTime(1, 1); },
        [this, hours = OperatingTimePerYear()](int fc, int p) {
            return Pt(fc, p).FlowTime / 100 * hours;
        });
}

double TZelEnergySystemAnalysis::FlowPercent_Efficiency(int FC, int Point) const {
    if (!ValidFc(FC) || !ValidPoint(Point))
        return 0;
    return EfficiencyAt(FC, FlowPercent_FlowPercent(FC, Point));
}

double TZelEnergySystemAnalysis::EfficiencyAt(int FC, double f) const {
    // A method running across the line is as good as the cube law at full flow.
    if (FlowControl_IsAcrossTheLine(FC))
        return 1.0;
    const auto& e = m_bepParameters.Settings.Efficiency[FC];
    if (m_bepParameters.Settings.CompatibilityMode == bcmZelwood) {
        // Step lookup: each entry covers the ten percent of flow below it.
        const int k = std::clamp(static_cast<int>(std::ceil(f / 10)), 1, 10);
        return e[11 - k];
    }
    // Linear interpolation between the ten-percent entries.
    if (f >= 100)
        return e[1];
    if (f < 10)
        // Below 10 % the slope of the 10..20 % segment scales with the flow
        // itself; at 0 % this leaves the 10 % entry, the limit of the same rule.
        return e[10] - f * (e[9] - e[10]) / 10;
    // d lies in 1..9 here: e[11 - d] belongs to 10d % and e[10 - d] to the next ten percent. A
    // flow of 45 % gives d = 4, reads e[7] and e[6], and lands halfway between them.
    const int d = static_cast<int>(std::trunc(f / 10));
    const double lower = e[11 - d];
    const double upper = e[10 - d];
    return lower + (upper - lower) / 10 * (f - 10 * d);
}

// ---- power, energy and cost per point ----

double TZelEnergySystemAnalysis::FlowPercent_ShaftPower(int FC, int Point) const {
    return PointValue(
        savFlowPercent_ShaftPower, &TFlowPercentResults::ShaftPower, FC, Point,
        [this] { FlowPercent_FlowPercent(1, 1); },
        [this, hp = static_cast<double>(Mtr_Hp())](int fc, int p) {
            const double flowPercent = Pt(fc, p).FlowPercent;
            if (m_bepParameters.Settings.CompatibilityMode != bcmZelwood)
                return hp * EfficiencyAt(fc, flowPercent); // the curve holds the power fraction
            // Cube law: shaft power falls with the third power of flow; a
            // method's curve says how far it falls short of that.
            const double flow = flowPercent / 100;
            const double cube = flow * flow * flow;
            const double f = fc == 1 ? 1.0 : EfficiencyAt(fc, flowPercent);
            return f == 0 ? 0.0 : hp / f * cube;
        });
}

double TZelEnergySystemAnalysis::FlowPercent_OperatingPowerRequired(int FC, int Point) const {
    return PointValue(
        savFlowPercent_OperatingPowerRequired, &TFlowPercentResults::OperatingPowerRequired, FC,
        Point, [this] { FlowPercent_ShaftPower(1, 1); },
        [this, motor = MotorEfficiency()](int fc, int p) {
            // Shaft horsepower is converted to kW by the rule's factor and then divided by the
            // input efficiency. A zero efficiency gives zero instead of a division by zero.
            const double kw =
                Pt(fc, p).ShaftPower * KwPerHp(m_bepParameters.Settings.CompatibilityMode);
            const double e = InputEfficiency(fc, p, motor);
            return e == 0 ? 0.0 : kw / e;
        });
}

// Shaft power over this is the electrical input: the motor's efficiency, and for
// the drive the drive's own as well.
double TZelEnergySystemAnalysis::InputEfficiency(int FC, int Point, double motor) const {
    double e = motor;
    // Under this rule, a 90 % motor with a drive curve entry of 95 gives 0.9 x 0.95 = 0.855. A
    // nonzero Drive_MotorEfficiency of 94 first replaces the 0.9 with 0.94.
    if (FC == 1 && m_bepParameters.Settings.CompatibilityMode == bcmZelwood) {
        // A new motor bought with the drive replaces the old one's efficiency.
        if (Drive_MotorEfficiency() != 0)
            e = Drive_MotorEfficiency() / 100.0;
        e *= EfficiencyAt(1, Pt(1, Point).FlowPercent) / 100; // the drive's curve is in percent
    }
    return e;
}

// The motor's efficiency as a fraction, less what each rewind cost it.
double TZelEnergySystemAnalysis::MotorEfficiency() const {
    // A 92 % motor rewound twice at 1 % per rewind gives 0.92 - 0.02 = 0.90.
    double e = Mtr_Eff() / 100.0;
    if (Motor_NumberOfTimesRewound() > 0)
        e -= static_cast<double>(Motor_NumberOfTimesRewound()) * Motor_EfficiencyLostPerRewind() /
             100.0;
    return e;
}

double TZelEnergySystemAnalysis::FlowPercent_OperatingPowerRequiredTotal(int FC, int Point) const {
    return Multiplied(FlowPercent_OperatingPowerRequired(FC, Point));
}

double TZelEnergySystemAnalysis::FlowPercent_OperatingPowerPerYear(int FC, int Point) const {
    return PointValue(
        savFlowPercent_OperatingPowerPerYear, &TFlowPercentResults::OperatingPowerPerYear, FC,
        Point,
        [this] {
            FlowPercent_OperatingPowerRequired(1, 1);
            FlowPercent_OperatingTimePerYear(1, 1);
        },
        [this](int fc, int p) {
            // The yearly energy at a point is its kW times its hours per year.
            return Pt(fc, p).OperatingPowerRequired * Pt(fc, p).OperatingTimePerYear;
        });
}

double TZelEnergySystemAnalysis::FlowPercent_OperatingPowerPerYearTotal(int FC, int Point) const {
    return Multiplied(FlowPercent_OperatingPowerPerYear(FC, Point));
}

// A peak point is billed at the alternate rate. A method that always runs at
// full flow is billed entirely at the alternate rate when the duty cycle's
// full-flow point is a peak point.
bool TZelEnergySystemAnalysis::IsPeakPoint(int FC, int Point) const {
    // A point marked peak is always billed at the alternate rate. For a method across the line,
    // the first point whose flow is exactly 100 % decides for the other points, and with no such
    // point they stay at the normal rate.
    if (Peak_Select(Point))
        return true;
    if (!FlowControl_IsAcrossTheLine(FC))
        return false;
    for (int p = 1; p <= FlowPointCount; ++p)
        if (Flow_Percent(p) == 100)
            return Peak_Select(p);
    return false;
}

double TZelEnergySystemAnalysis::FlowPercent_OperatingCostPerHour(int FC, int Point) const {
    return PointValue(
        savFlowPercent_OperatingCostPerHour, &TFlowPercentResults::OperatingCostPerHour, FC, Point,
        [this] { FlowPercent_OperatingPowerRequired(1, 1); },
        [this](int fc, int p) {
            const double rate = IsPeakPoint(fc, p) ? Alternate_Rate() : Utility_Rate();
            return rate * Pt(fc, p).OperatingPowerRequired;
        });
}

double TZelEnergySystemAnalysis::FlowPercent_OperatingCostPerYear(int FC, int Point) const {
    return PointValue(
        savFlowPercent_OperatingCostPerYear, &TFlowPercentResults::OperatingCostPerYear, FC, Point,
        [this] {
            FlowPercent_OperatingCostPerHour(1, 1);
            FlowPercent_OperatingTimePerYear(1, 1);
        },
        [this](int fc, int p) {
            // The yearly cost at a point is its cost per hour times its hours per year.
            return Pt(fc, p).OperatingCostPerHour * Pt(fc, p).OperatingTimePerYear;
        });
}

double TZelEnergySystemAnalysis::FlowPercent_SavedOperatingPowerPerYear(int FC, int Point) const {
    return PointValue(
        savFlowPercent_SavedOperatingPowerPerYear, &TFlowPercentResults::SavedOperatingPowerPerYear,
        FC, Point, [this] { FlowPercent_OperatingPowerPerYear(1, 1); },
        [this](int fc, int p) {
            // The saving is the method's energy less the drive's at the same point, positive when
            // the drive uses less; the drive's own saving is 0.
            if (fc == 1)
                return 0.0;
            return Pt(fc, p).OperatingPowerPerYear - Pt(1, p).OperatingPowerPerYear;
        });
}

double TZelEnergySystemAnalysis::FlowPercent_SavedOperatingPowerPerYearTotal(int FC,
                                                                             int Point) const {
    return Multiplied(FlowPercent_SavedOperatingPowerPerYear(FC, Point));
}

// ---- per method ----

double TZelEnergySystemAnalysis::FlowControl_OperatingCostPerYear(int FC) const {
    return FcValue(savFlowControl_OperatingCostPerYear, &TFlowControlResults::OperatingCostPerYear,
                   FC, [this](int fc) {
                       // This call fills the point table first, and the sum then reads it directly
                       // through Pt.
                       FlowPercent_OperatingCostPerYear(1, 1);
                       double sum = 0;
                       for (int p = 1; p <= FlowPointCount; ++p)
                           sum += Pt(fc, p).OperatingCostPerYear;
                       return sum;
                   });
}

double TZelEnergySystemAnalysis::FlowControl_OperatingPowerPerYear(int FC) const {
    return FcValue(savFlowControl_OperatingPowerPerYear,
                   &TFlowControlResults::OperatingPowerPerYear, FC, [this](int fc) {
                       FlowPercent_OperatingPowerPerYear(1, 1);
                       double sum = 0;
                       for (int p = 1; p <= FlowPointCount; ++p)
                           sum += Pt(fc, p).OperatingPowerPerYear;
                       return sum;
                   });
}

double TZelEnergySystemAnalysis::FlowControl_OperatingPowerPerYearTotal(int FC) const {
    return Multiplied(FlowControl_OperatingPowerPerYear(FC));
}

double TZelEnergySystemAnalysis::FlowControl_SavedOperatingPowerPerYear(int FC) const {
    return FcValue(savFlowControl_SavedOperatingPowerPerYear,
                   &TFlowControlResults::SavedOperatingPowerPerYear, FC, [this](int fc) {
                       if (fc == 1)
                           return 0.0;
                       // The saving is the method's total minus the drive's total, taken from the
                       // two per-method totals.
                       return FlowControl_OperatingPowerPerYear(fc) -
                              FlowControl_OperatingPowerPerYear(1);
                   });
}

double TZelEnergySystemAnalysis::FlowControl_SavedOperatingPowerPerYearTotal(int FC) const {
    return Multiplied(FlowControl_SavedOperatingPowerPerYear(FC));
}

namespace {

template <typename Query>
void AsArray(const TZelEnergySystemAnalysis& analysis, int FC, TFlowPercentArray_Single& Values,
             Query query) {
    // An out-of-range method leaves Values untouched, and each entry is narrowed to float.
    if (FC < 1 || FC > FlowControlCount)
        return;
    for (int p = 1; p <= FlowPointCount; ++p)
        Values[p] = static_cast<float>((analysis.*query)(FC, p));
}

} // namespace

void TZelEnergySystemAnalysis::FlowPercent_OperatingPowerRequiredTotal_AsArray(
    int FC, TFlowPercentArray_Single& Values) const {
    AsArray(*this, FC, Values, &TZelEnergySystemAnalysis::FlowPercent_OperatingPowerRequiredTotal);
}

void TZelEnergySystemAnalysis::FlowPercent_OperatingPowerPerYearTotal_AsArray(
    int FC, TFlowPercentArray_Single& Values) const {
    AsArray(*this, FC, Values, &TZelEnergySystemAnalysis::FlowPercent_OperatingPowerPerYearTotal);
}

void TZelEnergySystemAnalysis::FlowPercent_SavedOperatingPowerPerYearTotal_AsArray(
    int FC, TFlowPercentArray_Single& Values) const {
    AsArray(*this, FC, Values,
            &TZelEnergySystemAnalysis::FlowPercent_SavedOperatingPowerPerYearTotal);
}

void TZelEnergySystemAnalysis::FlowPercent_Co2WeightPerYearTotal_AsArray(
    int FC, TFlowPercentArray_Single& Values) const {
    AsArray(*this, FC, Values, &TZelEnergySystemAnalysis::FlowPercent_Co2WeightPerYearTotal);
}

// ---- savings ----

double TZelEnergySystemAnalysis::FlowControl_SavedOperatingCostPerYear(int FC) const {
    return FcValue(savFlowControl_SavedOperatingCostPerYear,
                   &TFlowControlResults::SavedOperatingCostPerYear, FC, [this](int fc) {
                       if (fc == 1)
                           return 0.0;
                       return FlowControl_OperatingCostPerYear(fc) -
                              FlowControl_OperatingCostPerYear(1);
                   });
}

double TZelEnergySystemAnalysis::FlowControl_SavedOperatingCostPerYearTotal(int FC) const {
    return Multiplied(FlowControl_SavedOperatingCostPerYear(FC));
}

// The demand saving is the smallest positive power saving among the points the
// system really runs at: the peak the utility bills is lowered at least that much.
double TZelEnergySystemAnalysis::FlowControl_SavedPowerRequiredMinimum(int FC) const {
    // Only points the method runs at least 1 % of the time count. With savings of 6, 3 and -2 kW
    // at such points the result is 3, and with no positive saving it is 0.
    return FcValue(savFlowControl_SavedPowerRequiredMinimum,
                   &TFlowControlResults::SavedPowerRequiredMinimum, FC, [this](int fc) {
                       if (fc == 1)
                           return 0.0;
                       double minimum = kNoDemandSaving;
                       bool found = false;
                       for (int p = 1; p <= FlowPointCount; ++p) {
                           if (FlowPercent_FlowTime(fc, p) < 1)
                               continue;
                           const double saved = FlowPercent_OperatingPowerRequired(fc, p) -
                                                FlowPercent_OperatingPowerRequired(1, p);
                           if (saved > 0 && saved < minimum) {
                               minimum = saved;
                               found = true;
                           }
                       }
                       return found ? minimum : 0.0;
                   });
}

double TZelEnergySystemAnalysis::DemandPowerInBillingUnit(int FC) const {
    // A positive demand unit means demand is billed in kVA, so the kW saving is converted with the
    // settings' Kva_Conversion.
    const double kw = FlowControl_SavedPowerRequiredMinimum(FC);
    return demandUnit() > 0 ? KwToKva(kw, m_bepParameters.Settings.Kva_Conversion) : kw;
}

double TZelEnergySystemAnalysis::FlowControl_SavedUtilityDemandChargePerYear(int FC) const {
    return FcValue(savFlowControl_SavedUtilityDemandChargePerYear,
                   &TFlowControlResults::SavedUtilityDemandChargePerYear, FC, [this](int fc) {
                       if (fc == 1)
                           return 0.0;
                       // The demand charge per billing unit is monthly, so it is saved all twelve
                       // months.
                       return DemandPowerInBillingUnit(fc) * kMonthsPerYear * Demand_Charge();
                   });
}

double TZelEnergySystemAnalysis::FlowControl_SavedUtilityDemandChargePerYearTotal(int FC) const {
    return Multiplied(FlowControl_SavedUtilityDemandChargePerYear(FC));
}

double TZelEnergySystemAnalysis::FlowControl_EarnedUtilityDemandChargeRebate(int FC) const {
    return FcValue(savFlowControl_EarnedUtilityDemandChargeRebate,
                   &TFlowControlResults::EarnedUtilityDemandChargeRebate, FC, [this](int fc) {
                       if (fc == 1)
                           return 0.0;
                       return DemandPowerInBillingUnit(fc) * Demand_Rebate(); // once, not monthly
                   });
}

double TZelEnergySystemAnalysis::FlowControl_SavedCostPerYear(int FC) const {
    return FcValue(savFlowControl_SavedCostPerYear, &TFlowControlResults::SavedCostPerYear, FC,
                   [this](int fc) {
                       if (fc == 1)
                           return 0.0;
                       // The yearly saving counts energy and demand charges only; the demand
                       // rebate and the motor rebate enter only the payback table.
                       return FlowControl_SavedOperatingCostPerYear(fc) +
                              FlowControl_SavedUtilityDemandChargePerYear(fc);
                   });
}

double TZelEnergySystemAnalysis::FlowControl_SavedCostPerYearTotal(int FC) const {
    return Multiplied(FlowControl_SavedCostPerYear(FC));
}

// ---- investment and rebate ----

double TZelEnergySystemAnalysis::EquipmentCost() const {
    // The drive's sell price is read once per cleared flag.
    return ScalarValue(savEquipmentCost, m_bepParameters.EquipmentCost,
                       [this] { return static_cast<double>(Drive_Sell_Price()); });
}

double TZelEnergySystemAnalysis::InstallationCost() const {
    return ScalarValue(savInstallationCost, m_bepParameters.InstallationCost,
                       [this] { return static_cast<double>(Installation_Cost()); });
}

// Per unit of motor power (hp or kW, the unit the project works in) or per system.
double TZelEnergySystemAnalysis::UtilityMotorPowerRebate() const {
    return ScalarValue(savUtilityMotorPowerRebate, m_bepParameters.UtilityMotorPowerRebate, [this] {
        const double rebate = Utility_MotorPowerRebate();
        // A nonzero Per means a flat amount per system. Zero means per unit of motor power, so 20
        // per hp on a 50 hp motor gives 1000.
        if (Utility_MotorPowerRebatePer() != 0)
            return rebate;
        const float power = m_bepParameters.Settings.Power_Kw_Selected ? Mtr_Kw() : Mtr_Hp();
        return rebate * power;
    });
}

// ---- the payback table ----

void TZelEnergySystemAnalysis::FillPaybackColumn(TZelEnergySystemAnalysisValue flag) const {
    // Only the field named by flag is filled, for every method except the drive, whose payback
    // rows stay as they are.
    const bool oneTime = Utility_MotorPowerRebateInterval() == RebateOneTime;
    const bool yearly = Utility_MotorPowerRebateInterval() == RebateYearly;
    for (int fc = 1; fc <= FlowControlCount; ++fc) {
        auto& years = m_bepParameters.FlowControl[fc].PaybackPerYear;
        if (fc == 1)
            continue; // the drive is not compared with itself
        // fill writes every column from the purchase column to the last year, then totals only
        // year one onward. This keeps the investment, which appears in both the purchase column
        // and year one, from being counted twice.
        auto fill = [&](double TPaybackYearResults::*field, auto value) {
            for (int yr = PaybackPurchaseColumn; yr <= PaybackLastYear; ++yr)
                years[yr].*field = value(yr);
            double total = 0;
            for (int yr = PaybackFirstYear; yr <= PaybackLastYear; ++yr)
                total += years[yr].*field;
            years[PaybackTotalColumn].*field = total;
        };
        // The investment appears in the purchase column and again in year one.
        auto investment = [](double amount) {
            return [amount](int yr) { return yr <= PaybackFirstYear ? amount : 0.0; };
        };
        auto operating = [](double amount) {
            return [amount](int yr) { return yr >= PaybackFirstYear ? amount : 0.0; };
        };
        // Savings and Expenses are read through their own cached queries, which fill those fields
        // first when their flags are clear.
        auto difference = [&](int yr) {
            return PaybackPerYear_Savings(fc, yr) - PaybackPerYear_Expenses(fc, yr);
        };

        switch (flag) {
        case savPaybackPerYear_EquipmentCost:
            fill(&TPaybackYearResults::EquipmentCost, investment(EquipmentCost()));
            break;
        case savPaybackPerYear_InstallationCost:
            fill(&TPaybackYearResults::InstallationCost, investment(InstallationCost()));
            break;
        case savPaybackPerYear_Expenses:
            fill(&TPaybackYearResults::Expenses, investment(EquipmentCost() + InstallationCost()));
            break;
        case savPaybackPerYear_SavedOperatingCost:
            fill(&TPaybackYearResults::SavedOperatingCost,
                 operating(FlowControl_SavedOperatingCostPerYear(fc)));
            break;
        case savPaybackPerYear_SavedUtilityDemandCharge:
            fill(&TPaybackYearResults::SavedUtilityDemandCharge,
                 operating(FlowControl_SavedUtilityDemandChargePerYear(fc)));
            break;
        case savPaybackPerYear_SavedCost:
            fill(&TPaybackYearResults::SavedCost, operating(FlowControl_SavedCostPerYear(fc)));
            break;
        case savPaybackPerYear_UtilityRebate: {
            const double r = UtilityMotorPowerRebate();
            const double purchase = oneTime ? r : 0.0;
            const double perYear = yearly ? r : 0.0;
            const double demandRebate = FlowControl_EarnedUtilityDemandChargeRebate(fc);
            // Year one receives the demand rebate, the one-time rebate again and the yearly
            // rebate, while the purchase column gets only the one-time rebate.
            fill(&TPaybackYearResults::UtilityRebate, [&](int yr) {
                if (yr == PaybackPurchaseColumn)
                    return purchase;
                if (yr == PaybackFirstYear)
                    return demandRebate + purchase + perYear;
                return perYear;
            });
            break;
        }
        case savPaybackPerYear_Savings: {
            double total = 0;
            for (int yr = PaybackPurchaseColumn; yr <= PaybackLastYear; ++yr) {
                years[yr].Savings =
                    PaybackPerYear_SavedCost(fc, yr) + PaybackPerYear_UtilityRebate(fc, yr);
                total += years[yr].Savings; // the purchase column counts here
            }
            years[PaybackTotalColumn].Savings = total;
            break;
        }
        case savPaybackPerYear_Payback:
        case savPaybackPerYear_CumulativePayback: {
            // CumulativePayback always carries the running sum; Payback carries it only with L3s,
            // and otherwise each year stands alone.
            const bool cumulative =
                flag == savPaybackPerYear_CumulativePayback || m_bepParameters.Settings.L3s;
            double TPaybackYearResults::*field = flag == savPaybackPerYear_Payback
                                                     ? &TPaybackYearResults::Payback
                                                     : &TPaybackYearResults::CumulativePayback;
            double total = 0;
            for (int yr = PaybackPurchaseColumn; yr <= PaybackLastYear; ++yr) {
                // Example: -5000 in the purchase column, -2000 in year one and 3000 in year two
                // give cumulative values of -5000, -2000 and 1000. With only those years, the
                // total column is the sum of differences from year one, 1000.
                const double d = difference(yr);
                // The purchase column stands apart: accumulation starts with year one.
                years[yr].*field =
                    d + (cumulative && yr > PaybackFirstYear ? years[yr - 1].*field : 0);
                if (yr >= PaybackFirstYear)
                    total += d;
            }
            years[PaybackTotalColumn].*field = total;
            break;
        }
        default:
            break;
        }
    }
}

// ZEL_YEAR_QUERY defines PaybackPerYear_Name through YearValue. The _TOTAL form adds
// PaybackPerYear_NameTotal, which returns the same value through Multiplied.
#define ZEL_YEAR_QUERY(Name, Flag, Field)                                                          \
    double TZelEnergySystemAnalysis::PaybackPerYear_##Name(int FC, int Yr) const {                 \
        return YearValue(Flag, &TPaybackYearResults::Field, FC, Yr);                               \
    }
#define ZEL_YEAR_QUERY_TOTAL(Name, Flag, Field)                                                    \
    ZEL_YEAR_QUERY(Name, Flag, Field)                                                              \
    double TZelEnergySystemAnalysis::PaybackPerYear_##Name##Total(int FC, int Yr) const {          \
        return Multiplied(PaybackPerYear_##Name(FC, Yr));                                          \
    }

// Savings is the only field without a Total variant.
ZEL_YEAR_QUERY_TOTAL(EquipmentCost, savPaybackPerYear_EquipmentCost, EquipmentCost)
ZEL_YEAR_QUERY_TOTAL(InstallationCost, savPaybackPerYear_InstallationCost, InstallationCost)
ZEL_YEAR_QUERY_TOTAL(Expenses, savPaybackPerYear_Expenses, Expenses)
ZEL_YEAR_QUERY_TOTAL(SavedOperatingCost, savPaybackPerYear_SavedOperatingCost, SavedOperatingCost)
ZEL_YEAR_QUERY_TOTAL(SavedUtilityDemandCharge, savPaybackPerYear_SavedUtilityDemandCharge,
                     SavedUtilityDemandCharge)
ZEL_YEAR_QUERY_TOTAL(SavedCost, savPaybackPerYear_SavedCost, SavedCost)
ZEL_YEAR_QUERY_TOTAL(UtilityRebate, savPaybackPerYear_UtilityRebate, UtilityRebate)
ZEL_YEAR_QUERY(Savings, savPaybackPerYear_Savings, Savings)
ZEL_YEAR_QUERY_TOTAL(Payback, savPaybackPerYear_Payback, Payback)
ZEL_YEAR_QUERY_TOTAL(CumulativePayback, savPaybackPerYear_CumulativePayback, CumulativePayback)

#undef ZEL_YEAR_QUERY_TOTAL
#undef ZEL_YEAR_QUERY

void TZelEnergySystemAnalysis::PaybackPerYear_PaybackTotal_AsArray(
    int FC, TPaybackYearArray_Single& Values) const {
    if (!ValidFc(FC))
        return;
    // This covers columns 1 to PaybackColumnCount; YearValue returns 0 for any column that
    // ValidYear rejects.
    for (int yr = 1; yr <= PaybackColumnCount; ++yr)
        Values[yr] = static_cast<float>(PaybackPerYear_PaybackTotal(FC, yr));
}

double PaybackTimeFromTable(double savedCostPerYear, double c1, double c6) {
    // With no yearly saving the investment never pays back, so the time is infinite.
    if (savedCostPerYear <= 0)
        return kInfinity;
    // A non-negative purchase column means the rebates there already cover the investment, so the
    // time is zero years.
    if (c1 >= 0)
        return 0;
    // A value still negative at the last year is capped at PaybackLastYear.
    if (c6 < 0)
        return PaybackLastYear;
    // Otherwise the time is the deficit over the average yearly rise: c1 = -6000 with (c6 - c1) /
    // PaybackOperatingYears = 3000 gives 2 years.
    return std::fabs(c1) / ((c6 - c1) / PaybackOperatingYears);
}

double TZelEnergySystemAnalysis::FlowControl_PaybackTime(int FC) const {
    return FcValue(savFlowControl_PaybackTime, &TFlowControlResults::PaybackTime, FC,
                   [this](int fc) {
                       // The drive is not compared with itself; the other methods read columns 1
                       // and 6 of the multiplied cumulative table.
                       if (fc == 1)
                           return kInfinity;
                       return PaybackTimeFromTable(FlowControl_SavedCostPerYearTotal(fc),
                                                   PaybackPerYear_CumulativePaybackTotal(fc, 1),
                                                   PaybackPerYear_CumulativePaybackTotal(fc, 6));
                   });
}

// ---- CO2 ----

double TZelEnergySystemAnalysis::Co2WeightPerPower() const {
    return ScalarValue(savCo2WeightPerPower, m_bepParameters.Co2WeightPerPower, [this] {
        const TZelEnergySystemAnalysisSettings& s = m_bepParameters.Settings;
        // The chosen weight is cached under savCo2WeightPerPower until Initialize or a listed
        // input change clears the bits.
        switch (s.Carbon_Foot_Print_Selection) {
        case 1:
            return s.Cfp_Lbs2; // natural gas
        case 2:
            return s.Cfp_Lbs3; // oil
        case 3:
            return s.Cfp_Lbs; // user defined
        default:
            return s.Cfp_Lbs1; // coal, also for any unknown selection
        }
    });
}

double TZelEnergySystemAnalysis::FlowPercent_Co2WeightPerYear(int FC, int Point) const {
    return PointValue(
        savFlowPercent_Co2WeightPerYear, &TFlowPercentResults::Co2WeightPerYear, FC, Point,
        [this] { FlowPercent_OperatingPowerPerYear(1, 1); },
        [this, weight = Co2WeightPerPower()](int fc, int p) {
            return weight * Pt(fc, p).OperatingPowerPerYear;
        });
}

double TZelEnergySystemAnalysis::FlowPercent_Co2WeightPerYearTotal(int FC, int Point) const {
    return Multiplied(FlowPercent_Co2WeightPerYear(FC, Point));
}

double TZelEnergySystemAnalysis::FlowControl_Co2WeightPerYear(int FC) const {
    return FcValue(
        savFlowControl_Co2WeightPerYear, &TFlowControlResults::Co2WeightPerYear, FC,
        [this](int fc) { return Co2WeightPerPower() * FlowControl_OperatingPowerPerYear(fc); });
}

double TZelEnergySystemAnalysis::FlowControl_Co2WeightPerYearTotal(int FC) const {
    return Multiplied(FlowControl_Co2WeightPerYear(FC));
}

double TZelEnergySystemAnalysis::FlowControl_SavedCo2WeightPerYear(int FC) const {
    return FcValue(savFlowControl_SavedCo2WeightPerYear,
                   &TFlowControlResults::SavedCo2WeightPerYear, FC, [this](int fc) {
                       if (fc == 1)
                           return 0.0;
                       // Under bcmZelwood the saving is the difference of the two CO2 totals;
                       // otherwise it is the weight times the saved energy. The two are equal in
                       // exact arithmetic.
                       if (m_bepParameters.Settings.CompatibilityMode == bcmZelwood)
                           return FlowControl_Co2WeightPerYear(fc) -
                                  FlowControl_Co2WeightPerYear(1);
                       return Co2WeightPerPower() * FlowControl_SavedOperatingPowerPerYear(fc);
                   });
}

double TZelEnergySystemAnalysis::FlowControl_SavedCo2WeightPerYearTotal(int FC) const {
    return Multiplied(FlowControl_SavedCo2WeightPerYear(FC));
}
