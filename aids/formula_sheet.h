// What one useful-formula window knows without its widgets: the input fields
// with their stored values, the pressure-unit and three-phase selections, and
// the thirteen calculators that turn the stored values into result texts.
//
// A window hands the text of an edited field to StoreFieldText (which clamps
// efficiencies and speeds and applies the poles rule), runs the field's
// calculator with Calculate, shows the answer in the calculator's result label
// and then rewrites every field from FieldText.
#pragma once

#include "aids/formulas.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

// The input fields; their names are the edits' object names.
enum class FormulaField {
    F1,
    FANPRESS,
    FANEFF1,
    GPM,
    PUMPPRES,
    GRAVITY1,
    PUMPEFF1,
    TRQ1,
    SPEED1,
    TRQ2,
    VELO,
    HP1,
    SPEED2,
    FORCE1,
    RAD,
    FLT,
    BDT,
    LRT,
    FREQ,
    POLES,
    SYNCSPEED,
    FULLSPEED,
    VOLTS,
    AMPS,
    VOLTS2,
    RES1,
    AMPS2,
    RES2,
    VOLT5,
    CURR5,
    HP5,
    PF5,
    EFF5,
};
inline constexpr int FormulaFieldCount = 33;

enum class FormulaCalculator {
    Fan,
    Pump,
    Rotating,
    Linear,
    TorqueFromPower,
    TorqueFromForce,
    AverageTorque,
    SynchronousSpeed,
    Slip,
    Resistance,
    Current,
    Voltage,
    ThreePhase,
};
inline constexpr int FormulaCalculatorCount = 13;

// The order in which showing a window runs the calculators.
inline constexpr std::array<FormulaCalculator, FormulaCalculatorCount> ShowOrder = {
    FormulaCalculator::Fan,
    FormulaCalculator::Pump,
    FormulaCalculator::Linear,
    FormulaCalculator::Rotating,
    FormulaCalculator::TorqueFromPower,
    FormulaCalculator::TorqueFromForce,
    FormulaCalculator::AverageTorque,
    FormulaCalculator::SynchronousSpeed,
    FormulaCalculator::Slip,
    FormulaCalculator::Resistance,
    FormulaCalculator::Current,
    FormulaCalculator::Voltage,
    FormulaCalculator::ThreePhase,
};

// What entering a value into a field does besides storing it.
enum class FieldRule {
    None,
    Fraction, // efficiency or power factor: 0.1 .. 1, clamped with a beep
    Speed,    // a divisor speed: not above 0 becomes 1, with a beep
    Poles,    // MotorPoles, without a beep; shown without decimals
};

struct FormulaFieldInfo {
    FormulaField Field;
    std::string_view Name;    // object name of the edit
    std::string_view Caption; // text of its label
    std::string_view EnglishUnit;
    std::string_view MetricUnit; // empty: no unit text beside the edit
    double EnglishStart;
    double MetricStart;
    int MaxLength; // characters the user can type
    FieldRule Rule;
    FormulaCalculator Calculator; // the calculator that runs when the field is left
};

struct FormulaCalculatorInfo {
    FormulaCalculator Calculator;
    std::string_view Title;      // caption of its group
    std::string_view ResultName; // object name of its result label
    int Page;                    // 0 .. 4
    std::span<const FormulaField> Inputs;
};

inline constexpr int FormulaPageCount = 5;

const FormulaFieldInfo& FieldInfo(FormulaField Field);
const FormulaCalculatorInfo& CalculatorInfo(FormulaCalculator Calculator);

// Page captions, window titles and the choosers' item texts.
std::string_view PageCaption(FormulaUnits Units, int Page);
std::string_view FormulasWindowTitle(FormulaUnits Units);
// Chooser 1 is the fan's pressure unit, 2 the pump's; item order is the index
// the formulas take.
std::span<const std::string_view> PressureUnitTexts(FormulaUnits Units, int Chooser);
std::span<const std::string_view> ThreePhaseSelectionTexts();
// The three-phase inputs a selection uses; the voltage is always one of them.
bool ThreePhaseUsesInput(ThreePhaseSelection Selection, FormulaField Field);

inline constexpr std::string_view FormulaErrorText = "Error!";
inline constexpr std::string_view SlipWarningText =
    "Synchronous Speed must to be greater or equal to Full Load RPM.";

// What storing a field's text did.
enum class FieldEntry {
    Stored,
    Clamped, // the rule changed the value: the window beeps
    Refused, // the text is no number, or a negative one: the stored value stays, the field is
             // marked
};

struct FormulaOutcome {
    std::string Text;         // for the result label
    double Value = 0;         // the number behind Text
    bool Succeeded = false;   // false: Text is the error text
    bool SlipWarning = false; // show SlipWarningText
};

class FormulaSheet {
public:
    // The stored values start at the window's start values, both pressure
    // choosers at their first unit and the three-phase selection at "Amperes".
    explicit FormulaSheet(FormulaUnits Units);

    FormulaUnits Units() const { return m_units; }

    double StoredValue(FormulaField Field) const;
    // Reads a field's text in the user's notation (an empty text counts as 0)
    // into its stored value, after the field's rule. A text that is no number
    // changes nothing.
    FieldEntry StoreFieldText(FormulaField Field, std::string_view Text);
    // The stored value as the field shows it: two decimals in the user's
    // notation, the poles without decimals.
    std::string FieldText(FormulaField Field) const;

    int PressureUnit(int Chooser) const;
    // False, and nothing changes, for an unknown chooser or unit.
    bool SetPressureUnit(int Chooser, int Unit);

    ThreePhaseSelection ThreePhase() const { return m_threePhase; }
    void SetThreePhase(ThreePhaseSelection Selection) { m_threePhase = Selection; }

    // The result of a calculator from the stored values.
    FormulaOutcome Calculate(FormulaCalculator Calculator) const;

private:
    FormulaValue Evaluate(FormulaCalculator Calculator) const;
    std::string_view ResultUnit(FormulaCalculator Calculator) const;
    double Value(FormulaField Field) const { return StoredValue(Field); }

    FormulaUnits m_units;
    std::array<double, FormulaFieldCount> m_values{};
    std::array<int, 2> m_pressureUnits{};
    ThreePhaseSelection m_threePhase = ThreePhaseSelection::Amperes;
};
