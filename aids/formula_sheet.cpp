/*
 * Keeps the static description of the formula window and the FormulaSheet that works on it. One
 * table row per input field gives its start values, width, entry rule and owning calculator. One
 * row per calculator gives its title, result label, page and inputs. Both tables are checked at
 * compile time to follow enumeration order, so an enumerator indexes its row directly. A
 * FormulaSheet fills its stored values from the English or metric start column and passes typed
 * text through the field's rule in StoreFieldText. Calculate runs Evaluate on those values and the
 * pressure and three-phase choices, then formats the result or the error text.
 */
#include "aids/formula_sheet.h"

#include "engine/text_routines.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using enum FormulaField;
using Calc = FormulaCalculator;

// Most fields take six characters; the frequency, efficiencies and power
// factor four ("0.85", "60.5"), the poles two.
constexpr int Wide = 6;
constexpr int Short = 4;

// Lowest and highest efficiency or power factor a field takes.
constexpr double LowestFraction = 0.1;
// StoreFieldText clamps every Fraction field into this range: 0.05 becomes 0.1 and 1.2 becomes 1,
// both reported as Clamped, while 0.85 is stored as typed.
constexpr double HighestFraction = 1;

// clang-format off
constexpr std::array<FormulaFieldInfo, FormulaFieldCount> Fields = {{
    {F1,        "F1",        "Flow:",                   "CFM",      "m^3/min", 1000, 1000, Wide,  FieldRule::None,     Calc::Fan},
    {FANPRESS,  "FANPRESS",  "Pressure:",               "",         "",        50,   50,   Wide,  FieldRule::None,     Calc::Fan},
    {FANEFF1,   "FANEFF1",   "Fan Efficiency:",         "",         "",        0.95, 0.95, Wide,  FieldRule::Fraction, Calc::Fan},
    {GPM,       "GPM",       "Flow:",                   "GPM (US)", "m^3/min", 1000, 1000, Wide,  FieldRule::None,     Calc::Pump},
    {PUMPPRES,  "PUMPPRES",  "Pressure:",               "",         "",        10,   10,   Wide,  FieldRule::None,     Calc::Pump},
    {GRAVITY1,  "GRAVITY1",  "Specific Gravity:",       "",         "",        1,    1,    Wide,  FieldRule::None,     Calc::Pump},
    {PUMPEFF1,  "PUMPEFF1",  "Pump Efficiency:",        "",         "",        0.95, 0.95, Wide,  FieldRule::Fraction, Calc::Pump},
    {TRQ1,      "TRQ1",      "Torque:",                 "ft-lbs",   "Nm",      10,   10,   Wide,  FieldRule::None,     Calc::Rotating},
    {SPEED1,    "SPEED1",    "Speed:",                  "RPM",      "RPM",     1750, 1500, Wide,  FieldRule::None,     Calc::Rotating},
    {TRQ2,      "TRQ2",      "Force:",                  "lbs",      "N",       100,  100,  Wide,  FieldRule::None,     Calc::Linear},
    {VELO,      "VELO",      "Velocity:",               "ft/min",   "m/min",   1000, 1000, Wide,  FieldRule::None,     Calc::Linear},
    {HP1,       "HP1",       "Power:",                  "HP",       "kW",      100,  100,  Wide,  FieldRule::None,     Calc::TorqueFromPower},
    {SPEED2,    "SPEED2",    "Speed:",                  "RPM",      "RPM",     1750, 1500, Wide,  FieldRule::Speed,    Calc::TorqueFromPower},
    {FORCE1,    "FORCE1",    "Force:",                  "lbs",      "N",       100,  100,  Wide,  FieldRule::None,     Calc::TorqueFromForce},
    {RAD,       "RAD",       "Radius:",                 "ft",       "m",       10,   10,   Wide,  FieldRule::None,     Calc::TorqueFromForce},
    {FLT,       "FLT",       "Full Load Torque:",       "ft-lbs",   "Nm",      100,  100,  Wide,  FieldRule::None,     Calc::AverageTorque},
    {BDT,       "BDT",       "Breakdown Torque:",       "ft-lbs",   "Nm",      50,   50,   Wide,  FieldRule::None,     Calc::AverageTorque},
    {LRT,       "LRT",       "Locked-Rotor Torque:",    "ft-lbs",   "Nm",      10,   10,   Wide,  FieldRule::None,     Calc::AverageTorque},
    {FREQ,      "FREQ",      "Frequency:",              "Hz",       "Hz",      60,   50,   Short, FieldRule::None,     Calc::SynchronousSpeed},
    {POLES,     "POLES",     "Number of Motor Poles:",  "",         "",        4,    4,    2,     FieldRule::Poles,    Calc::SynchronousSpeed},
    {SYNCSPEED, "SYNCSPEED", "Synchronous Speed:",      "RPM",      "RPM",     1800, 1500, Wide,  FieldRule::None,     Calc::Slip},
    {FULLSPEED, "FULLSPEED", "Full Load Speed:",        "RPM",      "RPM",     1750, 1458, Wide,  FieldRule::None,     Calc::Slip},
    {VOLTS,     "VOLTS",     "Voltage:",                "V",        "V",       24,   24,   Wide,  FieldRule::None,     Calc::Resistance},
    {AMPS,      "AMPS",      "Current:",                "A",        "A",       10,   10,   Wide,  FieldRule::None,     Calc::Resistance},
    {VOLTS2,    "VOLTS2",    "Voltage:",                "V",        "V",       24,   24,   Wide,  FieldRule::None,     Calc::Current},
    {RES1,      "RES1",      "Resistance:",             "Ohms",     "Ohms",    2.4,  2.4,  Wide,  FieldRule::None,     Calc::Current},
    {AMPS2,     "AMPS2",     "Current:",                "A",        "A",       10,   10,   Wide,  FieldRule::None,     Calc::Voltage},
    {RES2,      "RES2",      "Resistance:",             "Ohms",     "Ohms",    2.4,  2.4,  Wide,  FieldRule::None,     Calc::Voltage},
    {VOLT5,     "VOLT5",     "Voltage:",                "V",        "V",       460,  400,  Wide,  FieldRule::None,     Calc::ThreePhase},
    {CURR5,     "CURR5",     "Current:",                "A",        "A",       150,  150,  Wide,  FieldRule::None,     Calc::ThreePhase},
    {HP5,       "HP5",       "Output Power:",           "kW",       "kW",      100,  90,   Wide,  FieldRule::None,     Calc::ThreePhase},
    {PF5,       "PF5",       "Power Factor:",           "",         "",        0.8,  0.8,  Short, FieldRule::Fraction, Calc::ThreePhase},
    {EFF5,      "EFF5",      "Efficiency:",             "",         "",        0.85, 0.85, Short, FieldRule::Fraction, Calc::ThreePhase},
}};
// clang-format on

constexpr FormulaField FanInputs[] = {F1, FANPRESS, FANEFF1};
constexpr FormulaField PumpInputs[] = {GPM, PUMPPRES, GRAVITY1, PUMPEFF1};
constexpr FormulaField RotatingInputs[] = {TRQ1, SPEED1};
constexpr FormulaField LinearInputs[] = {TRQ2, VELO};
constexpr FormulaField TorqueFromPowerInputs[] = {HP1, SPEED2};
constexpr FormulaField TorqueFromForceInputs[] = {FORCE1, RAD};
constexpr FormulaField AverageTorqueInputs[] = {FLT, BDT, LRT};
constexpr FormulaField SynchronousSpeedInputs[] = {FREQ, POLES};
constexpr FormulaField SlipInputs[] = {SYNCSPEED, FULLSPEED};
constexpr FormulaField ResistanceInputs[] = {VOLTS, AMPS};
constexpr FormulaField CurrentInputs[] = {VOLTS2, RES1};
constexpr FormulaField VoltageInputs[] = {AMPS2, RES2};
// These lists feed only CalculatorInfo's Inputs. Evaluate names each calculator's fields itself,
// so a change to a calculator's inputs has to be made in both places.
constexpr FormulaField ThreePhaseInputs[] = {VOLT5, CURR5, HP5, PF5, EFF5};

// Page places each calculator on one of the five pages PageCaption names: 0 power, 1 torque, 2 AC
// motor, 3 Ohm's law, 4 three-phase AC. ResultName is the object name of the label that shows the
// calculator's text.
constexpr std::array<FormulaCalculatorInfo, FormulaCalculatorCount> Calculators = {{
    {Calc::Fan, "Fan and Blower Motor Applications", "FANHP", 0, FanInputs},
    {Calc::Pump, "Pump Motor Applications", "PUMPHP", 0, PumpInputs},
    {Calc::Rotating, "Rotating objects", "ROTHP", 0, RotatingInputs},
    {Calc::Linear, "Objects in Linear Motion", "LINEARHP", 0, LinearInputs},
    {Calc::TorqueFromPower, "Torque Calculation", "TRQ1CALC", 1, TorqueFromPowerInputs},
    {Calc::TorqueFromForce, "Torque Calculation", "TRQCALC2", 1, TorqueFromForceInputs},
    {Calc::AverageTorque, "Average Acceleration Torque", "TRQCALC3", 1, AverageTorqueInputs},
    {Calc::SynchronousSpeed, "Synchronous Speed", "SPD", 2, SynchronousSpeedInputs},
    {Calc::Slip, "Motor Slip", "SLIP", 2, SlipInputs},
    {Calc::Resistance, "Calculate Resistance", "O1", 3, ResistanceInputs},
    {Calc::Current, "Calculate Current (Amps)", "O2", 3, CurrentInputs},
    {Calc::Voltage, "Calculate Voltage (V)", "O3", 3, VoltageInputs},
    {Calc::ThreePhase, "Three Phase AC Calculations", "ACC", 4, ThreePhaseInputs},
}};

// Items follow the order of the index kept in m_pressureUnits and passed on as PressureUnit. That
// index picks the factor at the same position in the formulas' divisor and conversion arrays, so
// the texts and those arrays must be reordered together. The metric list serves both choosers.
constexpr std::string_view EnglishFanPressures[] = {"psf", "psi", "in wg"};
constexpr std::string_view EnglishPumpPressures[] = {"Water Head in feet", "psi"};
constexpr std::string_view MetricPressures[] = {"cm wg", "Pa", "kPa", "mBar"};

// In ThreePhaseSelection order, the same order in which ThreePhaseUnits below is indexed by the
// selection's value.
constexpr std::string_view ThreePhaseTexts[] = {
    "Amperes", "Efficiency", "Power Factor", "Horse Power (output)", "kW (output)", "Volt-Amperes",
};
// Result unit of each three-phase selection; efficiency and power factor are
// plain fractions.
constexpr std::string_view ThreePhaseUnits[] = {"A", "", "", "HP", "kW", "kVA"};

// Only the first caption differs between the two lists; it names the unit of the power results on
// that page.
constexpr std::string_view EnglishPages[] = {"Power (HP)", "Torque", "AC Motor", "Ohms Law",
                                             "Power AC"};
constexpr std::string_view MetricPages[] = {"Power (kW)", "Torque", "AC Motor", "Ohms Law",
                                            "Power AC"};

// Enumerators start at 0 and run without gaps, so the cast gives both a field's table row and its
// m_values slot.
constexpr std::size_t Index(FormulaField field) {
    return static_cast<std::size_t>(field);
}

// The tables are written in enumeration order: a row out of place would give
// a field another field's start value or rule.
constexpr bool TablesInOrder() {
    for (std::size_t i = 0; i < Fields.size(); ++i)
        if (Index(Fields[i].Field) != i)
            return false;
    for (std::size_t i = 0; i < Calculators.size(); ++i)
        if (static_cast<std::size_t>(Calculators[i].Calculator) != i)
            return false;
    return true;
}
// Checked while compiling, so a misplaced row stops the build. A row left out fails too:
// std::array value-initializes the unfilled tail, and such a row's Field is F1, which matches only
// position 0.
static_assert(TablesInOrder());

} // namespace

// Precondition: Field is one of the enumerators. The static_assert ties each of them to its own
// row.
const FormulaFieldInfo& FieldInfo(FormulaField Field) {
    return Fields[Index(Field)];
}

const FormulaCalculatorInfo& CalculatorInfo(FormulaCalculator Calculator) {
    return Calculators[static_cast<std::size_t>(Calculator)];
}

// A page outside 0 .. FormulaPageCount - 1 gives an empty caption. Any units other than Metric
// take the English list.
std::string_view PageCaption(FormulaUnits Units, int Page) {
    if (Page < 0 || Page >= FormulaPageCount)
        return {};
    const auto index = static_cast<std::size_t>(Page);
    return Units == FormulaUnits::Metric ? MetricPages[index] : EnglishPages[index];
}

std::string_view FormulasWindowTitle(FormulaUnits Units) {
    return Units == FormulaUnits::Metric ? "Useful Formulas (Metric Units)"
                                         : "Useful Formulas (English Units)";
}

// Any chooser other than 1 or 2 gets an empty span in either unit system, and SetPressureUnit
// reads that as having no valid unit.
std::span<const std::string_view> PressureUnitTexts(FormulaUnits Units, int Chooser) {
    if (Units == FormulaUnits::Metric)
        return (Chooser == 1 || Chooser == 2) ? std::span(MetricPressures)
                                              : std::span<const std::string_view>();
    if (Chooser == 1)
        return EnglishFanPressures;
    if (Chooser == 2)
        return EnglishPumpPressures;
    return {};
}

std::span<const std::string_view> ThreePhaseSelectionTexts() {
    return ThreePhaseTexts;
}

// Mirrors the inputs each branch of ThreePhaseValue reads. Amperes uses voltage, power, power
// factor and efficiency but not current. VoltAmperes uses only voltage and current. HorsePower and
// Kw use everything but the power input. Fields outside the three-phase group answer false.
bool ThreePhaseUsesInput(ThreePhaseSelection Selection, FormulaField Field) {
    using enum ThreePhaseSelection;
    switch (Field) {
    case VOLT5:
        return true;
    case CURR5:
        return Selection != Amperes;
    case HP5:
        return Selection == Amperes || Selection == Efficiency || Selection == PowerFactor;
    case PF5:
        return Selection != PowerFactor && Selection != VoltAmperes;
    case EFF5:
        return Selection != Efficiency && Selection != VoltAmperes;
    default:
        return false;
    }
}

// m_pressureUnits and m_threePhase keep their member initializers: index 0 for each chooser, and
// Amperes.
FormulaSheet::FormulaSheet(FormulaUnits Units) : m_units(Units) {
    for (const FormulaFieldInfo& field : Fields)
        m_values[Index(field.Field)] =
            Units == FormulaUnits::Metric ? field.MetricStart : field.EnglishStart;
}

double FormulaSheet::StoredValue(FormulaField Field) const {
    return m_values[Index(Field)];
}

// A blank text skips parsing and enters the rule as 0. A blank Fraction field becomes 0.1 and a
// blank SPEED2 becomes 1, both Clamped; a blank POLES becomes 2.
FieldEntry FormulaSheet::StoreFieldText(FormulaField Field, std::string_view Text) {
    double value = 0;
    // Only spaces and tabs count as blank.
    if (Text.find_first_not_of(" \t") != std::string_view::npos) {
        // The engine reads the user's notation and answers the default (here
        // NaN) for anything else: such a text is refused, not taken as 0.
        value = TextToFloat(Text, false, std::numeric_limits<double>::quiet_NaN());
        // Every field is a magnitude (a flow, a pressure, a voltage, a speed,
        // an efficiency): a negative entry is refused like a text that is no
        // number, and -0 is taken as 0.
        if (std::isnan(value) || value < 0)
            return FieldEntry::Refused;
        // In round-to-nearest arithmetic, -0.0 + 0.0 gives +0.0 and every other value comes out
        // unchanged. A -0 gets this far because it is not below 0.
        value += 0.0;
    }
    // The None and Poles rules leave this false, so a Poles entry of 3 that is stored as 4 still
    // reports Stored and the window does not beep.
    bool clamped = false;
    switch (FieldInfo(Field).Rule) {
    case FieldRule::None:
        break;
    case FieldRule::Fraction: {
        const double limited = std::clamp(value, LowestFraction, HighestFraction);
        clamped = limited != value;
        value = limited;
        break;
    }
    case FieldRule::Speed:
        // Negatives and NaN were refused above, so only 0 ends here: "0" or a blank speed is
        // stored as 1.
        clamped = !(value > 0);
        value = clamped ? 1 : value;
        break;
    case FieldRule::Poles:
        // E.g. 3 becomes 4, 0.5 becomes 2 and 150 becomes 98.
        value = MotorPoles(value);
        break;
    }
    // Refused texts returned before this point, so the old value stays in place.
    m_values[Index(Field)] = value;
    return clamped ? FieldEntry::Clamped : FieldEntry::Stored;
}

std::string FormulaSheet::FieldText(FormulaField Field) const {
    // Poles are whole numbers after MotorPoles, so showing no decimals loses nothing; every other
    // field shows two.
    const int decimals = FieldInfo(Field).Rule == FieldRule::Poles ? 0 : 2;
    return FloatToText(0, decimals, false, StoredValue(Field));
}

// Chooser 1 is the fan, 2 the pump. Anything else gives -1, which the formulas treat as an unknown
// unit and answer with no value.
int FormulaSheet::PressureUnit(int Chooser) const {
    return (Chooser == 1 || Chooser == 2) ? m_pressureUnits[static_cast<std::size_t>(Chooser - 1)]
                                          : -1;
}

bool FormulaSheet::SetPressureUnit(int Chooser, int Unit) {
    const auto units = PressureUnitTexts(m_units, Chooser);
    // For an unknown chooser the span is empty, so every Unit fails here before Chooser - 1 is
    // used as an index. E.g. SetPressureUnit(3, 0) returns false and changes nothing.
    if (Unit < 0 || static_cast<std::size_t>(Unit) >= units.size())
        return false;
    m_pressureUnits[static_cast<std::size_t>(Chooser - 1)] = Unit;
    return true;
}

// Reads the fields by name rather than through CalculatorInfo's Inputs. m_units chooses English or
// metric for the power and torque formulas. Synchronous speed, slip, Ohm's law and three-phase
// take no units; three-phase reads m_threePhase instead.
FormulaValue FormulaSheet::Evaluate(FormulaCalculator Calculator) const {
    switch (Calculator) {
    case Calc::Fan:
        return FanMotorPower(m_units, Value(F1), Value(FANPRESS), PressureUnit(1), Value(FANEFF1));
    case Calc::Pump:
        return PumpMotorPower(m_units, Value(GPM), Value(PUMPPRES), PressureUnit(2),
                              Value(GRAVITY1), Value(PUMPEFF1));
    case Calc::Rotating:
        return RotatingPower(m_units, Value(TRQ1), Value(SPEED1));
    case Calc::Linear:
        return LinearPower(m_units, Value(TRQ2), Value(VELO));
    case Calc::TorqueFromPower:
        return TorqueFromPower(m_units, Value(HP1), Value(SPEED2));
    case Calc::TorqueFromForce:
        return TorqueFromForce(m_units, Value(FORCE1), Value(RAD));
    case Calc::AverageTorque:
        return AverageAccelerationTorque(m_units, Value(FLT), Value(BDT), Value(LRT));
    case Calc::SynchronousSpeed:
        return SynchronousSpeed(Value(FREQ), Value(POLES));
    case Calc::Slip:
        return MotorSlip(Value(SYNCSPEED), Value(FULLSPEED));
    case Calc::Resistance:
        return OhmsLawResistance(Value(VOLTS), Value(AMPS));
    case Calc::Current:
        return OhmsLawCurrent(Value(VOLTS2), Value(RES1));
    case Calc::Voltage:
        return OhmsLawVoltage(Value(AMPS2), Value(RES2));
    case Calc::ThreePhase:
        return ThreePhaseValue(m_threePhase, Value(VOLT5), Value(CURR5), Value(HP5), Value(PF5),
                               Value(EFF5));
    }
    // Reached only for a value outside the enumerators; the empty result shows as the error text.
    return std::nullopt;
}

std::string_view FormulaSheet::ResultUnit(FormulaCalculator Calculator) const {
    const bool metric = m_units == FormulaUnits::Metric;
    switch (Calculator) {
    case Calc::Fan:
    case Calc::Pump:
    case Calc::Rotating:
    case Calc::Linear:
        return metric ? "kW" : "HP";
    case Calc::TorqueFromPower:
    case Calc::TorqueFromForce:
    case Calc::AverageTorque:
        return metric ? "Nm" : "ft-lbs";
    case Calc::SynchronousSpeed:
        return "RPM";
    case Calc::Slip:
        return "%";
    case Calc::Resistance:
        return "Ohm(s)";
    case Calc::Current:
        return "Amp(s)";
    case Calc::Voltage:
        return "Volt(s)";
    case Calc::ThreePhase:
        // Indexed by the selection's value: HorsePower gives "HP", while Efficiency and
        // PowerFactor give an empty unit, so Calculate appends nothing.
        return ThreePhaseUnits[static_cast<std::size_t>(m_threePhase)];
    }
    return {};
}

FormulaOutcome FormulaSheet::Calculate(FormulaCalculator Calculator) const {
    FormulaOutcome outcome;
    // Worked out from the stored speeds, apart from the result. MotorSlip gives no value on the
    // same comparison, so e.g. 1500 synchronous and 1750 full-load speed yield both the warning
    // and the error text.
    outcome.SlipWarning = Calculator == Calc::Slip && Value(SYNCSPEED) < Value(FULLSPEED);
    const FormulaValue value = Evaluate(Calculator);
    if (!value) {
        // The three-phase label has always shown its error one blank in.
        outcome.Text = Calculator == Calc::ThreePhase ? " " + std::string(FormulaErrorText)
                                                      : std::string(FormulaErrorText);
        return outcome;
    }
    outcome.Succeeded = true;
    outcome.Value = *value;
    // Two decimals in the user's notation, then a blank and the unit. The English starts of 60 Hz
    // and 4 poles give 1800 followed by " RPM".
    outcome.Text = FloatToText(0, 2, false, *value);
    const std::string_view unit = ResultUnit(Calculator);
    if (!unit.empty())
        outcome.Text.append(" ").append(unit);
    return outcome;
}
