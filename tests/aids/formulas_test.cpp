// The useful-formula calculators against hand calculations, in both unit
// systems, through the sheet a window uses: the entered texts, the stored
// values and the result texts.
#include "aids/formula_sheet.h"

#include "engine/text_routines.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

using enum FormulaField;
using Calc = FormulaCalculator;
using enum FieldEntry;
constexpr FormulaUnits English = FormulaUnits::English;
constexpr FormulaUnits Metric = FormulaUnits::Metric;

// Results are checked to a millionth of their unit: the hand values below are
// the formulas worked out to more digits than a result shows.
constexpr double Tolerance = 1e-6;

struct Case {
    const char* Name;
    FormulaUnits Units;
    Calc Calculator;
    std::vector<std::pair<FormulaField, const char*>> Entries; // typed texts
    double Expected;                                           // hand calculation
    const char* Text;                                          // the result label
    int PressureUnit = -1;                                     // the calculator's chooser
    std::optional<ThreePhaseSelection> Selection = std::nullopt;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.Name;
}

class FormulaTable : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { SetNumberSeparators(".", ","); }
};

TEST_P(FormulaTable, GivesTheHandCalculation) {
    const Case& c = GetParam();
    FormulaSheet sheet(c.Units);
    for (const auto& [field, text] : c.Entries)
        sheet.StoreFieldText(field, text);
    if (c.PressureUnit >= 0) {
        ASSERT_TRUE(sheet.SetPressureUnit(c.Calculator == Calc::Fan ? 1 : 2, c.PressureUnit));
    }
    if (c.Selection)
        sheet.SetThreePhase(*c.Selection);
    const FormulaOutcome outcome = sheet.Calculate(c.Calculator);
    ASSERT_TRUE(outcome.Succeeded) << outcome.Text;
    EXPECT_NEAR(outcome.Value, c.Expected, Tolerance);
    EXPECT_EQ(outcome.Text, c.Text);
    EXPECT_FALSE(outcome.SlipWarning);
}

// clang-format off
const Case PowerCases[] = {
    // 10000 CFM x 2 in wg / (0.7 x 6356) = 4.495190 HP
    {"FanInchesOfWater", English, Calc::Fan, {{F1, "10000"}, {FANPRESS, "2"}, {FANEFF1, "0.7"}},
     4.495190146543, "4.50 HP", fpuInchesWater},
    // 10000 CFM x 2 psi / (0.7 x 229) = 124.766064 HP
    {"FanPsi", English, Calc::Fan, {{F1, "10000"}, {FANPRESS, "2"}, {FANEFF1, "0.7"}},
     124.766063630692, "124.77 HP", fpuPsi},
    // start values: 1000 CFM x 50 psf / (0.95 x 33000) = 1.594896 HP
    {"FanPsfAtStart", English, Calc::Fan, {}, 1.594896331738, "1.59 HP", fpuPsf},
    // 100 GPM x 50 ft x 1 / (0.5 x 3960) = 2.525253 HP
    {"PumpFeetOfHead", English, Calc::Pump,
     {{GPM, "100"}, {PUMPPRES, "50"}, {GRAVITY1, "1"}, {PUMPEFF1, "0.5"}},
     2.525252525253, "2.53 HP", ppuFeetOfHead},
    // 100 GPM x 50 psi x 1 / (0.5 x 1713) = 5.837712 HP
    {"PumpPsi", English, Calc::Pump,
     {{GPM, "100"}, {PUMPPRES, "50"}, {GRAVITY1, "1"}, {PUMPEFF1, "0.5"}},
     5.837711617046, "5.84 HP", ppuPsi},
    // the gravity counts: 500 GPM x 100 ft x 1.2 / (0.8 x 3960) = 18.939394 HP
    {"PumpHeavyLiquid", English, Calc::Pump,
     {{GPM, "500"}, {PUMPPRES, "100"}, {GRAVITY1, "1.2"}, {PUMPEFF1, "0.8"}},
     18.939393939394, "18.94 HP", ppuFeetOfHead},
    // 10 ft-lbs x 1750 RPM / 5252 = 3.332064 HP
    {"Rotating", English, Calc::Rotating, {{TRQ1, "10"}, {SPEED1, "1750"}},
     3.332063975628, "3.33 HP"},
    // 100 lbs x 1000 ft/min / 33000 = 3.030303 HP
    {"Linear", English, Calc::Linear, {{TRQ2, "100"}, {VELO, "1000"}}, 3.030303030303, "3.03 HP"},

    // Metric: the English formula on converted inputs, the HP result x 0.7457.
    // 500 m^3/min x 35.314666721 x 25 cm wg x 0.393700787 / (0.75 x 6356) x 0.7457
    // = 27.186318 kW (8.33 m^3/s against 2452 Pa at 75 %: 27.2 kW)
    {"MetricFanCmWater", Metric, Calc::Fan, {{F1, "500"}, {FANPRESS, "25"}, {FANEFF1, "0.75"}},
     27.186318409320, "27.19 kW", mpuCmWater},
    // 10 x 35.314666721 x 100 Pa x 0.004014736 / (0.5 x 6356) x 0.7457 = 0.033268 kW
    {"MetricFanPascal", Metric, Calc::Fan, {{F1, "10"}, {FANPRESS, "100"}, {FANEFF1, "0.5"}},
     0.033267667679, "0.03 kW", mpuPascal},
    // 200 x 35.314666721 x 1.5 kPa x 4.014735773 / (0.7 x 6356) x 0.7457 = 7.128786 kW
    {"MetricFanKilopascal", Metric, Calc::Fan,
     {{F1, "200"}, {FANPRESS, "1.5"}, {FANEFF1, "0.7"}}, 7.128785528231, "7.13 kW", mpuKilopascal},
    // 15 mBar is 1.5 kPa: 200 x 35.314666721 x 15 x 0.401473577 / (0.7 x 6356) x 0.7457
    {"MetricFanMillibar", Metric, Calc::Fan, {{F1, "200"}, {FANPRESS, "15"}, {FANEFF1, "0.7"}},
     7.128785522904, "7.13 kW", mpuMillibar},
    // 2 m^3/min x 264.179434502 x 3000 cm x 0.032808399 x 1 / (0.7 x 3960) x 0.7457
    // = 13.989629 kW (30 m of head at 1/30 m^3/s and 70 %: 14.0 kW)
    {"MetricPumpCmWater", Metric, Calc::Pump,
     {{GPM, "2"}, {PUMPPRES, "3000"}, {GRAVITY1, "1"}, {PUMPEFF1, "0.7"}},
     13.989629464469, "13.99 kW", mpuCmWater},
    // 2 x 264.179434502 x 300000 Pa x 0.000334561 / (0.7 x 3960) x 0.7457 = 14.265812 kW
    {"MetricPumpPascal", Metric, Calc::Pump,
     {{GPM, "2"}, {PUMPPRES, "300000"}, {GRAVITY1, "1"}, {PUMPEFF1, "0.7"}},
     14.265811700419, "14.27 kW", mpuPascal},
    // 2 x 264.179434502 x 300 kPa x 0.334561 x 1.1 / (0.7 x 3960) x 0.7457 = 15.692393 kW
    {"MetricPumpKilopascal", Metric, Calc::Pump,
     {{GPM, "2"}, {PUMPPRES, "300"}, {GRAVITY1, "1.1"}, {PUMPEFF1, "0.7"}},
     15.692392870461, "15.69 kW", mpuKilopascal},
    // 2 x 264.179434502 x 3000 mBar x 0.033456131 / (0.7 x 3960) x 0.7457 = 14.265825 kW
    {"MetricPumpMillibar", Metric, Calc::Pump,
     {{GPM, "2"}, {PUMPPRES, "3000"}, {GRAVITY1, "1"}, {PUMPEFF1, "0.7"}},
     14.265824918940, "14.27 kW", mpuMillibar},
    // 100 Nm x 0.737562149 x 1500 RPM / 5252 x 0.7457 = 15.708304 kW (T x omega: 15.708 kW)
    {"MetricRotating", Metric, Calc::Rotating, {{TRQ1, "100"}, {SPEED1, "1500"}},
     15.708304298628, "15.71 kW"},
    // 1000 N x 0.224808943 x 60 m/min x 3.280839895 / 33000 x 0.7457 = 1.000000 kW
    // (1000 N at 1 m/s)
    {"MetricLinear", Metric, Calc::Linear, {{TRQ2, "1000"}, {VELO, "60"}},
     1.000000171763, "1.00 kW"},
};

const Case TorqueCases[] = {
    // 100 HP x 5252 / 1750 RPM = 300.114286 ft-lbs
    {"FromPower", English, Calc::TorqueFromPower, {{HP1, "100"}, {SPEED2, "1750"}},
     300.114285714286, "300.11 ft-lbs"},
    // 100 lbs x 10 ft = 1000 ft-lbs, with the thousands separator
    {"FromForce", English, Calc::TorqueFromForce, {{FORCE1, "100"}, {RAD, "10"}},
     1000, "1,000.00 ft-lbs"},
    // (50 + (100 + 50) / 2 + 10) / 3 = 45 ft-lbs
    {"Average", English, Calc::AverageTorque, {{FLT, "100"}, {BDT, "50"}, {LRT, "10"}},
     45, "45.00 ft-lbs"},
    // the breakdown torque weighs most: (75 + (30 + 75) / 2 + 45) / 3 = 57.5
    {"AverageBreakdownWeighsMost", English, Calc::AverageTorque,
     {{FLT, "30"}, {BDT, "75"}, {LRT, "45"}}, 57.5, "57.50 ft-lbs"},
    // 90 kW / 0.7457 x 5252 / 1500 RPM x 1.355817948 = 572.945356 Nm (P / omega: 572.96)
    {"MetricFromPower", Metric, Calc::TorqueFromPower, {{HP1, "90"}, {SPEED2, "1500"}},
     572.945355737911, "572.95 Nm"},
    // 2 m x 3.280839895 x 500 N x 0.224808943 x 1.355817948 = 999.999999 Nm
    {"MetricFromForce", Metric, Calc::TorqueFromForce, {{FORCE1, "500"}, {RAD, "2"}},
     999.999999308037, "1,000.00 Nm"},
    // (250 + (100 + 250) / 2 + 150) / 3 = 191.67 Nm; the conversions cancel out
    {"MetricAverage", Metric, Calc::AverageTorque, {{FLT, "100"}, {BDT, "250"}, {LRT, "150"}},
     191.666666547766, "191.67 Nm"},
};
// clang-format on

// The AC motor, Ohm's law and three-phase calculators are the same in both
// windows: each row runs in both.
struct SharedCase {
    const char* Name;
    Calc Calculator;
    std::vector<std::pair<FormulaField, const char*>> Entries;
    double Expected;
    const char* Text;
    std::optional<ThreePhaseSelection> Selection = std::nullopt;
};

std::vector<Case> InBothUnits(std::initializer_list<SharedCase> shared) {
    std::vector<Case> cases;
    for (FormulaUnits units : {English, Metric})
        for (const SharedCase& s : shared)
            cases.push_back(
                {s.Name, units, s.Calculator, s.Entries, s.Expected, s.Text, -1, s.Selection});
    return cases;
}

// clang-format off
const std::vector<Case> MotorCases = InBothUnits({
    // 60 Hz x 120 / 4 poles = 1800 RPM
    {"FourPoles", Calc::SynchronousSpeed, {{FREQ, "60"}, {POLES, "4"}}, 1800, "1,800.00 RPM"},
    // 50 Hz x 120 / 6 poles = 1000 RPM
    {"SixPoles", Calc::SynchronousSpeed, {{FREQ, "50"}, {POLES, "6"}}, 1000, "1,000.00 RPM"},
    // 3 poles are 4: 60 x 120 / 4 = 1800 RPM
    {"OddPolesRaised", Calc::SynchronousSpeed, {{FREQ, "60"}, {POLES, "3"}}, 1800, "1,800.00 RPM"},
    // 99 poles are 98: 60 x 120 / 98 = 73.469388 RPM
    {"NinetyNinePoles", Calc::SynchronousSpeed, {{FREQ, "60"}, {POLES, "99"}},
     73.469387755102, "73.47 RPM"},
    // 1 pole is 2: 60 x 120 / 2 = 3600 RPM
    {"OnePole", Calc::SynchronousSpeed, {{FREQ, "60"}, {POLES, "1"}}, 3600, "3,600.00 RPM"},
    // 4.4 poles are 4, not 4.4 (which would give 1636.36): 60 x 120 / 4 = 1800 RPM
    {"FractionalPolesRounded", Calc::SynchronousSpeed, {{FREQ, "60"}, {POLES, "4.4"}},
     1800, "1,800.00 RPM"},
    // 4.6 poles round to 5, an odd number, so 6: 60 x 120 / 6 = 1200 RPM
    {"FractionalPolesRoundedToOdd", Calc::SynchronousSpeed, {{FREQ, "60"}, {POLES, "4.6"}},
     1200, "1,200.00 RPM"},
    // (1800 - 1750) / 1800 x 100 = 2.777778 %
    {"Slip", Calc::Slip, {{SYNCSPEED, "1800"}, {FULLSPEED, "1750"}}, 2.777777777778, "2.78 %"},
    // (1500 - 1458) / 1500 x 100 = 2.8 %
    {"SlipFourPoleFiftyHertz", Calc::Slip, {{SYNCSPEED, "1500"}, {FULLSPEED, "1458"}},
     2.8, "2.80 %"},
    // equal speeds: no slip
    {"NoSlip", Calc::Slip, {{SYNCSPEED, "1800"}, {FULLSPEED, "1800"}}, 0, "0.00 %"},
});

const std::vector<Case> OhmsLawCases = InBothUnits({
    // 24 V / 10 A = 2.4 Ohms
    {"Resistance", Calc::Resistance, {{VOLTS, "24"}, {AMPS, "10"}}, 2.4, "2.40 Ohm(s)"},
    // 24 V / 2.4 Ohms = 10 A
    {"Current", Calc::Current, {{VOLTS2, "24"}, {RES1, "2.4"}}, 10, "10.00 Amp(s)"},
    // 10 A x 2.4 Ohms = 24 V
    {"Voltage", Calc::Voltage, {{AMPS2, "10"}, {RES2, "2.4"}}, 24, "24.00 Volt(s)"},
    // 1,500 V / 0.75 A = 2000 Ohms: grouped entries are read whole
    {"GroupedEntry", Calc::Resistance, {{VOLTS, "1,500"}, {AMPS, "0.75"}}, 2000,
     "2,000.00 Ohm(s)"},
});

const std::vector<Case> AcPowerCases = InBothUnits({
    // 100 kW x 1000 / (0.8 x 460 V x 1.732 x 0.85) = 184.580309 A
    {"Amperes", Calc::ThreePhase,
     {{VOLT5, "460"}, {HP5, "100"}, {PF5, "0.8"}, {EFF5, "0.85"}},
     184.580308677342, "184.58 A", ThreePhaseSelection::Amperes},
    // 100 kW x 1000 / (460 V x 1.732 x 150 A x 0.8) = 1.045955, a bare fraction
    {"Efficiency", Calc::ThreePhase,
     {{VOLT5, "460"}, {CURR5, "150"}, {HP5, "100"}, {PF5, "0.8"}},
     1.045955082505, "1.05", ThreePhaseSelection::Efficiency},
    // 100 kW x 1000 / (460 V x 1.732 x 150 A x 0.85) = 0.984428
    {"PowerFactor", Calc::ThreePhase,
     {{VOLT5, "460"}, {CURR5, "150"}, {HP5, "100"}, {EFF5, "0.85"}},
     0.984428312946, "0.98", ThreePhaseSelection::PowerFactor},
    // 0.8 x 0.85 x 460 V x 150 A x 1.732 / 746 = 108.934906 HP
    {"HorsePower", Calc::ThreePhase,
     {{VOLT5, "460"}, {CURR5, "150"}, {PF5, "0.8"}, {EFF5, "0.85"}},
     108.934906166220, "108.93 HP", ThreePhaseSelection::HorsePower},
    // 0.8 x 0.85 x 460 V x 150 A x 1.732 / 1000 = 81.26544 kW
    {"Kilowatts", Calc::ThreePhase,
     {{VOLT5, "460"}, {CURR5, "150"}, {PF5, "0.8"}, {EFF5, "0.85"}},
     81.26544, "81.27 kW", ThreePhaseSelection::Kw},
    // 480 V x 10 A x 1.732 / 1000 = 8.3136 kVA
    {"VoltAmperes", Calc::ThreePhase, {{VOLT5, "480"}, {CURR5, "10"}},
     8.3136, "8.31 kVA", ThreePhaseSelection::VoltAmperes},
});
// clang-format on

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.Units == Metric ? "Metric_" : "English_") + info.param.Name;
}

INSTANTIATE_TEST_SUITE_P(Power, FormulaTable, ::testing::ValuesIn(PowerCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Torque, FormulaTable, ::testing::ValuesIn(TorqueCases), CaseName);
INSTANTIATE_TEST_SUITE_P(AcMotor, FormulaTable, ::testing::ValuesIn(MotorCases), CaseName);
INSTANTIATE_TEST_SUITE_P(OhmsLaw, FormulaTable, ::testing::ValuesIn(OhmsLawCases), CaseName);
INSTANTIATE_TEST_SUITE_P(AcPower, FormulaTable, ::testing::ValuesIn(AcPowerCases), CaseName);

// ---- errors and the slip warning -------------------------------------------

struct ErrorCase {
    const char* Name;
    Calc Calculator;
    std::vector<std::pair<FormulaField, const char*>> Entries;
    const char* Text;
    bool Warning;
    std::optional<ThreePhaseSelection> Selection = std::nullopt;
};

class FormulaErrors : public ::testing::TestWithParam<ErrorCase> {
protected:
    void SetUp() override { SetNumberSeparators(".", ","); }
};

TEST_P(FormulaErrors, ShowErrorInsteadOfAResult) {
    const ErrorCase& c = GetParam();
    for (FormulaUnits units : {English, Metric}) {
        FormulaSheet sheet(units);
        for (const auto& [field, text] : c.Entries)
            sheet.StoreFieldText(field, text);
        if (c.Selection)
            sheet.SetThreePhase(*c.Selection);
        const FormulaOutcome outcome = sheet.Calculate(c.Calculator);
        EXPECT_FALSE(outcome.Succeeded);
        EXPECT_EQ(outcome.Text, c.Text);
        EXPECT_EQ(outcome.SlipWarning, c.Warning);
    }
}

// clang-format off
const ErrorCase ErrorCases[] = {
    {"ResistanceWithoutCurrent", Calc::Resistance, {{VOLTS, "24"}, {AMPS, "0"}}, "Error!", false},
    {"ResistanceFromNothing", Calc::Resistance, {{VOLTS, "0"}, {AMPS, ""}}, "Error!", false},
    {"CurrentWithoutResistance", Calc::Current, {{VOLTS2, "24"}, {RES1, "0"}}, "Error!", false},
    // a full-load speed above the synchronous speed is warned about
    {"SlipAboveSynchronous", Calc::Slip, {{SYNCSPEED, "1800"}, {FULLSPEED, "1850"}}, "Error!",
     true},
    {"SlipWithoutSynchronousSpeed", Calc::Slip, {{SYNCSPEED, "0"}, {FULLSPEED, "1750"}},
     "Error!", true},
    // 0 / 0: no warning, the speeds are equal
    {"SlipOfStandstill", Calc::Slip, {{SYNCSPEED, "0"}, {FULLSPEED, "0"}}, "Error!", false},
    // the three-phase label shows its error one blank in
    {"AmperesWithoutVoltage", Calc::ThreePhase, {{VOLT5, "0"}}, " Error!", false,
     ThreePhaseSelection::Amperes},
    {"EfficiencyWithoutCurrent", Calc::ThreePhase, {{CURR5, "0"}}, " Error!", false,
     ThreePhaseSelection::Efficiency},
    {"PowerFactorWithoutCurrent", Calc::ThreePhase, {{CURR5, "0"}}, " Error!", false,
     ThreePhaseSelection::PowerFactor},
    // a pasted number beyond any field's length overflows: the fan and pump
    // show an error as the others do, not their previous result
    {"FanOverflow", Calc::Fan, {{F1, "1e300"}, {FANPRESS, "1e300"}}, "Error!", false},
    {"PumpOverflow", Calc::Pump, {{GPM, "1e300"}, {PUMPPRES, "1e300"}}, "Error!", false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Errors, FormulaErrors, ::testing::ValuesIn(ErrorCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

TEST(Formulas, FanAndPumpHaveNoResultWithoutEfficiency) {
    // What the clamp keeps away from the windows still has no value here.
    EXPECT_FALSE(FanMotorPower(English, 1000, 50, fpuPsf, 0));
    EXPECT_FALSE(FanMotorPower(Metric, 1000, 50, mpuPascal, 0));
    EXPECT_FALSE(PumpMotorPower(English, 1000, 10, ppuPsi, 1, 0));
    EXPECT_FALSE(PumpMotorPower(Metric, 1000, 10, mpuKilopascal, 1, 0));
    // an unknown pressure unit is no unit at all
    EXPECT_FALSE(FanMotorPower(English, 1000, 50, 3, 0.9));
    EXPECT_FALSE(PumpMotorPower(English, 1000, 10, 2, 1, 0.9));
    EXPECT_FALSE(FanMotorPower(Metric, 1000, 50, 4, 0.9));
}

// ---- entering values -----------------------------------------------------------

struct EntryCase {
    FormulaField Field;
    const char* Typed;
    double Stored;
    FieldEntry Entry;
    const char* Shown;
};

class FormulaEntries : public ::testing::TestWithParam<EntryCase> {
protected:
    void SetUp() override { SetNumberSeparators(".", ","); }
};

TEST_P(FormulaEntries, AreClampedAndRewritten) {
    const EntryCase& c = GetParam();
    FormulaSheet sheet(English);
    EXPECT_EQ(sheet.StoreFieldText(c.Field, c.Typed), c.Entry);
    EXPECT_NEAR(sheet.StoredValue(c.Field), c.Stored, 1e-12);
    EXPECT_EQ(sheet.FieldText(c.Field), c.Shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Entries, FormulaEntries, ::testing::Values(
    EntryCase{FANEFF1, "0.05", 0.1, Clamped, "0.10"},
    EntryCase{FANEFF1, "1.5", 1, Clamped, "1.00"},
    EntryCase{FANEFF1, "0.1", 0.1, Stored, "0.10"},
    EntryCase{FANEFF1, "1", 1, Stored, "1.00"},
    EntryCase{PUMPEFF1, "", 0.1, Clamped, "0.10"},  // empty counts as 0
    EntryCase{PF5, "2", 1, Clamped, "1.00"},
    EntryCase{EFF5, "0.01", 0.1, Clamped, "0.10"},
    EntryCase{SPEED2, "0", 1, Clamped, "1.00"},
    EntryCase{SPEED2, "0.5", 0.5, Stored, "0.50"},
    EntryCase{GRAVITY1, "5", 5, Stored, "5.00"},     // no clamp on the gravity
    EntryCase{SPEED1, "0", 0, Stored, "0.00"},       // nor on a speed that is not a divisor
    EntryCase{F1, "3", 3, Stored, "3.00"},
    EntryCase{F1, "12345", 12345, Stored, "12,345.00"},
    EntryCase{F1, "1,000.00", 1000, Stored, "1,000.00"},  // a rewritten text reads back whole
    EntryCase{F1, "12..5", 1000, Refused, "1,000.00"},    // no number: the value stays
    EntryCase{F1, "1,5", 1000, Refused, "1,000.00"},
    EntryCase{F1, "5-3", 1000, Refused, "1,000.00"},
    EntryCase{F1, "-5e3", 1000, Refused, "1,000.00"},     // a magnitude: no negative number
    EntryCase{VOLTS, "-12", 24, Refused, "24.00"},
    EntryCase{FANEFF1, "-0.5", 0.95, Refused, "0.95"},    // refused, not clamped to 0.1
    EntryCase{F1, "-0", 0, Stored, "0.00"},
    EntryCase{F1, " ", 0, Stored, "0.00"},                // blank counts as 0
    EntryCase{F1, "-5", 1000, Refused, "1,000.00"},
    EntryCase{POLES, "3", 4, Stored, "4"},                // the poles rule does not beep
    EntryCase{POLES, "99", 98, Stored, "98"},
    EntryCase{POLES, "0", 2, Stored, "2"},
    EntryCase{POLES, "4.4", 4, Stored, "4"},
    EntryCase{POLES, "2.5", 4, Stored, "4"}));
// clang-format on

TEST(FormulaSheetEntries, UseTheUsersNotation) {
    SetNumberSeparators(",", ".");
    FormulaSheet sheet(Metric);
    sheet.StoreFieldText(F1, "1.234,5");
    EXPECT_NEAR(sheet.StoredValue(F1), 1234.5, 1e-12);
    EXPECT_EQ(sheet.FieldText(F1), "1.234,50");
    sheet.StoreFieldText(FREQ, "50");
    sheet.StoreFieldText(POLES, "4");
    EXPECT_EQ(sheet.Calculate(Calc::SynchronousSpeed).Text, "1.500,00 RPM");
    SetNumberSeparators(".", ",");
}

// ---- start values, selections --------------------------------------------------

TEST(FormulaSheetStart, GivesEachWindowItsOwnStartValues) {
    SetNumberSeparators(".", ",");
    // English: 60 Hz, 4 poles, 1800 / 1750 RPM; metric: 50 Hz, 1500 / 1458 RPM.
    FormulaSheet english(English);
    EXPECT_EQ(english.Calculate(Calc::SynchronousSpeed).Text, "1,800.00 RPM");
    EXPECT_EQ(english.Calculate(Calc::Slip).Text, "2.78 %");
    // 100 HP x 5252 / 1750 RPM
    EXPECT_EQ(english.Calculate(Calc::TorqueFromPower).Text, "300.11 ft-lbs");
    // 100 kW x 1000 / (0.8 x 460 V x 1.732 x 0.85)
    EXPECT_EQ(english.Calculate(Calc::ThreePhase).Text, "184.58 A");
    EXPECT_EQ(english.FieldText(POLES), "4");

    FormulaSheet metric(Metric);
    EXPECT_EQ(metric.Calculate(Calc::SynchronousSpeed).Text, "1,500.00 RPM");
    EXPECT_EQ(metric.Calculate(Calc::Slip).Text, "2.80 %");
    // 90 kW x 1000 / (0.8 x 400 V x 1.732 x 0.85) = 191.04 A
    EXPECT_EQ(metric.Calculate(Calc::ThreePhase).Text, "191.04 A");
    EXPECT_EQ(metric.PressureUnit(1), 0);
    EXPECT_EQ(metric.PressureUnit(2), 0);
    EXPECT_EQ(metric.ThreePhase(), ThreePhaseSelection::Amperes);
}

TEST(FormulaSheetSelections, RefuseUnknownChoosersAndUnits) {
    FormulaSheet english(English);
    EXPECT_TRUE(english.SetPressureUnit(1, fpuInchesWater));
    EXPECT_FALSE(english.SetPressureUnit(1, 3));
    EXPECT_FALSE(english.SetPressureUnit(2, 2)); // the pump has two units
    EXPECT_FALSE(english.SetPressureUnit(3, 0));
    EXPECT_FALSE(english.SetPressureUnit(1, -1));
    EXPECT_EQ(english.PressureUnit(1), fpuInchesWater);
    EXPECT_EQ(english.PressureUnit(2), ppuFeetOfHead);

    FormulaSheet metric(Metric);
    EXPECT_TRUE(metric.SetPressureUnit(2, mpuMillibar));
    EXPECT_EQ(metric.PressureUnit(2), mpuMillibar);
    EXPECT_EQ(PressureUnitTexts(Metric, 2).size(), 4U);
    EXPECT_EQ(PressureUnitTexts(English, 2).size(), 2U);
}

TEST(FormulaSheetSelections, EnableTheThreePhaseInputsEachSelectionUses) {
    using enum ThreePhaseSelection;
    // Voltage, current, power, power factor, efficiency.
    const std::pair<ThreePhaseSelection, std::array<bool, 5>> expected[] = {
        {Amperes, {true, false, true, true, true}},
        {Efficiency, {true, true, true, true, false}},
        {PowerFactor, {true, true, true, false, true}},
        {HorsePower, {true, true, false, true, true}},
        {Kw, {true, true, false, true, true}},
        {VoltAmperes, {true, true, false, false, false}},
    };
    const FormulaField inputs[] = {VOLT5, CURR5, HP5, PF5, EFF5};
    for (const auto& [selection, uses] : expected)
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(ThreePhaseUsesInput(selection, inputs[i]), uses[i])
                << ThreePhaseSelectionTexts()[static_cast<std::size_t>(selection)] << " "
                << FieldInfo(inputs[i]).Name;
    EXPECT_FALSE(ThreePhaseUsesInput(Amperes, F1));
}

} // namespace
