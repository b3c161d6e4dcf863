// The number fields of the parameters: which window holds each one, its object
// name, the field it is bound to and how its text becomes a number.
//
// Every parameter has a field in memory until a window hands over its own:
// the estimator and the setup dialog bind their edits by parameter number when
// they are built and release them when they close, each field taking over the
// text of the one it replaces. So the command-line tool and the tests work the
// same fields without any window. Texts are read with the locale's separators
// (ReadNumberEntry); the registry keeps the numbers.
#pragma once

#include "engine/parameter_registry.h"

#include <array>
#include <optional>
#include <string>

// The windows that hold parameter fields.
enum class ParameterForm { None, Estimator, Setup };

// The window of parameter 1..97: the setup dialog for the drive efficiency
// (11), the CO2 factors (38..41) and the curve points (42..91), the estimator
// for the rest; None for any other number.
ParameterForm formOfParameter(int number);

// The object name of a parameter's field: "A1" and the number in two digits in
// the estimator (8 -> "A108"), the curve and factor names of the setup
// ("VfdE100", "CfpLbs1", "DE70"); "" for a number outside 1..97.
std::string parameterFieldName(int number);

// A text field a parameter is shown in.
class ParameterField {
public:
    virtual ~ParameterField() = default;
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
};

class MemoryParameterField final : public ParameterField {
public:
    std::string text() const override { return m_text; }
    void setText(const std::string& text) override { m_text = text; }

private:
    std::string m_text;
};

class ParameterFields {
public:
    explicit ParameterFields(TParameterRegistry& registry);
    ParameterFields(const ParameterFields&) = delete;
    ParameterFields& operator=(const ParameterFields&) = delete;

    // A field of window form shows parameter number from now on and takes over
    // the text of the field it replaces. A number outside 1..97, a parameter
    // of another window (whose closing would not hand it back) or no field
    // binds nothing: false.
    bool bind(ParameterForm form, int number, ParameterField* field);
    // The fields of form go back to memory with the texts they hold: the
    // window is closing and its fields go with it.
    void release(ParameterForm form);
    // The field of parameter 1..97 (a window's or the one in memory), else nullptr.
    ParameterField* field(int number) const;
    bool isInMemory(int number) const;

    // The field's text; fallback for a number outside 1..97.
    std::string text(int number, const std::string& fallback) const;
    // The field's number read with the locale's rules; fallback when the text is
    // no number (or empty) or the parameter number is outside 1..97.
    double number(int number, double fallback) const;
    // What leaving the field makes of its text: the number it holds, nothing
    // when it holds none. A text that is no number never reaches a value.
    std::optional<double> entry(int number) const;

    // The field shows value with the parameter's decimals; the registry's value stays.
    void showValue(int number, float value);
    void showCurrent(int number);
    void showDefault(int number);
    // The duty-cycle point's default for application 1..3 (parameters 16..35 only).
    void showFlowDefault(int number, int applicationIndex);
    // The registry takes value and the field shows it.
    void setValue(int number, float value);

private:
    static bool inRange(int number) { return number >= 1 && number <= ParameterCount; }

    TParameterRegistry& m_registry;
    std::array<MemoryParameterField, ParameterCount + 1> m_memory; // index 0 unused
    std::array<ParameterField*, ParameterCount + 1> m_bound{};
};
