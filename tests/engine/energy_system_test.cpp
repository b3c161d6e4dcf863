/*
 * Tests for the energy system record: setters that check their input, change notifications sent to
 * registered listeners, and the whole-record Clear, Clone and IsEqual. Recorder collects every
 * notification, and the ListenedSystem fixture registers one before each test. Tables of member
 * pointers let the same set, reread and count checks run over many properties. The last tests
 * cover DefaultSystem and its duty-cycle tables, and a constructor that reports through ok.
 */
#include "engine/energy_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Records every notification it receives, with the sender.
class Recorder {
public:
    // The optional shared log lets several recorders write their names into one list, which shows
    // the order in which listeners were called.
    void OnChange(TZelEnergySystem* sender, TZelEnergySystemValue value) {
        senders.push_back(sender);
        values.push_back(value);
        if (log)
            log->push_back(name);
    }
    // The event pairs this object with OnChange; the listener tests show that two events count as
    // the same listener only when both the object and the method match.
    TZelEnergySystemChangeEvent Event() { return MakeChangeEvent<&Recorder::OnChange>(this); }

    std::vector<TZelEnergySystem*> senders;
    std::vector<TZelEnergySystemValue> values;
    std::vector<std::string>* log = nullptr;
    std::string name;
};

class ListenedSystem : public ::testing::Test {
protected:
    // ASSERT stops a test whose listener could not be registered, since every count in it would be
    // meaningless.
    void SetUp() override {
        bool ok = false;
        system.AddChangeEventHandler(ok, recorder.Event());
        ASSERT_TRUE(ok);
    }
    TZelEnergySystem system;
    Recorder recorder;
};

// ---- validated setters ---------------------------------------------------------

struct FloatProperty {
    const char* name;
    void (TZelEnergySystem::*set)(float);
    float (TZelEnergySystem::*get)() const;
    TZelEnergySystemValue notifies;
};

// Each float setter with its getter and the single value kind it is expected to report on a real
// change.
const FloatProperty kFloatProperties[] = {
    {"Alternate_Rate", &TZelEnergySystem::SetAlternate_Rate, &TZelEnergySystem::Alternate_Rate,
     esvUtility_AlternateRate},
    {"Demand_Charge", &TZelEnergySystem::SetDemand_Charge, &TZelEnergySystem::Demand_Charge,
     esvUtility_DemandCharge},
    {"Demand_Rebate", &TZelEnergySystem::SetDemand_Rebate, &TZelEnergySystem::Demand_Rebate,
     esvUtility_DemandChargeRebate},
    {"Drive_MotorEfficiency", &TZelEnergySystem::SetDrive_MotorEfficiency,
     &TZelEnergySystem::Drive_MotorEfficiency, esvDrive_MotorEfficiency},
    {"Drive_Sell_Price", &TZelEnergySystem::SetDrive_Sell_Price,
     &TZelEnergySystem::Drive_Sell_Price, esvDrive_Price},
    {"Installation_Cost", &TZelEnergySystem::SetInstallation_Cost,
     &TZelEnergySystem::Installation_Cost, esvDrive_InstallationCost},
    {"Motor_EfficiencyLostPerRewind", &TZelEnergySystem::SetMotor_EfficiencyLostPerRewind,
     &TZelEnergySystem::Motor_EfficiencyLostPerRewind, esvMotor_EfficiencyLostPerRewind},
    {"Motor_NumberOfTimesRewound", &TZelEnergySystem::SetMotor_NumberOfTimesRewound,
     &TZelEnergySystem::Motor_NumberOfTimesRewound, esvMotor_NumberOfTimesRewound},
    {"Motor_Price", &TZelEnergySystem::SetMotor_Price, &TZelEnergySystem::Motor_Price,
     esvMotor_Price},
    {"Mtr_Eff", &TZelEnergySystem::SetMtr_Eff, &TZelEnergySystem::Mtr_Eff, esvMotor_Efficiency},
    {"Mtr_Hp", &TZelEnergySystem::SetMtr_Hp, &TZelEnergySystem::Mtr_Hp, esvMotor_PowerHp},
    {"Mtr_Kw", &TZelEnergySystem::SetMtr_Kw, &TZelEnergySystem::Mtr_Kw, esvMotor_PowerKw},
    {"Utility_MotorPowerRebate", &TZelEnergySystem::SetUtility_MotorPowerRebate,
     &TZelEnergySystem::Utility_MotorPowerRebate, esvUtility_MotorPowerRebate},
    {"Utility_Rate", &TZelEnergySystem::SetUtility_Rate, &TZelEnergySystem::Utility_Rate,
     esvUtility_Rate},
};

// 12.5 is accepted once; repeating it, a negative value, NaN and infinity must all be ignored
// without a notification, leaving exactly one. Zero is then accepted as a second change.
TEST_F(ListenedSystem, FloatSettersRefuseNegativeAndUnchangedValues) {
    for (const FloatProperty& p : kFloatProperties) {
        SCOPED_TRACE(p.name);
        // One recorder serves the whole loop, so its list is emptied before each property.
        recorder.values.clear();
        (system.*p.set)(12.5f);
        EXPECT_EQ((system.*p.get)(), 12.5f);
        (system.*p.set)(12.5f); // unchanged: silent
        (system.*p.set)(-1.0f); // negative: ignored
        (system.*p.set)(std::numeric_limits<float>::quiet_NaN());
        (system.*p.set)(std::numeric_limits<float>::infinity());
        EXPECT_EQ((system.*p.get)(), 12.5f);
        EXPECT_EQ(recorder.values, std::vector<TZelEnergySystemValue>{p.notifies});
        (system.*p.set)(0.0f); // zero is a valid value
        EXPECT_EQ((system.*p.get)(), 0.0f);
        // Two notifications in all: 12.5 and then 0.
        EXPECT_EQ(recorder.values.size(), 2u);
    }
}

// Integer-valued properties: any value is accepted (Motor_Rpm excepted), each
// real change notifies once.
struct IntProperty {
    const char* name;
    std::function<void(TZelEnergySystem&, int)> set;
    std::function<int(const TZelEnergySystem&)> get;
    TZelEnergySystemValue notifies;
};

// Wraps setters and getters of different integer types in int-based functions with casts, so they
// fit one table.
template <typename T>
IntProperty Int(const char* name, void (TZelEnergySystem::*set)(T),
                T (TZelEnergySystem::*get)() const, TZelEnergySystemValue notifies) {
    return {name, [set](TZelEnergySystem& s, int v) { (s.*set)(static_cast<T>(v)); },
            [get](const TZelEnergySystem& s) { return static_cast<int>((s.*get)()); }, notifies};
}

// Setting 1 twice must give exactly one notification, so each fresh value is expected to differ
// from 1 and the repeat to stay silent.
TEST_F(ListenedSystem, WholeNumberSettersNotifyOncePerChange) {
    using S = TZelEnergySystem;
    const IntProperty properties[] = {
        Int("Application_Type", &S::SetApplication_Type, &S::Application_Type, esvApplication_Type),
        Int("Bypass_Required", &S::SetBypass_Required, &S::Bypass_Required, esvBypassRequired),
        Int("Days_PerWeek", &S::SetDays_PerWeek, &S::Days_PerWeek, esvOperation_DaysPerWeek),
        Int("Flow_Control", &S::SetFlow_Control, &S::Flow_Control, esvFlow_Type),
        Int("Flow_IsAcrossTheLine", &S::SetFlow_IsAcrossTheLine, &S::Flow_IsAcrossTheLine,
            esvFlow_IsAcrossTheLine),
        Int("Hours_PerDay", &S::SetHours_PerDay, &S::Hours_PerDay, esvOperation_HoursPerDay),
        Int("Hours_PerYear", &S::SetHours_PerYear, &S::Hours_PerYear, esvOperation_HoursPerYear),
        Int("HoursSelect", &S::SetHoursSelect, &S::HoursSelect, esvOperation_HoursSelection),
        Int("demandUnit", &S::setDemandUnit, &S::demandUnit, esvDemandUnit),
        Int("Motor_Rpm", &S::SetMotor_Rpm, &S::Motor_Rpm, esvMotor_Rpm),
        Int("Systems", &S::SetSystems, &S::Systems, esvNumberOfSystems),
        Int("Utility_MotorPowerRebateInterval", &S::SetUtility_MotorPowerRebateInterval,
            &S::Utility_MotorPowerRebateInterval, esvUtility_MotorPowerRebateInterval),
        Int("Utility_MotorPowerRebatePer", &S::SetUtility_MotorPowerRebatePer,
            &S::Utility_MotorPowerRebatePer, esvUtility_MotorPowerRebatePer),
        Int("Weeks_PerYear", &S::SetWeeks_PerYear, &S::Weeks_PerYear, esvOperation_WeeksPerYear),
    };
    for (const IntProperty& p : properties) {
        SCOPED_TRACE(p.name);
        recorder.values.clear();
        p.set(system, 1);
        p.set(system, 1);
        EXPECT_EQ(p.get(system), 1);
        EXPECT_EQ(recorder.values, std::vector<TZelEnergySystemValue>{p.notifies});
    }
}

// -1 is refused, so the only notification is the one from 1750.
TEST_F(ListenedSystem, MotorSpeedIsNeverNegative) {
    system.SetMotor_Rpm(1750);
    system.SetMotor_Rpm(-1);
    EXPECT_EQ(system.Motor_Rpm(), 1750);
    EXPECT_EQ(recorder.values.size(), 1u);
}

// A fresh rate is 0, and a negative value leaves it there without a notification.
TEST_F(ListenedSystem, RateBelowZeroChangesNothing) {
    system.SetUtility_Rate(-1);
    EXPECT_EQ(system.Utility_Rate(), 0);
    EXPECT_TRUE(recorder.values.empty());
}

// Horsepower and kilowatts are kept together with 0.7457 kW per hp: 10 hp gives 7.457 kW. Setting
// that same power in kW changes nothing and stays silent, and 15 kW gives about 20.115 hp with a
// kW notification.
TEST_F(ListenedSystem, MotorPowerKeepsBothUnitsWithOneNotification) {
    system.SetMtr_Hp(10);
    EXPECT_NEAR(system.Mtr_Kw(), 7.457f, 1e-6f);
    EXPECT_EQ(recorder.values, std::vector<TZelEnergySystemValue>{esvMotor_PowerHp});

    system.SetMtr_Kw(7.457f); // the same power in the other unit: nothing changes
    EXPECT_EQ(system.Mtr_Hp(), 10);
    EXPECT_EQ(recorder.values.size(), 1u);

    system.SetMtr_Kw(15);
    EXPECT_NEAR(system.Mtr_Hp(), 15 / 0.7457, 1e-4);
    EXPECT_EQ(recorder.values.back(), esvMotor_PowerKw);
    EXPECT_EQ(recorder.values.size(), 2u);
}

// With this rule the conversion uses 0.746: 7.46 kW reads back as 10 hp and 20 hp as 14.92 kW. The
// unit given is stored exactly, and each call notifies in that unit.
TEST_F(ListenedSystem, MotorPowerIsInTheUnitAndUnderTheRulesItIsGiven) {
    system.SetMotor_Power(7.46f, /*PowerKw=*/true, bcmMorlund);
    EXPECT_EQ(system.Mtr_Kw(), 7.46f);
    EXPECT_NEAR(system.Mtr_Hp(), 10, 1e-5);
    EXPECT_EQ(system.Motor_Power(true), 7.46f);
    EXPECT_NEAR(system.Motor_Power(false), 10, 1e-5);

    system.SetMotor_Power(20, /*PowerKw=*/false, bcmMorlund);
    EXPECT_EQ(system.Mtr_Hp(), 20);
    EXPECT_NEAR(system.Mtr_Kw(), 14.92, 1e-5);
    EXPECT_EQ(recorder.values,
              (std::vector<TZelEnergySystemValue>{esvMotor_PowerKw, esvMotor_PowerHp}));
}

// Valid points are 1 to 10. Others read as 0, an empty label or false, writes to them are ignored,
// and nothing is reported.
TEST_F(ListenedSystem, PointsOutsideOneToTenAreNeutral) {
    for (int index : {0, 11, -1}) {
        system.SetFlow_Percent(index, 50);
        system.SetFlow_Time(index, 50);
        system.SetFlow_PercentLabel(index, "x");
        system.SetPeak_Select(index, true);
        EXPECT_EQ(system.Flow_Percent(index), 0);
        EXPECT_EQ(system.Flow_Time(index), 0);
        EXPECT_EQ(system.Flow_PercentLabel(index), "");
        EXPECT_FALSE(system.Peak_Select(index));
    }
    EXPECT_TRUE(recorder.values.empty());
}

// Five notifications: the repeated percent and the repeated lower-case label are silent, while the
// change of case counts as a change.
TEST_F(ListenedSystem, PointSettersNotifyPerRealChange) {
    system.SetFlow_Percent(1, 100);
    system.SetFlow_Percent(1, 100);
    system.SetFlow_Time(10, 5);
    system.SetPeak_Select(3, true);
    system.SetFlow_PercentLabel(2, "Night");
    system.SetFlow_PercentLabel(2, "night"); // labels compare case-sensitively
    system.SetFlow_PercentLabel(2, "night");
    EXPECT_EQ(recorder.values,
              (std::vector<TZelEnergySystemValue>{esvFlow_Percent, esvFlow_Time, esvFlow_IsPeak,
                                                  esvFlow_PercentLabel, esvFlow_PercentLabel}));
    EXPECT_EQ(system.Flow_PercentLabel(2), "night");
    EXPECT_TRUE(system.Peak_Select(3));
}

// These setters store values without notifying; the reads afterwards show that they still took
// effect.
TEST_F(ListenedSystem, PlainPropertiesNeverNotify) {
    system.SetApplication_Description("Supply fan 1");
    system.SetAutoSearchChanged(true);
    system.SetAutoSearchDrive(true);
    system.SetCatalog_Number("TX-40");
    system.SetFla(27.5f);
    system.SetHead(12);
    system.SetUtility_Name("City Power");
    system.SetVoltage(460);
    EXPECT_TRUE(recorder.values.empty());
    EXPECT_EQ(system.Application_Description(), "Supply fan 1");
    EXPECT_EQ(system.Catalog_Number(), "TX-40");
    EXPECT_EQ(system.Utility_Name(), "City Power");
    EXPECT_EQ(system.Voltage(), 460);
    EXPECT_EQ(system.Fla(), 27.5f);
    EXPECT_EQ(system.Head(), 12);
    EXPECT_TRUE(system.AutoSearchChanged());
    EXPECT_TRUE(system.AutoSearchDrive());
}

// ---- listeners -------------------------------------------------------------------

TEST(ChangeListeners, CalledInRegistrationOrderWithTheSender) {
    // Listeners run in registration order, so "second", registered first, must be called first,
    // and each call passes the system itself as the sender.
    TZelEnergySystem system;
    std::vector<std::string> log;
    Recorder first, second;
    first.name = "first";
    second.name = "second";
    first.log = second.log = &log;
    bool ok = false;
    system.AddChangeEventHandler(ok, second.Event());
    system.AddChangeEventHandler(ok, first.Event());
    system.SetSystems(3);
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(first.senders, std::vector<TZelEnergySystem*>{&system});
}

// A duplicate (object, method) pair is accepted with ok true but kept only once, which the single
// notification per recorder below shows; an event with a null method is refused with ok false.
TEST(ChangeListeners, SamePairOnceNullRefused) {
    TZelEnergySystem system;
    Recorder a, b;
    bool ok = false;
    system.AddChangeEventHandler(ok, a.Event());
    EXPECT_TRUE(ok);
    system.AddChangeEventHandler(ok, a.Event()); // same object and method: kept once
    EXPECT_TRUE(ok);
    system.AddChangeEventHandler(ok, b.Event()); // same method, other object: a new listener
    EXPECT_TRUE(ok);
    system.AddChangeEventHandler(ok, TZelEnergySystemChangeEvent{nullptr, &a});
    EXPECT_FALSE(ok);

    system.SetDays_PerWeek(5);
    EXPECT_EQ(a.values.size(), 1u);
    EXPECT_EQ(b.values.size(), 1u);
}

// ---- whole record ----------------------------------------------------------------

// A system with a non-default value in every field; 27 scalars have a setter
// that notifies (Mtr_Kw follows Mtr_Hp and adds no notification of its own).
void FillEveryField(TZelEnergySystem& s) {
    // Every value differs from a fresh record and from the defaults, so Clear and Clone must
    // change each one.
    s.SetAlternate_Rate(0.15f);
    s.SetApplication_Type(ApplicationPump);
    s.SetBypass_Required(1);
    s.SetDays_PerWeek(5);
    s.SetDemand_Charge(12.5f);
    s.SetDemand_Rebate(40);
    s.SetDrive_MotorEfficiency(96);
    s.SetDrive_Sell_Price(4200);
    s.SetFlow_Control(FlowControlAcrossTheLine);
    s.SetFlow_IsAcrossTheLine(true);
    s.SetHours_PerDay(16);
    s.SetHours_PerYear(4000);
    s.SetHoursSelect(1);
    s.SetInstallation_Cost(1500);
    s.setDemandUnit(1);
    s.SetMotor_EfficiencyLostPerRewind(1);
    s.SetMotor_NumberOfTimesRewound(2);
    s.SetMotor_Price(800);
    s.SetMotor_Rpm(1780);
    s.SetMtr_Eff(93.5f);
    s.SetMtr_Hp(40);
    s.SetSystems(2);
    s.SetUtility_MotorPowerRebate(25);
    s.SetUtility_MotorPowerRebateInterval(1);
    s.SetUtility_MotorPowerRebatePer(1);
    s.SetUtility_Rate(0.11f);
    s.SetWeeks_PerYear(50);
    s.SetApplication_Description("Chilled water pump");
    s.SetAutoSearchChanged(true);
    s.SetAutoSearchDrive(true);
    s.SetCatalog_Number("TX-40");
    s.SetFla(52);
    s.SetHead(30);
    s.SetFlow_StaticHeadShare(30.5f);
    s.SetFlow_MinimumSpeed(25);
    s.SetUtility_Name("City Power");
    s.SetVoltage(460);
    // Points get percents 95 down to 50, time 10, labels P1 to P10, and peak set on even points
    // only.
    for (int p = 1; p <= FlowPointCount; ++p) {
        s.SetFlow_Percent(p, static_cast<std::uint16_t>(100 - 5 * p));
        s.SetFlow_Time(p, 10);
        s.SetFlow_PercentLabel(p, "P" + std::to_string(p));
        s.SetPeak_Select(p, p % 2 == 0);
    }
}

// Scalar notifications expected when every field of FillEveryField changes at once; the point
// arrays add 10 + 10 + 10 + 5 = 35 more, since only the five even points carry a peak flag.
constexpr int kNotifyingFields = 29;

TEST(WholeRecord, ClearNotifiesOncePerChangedValue) {
    TZelEnergySystem system;
    FillEveryField(system);
    Recorder recorder;
    bool ok = false;
    // The listener is added after filling, so it counts only what Clear reports.
    system.AddChangeEventHandler(ok, recorder.Event());
    system.Clear(ok);
    EXPECT_TRUE(ok);
    // Every scalar with a setter once, and 10 points x 4 arrays (half the peak flags are set).
    EXPECT_EQ(recorder.values.size(), static_cast<std::size_t>(kNotifyingFields + 35));
    TZelEnergySystem fresh;
    // After Clear the record must equal a default-constructed one.
    EXPECT_TRUE(system.IsEqual(ok, &fresh));
    EXPECT_EQ(system.Mtr_Kw(), 0);
    EXPECT_EQ(system.Application_Description(), "");
}

TEST(WholeRecord, CloneCopiesEverythingButTheListeners) {
    TZelEnergySystem source, target;
    FillEveryField(source);
    Recorder onSource, onTarget;
    bool ok = false;
    source.AddChangeEventHandler(ok, onSource.Event());
    target.AddChangeEventHandler(ok, onTarget.Event());

    // The target reports each value that actually changes, while the source's listener hears
    // nothing.
    target.Clone(ok, &source);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(target.IsEqual(ok, &source));
    EXPECT_TRUE(ok);
    EXPECT_EQ(onTarget.values.size(), static_cast<std::size_t>(kNotifyingFields + 35));
    EXPECT_TRUE(onSource.values.empty());

    onTarget.values.clear();
    // Cloning from an equal record changes no value, so the target's listener stays silent.
    target.Clone(ok, &source); // from an equal record: nothing to tell
    EXPECT_TRUE(ok);
    EXPECT_TRUE(onTarget.values.empty());
    target.SetSystems(77); // the source's listener was not copied along
    EXPECT_TRUE(onSource.values.empty());
    EXPECT_EQ(onTarget.values.size(), 1u);

    // A null source is refused through ok.
    target.Clone(ok, nullptr);
    EXPECT_FALSE(ok);
}

// A power set in kW must clone with its exact kW value, and the hp value must match the source's.
TEST(WholeRecord, CloneOfAPowerSetInKilowatts) {
    TZelEnergySystem source, target;
    source.SetMtr_Kw(15);
    bool ok = false;
    target.Clone(ok, &source);
    EXPECT_EQ(target.Mtr_Kw(), 15);
    EXPECT_EQ(target.Mtr_Hp(), source.Mtr_Hp());
    EXPECT_TRUE(target.IsEqual(ok, &source));
}

TEST(WholeRecord, IsEqualSeesEveryField) {
    using Change = std::function<void(TZelEnergySystem&)>;
    // Each change sets one field to a value different from FillEveryField's, for example
    // Days_PerWeek 5 to 7, so IsEqual must notice that field alone.
    const std::pair<const char*, Change> changes[] = {
        {"Alternate_Rate", [](auto& s) { s.SetAlternate_Rate(1); }},
        {"Application_Description", [](auto& s) { s.SetApplication_Description("x"); }},
        {"Application_Type", [](auto& s) { s.SetApplication_Type(2); }},
        {"AutoSearchChanged", [](auto& s) { s.SetAutoSearchChanged(false); }},
        {"AutoSearchDrive", [](auto& s) { s.SetAutoSearchDrive(false); }},
        {"Bypass_Required", [](auto& s) { s.SetBypass_Required(0); }},
        {"Catalog_Number", [](auto& s) { s.SetCatalog_Number("x"); }},
        {"Days_PerWeek", [](auto& s) { s.SetDays_PerWeek(7); }},
        {"Demand_Charge", [](auto& s) { s.SetDemand_Charge(1); }},
        {"Demand_Rebate", [](auto& s) { s.SetDemand_Rebate(1); }},
        {"Drive_MotorEfficiency", [](auto& s) { s.SetDrive_MotorEfficiency(1); }},
        {"Drive_Sell_Price", [](auto& s) { s.SetDrive_Sell_Price(1); }},
        {"Fla", [](auto& s) { s.SetFla(1); }},
        {"Flow_Control", [](auto& s) { s.SetFlow_Control(0); }},
        {"Flow_IsAcrossTheLine", [](auto& s) { s.SetFlow_IsAcrossTheLine(false); }},
        {"Flow_MinimumSpeed", [](auto& s) { s.SetFlow_MinimumSpeed(0); }},
        {"Flow_StaticHeadShare", [](auto& s) { s.SetFlow_StaticHeadShare(0); }},
        {"Head", [](auto& s) { s.SetHead(1); }},
        {"Hours_PerDay", [](auto& s) { s.SetHours_PerDay(1); }},
        {"Hours_PerYear", [](auto& s) { s.SetHours_PerYear(1); }},
        {"HoursSelect", [](auto& s) { s.SetHoursSelect(0); }},
        {"Installation_Cost", [](auto& s) { s.SetInstallation_Cost(1); }},
        {"demandUnit", [](auto& s) { s.setDemandUnit(0); }},
        {"Motor_EfficiencyLostPerRewind", [](auto& s) { s.SetMotor_EfficiencyLostPerRewind(3); }},
        {"Motor_NumberOfTimesRewound", [](auto& s) { s.SetMotor_NumberOfTimesRewound(1); }},
        {"Motor_Price", [](auto& s) { s.SetMotor_Price(1); }},
        {"Motor_Rpm", [](auto& s) { s.SetMotor_Rpm(1); }},
        {"Mtr_Eff", [](auto& s) { s.SetMtr_Eff(1); }},
        {"Mtr_Hp", [](auto& s) { s.SetMtr_Hp(1); }},
        {"Systems", [](auto& s) { s.SetSystems(1); }},
        {"Utility_MotorPowerRebate", [](auto& s) { s.SetUtility_MotorPowerRebate(1); }},
        {"Utility_MotorPowerRebateInterval",
         [](auto& s) { s.SetUtility_MotorPowerRebateInterval(0); }},
        {"Utility_MotorPowerRebatePer", [](auto& s) { s.SetUtility_MotorPowerRebatePer(0); }},
        {"Utility_Name", [](auto& s) { s.SetUtility_Name("x"); }},
        {"Utility_Rate", [](auto& s) { s.SetUtility_Rate(1); }},
        {"Voltage", [](auto& s) { s.SetVoltage(1); }},
        {"Weeks_PerYear", [](auto& s) { s.SetWeeks_PerYear(1); }},
        {"Flow_Percent", [](auto& s) { s.SetFlow_Percent(10, 1); }},
        {"Flow_PercentLabel", [](auto& s) { s.SetFlow_PercentLabel(10, "p10"); }},
        {"Flow_Time", [](auto& s) { s.SetFlow_Time(10, 1); }},
        {"Peak_Select", [](auto& s) { s.SetPeak_Select(10, false); }},
    };
    TZelEnergySystem reference;
    FillEveryField(reference);
    for (const auto& [name, change] : changes) {
        TZelEnergySystem other;
        bool ok = false;
        // Cloning first gives a record that differs from the reference only by the change applied
        // below.
        other.Clone(ok, &reference);
        ASSERT_TRUE(other.IsEqual(ok, &reference)) << name;
        change(other);
        EXPECT_FALSE(other.IsEqual(ok, &reference)) << name;
        // Records that merely differ keep ok true; ok turns false only on a null argument, as
        // checked below.
        EXPECT_TRUE(ok) << name;
    }
    bool ok = true;
    EXPECT_FALSE(reference.IsEqual(ok, nullptr));
    EXPECT_FALSE(ok);
}

// The arrays are indexed from 1 to 10, like the points themselves.
TEST(WholeRecord, PointArraysAsFloats) {
    TZelEnergySystem system;
    DefaultSystem(system);
    TFlowPercentArray_Single flows, times;
    system.Flow_Percent_AsArray(flows);
    system.Flow_Time_AsArray(times);
    EXPECT_EQ(flows[1], 100.0f);
    EXPECT_EQ(flows[10], 10.0f);
    EXPECT_EQ(times[5], 24.0f);
    EXPECT_EQ(times[10], 0.0f);
}

// DefaultSystem must reset a fully filled record: percents 110 - 10p (100 down to 10), times
// summing to 100, no peaks or labels, one system, and a fan application.
TEST(DefaultSystemTest, ANewFanWithTheDefaultDutyCycle) {
    TZelEnergySystem system;
    FillEveryField(system);
    DefaultSystem(system);
    int timeTotal = 0;
    for (int p = 1; p <= FlowPointCount; ++p) {
        timeTotal += system.Flow_Time(p);
        EXPECT_EQ(system.Flow_Percent(p), 110 - 10 * p) << p;
        EXPECT_FALSE(system.Peak_Select(p)) << p;
        EXPECT_EQ(system.Flow_PercentLabel(p), "") << p;
    }
    EXPECT_EQ(timeTotal, 100);
    EXPECT_EQ(system.Systems(), 1);
    EXPECT_EQ(system.Flow_Control(), 0);
    EXPECT_FALSE(system.Flow_IsAcrossTheLine());
    EXPECT_EQ(system.Utility_MotorPowerRebateInterval(), 1);
    EXPECT_EQ(system.Utility_MotorPowerRebatePer(), 0);
    EXPECT_EQ(system.Application_Type(), ApplicationFan);
    EXPECT_FALSE(system.AutoSearchDrive());
    EXPECT_EQ(system.Mtr_Hp(), 0);
    EXPECT_EQ(system.Application_Description(), "");
}

// Applications 1 to 3 share one table; application 4 and point 11 fall outside it and give 0.
TEST(DefaultSystemTest, DutyCycleTablesAreEqualPerApplication) {
    for (int app = 1; app <= 3; ++app)
        for (int p = 1; p <= FlowPointCount; ++p) {
            EXPECT_EQ(DefaultFlowPercent(app, p), DefaultFlowPercent(1, p));
            EXPECT_EQ(DefaultFlowTime(app, p), DefaultFlowTime(1, p));
        }
    EXPECT_EQ(DefaultFlowTime(4, 1), 0);
    EXPECT_EQ(DefaultFlowPercent(1, 11), 0);
}

// The constructor that takes ok must report success, leave the record in the Initialized state and
// start with zeroed fields.
TEST(Lifecycle, CreatedEmptyAndInitialized) {
    bool ok = false;
    TZelEnergySystem system(ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(system.ClassState(), Initialized);
    EXPECT_EQ(system.Systems(), 0);
    EXPECT_EQ(system.Mtr_Eff(), 0);
    EXPECT_FALSE(system.Flow_IsAcrossTheLine());
}

} // namespace
