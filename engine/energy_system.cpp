/*
 * Holds the inputs of one driven system: motor, drive, utility rates, operating hours and a
 * ten-point duty cycle. Most setters go through Assign, which writes a field and notifies every
 * listener only when the value really changes. The validated setters drop bad input without a word
 * and keep the old value. The plain setters write without any check or notification. Clear and
 * Clone walk all the setters, while IsEqual compares the fields directly. The free functions
 * supply the default duty cycle and the yearly operating hours.
 */
#include "engine/energy_system.h"

#include "engine/static_head.h"
#include "engine/unit_conversion.h"

#include <algorithm>
#include <cmath>

namespace {

// The default duty cycle, point 1 first: most of the year is spent between 40 %
// and 80 % flow, the load profile of a typical variable-air-volume fan.
constexpr std::array<std::uint16_t, FlowPointCount> kDefaultFlowPercent = {100, 90, 80, 70, 60,
                                                                           50,  40, 30, 20, 10};
// The ten default times add up to 100, and point 10 (10 % flow) gets none.
constexpr std::array<std::uint16_t, FlowPointCount> kDefaultFlowTime = {1,  2,  9,  17, 24,
                                                                        17, 13, 11, 6,  0};

// The default tables are shared by every valid application, so the index is only checked, never
// used to pick a table.
bool ValidApplicationIndex(int index) {
    return index >= 1 && index <= 3;
}

} // namespace

// Point is 1-based and maps to array slot Point - 1, so DefaultFlowPercent(2, 3) gives 80; a bad
// application index or point gives 0.
std::uint16_t DefaultFlowPercent(int ApplicationIndex, int Point) {
    if (!ValidApplicationIndex(ApplicationIndex) || !TFlowPercentArray_Word::InRange(Point))
        return 0;
    return kDefaultFlowPercent[static_cast<std::size_t>(Point - 1)];
}

// DefaultFlowTime(1, 5) gives 24, the largest share of the default year.
std::uint16_t DefaultFlowTime(int ApplicationIndex, int Point) {
    if (!ValidApplicationIndex(ApplicationIndex) || !TFlowPercentArray_Word::InRange(Point))
        return 0;
    return kDefaultFlowTime[static_cast<std::size_t>(Point - 1)];
}

// ---- life cycle ----

TZelEnergySystem::TZelEnergySystem() {
    // Nothing between the two assignments can fail, so the state is Initialized whenever a
    // constructor returns.
    m_bcsClassState = Initializing;
    m_bcsClassState = Initialized;
}

// Success reports the state the delegated constructor left, so it is true.
TZelEnergySystem::TZelEnergySystem(bool& Success) : TZelEnergySystem() {
    Success = m_bcsClassState == Initialized;
}

TZelEnergySystem::~TZelEnergySystem() {
    // Dropping the handlers here means no listener can be called while the object is being
    // destroyed.
    m_bcsClassState = Uninitialized;
    m_lstChangeEventHandlers.clear();
}

// ---- listeners ----

void TZelEnergySystem::AddChangeEventHandler(bool& Success, TZelEnergySystemChangeEvent Handler) {
    Success = false;
    // A handler without code is refused with Success false.
    if (Handler.Code == nullptr)
        return;
    // Duplicates, as judged by the handler type's ==, are not stored twice, yet the call still
    // reports success, so a listener added twice is called once per change.
    if (std::find(m_lstChangeEventHandlers.begin(), m_lstChangeEventHandlers.end(), Handler) ==
        m_lstChangeEventHandlers.end())
        m_lstChangeEventHandlers.push_back(Handler);
    Success = true;
}

void TZelEnergySystem::NotifyChange(TZelEnergySystemValue ValueChanged) {
    // By index: a listener may add listeners while we walk the list.
    for (std::size_t i = 0; i < m_lstChangeEventHandlers.size(); ++i) {
        // The handler is copied before the call because a push_back inside it may reallocate the
        // vector and leave a reference dangling. The size is read again on every pass, so a
        // listener added during the walk is called in the same round.
        const TZelEnergySystemChangeEvent handler = m_lstChangeEventHandlers[i];
        handler(this, ValueChanged);
    }
}

// ---- setter rules ----

template <typename T>
void TZelEnergySystem::Assign(T& field, T value, TZelEnergySystemValue changed) {
    // An equal value causes neither a write nor a notification, so repeating a setter with the
    // current value is silent.
    if (field == value)
        return;
    field = value;
    NotifyChange(changed);
}

// Money, efficiencies and physical values are never negative; a non-finite
// value would poison every result, so it is refused as well.
void TZelEnergySystem::AssignNonNegative(float& field, float value, TZelEnergySystemValue changed) {
    // !(value >= 0) is also true for NaN, so NaN is refused here along with negatives. The
    // isfinite test adds the infinities: -1 and +inf are dropped, while 0 is accepted.
    if (!(value >= 0) || !std::isfinite(value))
        return;
    Assign(field, value, changed);
}

// ---- validated properties ----

#define ZEL_PROPERTY(Type, Name, Field, Changed)                                                   \
    void TZelEnergySystem::Set##Name(Type Value) {                                                 \
        Assign(Field, Value, Changed);                                                             \
    }
// ZEL_PROPERTY setters accept any value of their type, and ZEL_NONNEGATIVE setters (all float) add
// the non-negative, finite rule. Each generated Set<Name> notifies with the esv code given beside
// it.
#define ZEL_NONNEGATIVE(Name, Field, Changed)                                                      \
    void TZelEnergySystem::Set##Name(float Value) {                                                \
        AssignNonNegative(Field, Value, Changed);                                                  \
    }

ZEL_NONNEGATIVE(Alternate_Rate, m_sngUtility_AlternateRate, esvUtility_AlternateRate)
ZEL_PROPERTY(std::int32_t, Application_Type, m_intApplication_Type, esvApplication_Type)
ZEL_PROPERTY(std::uint16_t, Bypass_Required, m_wrdBypassRequired, esvBypassRequired)
ZEL_PROPERTY(std::uint16_t, Days_PerWeek, m_wrdOperation_DaysPerWeek, esvOperation_DaysPerWeek)
ZEL_NONNEGATIVE(Demand_Charge, m_sngUtility_DemandCharge, esvUtility_DemandCharge)
ZEL_NONNEGATIVE(Demand_Rebate, m_sngUtility_DemandChargeRebate, esvUtility_DemandChargeRebate)
ZEL_NONNEGATIVE(Drive_MotorEfficiency, m_sngDrive_MotorEfficiency, esvDrive_MotorEfficiency)
ZEL_NONNEGATIVE(Drive_Sell_Price, m_sngDrive_Price, esvDrive_Price)
ZEL_PROPERTY(std::int32_t, Flow_Control, m_intFlow_Type, esvFlow_Type)
ZEL_PROPERTY(bool, Flow_IsAcrossTheLine, m_blnFlow_IsAcrossTheLine, esvFlow_IsAcrossTheLine)
ZEL_PROPERTY(std::uint16_t, Hours_PerDay, m_wrdOperation_HoursPerDay, esvOperation_HoursPerDay)
ZEL_PROPERTY(std::uint16_t, Hours_PerYear, m_wrdOperation_HoursPerYear, esvOperation_HoursPerYear)
ZEL_PROPERTY(std::uint16_t, HoursSelect, m_wrdOperation_HoursSelection, esvOperation_HoursSelection)
ZEL_NONNEGATIVE(Installation_Cost, m_sngDrive_InstallationCost, esvDrive_InstallationCost)
ZEL_NONNEGATIVE(Motor_EfficiencyLostPerRewind, m_sngMotor_EfficiencyLostPerRewind,
                esvMotor_EfficiencyLostPerRewind)
ZEL_NONNEGATIVE(Motor_NumberOfTimesRewound, m_sngMotor_NumberOfTimesRewound,
                esvMotor_NumberOfTimesRewound)
ZEL_NONNEGATIVE(Motor_Price, m_sngMotor_Price, esvMotor_Price)
ZEL_NONNEGATIVE(Mtr_Eff, m_sngMotor_Efficiency, esvMotor_Efficiency)
ZEL_PROPERTY(std::uint16_t, Systems, m_wrdNumberOfSystems, esvNumberOfSystems)
ZEL_NONNEGATIVE(Utility_MotorPowerRebate, m_sngUtility_MotorPowerRebate,
                esvUtility_MotorPowerRebate)
ZEL_PROPERTY(std::uint16_t, Utility_MotorPowerRebateInterval, m_wrdUtility_MotorPowerRebateInterval,
             esvUtility_MotorPowerRebateInterval)
ZEL_PROPERTY(std::int32_t, Utility_MotorPowerRebatePer, m_intUtility_MotorPowerRebatePer,
             esvUtility_MotorPowerRebatePer)
ZEL_NONNEGATIVE(Utility_Rate, m_sngUtility_Rate, esvUtility_Rate)
ZEL_PROPERTY(std::uint16_t, Weeks_PerYear, m_wrdOperation_WeeksPerYear, esvOperation_WeeksPerYear)

void TZelEnergySystem::setDemandUnit(std::int32_t unit) {
    // Any value is accepted, and listeners hear esvDemandUnit when it changes.
    Assign(m_demandUnit, unit, esvDemandUnit);
}

#undef ZEL_NONNEGATIVE
#undef ZEL_PROPERTY

// Only negative speeds are refused, so 0 is a valid rpm.
void TZelEnergySystem::SetMotor_Rpm(std::int32_t Value) {
    if (Value < 0)
        return;
    Assign(m_intMotor_Rpm, Value, esvMotor_Rpm);
}

// Motor power is kept in both units; the one set by the user leads and the
// other follows with the project's hp/kW factor, narrowed to 32 bits.
void TZelEnergySystem::SetFlow_MinimumSpeed(std::uint16_t Value) {
    // The field is unsigned, so only the upper bound needs a test; a value above
    // MinimumSpeedPercentMax leaves the old speed in place.
    if (Value > MinimumSpeedPercentMax)
        return;
    Assign(m_wrdFlow_MinimumSpeed, Value, esvFlow_MinimumSpeed);
}

// Above 90 % static head the drive would hardly slow down at all; the model's
// generic curve is not meant for such a system.
void TZelEnergySystem::SetFlow_StaticHeadShare(float Value) {
    // Written as !(Value <= Max) so that NaN fails as well. AssignNonNegative then refuses
    // negatives, which leaves 0 to StaticSharePercentMax as the accepted range.
    if (!(Value <= StaticSharePercentMax))
        return;
    AssignNonNegative(m_sngFlow_StaticHeadShare, Value, esvFlow_StaticHeadShare);
}

void TZelEnergySystem::SetMtr_Hp(float Value, TZelCompatibilityMode Rules) {
    // Only hp is compared, so repeating the current hp is silent even when the stored kW was set
    // on its own.
    if (!(Value >= 0) || !std::isfinite(Value) || Value == m_sngMotor_PowerHp)
        return;
    m_sngMotor_PowerHp = Value;
    // Both fields change, but listeners get a single esvMotor_PowerHp notification, not one for kW
    // as well.
    m_sngMotor_PowerKw = static_cast<float>(HpToKw(Value, Rules));
    NotifyChange(esvMotor_PowerHp);
}

void TZelEnergySystem::SetMtr_Kw(float Value, TZelCompatibilityMode Rules) {
    if (!(Value >= 0) || !std::isfinite(Value) || Value == m_sngMotor_PowerKw)
        return;
    m_sngMotor_PowerKw = Value;
    // This mirrors SetMtr_Hp: kW leads, hp is derived and narrowed, and only esvMotor_PowerKw is
    // sent.
    m_sngMotor_PowerHp = static_cast<float>(KwToHp(Value, Rules));
    NotifyChange(esvMotor_PowerKw);
}

// PowerKw true reads the kW field and false reads the hp field, matching SetMotor_Power below.
float TZelEnergySystem::Motor_Power(bool PowerKw) const {
    return PowerKw ? Mtr_Kw() : Mtr_Hp();
}

void TZelEnergySystem::SetMotor_Power(float Value, bool PowerKw, TZelCompatibilityMode Rules) {
    if (PowerKw)
        SetMtr_Kw(Value, Rules);
    else
        SetMtr_Hp(Value, Rules);
}

// ---- the ten points ----

void TZelEnergySystem::SetFlow_Percent(int Index, std::uint16_t Value) {
    // The points run from 1 to FlowPointCount, as the loops below show. An index that fails
    // InRange is dropped without notice.
    if (TFlowPercentArray_Word::InRange(Index))
        Assign(m_wrdFlow_Percent[Index], Value, esvFlow_Percent);
}

// An index out of range yields an empty label rather than failing.
std::string TZelEnergySystem::Flow_PercentLabel(int Index) const {
    return TFlowPercentArray_String::InRange(Index) ? m_strFlow_PercentLabel[Index] : std::string();
}

void TZelEnergySystem::SetFlow_PercentLabel(int Index, const std::string& Value) {
    if (TFlowPercentArray_String::InRange(Index))
        Assign(m_strFlow_PercentLabel[Index], Value, esvFlow_PercentLabel);
}

void TZelEnergySystem::SetFlow_Time(int Index, std::uint16_t Value) {
    if (TFlowPercentArray_Word::InRange(Index))
        Assign(m_wrdFlow_Time[Index], Value, esvFlow_Time);
}

void TZelEnergySystem::SetPeak_Select(int Index, bool Value) {
    if (TFlowPercentArray_Boolean::InRange(Index))
        Assign(m_blnFlow_IsPeak[Index], Value, esvFlow_IsPeak);
}

// Each point is read through its getter and widened into the single-precision array, slot p for
// point p.
void TZelEnergySystem::Flow_Percent_AsArray(TFlowPercentArray_Single& Values) const {
    for (int p = 1; p <= FlowPointCount; ++p)
        Values[p] = Flow_Percent(p);
}

void TZelEnergySystem::Flow_Time_AsArray(TFlowPercentArray_Single& Values) const {
    for (int p = 1; p <= FlowPointCount; ++p)
        Values[p] = Flow_Time(p);
}

// ---- plain properties ----

void TZelEnergySystem::SetApplication_Description(const std::string& Value) {
    // These plain setters write straight into the field with no change test and no notification,
    // so listeners never hear of the description, the auto-search flags, the catalog number, FLA,
    // head, the logged summary, the utility name, voltage or the kept file values.
    m_strApplication_Description = Value;
}
void TZelEnergySystem::SetAutoSearchChanged(bool Value) {
    m_blnAutoSearch_Changed = Value;
}
void TZelEnergySystem::SetAutoSearchDrive(bool Value) {
    m_blnAutoSearch_Drive = Value;
}
void TZelEnergySystem::SetCatalog_Number(const std::string& Value) {
    m_strCatalogNumber = Value;
}
void TZelEnergySystem::SetFla(float Value) {
    m_sngMotor_Fla = Value;
}
void TZelEnergySystem::SetHead(float Value) {
    m_sngFlow_MinimumHead = Value;
}
void TZelEnergySystem::SetLoggedData_Summary(const std::string& Value) {
    m_strLoggedData_Summary = Value;
}
void TZelEnergySystem::SetUtility_Name(const std::string& Value) {
    m_strUtility_Name = Value;
}
void TZelEnergySystem::SetVoltage(std::int32_t Value) {
    m_intMotor_Voltage = Value;
}
void TZelEnergySystem::SetKeptFileValues(const TKeptFileValues& Value) {
    m_recKeptFileValues = Value;
}

// ---- whole-record operations ----

void TZelEnergySystem::Clear(bool& Success) {
    // Success stays false until every setter has run. Because the reset goes through the setters,
    // each field that really changes raises its own notification.
    Success = false;
    SetAlternate_Rate(0);
    SetApplication_Description({});
    SetApplication_Type(0);
    SetAutoSearchChanged(false);
    SetAutoSearchDrive(false);
    SetBypass_Required(0);
    SetCatalog_Number({});
    SetDays_PerWeek(0);
    SetDemand_Charge(0);
    SetDemand_Rebate(0);
    SetDrive_MotorEfficiency(0);
    SetDrive_Sell_Price(0);
    SetFla(0);
    SetFlow_Control(0);
    SetFlow_IsAcrossTheLine(false);
    SetFlow_MinimumSpeed(0);
    SetFlow_StaticHeadShare(0);
    SetHead(0);
    SetHours_PerDay(0);
    SetHours_PerYear(0);
    SetHoursSelect(0);
    SetInstallation_Cost(0);
    setDemandUnit(0);
    SetLoggedData_Summary({});
    SetMotor_EfficiencyLostPerRewind(0);
    SetMotor_NumberOfTimesRewound(0);
    SetMotor_Price(0);
    SetMotor_Rpm(0);
    SetMtr_Eff(0);
    // SetMtr_Hp(0) already derives kW from 0 hp; SetMtr_Kw(0) then changes something only if that
    // derived value was not 0.
    SetMtr_Hp(0);
    SetMtr_Kw(0);
    SetSystems(0);
    SetUtility_MotorPowerRebate(0);
    SetUtility_MotorPowerRebateInterval(0);
    SetUtility_MotorPowerRebatePer(0);
    SetUtility_Name({});
    SetUtility_Rate(0);
    SetVoltage(0);
    SetWeeks_PerYear(0);
    SetKeptFileValues({});
    // All four per-point arrays are reset point by point through their range-checked setters.
    for (int p = 1; p <= FlowPointCount; ++p) {
        SetFlow_Percent(p, 0);
        SetFlow_PercentLabel(p, {});
        SetFlow_Time(p, 0);
        SetPeak_Select(p, false);
    }
    Success = true;
}

// Copies in alphabetical order of the property names, through the setters, so
// each listener sees one notification per value that really changes. Mtr_Hp
// comes before Mtr_Kw: the kW value then leads, exactly as in the source.
void TZelEnergySystem::Clone(bool& Success, const TZelEnergySystem* Source) {
    Success = false;
    // A null source copies nothing and leaves Success false.
    if (Source == nullptr)
        return;
    const TZelEnergySystem& s = *Source;
    // Values go through the validated setters, so a source value that a setter refuses leaves this
    // object's old value in place.
    SetAlternate_Rate(s.Alternate_Rate());
    SetApplication_Description(s.Application_Description());
    SetApplication_Type(s.Application_Type());
    SetAutoSearchChanged(s.AutoSearchChanged());
    SetAutoSearchDrive(s.AutoSearchDrive());
    SetBypass_Required(s.Bypass_Required());
    SetCatalog_Number(s.Catalog_Number());
    SetDays_PerWeek(s.Days_PerWeek());
    SetDemand_Charge(s.Demand_Charge());
    SetDemand_Rebate(s.Demand_Rebate());
    SetDrive_MotorEfficiency(s.Drive_MotorEfficiency());
    SetDrive_Sell_Price(s.Drive_Sell_Price());
    SetFla(s.Fla());
    SetFlow_Control(s.Flow_Control());
    SetFlow_IsAcrossTheLine(s.Flow_IsAcrossTheLine());
    SetFlow_MinimumSpeed(s.Flow_MinimumSpeed());
    SetFlow_StaticHeadShare(s.Flow_StaticHeadShare());
    SetHead(s.Head());
    SetHours_PerDay(s.Hours_PerDay());
    SetHours_PerYear(s.Hours_PerYear());
    SetHoursSelect(s.HoursSelect());
    SetInstallation_Cost(s.Installation_Cost());
    setDemandUnit(s.demandUnit());
    SetLoggedData_Summary(s.LoggedData_Summary());
    SetMotor_EfficiencyLostPerRewind(s.Motor_EfficiencyLostPerRewind());
    SetMotor_NumberOfTimesRewound(s.Motor_NumberOfTimesRewound());
    SetMotor_Price(s.Motor_Price());
    SetMotor_Rpm(s.Motor_Rpm());
    SetMtr_Eff(s.Mtr_Eff());
    SetMtr_Hp(s.Mtr_Hp());
    // When the kW derived from the copied hp differs from the source's kW, this call overwrites kW
    // and computes hp again from it, so the copy's hp can differ from the source's hp.
    SetMtr_Kw(s.Mtr_Kw());
    SetSystems(s.Systems());
    SetUtility_MotorPowerRebate(s.Utility_MotorPowerRebate());
    SetUtility_MotorPowerRebateInterval(s.Utility_MotorPowerRebateInterval());
    SetUtility_MotorPowerRebatePer(s.Utility_MotorPowerRebatePer());
    SetUtility_Name(s.Utility_Name());
    SetUtility_Rate(s.Utility_Rate());
    SetVoltage(s.Voltage());
    SetWeeks_PerYear(s.Weeks_PerYear());
    SetKeptFileValues(s.KeptFileValues());
    for (int p = 1; p <= FlowPointCount; ++p) {
        SetFlow_Percent(p, s.Flow_Percent(p));
        SetFlow_PercentLabel(p, s.Flow_PercentLabel(p));
        SetFlow_Time(p, s.Flow_Time(p));
        SetPeak_Select(p, s.Peak_Select(p));
    }
    Success = true;
}

// Success is false only for a null source; the return value then says nothing.
bool TZelEnergySystem::IsEqual(bool& Success, const TZelEnergySystem* Source) const {
    Success = false;
    if (Source == nullptr)
        return false;
    Success = true;
    const TZelEnergySystem& s = *Source;
    // Fields are compared directly, floats exactly and arrays with their own ==. The class state
    // and the listener list take no part in the comparison.
    return m_blnFlow_IsAcrossTheLine == s.m_blnFlow_IsAcrossTheLine &&
           m_blnFlow_IsPeak == s.m_blnFlow_IsPeak &&
           m_blnAutoSearch_Changed == s.m_blnAutoSearch_Changed &&
           m_blnAutoSearch_Drive == s.m_blnAutoSearch_Drive &&
           m_intApplication_Type == s.m_intApplication_Type && m_intFlow_Type == s.m_intFlow_Type &&
           m_demandUnit == s.m_demandUnit && m_intMotor_Rpm == s.m_intMotor_Rpm &&
           m_intMotor_Voltage == s.m_intMotor_Voltage &&
           m_intUtility_MotorPowerRebatePer == s.m_intUtility_MotorPowerRebatePer &&
           m_sngDrive_InstallationCost == s.m_sngDrive_InstallationCost &&
           m_sngDrive_MotorEfficiency == s.m_sngDrive_MotorEfficiency &&
           m_sngDrive_Price == s.m_sngDrive_Price &&
           m_sngFlow_MinimumHead == s.m_sngFlow_MinimumHead &&
           m_sngFlow_StaticHeadShare == s.m_sngFlow_StaticHeadShare &&
           m_wrdFlow_MinimumSpeed == s.m_wrdFlow_MinimumSpeed &&
           m_sngMotor_Efficiency == s.m_sngMotor_Efficiency &&
           m_sngMotor_EfficiencyLostPerRewind == s.m_sngMotor_EfficiencyLostPerRewind &&
           m_sngMotor_Fla == s.m_sngMotor_Fla &&
           m_sngMotor_NumberOfTimesRewound == s.m_sngMotor_NumberOfTimesRewound &&
           m_sngMotor_PowerHp == s.m_sngMotor_PowerHp &&
           m_sngMotor_PowerKw == s.m_sngMotor_PowerKw && m_sngMotor_Price == s.m_sngMotor_Price &&
           m_sngUtility_AlternateRate == s.m_sngUtility_AlternateRate &&
           m_sngUtility_DemandCharge == s.m_sngUtility_DemandCharge &&
           m_sngUtility_DemandChargeRebate == s.m_sngUtility_DemandChargeRebate &&
           m_sngUtility_MotorPowerRebate == s.m_sngUtility_MotorPowerRebate &&
           m_sngUtility_Rate == s.m_sngUtility_Rate &&
           m_strApplication_Description == s.m_strApplication_Description &&
           m_strCatalogNumber == s.m_strCatalogNumber &&
           m_strLoggedData_Summary == s.m_strLoggedData_Summary &&
           m_strFlow_PercentLabel == s.m_strFlow_PercentLabel &&
           m_strUtility_Name == s.m_strUtility_Name &&
           m_recKeptFileValues == s.m_recKeptFileValues &&
           m_wrdBypassRequired == s.m_wrdBypassRequired &&
           m_wrdFlow_Percent == s.m_wrdFlow_Percent && m_wrdFlow_Time == s.m_wrdFlow_Time &&
           m_wrdNumberOfSystems == s.m_wrdNumberOfSystems &&
           m_wrdUtility_MotorPowerRebateInterval == s.m_wrdUtility_MotorPowerRebateInterval &&
           m_wrdOperation_DaysPerWeek == s.m_wrdOperation_DaysPerWeek &&
           m_wrdOperation_HoursPerDay == s.m_wrdOperation_HoursPerDay &&
           m_wrdOperation_HoursPerYear == s.m_wrdOperation_HoursPerYear &&
           m_wrdOperation_HoursSelection == s.m_wrdOperation_HoursSelection &&
           m_wrdOperation_WeeksPerYear == s.m_wrdOperation_WeeksPerYear;
}

void DefaultSystem(TZelEnergySystem& System) {
    bool success = false;
    // Clear's Success is ignored because Clear only ever sets it true.
    System.Clear(success);
    System.SetAutoSearchDrive(false);
    System.SetBypass_Required(0);
    System.SetFlow_Control(0);
    // The flag is derived from the flow control just set to 0, so it is true only if
    // FlowControlAcrossTheLine equals 0.
    System.SetFlow_IsAcrossTheLine(System.Flow_Control() == FlowControlAcrossTheLine);
    System.SetSystems(1);
    System.SetUtility_MotorPowerRebateInterval(1); // "One-time"
    System.SetUtility_MotorPowerRebatePer(0);      // per unit of motor power
    for (int p = 1; p <= FlowPointCount; ++p) {
        // Application index 1 is used, but every valid index gives the same defaults.
        System.SetFlow_Percent(p, DefaultFlowPercent(1, p));
        System.SetFlow_Time(p, DefaultFlowTime(1, p));
    }
}

// With HoursSelect 1 the stored yearly hours are used as they stand. Any other selection
// multiplies hours per day, days per week and weeks per year: 10, 5 and 50 give 2500.
std::int64_t OperatingHoursPerYear(const TZelEnergySystem& System) {
    // 24 × 7 × 52 is 8736. A round-the-clock schedule is raised to the 8760 hours of a 365-day
    // year, so the day beyond 52 whole weeks is counted.
    constexpr std::int64_t RoundTheClockWeeks = 24 * 7 * 52;
    constexpr std::int64_t HoursPerYear = 8760;
    if (System.HoursSelect() == 1)
        return System.Hours_PerYear();
    // The first factor is made int64 so the whole product is computed in 64 bits. Three 16-bit
    // values can reach about 2.8e14, which overflows a 32-bit int.
    const std::int64_t hours =
        std::int64_t{System.Hours_PerDay()} * System.Days_PerWeek() * System.Weeks_PerYear();
    return hours == RoundTheClockWeeks ? HoursPerYear : hours;
}
