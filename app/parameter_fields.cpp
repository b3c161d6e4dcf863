/*
 * Maps each parameter number to its window and object name, and routes every parameter's text
 * through one slot per number. ParameterFields starts with each slot pointing at its own memory
 * field. bind swaps a window's edit in after copying the current text over, and release copies the
 * texts back and repoints the slots at memory. Reading goes slot, text, ReadNumberEntry. Showing
 * goes from a value through the registry's PrmText into the slot, so the registry's number and the
 * field's text change separately except in setValue.
 */
#include "app/parameter_fields.h"

#include "app/number_entry.h"
#include "engine/efficiency.h"
#include "engine/text_routines.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

constexpr int kDriveEfficiency = Prm(TParameter::DriveEfficiency);
// Together with the drive efficiency, parameters 38..41 and 42..91 make up the setup dialog's
// share of the numbers; formOfParameter tests them as the one range 38..91.
constexpr int kFirstCarbonFactor = 38;
constexpr int kLastCarbonFactor = 41;
constexpr int kLastCurvePoint = 91;

// The editable curve whose points include parameter number, and the point's flow percent.
std::optional<std::pair<TEfficiencyType, int>> curvePointOf(int number) {
    // Only the five editable curves are searched, since the drive has a single parameter named
    // separately. Points run from 100 percent down in steps of 10, so offset 2 from a curve's
    // first parameter is its 80 percent point.
    for (TEfficiencyType type :
         {vetOutletDamper, vetInletVane, vetThrottlingValve, vetCustom1, vetCustom2}) {
        const int first = EfficiencyTypeInfo(type).FirstParameter;
        if (number >= first && number < first + FlowPointCount)
            return std::pair{type, 100 - 10 * (number - first)};
    }
    return std::nullopt;
}

} // namespace

ParameterForm formOfParameter(int number) {
    if (number < 1 || number > ParameterCount)
        return ParameterForm::None;
    // Every number in 1..ParameterCount that is neither the drive efficiency nor in 38..91 belongs
    // to the estimator.
    if (number == kDriveEfficiency || (number >= kFirstCarbonFactor && number <= kLastCurvePoint))
        return ParameterForm::Setup;
    return ParameterForm::Estimator;
}

std::string parameterFieldName(int number) {
    switch (formOfParameter(number)) {
    case ParameterForm::None:
        return {};
    case ParameterForm::Estimator: {
        char name[8];
        // %.2d pads to two digits, so 8 gives "A108" and 97 gives "A197"; four characters and the
        // terminator fit the buffer.
        std::snprintf(name, sizeof name, "A1%.2d", number);
        return name;
    }
    case ParameterForm::Setup:
        break;
    }
    if (number == kDriveEfficiency)
        return EfficiencyEditName(vetVariableSpeedDrive, 100);
    // Below the curve points only the factors 38..41 remain; a number the factor table does not
    // list gets an empty name.
    if (number <= kLastCarbonFactor) {
        for (const TCarbonFactorInfo& factor : CarbonFactors())
            if (factor.Parameter == number)
                return factor.EditName;
        return {};
    }
    if (const auto point = curvePointOf(number))
        return EfficiencyEditName(point->first, point->second);
    return {};
}

ParameterFields::ParameterFields(TParameterRegistry& registry) : m_registry(registry) {
    // Every slot starts at its own memory field, so field() never returns nullptr for
    // 1..ParameterCount and reads work before any window exists; slot 0 stays null.
    for (int n = 1; n <= ParameterCount; ++n)
        m_bound[static_cast<std::size_t>(n)] = &m_memory[static_cast<std::size_t>(n)];
}

bool ParameterFields::bind(ParameterForm form, int number, ParameterField* field) {
    if (!inRange(number) || field == nullptr || form == ParameterForm::None ||
        formOfParameter(number) != form)
        return false;
    // A reference to the slot itself, so the assignment below rebinds it.
    ParameterField*& bound = m_bound[static_cast<std::size_t>(number)];
    // Rebinding the same field keeps its text; a new field inherits what the previous one, memory
    // or another edit, held, so no text is lost in the swap.
    if (bound != field)
        field->setText(bound->text());
    bound = field;
    return true;
}

void ParameterFields::release(ParameterForm form) {
    for (int n = 1; n <= ParameterCount; ++n) {
        if (formOfParameter(n) != form)
            continue;
        const auto i = static_cast<std::size_t>(n);
        // Only slots held by a window field are touched, and the text is copied before the slot is
        // repointed, while the window field still exists.
        if (m_bound[i] != &m_memory[i]) {
            m_memory[i].setText(m_bound[i]->text());
            m_bound[i] = &m_memory[i];
        }
    }
}

ParameterField* ParameterFields::field(int number) const {
    return inRange(number) ? m_bound[static_cast<std::size_t>(number)] : nullptr;
}

bool ParameterFields::isInMemory(int number) const {
    return inRange(number) &&
           m_bound[static_cast<std::size_t>(number)] == &m_memory[static_cast<std::size_t>(number)];
}

std::string ParameterFields::text(int number, const std::string& fallback) const {
    const ParameterField* f = field(number);
    return f != nullptr ? f->text() : fallback;
}

std::optional<double> ParameterFields::entry(int number) const {
    const ParameterField* f = field(number);
    // Unlike text(), an unbound number gives no value rather than a fallback; number() supplies
    // the fallback on top of this.
    return f != nullptr ? ReadNumberEntry(f->text()) : std::nullopt;
}

double ParameterFields::number(int number, double fallback) const {
    return entry(number).value_or(fallback);
}

void ParameterFields::showValue(int number, float value) {
    if (ParameterField* f = field(number))
        f->setText(m_registry.PrmText(number, value));
}

void ParameterFields::showCurrent(int number) {
    showValue(number, m_registry.PrmValue(number));
}

void ParameterFields::showDefault(int number) {
    if (ParameterField* f = field(number))
        f->setText(m_registry.PrmDefaultText(number));
}

void ParameterFields::showFlowDefault(int number, int applicationIndex) {
    // FlowDefault gives no value outside the duty-cycle points or applications it knows; then the
    // field keeps its text.
    if (const std::optional<float> value =
            TParameterRegistry::FlowDefault(number, applicationIndex))
        showValue(number, *value);
}

void ParameterFields::setValue(int number, float value) {
    // Unlike showValue, this also changes the registry's value.
    m_registry.SetPrmValue(number, value);
    showValue(number, value);
}
