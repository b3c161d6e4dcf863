/*
 * Implements the project document: texts are cleaned for the project file, the value setters
 * compare, store, mark modified and signal, and the system order and selection live beside the
 * systems' records, which stay in the engine's project analysis. Adding and removing systems keep
 * three things in step: the records' count, the order vector and the selection. The order's
 * indices follow the records, so removing a record shifts both down. The entry checks read the
 * project's power unit and calculation rules through the document.
 */
#include "app/project_document.h"

#include "app/system_texts.h"
#include "engine/parameter_registry.h"
#include "engine/project_analysis.h"

#include <algorithm>
#include <utility>

// "=", "[" and "]" are dropped, while carriage returns, line feeds and tabs become blanks, so
// "a=b\nc" turns into "ab c"; the text never grows.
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

// Only ASCII letters and digits pass, plus the five signs; any other code point, an accented
// letter too, is refused.
bool IsZipCharacter(char32_t Character) {
    const bool letter =
        (Character >= 'A' && Character <= 'Z') || (Character >= 'a' && Character <= 'z');
    const bool digit = Character >= '0' && Character <= '9';
    return letter || digit || Character == ' ' || Character == '-' || Character == '(' ||
           Character == ')' || Character == '+';
}

// Each byte is tested alone through unsigned char, so every byte of a multibyte UTF-8 character is
// 128 or above and is dropped: such a character vanishes whole.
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
    // Registration runs in the body, after every member (the fields and results too) is
    // constructed and the utility defaults are set.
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
    // A copy is edited so that SetUtility's equality check decides whether anything changed; a
    // parameter UtilityParameterValue does not map leaves the document untouched.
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

// Unlike the user setters, no SetModified here: the setup decides that itself.
void ProjectDocument::ReplaceSettings(const TProjectSettings& Settings) {
    if (Settings == m_values.Settings)
        return;
    m_values.Settings = Settings;
    emit settingsChanged();
}

void ProjectDocument::Replace(const TProjectValues& Values) {
    // The differences are taken before the assignment, after which they would all compare equal.
    // The signals follow only once every part is replaced, so each handler sees the complete new
    // values. The modified flag is left as it is.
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
    // All four signal without a comparison, because FileValues lets the reader write the values
    // directly.
    emit customerChanged();
    emit utilityChanged();
    emit lifeCycleChanged();
    emit settingsChanged();
}

void ProjectDocument::CleanTexts() {
    // The cleaned copy goes through Replace, so only the parts whose texts really changed signal,
    // and the project is not marked modified.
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
    // A Position past the end is clamped to the size and appends.
    m_systemOrder.insert(m_systemOrder.begin() +
                             static_cast<std::ptrdiff_t>(std::min(Position, m_systemOrder.size())),
                         SystemIndex);
    emit systemAdded(SystemIndex);
}

void ProjectDocument::RemoveFromOrder(int SystemIndex) {
    const auto found = std::find(m_systemOrder.begin(), m_systemOrder.end(), SystemIndex);
    if (found == m_systemOrder.end())
        return;
    m_systemOrder.erase(found);
    // The indices above the removed one drop by one, as RemoveSystem shifts the records; removing
    // 1 from {3,1,2} leaves {2,1}.
    for (int& index : m_systemOrder)
        if (index > SystemIndex)
            --index;
    emit systemRemoved(SystemIndex);
}

// Position counts in the order after the erase: moving 1 to 2 in {1,2,3} gives {2,3} and then
// {2,3,1}.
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

void ProjectDocument::SelectSystem(int SystemIndex) {
    if (SystemIndex == m_selectedSystem)
        return;
    m_selectedSystem = SystemIndex;
    emit selectedSystemChanged(SystemIndex);
}

void ProjectDocument::SetModified(bool Modified) {
    // Only a real change signals modifiedChanged.
    if (m_state.ProjectModified == Modified)
        return;
    m_state.ProjectModified = Modified;
    emit modifiedChanged(Modified);
}

// ---- the systems' records ----

int ProjectDocument::SystemCount() const {
    return m_project.SystemCount();
}

bool ProjectDocument::IsSystem(int SystemIndex) const {
    return m_project.IsValidSystemIndex(SystemIndex);
}

const TZelEnergySystemAnalysis* ProjectDocument::System(int SystemIndex) const {
    return m_project.SystemAnalysis(SystemIndex);
}

std::string ProjectDocument::SystemTitle(int SystemIndex) const {
    return GetSystemTitle(m_project, SystemIndex);
}

bool ProjectDocument::PowerInKw() const {
    return m_project.Power_Kw_Selected();
}

TZelCompatibilityMode ProjectDocument::CalculationRules() const {
    return m_project.CompatibilityMode();
}

bool ProjectDocument::StoreSystem(int SystemIndex, const TZelEnergySystem& Record) {
    TZelEnergySystemAnalysis* system = m_project.SystemAnalysis(SystemIndex);
    if (system == nullptr)
        return false;
    // IsEqual reports through compared whether it could compare; the record counts as equal only
    // when both are true.
    bool compared = false;
    if (system->IsEqual(compared, &Record) && compared)
        return false;
    bool cloned = false;
    system->Clone(cloned, &Record);
    // A failed clone returns before SetModified and the signal.
    if (!cloned)
        return false;
    SetModified(true);
    emit systemEdited(SystemIndex);
    return true;
}

int ProjectDocument::AddSystem(const TZelEnergySystem& Record,
                               const std::function<std::size_t(int SystemIndex)>& Position) {
    const int count = m_project.SystemCount();
    if (count >= MaxSystemCount)
        return 0;
    const int previousSelection = m_selectedSystem;
    // Indices are 1-based, so the new system is count + 1. The count is raised and the system
    // selected before cloning so that its slot exists.
    const int index = count + 1;
    m_project.SetSystemCount(index);
    SelectSystem(index);
    TZelEnergySystemAnalysis& system = *m_project.SystemAnalysis(index);
    bool cloned = false;
    system.Clone(cloned, &Record);
    bool compared = false;
    // The stored record is read back and compared; on any failure the count and the selection are
    // undone, and selectedSystemChanged then signals twice.
    if (!cloned || !system.IsEqual(compared, &Record) || !compared) {
        // Nothing half-added stays behind: no count without a place in the order.
        m_project.SetSystemCount(count);
        SelectSystem(previousSelection);
        return 0;
    }
    // Position is asked only once the record is stored and checked.
    InsertSystem(Position(index), index);
    SetModified(true);
    return index;
}

bool ProjectDocument::RemoveSystem(int SystemIndex) {
    const int count = m_project.SystemCount();
    if (SystemIndex < 1 || SystemIndex > count)
        return false;
    // Each later record is cloned one slot down, and the clone's result is not checked. Removing 2
    // of 3 copies 3 into 2, the count becomes 2, a selection of 3 becomes 2, and slot 3 gets the
    // defaults.
    for (int c = SystemIndex + 1; c <= count; ++c) {
        bool ok = false;
        m_project.SystemAnalysis(c - 1)->Clone(ok, m_project.SystemAnalysis(c));
    }
    m_project.SetSystemCount(count - 1);
    RemoveFromOrder(SystemIndex);
    // With the only system removed, count - 1 is 0, so the selection becomes none.
    if (m_selectedSystem > count - 1)
        SelectSystem(count - 1);
    DefaultSystem(*m_project.SystemAnalysis(count));
    // The project lost a system: it has to be saved again.
    SetModified(true);
    return true;
}

// Neither the project is marked modified nor are the slots beyond system 1 reset.
void ProjectDocument::MakeSingleSystem() {
    m_project.SetSystemCount(1);
    SelectSystem(1);
    ResetSystemOrder({1});
}

void ProjectDocument::NameUtilityInSystems() {
    for (int i = 1; i <= m_project.SystemCount(); ++i)
        m_project.SystemAnalysis(i)->SetUtility_Name(m_values.Utility.Name);
}

void ProjectDocument::ApplyUtility(int SystemIndex) {
    const TUtilityValues& u = m_values.Utility;
    // The incentive is project-wide, set even when SystemIndex has no system: yearly maps to
    // interval 0, otherwise 1.
    m_project.SetUtility_IncentiveRebateInterval(u.IncentiveYearly ? 0 : 1);
    m_project.SetUtility_Rebate(u.ProjectRebate);
    TZelEnergySystemAnalysis* system = m_project.SystemAnalysis(SystemIndex);
    if (system == nullptr)
        return;
    system->SetAlternate_Rate(u.AlternateRate);
    system->SetDemand_Charge(u.DemandCharge);
    system->SetDemand_Rebate(u.DemandRebate);
    system->setDemandUnit(static_cast<std::int32_t>(u.DemandUnit));
    system->SetUtility_Rate(u.Rate);
}

void ProjectDocument::ResetFlowControl(int SystemIndex) {
    // An index without a slot changes nothing.
    if (TZelEnergySystemAnalysis* system = m_project.SystemAnalysis(SystemIndex))
        system->SetFlow_Control(FlowControlAcrossTheLine);
}

// ---- what a number field accepts ----

std::string ProjectDocument::ParameterTitle(int Parameter) const {
    return m_registry.PrmTitle(Parameter);
}

int ProjectDocument::ParameterDecimals(int Parameter) const {
    return m_registry.PrmDecimals(Parameter);
}

float ProjectDocument::EntryMaximum(int Parameter, int IncentivePer) const {
    // The limit depends on this project's power unit and calculation rules, so one parameter can
    // have different maxima in different projects.
    return ::EntryMaximum(m_registry, Parameter, PowerInKw(), CalculationRules(), IncentivePer);
}

NumberEntryCheck ProjectDocument::CheckEntry(int Parameter, const std::string& Text,
                                             int IncentivePer) const {
    return CheckNumberEntry(m_registry, Parameter, Text, EntryMaximum(Parameter, IncentivePer));
}
