// The input record of one fan, pump or cooling-tower system: the motor, how its
// flow is controlled today, the duty cycle over ten flow points, the operating
// hours, the tariff, what the drive costs and which rebates apply.
//
// Every setter validates (no negative money, efficiency or physical value),
// ignores a value equal to the current one, and tells the registered listeners
// which value changed. The system analysis derives from this class and clears
// its cached results from such a notification.
#pragma once

#include "engine/zel_types.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Names every field for change notification.
enum TZelEnergySystemValue : std::uint8_t {
    esvApplication_Description,
    esvApplication_Type,
    esvAutoSearch_Changed,
    esvAutoSearch_Drive,
    esvBypassRequired,
    esvCatalogNumber,
    esvDrive_InstallationCost,
    esvDrive_MotorEfficiency,
    esvDrive_Price,
    esvFlow_IsAcrossTheLine,
    esvFlow_IsPeak,
    esvFlow_MinimumHead,
    esvFlow_MinimumSpeed,
    esvFlow_Percent,
    esvFlow_PercentLabel,
    esvFlow_StaticHeadShare,
    esvFlow_Time,
    esvFlow_Type,
    esvDemandUnit,
    esvMotor_Efficiency,
    esvMotor_EfficiencyLostPerRewind,
    esvMotor_Fla,
    esvMotor_NumberOfTimesRewound,
    esvMotor_PowerHp,
    esvMotor_PowerKw,
    esvMotor_Price,
    esvMotor_Rpm,
    esvMotor_Voltage,
    esvNumberOfSystems,
    esvOperation_DaysPerWeek,
    esvOperation_HoursPerDay,
    esvOperation_HoursPerYear,
    esvOperation_HoursSelection,
    esvOperation_WeeksPerYear,
    esvUtility_AlternateRate,
    esvUtility_DemandCharge,
    esvUtility_DemandChargeRebate,
    esvUtility_IncentiveRebate,         // project-level; never sent by a system
    esvUtility_IncentiveRebateInterval, // project-level; never sent by a system
    esvUtility_MotorPowerRebate,
    esvUtility_MotorPowerRebateInterval,
    esvUtility_MotorPowerRebatePer,
    esvUtility_Name,
    esvUtility_Rate,
};
inline constexpr int EnergySystemValueCount = esvUtility_Rate + 1;

// Application_Type values.
inline constexpr int ApplicationFan = 0;
inline constexpr int ApplicationPump = 1;
inline constexpr int ApplicationCoolingTower = 2;

// Flow_Control value of a system without flow control (motor across the line).
inline constexpr int FlowControlAcrossTheLine = 4;

class TZelEnergySystem;

// Values of a project file that the program checks but does not compute with
// (the motor efficiency with the drive, the rewinds), as the file held them;
// empty when it held none. They stay with the system so a save writes them back.
struct TKeptFileValues {
    std::string DriveMotorEfficiency;
    std::string TimesRewound;
    std::string LostPerRewind;
    bool operator==(const TKeptFileValues&) const = default;
};

// A change listener: an object and the code to call on it. Two listeners are the
// same when both parts are; MakeChangeEvent builds one from a member function.
struct TZelEnergySystemChangeEvent {
    using CodePart = void (*)(void* Object, TZelEnergySystem* Sender,
                              TZelEnergySystemValue ValueChanged);
    CodePart Code = nullptr;
    void* Object = nullptr;

    void operator()(TZelEnergySystem* Sender, TZelEnergySystemValue ValueChanged) const {
        Code(Object, Sender, ValueChanged);
    }
    friend bool operator==(const TZelEnergySystemChangeEvent&,
                           const TZelEnergySystemChangeEvent&) = default;
};

// Listener calling (object->*Method)(Sender, ValueChanged).
template <auto Method, typename T> TZelEnergySystemChangeEvent MakeChangeEvent(T* object) {
    return {[](void* o, TZelEnergySystem* sender, TZelEnergySystemValue value) {
                (static_cast<T*>(o)->*Method)(sender, value);
            },
            object};
}

// The default duty cycle of an application (1 fan, 2 pump, 3 cooling tower;
// the three are equal): flow and time share of each point in percent. An
// application index outside 1..3 answers 0.
std::uint16_t DefaultFlowPercent(int ApplicationIndex, int Point);
std::uint16_t DefaultFlowTime(int ApplicationIndex, int Point);

class TZelEnergySystem {
public:
    TZelEnergySystem();
    explicit TZelEnergySystem(bool& Success);
    virtual ~TZelEnergySystem();

    // Listeners point at this object; it is never copied, only cloned.
    TZelEnergySystem(const TZelEnergySystem&) = delete;
    TZelEnergySystem& operator=(const TZelEnergySystem&) = delete;

    TZelClassState ClassState() const { return m_bcsClassState; }

    // ---- listeners ----
    void AddChangeEventHandler(bool& Success, TZelEnergySystemChangeEvent Handler);
    void NotifyChange(TZelEnergySystemValue ValueChanged);

    // ---- whole-record operations ----
    void Clear(bool& Success);
    void Clone(bool& Success, const TZelEnergySystem* Source);
    bool IsEqual(bool& Success, const TZelEnergySystem* Source) const;
    void Flow_Percent_AsArray(TFlowPercentArray_Single& Values) const;
    void Flow_Time_AsArray(TFlowPercentArray_Single& Values) const;

    // ---- validated properties (notify on a real change) ----
    float Alternate_Rate() const { return m_sngUtility_AlternateRate; }
    void SetAlternate_Rate(float Value);
    std::int32_t Application_Type() const { return m_intApplication_Type; }
    void SetApplication_Type(std::int32_t Value);
    std::uint16_t Bypass_Required() const { return m_wrdBypassRequired; }
    void SetBypass_Required(std::uint16_t Value);
    std::uint16_t Days_PerWeek() const { return m_wrdOperation_DaysPerWeek; }
    void SetDays_PerWeek(std::uint16_t Value);
    float Demand_Charge() const { return m_sngUtility_DemandCharge; }
    void SetDemand_Charge(float Value);
    float Demand_Rebate() const { return m_sngUtility_DemandChargeRebate; }
    void SetDemand_Rebate(float Value);
    // The unit the utility bills demand in, and so the demand charge and the
    // demand rebate are per: 0 kW, above 0 kVA (kW divided by the power factor).
    std::int32_t demandUnit() const { return m_demandUnit; }
    void setDemandUnit(std::int32_t unit);
    float Drive_MotorEfficiency() const { return m_sngDrive_MotorEfficiency; }
    void SetDrive_MotorEfficiency(float Value);
    float Drive_Sell_Price() const { return m_sngDrive_Price; }
    void SetDrive_Sell_Price(float Value);
    std::int32_t Flow_Control() const { return m_intFlow_Type; }
    void SetFlow_Control(std::int32_t Value);
    bool Flow_IsAcrossTheLine() const { return m_blnFlow_IsAcrossTheLine; }
    void SetFlow_IsAcrossTheLine(bool Value);
    // The drive's lowest speed, percent of full speed (0..90, whole); 0 means none.
    std::uint16_t Flow_MinimumSpeed() const { return m_wrdFlow_MinimumSpeed; }
    void SetFlow_MinimumSpeed(std::uint16_t Value);
    // Share of the full-flow head (pump) or pressure (fan) that does not fall
    // with flow, percent (0..90); 0 means an all-friction system.
    float Flow_StaticHeadShare() const { return m_sngFlow_StaticHeadShare; }
    void SetFlow_StaticHeadShare(float Value);
    std::uint16_t Hours_PerDay() const { return m_wrdOperation_HoursPerDay; }
    void SetHours_PerDay(std::uint16_t Value);
    std::uint16_t Hours_PerYear() const { return m_wrdOperation_HoursPerYear; }
    void SetHours_PerYear(std::uint16_t Value);
    std::uint16_t HoursSelect() const { return m_wrdOperation_HoursSelection; }
    void SetHoursSelect(std::uint16_t Value);
    float Installation_Cost() const { return m_sngDrive_InstallationCost; }
    void SetInstallation_Cost(float Value);
    float Motor_EfficiencyLostPerRewind() const { return m_sngMotor_EfficiencyLostPerRewind; }
    void SetMotor_EfficiencyLostPerRewind(float Value);
    float Motor_NumberOfTimesRewound() const { return m_sngMotor_NumberOfTimesRewound; }
    void SetMotor_NumberOfTimesRewound(float Value);
    float Motor_Price() const { return m_sngMotor_Price; }
    void SetMotor_Price(float Value);
    std::int32_t Motor_Rpm() const { return m_intMotor_Rpm; }
    void SetMotor_Rpm(std::int32_t Value);
    float Mtr_Eff() const { return m_sngMotor_Efficiency; }
    void SetMtr_Eff(float Value);
    float Mtr_Hp() const { return m_sngMotor_PowerHp; }
    // Each also sets the other unit, converted under Rules (the project's
    // calculation rules; the program's own without them), without a second
    // notification.
    void SetMtr_Hp(float Value, TZelCompatibilityMode Rules);
    void SetMtr_Hp(float Value) { SetMtr_Hp(Value, bcmZelwood); }
    float Mtr_Kw() const { return m_sngMotor_PowerKw; }
    void SetMtr_Kw(float Value, TZelCompatibilityMode Rules);
    void SetMtr_Kw(float Value) { SetMtr_Kw(Value, bcmZelwood); }
    std::uint16_t Systems() const { return m_wrdNumberOfSystems; }
    void SetSystems(std::uint16_t Value);
    float Utility_MotorPowerRebate() const { return m_sngUtility_MotorPowerRebate; }
    void SetUtility_MotorPowerRebate(float Value);
    std::uint16_t Utility_MotorPowerRebateInterval() const {
        return m_wrdUtility_MotorPowerRebateInterval;
    }
    void SetUtility_MotorPowerRebateInterval(std::uint16_t Value);
    std::int32_t Utility_MotorPowerRebatePer() const { return m_intUtility_MotorPowerRebatePer; }
    void SetUtility_MotorPowerRebatePer(std::int32_t Value);
    float Utility_Rate() const { return m_sngUtility_Rate; }
    void SetUtility_Rate(float Value);
    std::uint16_t Weeks_PerYear() const { return m_wrdOperation_WeeksPerYear; }
    void SetWeeks_PerYear(std::uint16_t Value);

    // Points 1..10; an index outside gives 0, false or "" and sets nothing.
    std::uint16_t Flow_Percent(int Index) const {
        return TFlowPercentArray_Word::InRange(Index) ? m_wrdFlow_Percent[Index] : 0;
    }
    void SetFlow_Percent(int Index, std::uint16_t Value);
    std::string Flow_PercentLabel(int Index) const;
    void SetFlow_PercentLabel(int Index, const std::string& Value);
    std::uint16_t Flow_Time(int Index) const {
        return TFlowPercentArray_Word::InRange(Index) ? m_wrdFlow_Time[Index] : 0;
    }
    void SetFlow_Time(int Index, std::uint16_t Value);
    bool Peak_Select(int Index) const {
        return TFlowPercentArray_Boolean::InRange(Index) && m_blnFlow_IsPeak[Index];
    }
    void SetPeak_Select(int Index, bool Value);

    // Motor power in the unit the user works in: kW when PowerKw (the
    // project's Power_Kw_Selected), else hp.
    float Motor_Power(bool PowerKw) const;
    void SetMotor_Power(float Value, bool PowerKw, TZelCompatibilityMode Rules);

    // ---- plain properties (no validation, no notification) ----
    const std::string& Application_Description() const { return m_strApplication_Description; }
    void SetApplication_Description(const std::string& Value);
    bool AutoSearchChanged() const { return m_blnAutoSearch_Changed; }
    void SetAutoSearchChanged(bool Value);
    bool AutoSearchDrive() const { return m_blnAutoSearch_Drive; }
    void SetAutoSearchDrive(bool Value);
    const std::string& Catalog_Number() const { return m_strCatalogNumber; }
    void SetCatalog_Number(const std::string& Value);
    float Fla() const { return m_sngMotor_Fla; }
    void SetFla(float Value);
    float Head() const { return m_sngFlow_MinimumHead; }
    void SetHead(float Value);
    // Where the duty cycle came from when it was imported from a measured log:
    // file, period and counts, for the user to read later. Empty otherwise.
    const std::string& LoggedData_Summary() const { return m_strLoggedData_Summary; }
    void SetLoggedData_Summary(const std::string& Value);
    const std::string& Utility_Name() const { return m_strUtility_Name; }
    void SetUtility_Name(const std::string& Value);
    std::int32_t Voltage() const { return m_intMotor_Voltage; }
    void SetVoltage(std::int32_t Value);
    const TKeptFileValues& KeptFileValues() const { return m_recKeptFileValues; }
    void SetKeptFileValues(const TKeptFileValues& Value);

private:
    template <typename T> void Assign(T& field, T value, TZelEnergySystemValue changed);
    void AssignNonNegative(float& field, float value, TZelEnergySystemValue changed);

    TZelClassState m_bcsClassState = Uninitialized;
    bool m_blnFlow_IsAcrossTheLine = false;
    TFlowPercentArray_Boolean m_blnFlow_IsPeak;
    bool m_blnAutoSearch_Changed = false;
    bool m_blnAutoSearch_Drive = false;
    std::int32_t m_intApplication_Type = 0;
    std::int32_t m_intFlow_Type = 0;
    std::int32_t m_demandUnit = 0;
    std::int32_t m_intMotor_Rpm = 0;
    std::int32_t m_intMotor_Voltage = 0;
    std::int32_t m_intUtility_MotorPowerRebatePer = 0;
    std::vector<TZelEnergySystemChangeEvent> m_lstChangeEventHandlers;
    float m_sngDrive_InstallationCost = 0;
    float m_sngDrive_MotorEfficiency = 0;
    float m_sngDrive_Price = 0;
    float m_sngFlow_MinimumHead = 0;
    float m_sngFlow_StaticHeadShare = 0;
    float m_sngMotor_Efficiency = 0;
    float m_sngMotor_EfficiencyLostPerRewind = 0;
    float m_sngMotor_Fla = 0;
    float m_sngMotor_NumberOfTimesRewound = 0;
    float m_sngMotor_PowerHp = 0;
    float m_sngMotor_PowerKw = 0;
    float m_sngMotor_Price = 0;
    float m_sngUtility_AlternateRate = 0;
    float m_sngUtility_DemandCharge = 0;
    float m_sngUtility_DemandChargeRebate = 0;
    float m_sngUtility_MotorPowerRebate = 0;
    float m_sngUtility_Rate = 0;
    std::string m_strApplication_Description;
    std::string m_strCatalogNumber;
    std::string m_strLoggedData_Summary;
    TFlowPercentArray_String m_strFlow_PercentLabel;
    std::string m_strUtility_Name;
    TKeptFileValues m_recKeptFileValues;
    std::uint16_t m_wrdBypassRequired = 0;
    std::uint16_t m_wrdFlow_MinimumSpeed = 0;
    TFlowPercentArray_Word m_wrdFlow_Percent;
    TFlowPercentArray_Word m_wrdFlow_Time;
    std::uint16_t m_wrdNumberOfSystems = 0;
    std::uint16_t m_wrdUtility_MotorPowerRebateInterval = 0;
    std::uint16_t m_wrdOperation_DaysPerWeek = 0;
    std::uint16_t m_wrdOperation_HoursPerDay = 0;
    std::uint16_t m_wrdOperation_HoursPerYear = 0;
    std::uint16_t m_wrdOperation_HoursSelection = 0;
    std::uint16_t m_wrdOperation_WeeksPerYear = 0;

    // Listeners removed while a notification runs are blanked, then dropped
    // when the outermost notification ends, so the running loop stays valid.
};

// Resets a system to a new fan system: cleared, one system, inlet vane control,
// one-time rebate per motor power, and the default duty cycle.
void DefaultSystem(TZelEnergySystem& System);

// The hours a system runs in a year: its yearly hours when those are chosen,
// else hours per day x days per week x weeks per year, where round the clock
// (24 x 7 x 52 = 8736, one day short of a year) counts as the full 8760.
std::int64_t OperatingHoursPerYear(const TZelEnergySystem& System);
