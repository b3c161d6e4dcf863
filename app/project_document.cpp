#include "app/project_document.h"

#include "engine/parameter_registry.h"

#include <algorithm>
#include <utility>

std::string CleanFieldText(const std::string& Text) {
    std::string clean;
    clean.reserve(Text.size());
    for (char c : Text) {
        if (c == '=' || c == '[' || c == ']')
            continue;
        clean += (c == '\r' || c == '\n' || c == '\t') ? ' ' : c;
    }
    return clean;
}

bool IsZipCharacter(char32_t Character) {
    const bool letter =
        (Character >= 'A' && Character <= 'Z') || (Character >= 'a' && Character <= 'z');
    const bool digit = Character >= '0' && Character <= '9';
    return letter || digit || Character == ' ' || Character == '-' || Character == '(' ||
           Character == ')' || Character == '+';
}

std::string CleanZipText(const std::string& Text) {
    std::string clean;
    for (char c : Text)
        if (IsZipCharacter(static_cast<unsigned char>(c)))
            clean += c;
    return clean;
}

ProjectDocument::ProjectDocument(AppContext& app, TPrmErrorHandler onRegistrationError,
                                 QObject* parent)
    : QObject(parent), m_registry(std::move(onRegistrationError)), m_fields(m_registry),
      m_results(app) {
    m_values.Utility = DefaultUtility();
    m_registry.RegisterAll();
}

TUtilityValues ProjectDocument::DefaultUtility() {
    return DefaultUtilityValues();
}

void ProjectDocument::SetCustomer(const TCustomerValues& Customer) {
    if (Customer == m_values.Customer)
        return;
    m_values.Customer = Customer;
    SetModified(true);
    emit customerChanged();
}

void ProjectDocument::SetUtility(const TUtilityValues& Utility) {
    if (Utility == m_values.Utility)
        return;
    m_values.Utility = Utility;
    SetModified(true);
    emit utilityChanged();
}

void ProjectDocument::SetUtilityParameter(int Parameter, float Value) {
    TUtilityValues utility = m_values.Utility;
    if (float* value = UtilityParameterValue(utility, Parameter)) {
        *value = Value;
        SetUtility(utility);
    }
}

void ProjectDocument::SetLifeCycle(const TLifeCycleInputs& LifeCycle) {
    if (LifeCycle == m_values.LifeCycle)
        return;
    m_values.LifeCycle = LifeCycle;
    SetModified(true);
    emit lifeCycleChanged();
}

void ProjectDocument::ReplaceSettings(const TProjectSettings& Settings) {
    if (Settings == m_values.Settings)
        return;
    m_values.Settings = Settings;
    emit settingsChanged();
}

void ProjectDocument::Replace(const TProjectValues& Values) {
    const bool customer = Values.Customer != m_values.Customer;
    const bool utility = Values.Utility != m_values.Utility;
    const bool lifeCycle = Values.LifeCycle != m_values.LifeCycle;
    const bool settings = Values.Settings != m_values.Settings;
    m_values = Values;
    if (customer)
        emit customerChanged();
    if (utility)
        emit utilityChanged();
    if (lifeCycle)
        emit lifeCycleChanged();
    if (settings)
        emit settingsChanged();
}

void ProjectDocument::Loaded() {
    emit customerChanged();
    emit utilityChanged();
    emit lifeCycleChanged();
    emit settingsChanged();
}

void ProjectDocument::CleanTexts() {
    TProjectValues clean = m_values;
    TCustomerValues& c = clean.Customer;
    for (std::string* text :
         {&c.ProjectName, &c.Contact, &c.Company, &c.Title, &c.Address, &c.City, &c.State,
          &c.Country, &c.AreaCode, &c.Telephone, &c.Fax, &c.Email, &clean.Utility.Name})
        *text = CleanFieldText(*text);
    c.Zip = CleanZipText(c.Zip);
    Replace(clean);
}

void ProjectDocument::ResetSystemOrder(std::vector<int> Order) {
    m_systemOrder = std::move(Order);
    emit systemsReset();
}

void ProjectDocument::InsertSystem(std::size_t Position, int SystemIndex) {
    m_systemOrder.insert(m_systemOrder.begin() +
                             static_cast<std::ptrdiff_t>(std::min(Position, m_systemOrder.size())),
                         SystemIndex);
    emit systemAdded(SystemIndex);
}

void ProjectDocument::RemoveSystem(int SystemIndex) {
    const auto found = std::find(m_systemOrder.begin(), m_systemOrder.end(), SystemIndex);
    if (found == m_systemOrder.end())
        return;
    m_systemOrder.erase(found);
    for (int& index : m_systemOrder)
        if (index > SystemIndex)
            --index;
    emit systemRemoved(SystemIndex);
}

void ProjectDocument::MoveSystem(int SystemIndex, std::size_t Position) {
    const auto found = std::find(m_systemOrder.begin(), m_systemOrder.end(), SystemIndex);
    if (found == m_systemOrder.end())
        return;
    m_systemOrder.erase(found);
    m_systemOrder.insert(m_systemOrder.begin() +
                             static_cast<std::ptrdiff_t>(std::min(Position, m_systemOrder.size())),
                         SystemIndex);
    emit systemMoved(SystemIndex);
}

void ProjectDocument::SystemEdited(int SystemIndex) {
    emit systemEdited(SystemIndex);
}

void ProjectDocument::SelectSystem(int SystemIndex) {
    if (SystemIndex == m_selectedSystem)
        return;
    m_selectedSystem = SystemIndex;
    emit selectedSystemChanged(SystemIndex);
}

void ProjectDocument::SetModified(bool Modified) {
    if (m_state.ProjectModified == Modified)
        return;
    m_state.ProjectModified = Modified;
    emit modifiedChanged(Modified);
}
