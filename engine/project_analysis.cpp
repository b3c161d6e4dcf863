/*
 * Keeps the analyses of up to MaxSystemCount pump systems of a project, hands each system the
 * project-wide settings and efficiency curves, and sums the systems' results into project totals.
 * The constructor creates every system object; m_intSystemCount says how many of them, counting
 * from index 1, are in use. A change to a project property or a curve reinitialises each in-use
 * system through ReinitializeAll. Inside an InitializeBatch, systems are only marked, and the
 * marked ones run once when the outermost batch ends. Totals are filled on first request into
 * m_bepParameters and recorded by flags in m_pavCalculatedValues; the changes shown here call
 * ClearTotals before the cache could go stale.
 */
#include "engine/project_analysis.h"

#include "engine/cached_table.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

bool ValidApplication(int a) {
    return a >= 1 && a <= 3;
}
bool ValidPoint(int p) {
    return p >= 1 && p <= FlowPointCount;
}

} // namespace

// ---- life cycle ----

TZelEnergyProjectAnalysis::TZelEnergyProjectAnalysis() {
    // Initializing stays until every system is in place.
    m_bcsClassState = Initializing;
    m_bsaSystemAnalysis.reserve(MaxSystemCount);
    for (int i = 1; i <= MaxSystemCount; ++i) {
        // All MaxSystemCount systems live as long as the project, even those beyond
        // m_intSystemCount, so changing the count never creates or destroys one.
        auto system = std::make_unique<TZelEnergySystemAnalysis>();
        // If a system or its handler registration fails, the project becomes Uninitialized and
        // keeps only the systems pushed before it.
        bool ok = system->AnalysisState() == Initialized;
        if (ok)
            system->AddChangeEventHandler(
                ok, MakeChangeEvent<&TZelEnergyProjectAnalysis::SystemChanged>(this));
        if (!ok) {
            m_bcsClassState = Uninitialized;
            return;
        }
        // Both handlers capture this; the systems are owned by m_bsaSystemAnalysis and are
        // destroyed with the project, so they do not outlive it.
        system->SetOnReset(
            [this](TZelEnergySystemAnalysis* sender) { SystemAnalysisReset(sender); });
        m_bsaSystemAnalysis.push_back(std::move(system));
    }
    m_bcsClassState = Initialized;
}

TZelEnergyProjectAnalysis::TZelEnergyProjectAnalysis(bool& Success) : TZelEnergyProjectAnalysis() {
    // True only when all systems were created and hooked up.
    Success = m_bcsClassState == Initialized;
}

TZelEnergyProjectAnalysis::~TZelEnergyProjectAnalysis() {
    m_bcsClassState = Uninitialized;
}

void TZelEnergyProjectAnalysis::Clear(bool& Success, TZelEnergyProjectAnalysisSettings& Settings) {
    // Resets only the caller's settings record to its defaults; the project itself is untouched
    // and Success is always true.
    Settings = TZelEnergyProjectAnalysisSettings{};
    Success = true;
}

void TZelEnergyProjectAnalysis::SetSystemCount(int Count) {
    // Out-of-range counts are ignored, and an unchanged count keeps the cached totals.
    if (Count < 0 || Count > MaxSystemCount || Count == m_intSystemCount)
        return;
    m_intSystemCount = Count;
    ClearTotals(); // the totals run over a different set of systems now
}

bool TZelEnergyProjectAnalysis::IsValidSystemIndex(int SystemIndex) const {
    // Both limits are checked, so a count of 0 makes every index invalid.
    return SystemIndex >= 1 && SystemIndex <= MaxSystemCount && SystemIndex <= m_intSystemCount;
}

TZelEnergySystemAnalysis* TZelEnergyProjectAnalysis::SystemAnalysis(int SystemIndex) const {
    // Unlike IsValidSystemIndex, this answers any created system, in use or not, and gives nullptr
    // only outside 1..MaxSystemCount.
    if (SystemIndex < 1 || SystemIndex > MaxSystemCount)
        return nullptr;
    return m_bsaSystemAnalysis[static_cast<std::size_t>(SystemIndex - 1)].get();
}

// ---- handing curves and settings to the systems ----

void TZelEnergyProjectAnalysis::Initialize(bool& Success,
                                           const TZelEnergyProjectAnalysisSettings& Settings) {
    Success = false;
    // Counts every call, including those that do nothing below.
    ++m_initializeCount;
    // A direct call for a system that a batch has marked removes the mark, so the end of the batch
    // does not initialise that system a second time.
    if (Settings.SystemIndex >= 1 && Settings.SystemIndex <= MaxSystemCount &&
        m_initializeMarks.test(static_cast<std::size_t>(Settings.SystemIndex))) {
        m_initializeMarks.reset(static_cast<std::size_t>(Settings.SystemIndex));
        // The totals may have been read with the curves the system had.
        ClearTotals();
    }
    // Success stays false for a system out of use, or one whose application or method lies outside
    // the curve table.
    if (!IsAnalysable(Settings.SystemIndex))
        return;
    TZelEnergySystemAnalysis* system = SystemAnalysis(Settings.SystemIndex);
    // Application_Type and Flow_Control are 0-based here: a is 1..3, and Flow_Control 0 selects
    // curve column FcFirstMethod.
    const int a = system->Application_Type() + 1;
    const int method = system->Flow_Control() + FcFirstMethod;

    // Only SystemIndex is read from the passed settings; everything else comes from the project's
    // fields.
    TZelEnergySystemAnalysisSettings s;
    s.Carbon_Foot_Print_Selection = m_intCo2Emissions_Selection;
    s.Cfp_Lbs = m_relCo2Emissions_Custom;
    s.Cfp_Lbs1 = m_relCo2Emissions_Coal;
    s.Cfp_Lbs2 = m_relCo2Emissions_NaturalGas;
    s.Cfp_Lbs3 = m_relCo2Emissions_Oil;
    s.CompatibilityMode = m_bcmCompatibilityMode;
    s.Kva_Conversion = m_relKvaPowerFactor;
    s.L3s = m_blnPaybackPerYear_Cumulative;
    s.Power_Kw_Selected = m_blnPower_IsInKw;
    // The system sees the drive, the reference and its own present method.
    s.Efficiency[FcVfd] = m_baaApplication[a][FcVfd];
    s.Efficiency[FcAcrossTheLineReference] = m_baaApplication[a][FcAcrossTheLineReference];
    s.Efficiency[FcFirstMethod] = m_baaApplication[a][method];
    system->Initialize(Success, s);
}

bool TZelEnergyProjectAnalysis::IsAnalysable(int SystemIndex) const {
    if (!IsValidSystemIndex(SystemIndex))
        return false;
    const TZelEnergySystemAnalysis* system = SystemAnalysis(SystemIndex);
    const int method = system->Flow_Control() + FcFirstMethod;
    // A method past FcNone, or an application outside 1..3, cannot be initialised.
    return ValidApplication(system->Application_Type() + 1) && method >= FcFirstMethod &&
           method <= FcNone;
}

void TZelEnergyProjectAnalysis::InitializeAll(bool& Success) {
    Success = false;
    // With no systems in use Success stays false and the totals are left as they are.
    if (m_intSystemCount <= 0)
        return;
    ClearTotals();
    TZelEnergyProjectAnalysisSettings settings;
    // Systems are initialised in index order, and the loop stops at the first failure, so the
    // later systems do not get this round's settings.
    for (int i = 1; i <= m_intSystemCount; ++i) {
        settings.SystemIndex = i;
        Initialize(Success, settings);
        if (!Success)
            return;
    }
}

void TZelEnergyProjectAnalysis::ReinitializeAll() {
    // Inside a batch nothing is initialised now: the totals are cleared at once and every in-use
    // system is marked for the batch's end.
    if (m_batchDepth > 0) {
        ClearTotals();
        for (int i = 1; i <= m_intSystemCount; ++i)
            m_initializeMarks.set(static_cast<std::size_t>(i));
        return;
    }
    bool ignored = false;
    InitializeAll(ignored); // the new value is kept even when there are no systems yet
}

void TZelEnergyProjectAnalysis::initializeSystem(int systemIndex) {
    // The same deferral as ReinitializeAll, for one system; systemIndex must lie within the
    // bitset, since std::bitset::set throws std::out_of_range past its size.
    if (m_batchDepth > 0) {
        m_initializeMarks.set(static_cast<std::size_t>(systemIndex));
        return;
    }
    TZelEnergyProjectAnalysisSettings settings;
    settings.SystemIndex = systemIndex;
    bool ignored = false;
    Initialize(ignored, settings);
}

void TZelEnergyProjectAnalysis::initializeMarkedSystems() {
    if (m_initializeMarks.none())
        return;
    // A system that left the use meanwhile keeps no mark: it is initialised
    // when it comes back, as every system added is.
    for (int i = 1; i <= m_intSystemCount; ++i)
        if (m_initializeMarks.test(static_cast<std::size_t>(i)))
            initializeSystem(i);
    // This clears all marks, including those of systems beyond the count. The initializeSystem
    // calls above run Initialize at once, because the batch depth is already 0 when this runs.
    m_initializeMarks.reset();
}

TZelEnergyProjectAnalysis::InitializeBatch::InitializeBatch(TZelEnergyProjectAnalysis& project)
    : m_project(project) {
    // Batches nest: only the depth counts, so an inner batch adds nothing.
    ++m_project.m_batchDepth;
}

TZelEnergyProjectAnalysis::InitializeBatch::~InitializeBatch() {
    // Only the end of the outermost batch runs the marked systems. Example: two nested batches
    // take the depth 1, 2, 1, 0, and the marked systems run once, at 0.
    if (--m_project.m_batchDepth == 0)
        m_project.initializeMarkedSystems();
}

void TZelEnergyProjectAnalysis::CloneEfficiency(bool& Success, int ApplicationIndexTo,
                                                int FlowControlIndex, int ApplicationIndexFrom) {
    Success = false;
    if (!ValidApplication(ApplicationIndexTo) || !ValidApplication(ApplicationIndexFrom) ||
        !ValidFc(FlowControlIndex))
        return;
    // Copying an application onto itself changes nothing but still succeeds. Each point goes
    // through SetEfficiency, so outside a batch every changed point reinitialises all systems; an
    // InitializeBatch around the call does this once.
    if (ApplicationIndexTo != ApplicationIndexFrom)
        for (int p = 1; p <= FlowPointCount; ++p)
            SetEfficiency(ApplicationIndexTo, FlowControlIndex, p,
                          Efficiency(ApplicationIndexFrom, FlowControlIndex, p));
    Success = true;
}

// ---- properties ----

namespace {
// Stores a changed value and runs the follow-up.
template <typename T, typename After> void Change(T& field, T value, After after) {
    // The follow-up runs only on a real change, so writing the present value keeps the systems'
    // settings and the cached totals.
    if (field == value)
        return;
    field = value;
    after();
}
} // namespace

std::int32_t TZelEnergyProjectAnalysis::Carbon_Foot_Print_Selection() const {
    return m_intCo2Emissions_Selection;
}
// Carbon, compatibility, kVA, payback and power settings are handed to every system in Initialize,
// so changing any of them reinitialises all systems.
void TZelEnergyProjectAnalysis::SetCarbon_Foot_Print_Selection(std::int32_t Value) {
    Change(m_intCo2Emissions_Selection, Value, [this] { ReinitializeAll(); });
}
double TZelEnergyProjectAnalysis::Cfp_Lbs() const {
    return m_relCo2Emissions_Custom;
}
void TZelEnergyProjectAnalysis::SetCfp_Lbs(double Value) {
    Change(m_relCo2Emissions_Custom, Value, [this] { ReinitializeAll(); });
}
double TZelEnergyProjectAnalysis::Cfp_Lbs1() const {
    return m_relCo2Emissions_Coal;
}
void TZelEnergyProjectAnalysis::SetCfp_Lbs1(double Value) {
    Change(m_relCo2Emissions_Coal, Value, [this] { ReinitializeAll(); });
}
double TZelEnergyProjectAnalysis::Cfp_Lbs2() const {
    return m_relCo2Emissions_NaturalGas;
}
void TZelEnergyProjectAnalysis::SetCfp_Lbs2(double Value) {
    Change(m_relCo2Emissions_NaturalGas, Value, [this] { ReinitializeAll(); });
}
double TZelEnergyProjectAnalysis::Cfp_Lbs3() const {
    return m_relCo2Emissions_Oil;
}
void TZelEnergyProjectAnalysis::SetCfp_Lbs3(double Value) {
    Change(m_relCo2Emissions_Oil, Value, [this] { ReinitializeAll(); });
}
TZelCompatibilityMode TZelEnergyProjectAnalysis::CompatibilityMode() const {
    return m_bcmCompatibilityMode;
}
void TZelEnergyProjectAnalysis::SetCompatibilityMode(TZelCompatibilityMode Value) {
    Change(m_bcmCompatibilityMode, Value, [this] { ReinitializeAll(); });
}
double TZelEnergyProjectAnalysis::Kva_Conversion() const {
    return m_relKvaPowerFactor;
}
void TZelEnergyProjectAnalysis::SetKva_Conversion(double Value) {
    // Only positive factors are taken; zero, negative values and NaN are ignored.
    if (Value > 0)
        Change(m_relKvaPowerFactor, Value, [this] { ReinitializeAll(); });
}
bool TZelEnergyProjectAnalysis::L3s() const {
    return m_blnPaybackPerYear_Cumulative;
}
void TZelEnergyProjectAnalysis::SetL3s(bool Value) {
    Change(m_blnPaybackPerYear_Cumulative, Value, [this] { ReinitializeAll(); });
}
bool TZelEnergyProjectAnalysis::Power_Kw_Selected() const {
    return m_blnPower_IsInKw;
}
void TZelEnergyProjectAnalysis::SetPower_Kw_Selected(bool Value) {
    Change(m_blnPower_IsInKw, Value, [this] { ReinitializeAll(); });
}

double TZelEnergyProjectAnalysis::Efficiency(int ApplicationIndex, int FlowControlIndex,
                                             int FlowPercentIndex) const {
    if (!ValidApplication(ApplicationIndex) || !ValidFc(FlowControlIndex) ||
        !ValidPoint(FlowPercentIndex))
        return 0;
    return m_baaApplication[ApplicationIndex][FlowControlIndex][FlowPercentIndex];
}

void TZelEnergyProjectAnalysis::SetEfficiency(int ApplicationIndex, int FlowControlIndex,
                                              int FlowPercentIndex, double Value) {
    // The across-the-line reference curve is refused here; every other valid column can be set.
    if (!ValidApplication(ApplicationIndex) || !ValidFc(FlowControlIndex) ||
        FlowControlIndex == FcAcrossTheLineReference || !ValidPoint(FlowPercentIndex))
        return;
    Change(m_baaApplication[ApplicationIndex][FlowControlIndex][FlowPercentIndex], Value,
           [this] { ReinitializeAll(); });
}

float TZelEnergyProjectAnalysis::Utility_Rebate() const {
    return m_sngUtility_IncentiveRebate;
}
void TZelEnergyProjectAnalysis::SetUtility_Rebate(float Value) {
    // The incentive is not handed to the systems and is only added in the project's own year
    // totals, so a change clears the totals without reinitialising; negative and non-finite values
    // are ignored.
    if (Value >= 0 && std::isfinite(Value))
        Change(m_sngUtility_IncentiveRebate, Value, [this] { ClearTotals(); });
}
std::uint16_t TZelEnergyProjectAnalysis::Utility_IncentiveRebateInterval() const {
    return m_wrdUtility_IncentiveRebateInterval;
}
void TZelEnergyProjectAnalysis::SetUtility_IncentiveRebateInterval(std::uint16_t Value) {
    Change(m_wrdUtility_IncentiveRebateInterval, Value, [this] { ClearTotals(); });
}

// ---- listeners ----

void TZelEnergyProjectAnalysis::SystemAnalysisReset(TZelEnergySystemAnalysis*) {
    ClearTotals();
}

// A new application or control method means other curves: hand them over.
void TZelEnergyProjectAnalysis::SystemChanged(TZelEnergySystem* Sender,
                                              TZelEnergySystemValue ValueChanged) {
    // Other changed values bring no new curves, so this handler ignores them.
    if (ValueChanged != esvApplication_Type && ValueChanged != esvFlow_Type)
        return;
    if (Sender == nullptr || m_intSystemCount <= 0)
        return;
    // Totals are cleared even when the sender is not an in-use system; in that case nothing is
    // initialised.
    ClearTotals();
    for (int i = 1; i <= m_intSystemCount; ++i)
        if (SystemAnalysis(i) == Sender) {
            initializeSystem(i);
            return;
        }
}

bool TZelEnergyProjectAnalysis::IsCalculated(int Value) const {
    // A flag outside the bitset reads as not calculated, and SetCalculated ignores it.
    return Value >= 0 && Value < static_cast<int>(m_pavCalculatedValues.size()) &&
           m_pavCalculatedValues.test(static_cast<std::size_t>(Value));
}

void TZelEnergyProjectAnalysis::SetCalculated(int Value) {
    if (Value >= 0 && Value < static_cast<int>(m_pavCalculatedValues.size()))
        m_pavCalculatedValues.set(static_cast<std::size_t>(Value));
}

// ---- totals ----

double TZelEnergyProjectAnalysis::SumOfSystems(double (TZelEnergySystemAnalysis::*query)(int) const,
                                               int FC) const {
    // Sums over in-use systems only, calling the same member on each; the two overloads serve
    // per-method queries and per-method-and-column queries.
    double sum = 0;
    for (int i = 1; i <= m_intSystemCount; ++i)
        sum += (SystemAnalysis(i)->*query)(FC);
    return sum;
}

double TZelEnergyProjectAnalysis::SumOfSystems(double (TZelEnergySystemAnalysis::*query)(int, int)
                                                   const,
                                               int FC, int Yr) const {
    double sum = 0;
    for (int i = 1; i <= m_intSystemCount; ++i)
        sum += (SystemAnalysis(i)->*query)(FC, Yr);
    return sum;
}

template <typename Sum>
double TZelEnergyProjectAnalysis::FcTotal(TZelEnergyProjectAnalysisValue flag,
                                          double TProjectFlowControlResults::*field, int FC,
                                          Sum sum) const {
    // Per-method totals are cached through CachedPerFlowControl, with the same flag bits and
    // m_bepParameters that YearTotal uses.
    return CachedPerFlowControl(m_pavCalculatedValues, flag, m_bepParameters.FlowControl, field, FC,
                                sum);
}

template <typename Sum>
double TZelEnergyProjectAnalysis::YearTotal(TZelEnergyProjectAnalysisValue flag,
                                            double TProjectPaybackYearResults::*field, int FC,
                                            int Yr, Sum sum) const {
    // An invalid method or column answers 0 and fills nothing.
    if (!ValidFc(FC) || !ValidYear(Yr))
        return 0;
    // The first request for a flag computes every method and column at once, and later reads come
    // from the stored cells; this const method writes them, so those members are mutable. sum may
    // ask for other totals, which fill their own flags, but not this one, whose flag is set only
    // after the loop.
    if (!m_pavCalculatedValues[flag]) {
        for (int fc = 1; fc <= FlowControlCount; ++fc)
            for (int yr = 1; yr <= PaybackColumnCount; ++yr)
                m_bepParameters.FlowControl[fc].PaybackPerYear[yr].*field = sum(fc, yr);
        m_pavCalculatedValues.set(flag);
    }
    return m_bepParameters.FlowControl[FC].PaybackPerYear[Yr].*field;
}

// Each use defines a project getter that fills its cache from the same-named system getter; the
// name must exist in the system class, in the results struct and as a pav flag.
#define ZEL_FC_SUM(Name)                                                                           \
    double TZelEnergyProjectAnalysis::FlowControl_##Name(int FC) const {                           \
        return FcTotal(pavFlowControl_##Name, &TProjectFlowControlResults::Name, FC,               \
                       [this](int fc) {                                                            \
                           return SumOfSystems(&TZelEnergySystemAnalysis::FlowControl_##Name, fc); \
                       });                                                                         \
    }
#define ZEL_YEAR_SUM(Name)                                                                         \
    double TZelEnergyProjectAnalysis::PaybackPerYear_##Name(int FC, int Yr) const {                \
        return YearTotal(pavPaybackPerYear_##Name, &TProjectPaybackYearResults::Name, FC, Yr,      \
                         [this](int fc, int yr) {                                                  \
                             return SumOfSystems(&TZelEnergySystemAnalysis::PaybackPerYear_##Name, \
                                                 fc, yr);                                          \
                         });                                                                       \
    }

// The systems' totals already count their identical systems.
ZEL_FC_SUM(OperatingPowerPerYearTotal)
ZEL_FC_SUM(SavedOperatingPowerPerYearTotal)
ZEL_FC_SUM(SavedCostPerYearTotal)
ZEL_FC_SUM(SavedOperatingCostPerYearTotal)
ZEL_FC_SUM(Co2WeightPerYearTotal)
ZEL_FC_SUM(SavedCo2WeightPerYearTotal)
ZEL_YEAR_SUM(SavedOperatingCostTotal)
ZEL_YEAR_SUM(SavedUtilityDemandChargeTotal)
ZEL_YEAR_SUM(EquipmentCostTotal)
ZEL_YEAR_SUM(InstallationCostTotal)
ZEL_YEAR_SUM(ExpensesTotal)
ZEL_YEAR_SUM(SavedCostTotal)

#undef ZEL_YEAR_SUM
#undef ZEL_FC_SUM

// The project's incentive, counted once per project: a one-time incentive in the
// purchase column and year one (like the investment), a yearly one in each
// operating year.
double TZelEnergyProjectAnalysis::PaybackPerYear_UtilityIncentiveTotal(int FC, int Yr) const {
    return YearTotal(pavPaybackPerYear_UtilityIncentiveTotal,
                     &TProjectPaybackYearResults::UtilityIncentiveTotal, FC, Yr,
                     [this](int fc, int yr) {
                         // Flow control 1 gets no incentive, matching the infinite payback time
                         // that FlowControl_PaybackTime gives it.
                         if (fc == 1)
                             return 0.0;
                         const double v = m_sngUtility_IncentiveRebate;
                         if (m_wrdUtility_IncentiveRebateInterval == RebateOneTime)
                             return yr <= PaybackFirstYear || yr == PaybackTotalColumn ? v : 0.0;
                         if (yr == PaybackPurchaseColumn)
                             return 0.0;
                         // A yearly incentive of 1000 gives 0 in the purchase column, 1000 in each
                         // operating year and PaybackOperatingYears times 1000 in the total
                         // column. A one-time 1000 shows 1000 in the purchase column, in year one
                         // and in the total column.
                         return yr == PaybackTotalColumn ? PaybackOperatingYears * v : v;
                     });
}

double TZelEnergyProjectAnalysis::PaybackPerYear_UtilityRebateTotal(int FC, int Yr) const {
    return YearTotal(
        pavPaybackPerYear_UtilityRebateTotal, &TProjectPaybackYearResults::UtilityRebateTotal, FC,
        Yr, [this](int fc, int yr) {
            // The project incentive is added to the systems' rebates cell by cell, so this total
            // asks for the incentive cache and fills it if needed.
            return SumOfSystems(&TZelEnergySystemAnalysis::PaybackPerYear_UtilityRebateTotal, fc,
                                yr) +
                   PaybackPerYear_UtilityIncentiveTotal(fc, yr);
        });
}

// The incentive accumulated up to a year: a one-time incentive is in hand from
// the purchase on, a yearly one grows by one payment each operating year; the
// total column holds the five-year sum.
double TZelEnergyProjectAnalysis::RunningIncentive(int FC, int Yr) const {
    const bool oneTime = m_wrdUtility_IncentiveRebateInterval == RebateOneTime;
    double s = 0;
    for (int yr = 1; yr <= Yr; ++yr) {
        // The restart at year one stops a one-time incentive from being counted twice, since it
        // also stands in the purchase column; the restart at the total column makes that column
        // start from its own cell. Example: a one-time 1000 gives 1000, 1000, 1000 from the
        // purchase column on; a yearly 1000 gives 0, 1000, 2000 and so on.
        if (yr == PaybackTotalColumn || (yr == PaybackFirstYear && oneTime))
            s = 0;
        s += PaybackPerYear_UtilityIncentiveTotal(FC, yr);
    }
    return s;
}

double TZelEnergyProjectAnalysis::PaybackPerYear_PaybackTotal(int FC, int Yr) const {
    return YearTotal(pavPaybackPerYear_PaybackTotal, &TProjectPaybackYearResults::PaybackTotal, FC,
                     Yr, [this](int fc, int yr) {
                         // Both the yearly and the cumulative payback add the running incentive,
                         // not just that year's incentive.
                         return SumOfSystems(&TZelEnergySystemAnalysis::PaybackPerYear_PaybackTotal,
                                             fc, yr) +
                                RunningIncentive(fc, yr);
                     });
}

double TZelEnergyProjectAnalysis::PaybackPerYear_CumulativePaybackTotal(int FC, int Yr) const {
    return YearTotal(
        pavPaybackPerYear_CumulativePaybackTotal,
        &TProjectPaybackYearResults::CumulativePaybackTotal, FC, Yr, [this](int fc, int yr) {
            return SumOfSystems(&TZelEnergySystemAnalysis::PaybackPerYear_CumulativePaybackTotal,
                                fc, yr) +
                   RunningIncentive(fc, yr);
        });
}

void TZelEnergyProjectAnalysis::PaybackPerYear_PaybackTotal_AsArray(
    int FC, TPaybackYearArray_Single& Values) const {
    // An invalid method leaves Values untouched; each column is narrowed to float.
    if (!ValidFc(FC))
        return;
    for (int yr = 1; yr <= PaybackColumnCount; ++yr)
        Values[yr] = static_cast<float>(PaybackPerYear_PaybackTotal(FC, yr));
}

double TZelEnergyProjectAnalysis::FlowControl_PaybackTime(int FC) const {
    return FcTotal(pavFlowControl_PaybackTime, &TProjectFlowControlResults::PaybackTime, FC,
                   [this](int fc) {
                       // Flow control 1 never pays back; the others take their time from the
                       // yearly saving and the cumulative payback in columns 1 and 6, through
                       // PaybackTimeFromTable.
                       if (fc == 1)
                           return kInfinity;
                       return PaybackTimeFromTable(FlowControl_SavedCostPerYearTotal(fc),
                                                   PaybackPerYear_CumulativePaybackTotal(fc, 1),
                                                   PaybackPerYear_CumulativePaybackTotal(fc, 6));
                   });
}
