/*
 * Edits the systems of the active project and calculates them. Estimator fields are committed into
 * the parameter registry (CommitFields), copied with the utility into the engine's EditSystem
 * (FillEditSystem), then stored into or compared with a document system; LoadRecord goes the other
 * way. Changes run through storeAndCalculate, which stores and calculates inside one initialise
 * batch and then hands the stored system to ShowSystemResults. The tree's Order groups systems by
 * category, and BuildSystemOrder copies it into the state's SystemOrder after every reorder.
 */
#include "app/project_systems.h"

#include "app/project_session.h"
#include "engine/debug_log.h"
#include "engine/text_routines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// The duty-cycle fields: time of point p is parameter 15 + p, flow 25 + p.
constexpr int kFirstTimeParameter = Prm(TParameter::FirstFlowTime);
constexpr int kFirstFlowParameter = Prm(TParameter::FirstFlowPercent);
// Registry indices of the operating-hours fields and the unit count, read by FillEditSystem and
// written by LoadRecord.
constexpr int kHoursPerDay = Prm(TParameter::HoursPerDay);
constexpr int kDaysPerWeek = Prm(TParameter::DaysPerWeek);
constexpr int kWeeksPerYear = Prm(TParameter::WeeksPerYear);
constexpr int kNumberOfSystems = Prm(TParameter::NumberOfSystems);
constexpr int kHoursPerYear = Prm(TParameter::HoursPerYear);

// Points are 1-based: point 1 is the first parameter itself, and point 3 is two past it.
int TimeParameter(int point) {
    return kFirstTimeParameter + point - 1;
}
int FlowParameter(int point) {
    return kFirstFlowParameter + point - 1;
}

// Clamps into the 16-bit range before narrowing, so -5 becomes 0 and 70000 becomes 65535 instead
// of wrapping.
std::uint16_t Word(std::int32_t value) {
    return static_cast<std::uint16_t>(std::clamp<std::int32_t>(value, 0, 65535));
}

// An integer field as the duty-cycle check reads it: a text that is no number counts as 0.
int FieldInteger(const ParameterFields& fields, int parameter) {
    const std::optional<double> value = fields.entry(parameter);
    // lround rounds halves away from zero, so a field of 49.5 counts as 50.
    return value ? static_cast<int>(std::lround(*value)) : 0;
}

} // namespace

int SystemEditorValues::FlowControlFor(int Type) const {
    // Any type but fan or pump is across the line. The fan or pump choice is returned as held,
    // even when it is negative for nothing chosen.
    if (Type == ApplicationFan)
        return FanFlowControl;
    if (Type == ApplicationPump)
        return PumpFlowControl;
    return FlowControlAcrossTheLine;
}

DutyCycleCheck CheckDutyCycleTable(const std::array<int, FlowPointCount>& Flows,
                                   const std::array<int, FlowPointCount>& Times,
                                   const std::array<bool, FlowPointCount>& AlternateRate) {
    DutyCycleCheck check;
    check.Flows = Flows;
    check.Times = Times;
    // Two points may share a flow only when one is on the normal and the other
    // on the alternate rate; points without flow are never duplicates.
    for (std::size_t i = 0; i < Flows.size() && !check.Duplicate; ++i) {
        if (Flows[i] <= 0)
            continue;
        // The outer loop stops at the first duplicate. Flows {50, 50} on the same rate set
        // Duplicate, while {50, 50} with one point on the alternate rate do not.
        for (std::size_t j = 0; j < Flows.size(); ++j)
            if (j != i && Flows[j] == Flows[i] && AlternateRate[j] == AlternateRate[i]) {
                check.Duplicate = true;
                break;
            }
    }
    // Total sums every point's time, including points without flow; ValidateDutyCycle accepts only
    // a total of 100.
    for (int time : Times)
        check.Total += time;
    return check;
}

std::string AnalysisLogFolder(FolderRules Rules,
                              const std::function<std::string(const char*)>& Environment) {
    // On Windows, LOCALAPPDATA is tried first, then the profile's AppData\Local. An empty result
    // means neither variable was set, and the caller falls back.
    if (Rules == FolderRules::Windows) {
        if (const std::string local = Environment("LOCALAPPDATA"); !local.empty())
            return local + "\\Pennarow";
        if (const std::string profile = Environment("USERPROFILE"); !profile.empty())
            return profile + "\\AppData\\Local\\Pennarow";
        return {};
    }
    // A relative XDG_STATE_HOME is invalid and ignored.
    if (const std::string state = Environment("XDG_STATE_HOME"); state.starts_with('/'))
        return state + "/pennarow";
    // Without an absolute XDG_STATE_HOME, the XDG default under HOME is used.
    if (const std::string home = Environment("HOME"); !home.empty())
        return home + "/.local/state/pennarow";
    return {};
}

std::string AnalysisLogFileName(const std::string& ProgramPath) {
    namespace fs = std::filesystem;
    // Keeps only the file name of the debug log's name; the folder becomes the per-user one chosen
    // below.
    const std::string name = fs::path(DebugLogFileName(ProgramPath, "")).filename().string();
#ifdef _WIN32
    constexpr FolderRules rules = FolderRules::Windows;
#else
    constexpr FolderRules rules = FolderRules::Xdg;
#endif
    fs::path folder = AnalysisLogFolder(rules, [](const char* variable) {
        // An unset variable's null from getenv becomes an empty string, which AnalysisLogFolder
        // treats as unset.
        const char* value = std::getenv(variable);
        return std::string(value != nullptr ? value : "");
    });
    // With no usable variables, the system's temporary folder is used.
    if (folder.empty())
        folder = fs::temp_directory_path();
    std::error_code ignored;
    // Creation errors are ignored, so the path is returned whether or not the folder could be
    // made.
    fs::create_directories(folder, ignored);
    return (folder / name).string();
}

std::string CustomerAddressBlock(const TCustomerValues& Customer) {
    std::string block;
    // Each non-empty line is appended with a newline separator. City gates the last line, so State
    // and Zip without a City are left out; "Springfield", "IL", "62701" give "Springfield, IL
    // 62701".
    for (const std::string* line :
         {&Customer.Contact, &Customer.Title, &Customer.Company, &Customer.Address})
        if (!line->empty())
            AppendText(block, *line, "\n");
    if (!Customer.City.empty())
        AppendText(block, Customer.City + ", " + Customer.State + " " + Customer.Zip, "\n");
    return block;
}

ProjectSystems::ProjectSystems(AppContext& App) : m_app(App) {}

int ProjectSystems::SystemCount() const {
    return m_app.Document.SystemCount();
}

// ---- the tree's order ----

int ProjectSystems::SystemCategory(int ApplicationType) {
    // Maps fan and pump to their tree categories and any other type to -1; CategoryApplicationType
    // maps back.
    if (ApplicationType == ApplicationFan)
        return CategoryFan;
    if (ApplicationType == ApplicationPump)
        return CategoryPump;
    return -1;
}

int ProjectSystems::CategoryApplicationType(int Category) {
    if (Category == CategoryFan)
        return ApplicationFan;
    if (Category == CategoryPump)
        return ApplicationPump;
    return -1;
}

// Gives -1 both for an index that is no system and for a system of neither type.
int ProjectSystems::CategoryOf(int SystemIndex) const {
    const ProjectDocument& document = m_app.Document;
    if (!document.IsSystem(SystemIndex))
        return -1;
    return SystemCategory(document.System(SystemIndex)->Application_Type());
}

std::string ProjectSystems::NewSystemName() const {
    // Starts at count + 1 and counts up past names in use. With 2 systems named "System 3" and
    // "A", "System 3" is taken and "System 4" is returned; at most count names can be taken, so
    // the loop ends.
    for (int number = SystemCount() + 1;; ++number) {
        const std::string name = "System " + std::to_string(number);
        bool taken = false;
        for (int i = 1; i <= SystemCount() && !taken; ++i)
            taken = m_app.Document.System(i)->Application_Description() == name;
        if (!taken)
            return name;
    }
}

// A system without a category ranks after every category, at CategoryCount, so the stable sort
// puts it last.
int ProjectSystems::Rank(int SystemIndex) const {
    const int category = CategoryOf(SystemIndex);
    return category < 0 ? CategoryCount : category;
}

// Counts the systems in Order, other than SystemIndex itself, up to the first of a later rank.
// That count is the position just after SystemIndex's category: order fan, fan, pump with a new
// fan gives 2.
std::size_t ProjectSystems::CategoryEnd(int SystemIndex) const {
    const int rank = Rank(SystemIndex);
    std::size_t place = 0;
    for (const int index : Order()) {
        if (index == SystemIndex)
            continue;
        if (Rank(index) > rank)
            break;
        ++place;
    }
    return place;
}

void ProjectSystems::Rebuild() {
    const int count = SystemCount();
    std::vector<int> order;
    std::vector<bool> seen(static_cast<std::size_t>(count) + 1, false);
    for (int i = 1; i <= count; ++i) {
        // The stored SystemOrder is taken only while it lists valid, distinct indices, and the
        // first bad entry stops the scan.
        const int index = m_app.Document.state().SystemOrder[static_cast<std::size_t>(i)];
        if (index < 1 || index > count || seen[static_cast<std::size_t>(index)])
            break;
        seen[static_cast<std::size_t>(index)] = true;
        order.push_back(index);
    }
    // Anything short of a full permutation is dropped for 1..count. For three systems, {2, 2, 1}
    // stops at the second 2 and falls back to {1, 2, 3}.
    if (static_cast<int>(order.size()) != count) {
        order.clear();
        for (int i = 1; i <= count; ++i)
            order.push_back(i);
    }
    // Category by category, each keeping the order it had.
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return Rank(a) < Rank(b); });
    m_app.Document.ResetSystemOrder(std::move(order));
    BuildSystemOrder();
}

std::vector<int> ProjectSystems::CategorySystems(int Category) const {
    std::vector<int> systems;
    for (int index : Order())
        if (CategoryOf(index) == Category)
            systems.push_back(index);
    return systems;
}

std::string ProjectSystems::ProjectTitle() const {
    const std::string& name = m_app.Document.Customer().ProjectName;
    return name.empty() ? std::string("Project: <No Name>") : name;
}

void ProjectSystems::BuildSystemOrder() {
    auto& order = m_app.Document.state().SystemOrder;
    // Unused slots stay 0. Slot 0 is never set, since the array is used from 1.
    order.fill(0);
    // A single-system project always lists system 1, whatever the tree holds.
    if (!IsMultiSystem()) {
        order[1] = 1;
        return;
    }
    const std::vector<int>& tree = Order();
    // Copies the tree's order, cut to the array's size less the unused slot 0.
    for (std::size_t i = 0; i < tree.size() && i + 1 < order.size(); ++i)
        order[i + 1] = tree[i];
}

// ---- checks ----

ProjectSystems::Defined ProjectSystems::CheckSystemsDefined(DefinedCheck Mode) {
    // Only a multi-system project without systems counts as undefined; single-system projects
    // always pass.
    if (!IsMultiSystem() || SystemCount() > 0)
        return Defined::Yes;
    if (Mode == DefinedCheck::Notify)
        m_app.Messages.Show(SystemMessages::NoneDefined, MessageIcon::Information,
                            MessageButtons::Ok);
    // In OfferToAdd mode only Yes asks the caller to add a system; No and Cancel both give
    // Defined::No.
    if (Mode == DefinedCheck::OfferToAdd &&
        m_app.Messages.Show(SystemMessages::AskAddSystem, MessageIcon::Question,
                            MessageButtons::YesNoCancel) == MessageAnswer::Yes)
        return Defined::AddRequested;
    return Defined::No;
}

bool ProjectSystems::CheckSystemSelected(bool Notify) {
    // A CurrentSystem of 0 or less means nothing is selected.
    if (CurrentSystem() > 0)
        return true;
    if (Notify)
        m_app.Messages.Show(SystemMessages::SelectSystem, MessageIcon::Information,
                            MessageButtons::Ok);
    return false;
}

// ---- changes ----

int ProjectSystems::Add(const SystemEditorValues& Editor) {
    const int count = SystemCount();
    // At the limit nothing is stored, and 0 is returned after the message.
    if (count >= MaxProjectSystems) {
        m_app.Messages.Show(SystemMessages::MaximumReached, MessageIcon::Information,
                            MessageButtons::Ok);
        return 0;
    }
    int added = 0;
    storeAndCalculate([this, &Editor, &added] {
        // The new system's index is one past the current count. If AddSystem places it elsewhere,
        // 0 goes back to storeAndCalculate, which then skips the calculation.
        const int index = SystemCount() + 1;
        // Fields are committed and the utility applied before FillEditSystem reads the registry
        // and the document's utility.
        CommitFields();
        m_app.Document.ApplyUtility(0);
        FillEditSystem(index, Editor);
        // A system without a category would have no node in the tree.
        if (SystemCategory(m_app.Document.engine().EditSystem.Application_Type()) < 0)
            return 0;
        // The placement callback puts the new system at the end of its category in the tree.
        if (m_app.Document.AddSystem(m_app.Document.engine().EditSystem,
                                     [this](int system) { return CategoryEnd(system); }) != index)
            return 0;
        BuildSystemOrder();
        added = index;
        return index;
    });
    return added;
}

void ProjectSystems::Update(int SystemIndex, const SystemEditorValues& Editor) {
    if (!m_app.Document.IsSystem(SystemIndex))
        return;
    storeAndCalculate([this, SystemIndex, &Editor] {
        // The category is read before writing, so a change of application type shows as a
        // different category afterwards.
        const int before = CategoryOf(SystemIndex);
        WriteRecord(SystemIndex, Editor);
        if (CategoryOf(SystemIndex) != before) {
            // A system of the other type goes to the end of that category.
            m_app.Document.MoveSystem(SystemIndex, CategoryEnd(SystemIndex));
            BuildSystemOrder();
        }
        return SystemIndex;
    });
}

bool ProjectSystems::RemoveCurrent() {
    if (CheckSystemsDefined(DefinedCheck::Notify) != Defined::Yes || !CheckSystemSelected(true))
        return false;
    std::string question = SystemMessages::AskRemove;
    // The system's description follows the question after two carriage returns, so the user sees
    // which system goes.
    if (const TZelEnergySystemAnalysis* system = m_app.Document.System(CurrentSystem());
        system != nullptr && !system->Application_Description().empty())
        question += "\r\r" + system->Application_Description();
    if (m_app.Messages.Show(question, MessageIcon::Question, MessageButtons::YesNo) !=
        MessageAnswer::Yes)
        return false;
    bool removed = false;
    // The later systems move up a slot each: those that take the slot of
    // another application or method need other curves.
    storeAndCalculate([this, &removed] {
        // After removal, CurrentSystem is read again and returned for calculation; a value of 0
        // skips the calculation.
        removed = m_app.Document.RemoveSystem(CurrentSystem());
        if (!removed)
            return 0;
        BuildSystemOrder();
        return CurrentSystem();
    });
    return removed;
}

bool ProjectSystems::Move(int Dragged, int Target) {
    // Only two different systems of the same real category can be reordered.
    if (Dragged == Target || CategoryOf(Dragged) < 0 || CategoryOf(Dragged) != CategoryOf(Target))
        return false;
    const std::vector<int>& order = Order();
    const auto dragged = std::find(order.begin(), order.end(), Dragged);
    const auto target = std::find(order.begin(), order.end(), Target);
    if (dragged == order.end() || target == order.end())
        return false;
    // Below the target when dragged downwards, above it when dragged upwards:
    // either way the target's position in the order as it is.
    m_app.Document.MoveSystem(Dragged, static_cast<std::size_t>(target - order.begin()));
    // The order is the order of the file and the report.
    m_app.Document.SetModified(true);
    BuildSystemOrder();
    return true;
}

// ---- record transfer ----

std::vector<int> ProjectSystems::CommitFields() {
    TParameterRegistry& r = m_app.Document.registry();
    std::vector<int> refused;
    // Only registered parameters of the estimator's form are taken. A field whose text is no
    // number leaves its parameter as it was and is returned, while the other fields are still
    // stored.
    for (int n = 1; n <= ParameterCount; ++n) {
        if (!r.IsRegistered(n) || formOfParameter(n) != ParameterForm::Estimator)
            continue;
        const std::optional<double> value = m_app.Document.fields().entry(n);
        if (!value) {
            refused.push_back(n);
            continue;
        }
        // The utility's numbers belong to the project document, the rest to
        // the parameters the editor's system is made of.
        if (IsUtilityParameter(n))
            m_app.Document.SetUtilityParameter(n, static_cast<float>(*value));
        else
            r.SetPrmValue(n, static_cast<float>(*value));
    }
    // Texts are cleaned and the utility named in the systems after every commit, whether or not a
    // field was refused.
    m_app.Document.CleanTexts();
    m_app.Document.NameUtilityInSystems();
    return refused;
}

void ProjectSystems::LoadRecord(int SystemIndex, SystemEditorValues& Editor) {
    // Pending field edits reach the registry first; after that, the registry's duty-cycle and
    // operating values are overwritten with the system's.
    CommitFields();
    // An index outside 1..MaxProjectSystems returns after the commit and changes no editor value.
    if (SystemIndex < 1 || SystemIndex > MaxProjectSystems)
        return;
    const TZelEnergySystemAnalysis& s = *m_app.Document.System(SystemIndex);
    const int type = s.Application_Type();
    // An unknown application type leaves the editor's type and both flow-control choices as they
    // were, and resets the stored system's flow control instead.
    if (type == ApplicationFan || type == ApplicationPump)
        Editor.ApplicationType = type;
    Editor.Description = s.Application_Description();
    if (type == ApplicationFan)
        Editor.FanFlowControl = s.Flow_Control();
    else if (type == ApplicationPump)
        Editor.PumpFlowControl = s.Flow_Control();
    else
        m_app.Document.ResetFlowControl(SystemIndex);
    Editor.AutoSearch = s.AutoSearchDrive();
    Editor.AutoSearchChanged = s.AutoSearchChanged();
    // The editor has no visible place for these; they travel with it so that
    // writing the system back keeps them.
    Editor.Bypass = s.Bypass_Required() != 0;
    Editor.Voltage = s.Voltage();
    Editor.CatalogNumber = s.Catalog_Number();
    Editor.LoggedDataSummary = s.LoggedData_Summary();
    for (int p = 1; p <= FlowPointCount; ++p) {
        Editor.FlowLabels[static_cast<std::size_t>(p - 1)] = s.Flow_PercentLabel(p);
        Editor.AlternateRate[static_cast<std::size_t>(p - 1)] = s.Peak_Select(p);
    }
    Editor.YearlyHours = s.HoursSelect() == 1;
    Editor.IncentiveOneTime = s.Utility_MotorPowerRebateInterval() != 0;
    // Only 0 and 1 are taken; any other stored value leaves the editor's choice.
    if (s.Utility_MotorPowerRebatePer() == 0 || s.Utility_MotorPowerRebatePer() == 1)
        Editor.IncentivePer = s.Utility_MotorPowerRebatePer();
    Editor.StaticHeadShare = s.StaticHead_SharePercent();
    Editor.MinimumSpeed = s.Flow_MinimumSpeed();

    TParameterRegistry& r = m_app.Document.registry();
    for (int p = 1; p <= FlowPointCount; ++p) {
        // The flow points and the values below go into registry parameters, the reverse of
        // FillEditSystem's reads. Motor power is given in kW or not as the document chooses.
        r.SetPrmValue(FlowParameter(p), s.Flow_Percent(p));
        r.SetPrmValue(TimeParameter(p), s.Flow_Time(p));
    }
    const std::pair<int, float> values[] = {
        {kHoursPerDay, s.Hours_PerDay()},
        {kDaysPerWeek, s.Days_PerWeek()},
        {kWeeksPerYear, s.Weeks_PerYear()},
        {kHoursPerYear, s.Hours_PerYear()},
        {kNumberOfSystems, s.Systems()},
        {Prm(TParameter::InstallationCost), s.Installation_Cost()},
        {Prm(TParameter::DrivePrice), s.Drive_Sell_Price()},
        {Prm(TParameter::DriveMotorEfficiency), s.Drive_MotorEfficiency()},
        {Prm(TParameter::MotorPower), s.Motor_Power(m_app.Document.PowerInKw())},
        {Prm(TParameter::MotorEfficiency), s.Mtr_Eff()},
        {Prm(TParameter::Fla), s.Fla()},
        {Prm(TParameter::TimesRewound), s.Motor_NumberOfTimesRewound()},
        {Prm(TParameter::LostPerRewind), s.Motor_EfficiencyLostPerRewind()},
        {Prm(TParameter::MotorPrice), s.Motor_Price()},
        {Prm(TParameter::MotorRpm), static_cast<float>(s.Motor_Rpm())},
        {Prm(TParameter::MinimumHead), s.Head()},
        {Prm(TParameter::MotorPowerRebate), s.Utility_MotorPowerRebate()},
    };
    for (const auto& [parameter, value] : values)
        r.SetPrmValue(parameter, value);
}

void ProjectSystems::FillEditSystem(int SystemIndex, const SystemEditorValues& Editor) {
    const TParameterRegistry& r = m_app.Document.registry();
    const TZelEnergySystemAnalysis* target = m_app.Document.System(SystemIndex);
    TZelEnergySystem& e = m_app.Document.engine().EditSystem;
    // With no stored system, as when adding, the type defaults to fan and there is no flow control
    // to keep.
    const int targetType = target != nullptr ? target->Application_Type() : ApplicationFan;
    // A negative editor type means none chosen, and the stored system's type is kept.
    const int type = Editor.ApplicationType >= 0 ? Editor.ApplicationType : targetType;
    const TUtilityValues& u = m_app.Document.Utility();

    e.SetAlternate_Rate(u.AlternateRate);
    e.SetApplication_Description(CleanFieldText(Editor.Description));
    e.SetApplication_Type(type);
    e.SetAutoSearchChanged(Editor.AutoSearchChanged);
    e.SetAutoSearchDrive(Editor.AutoSearch);
    // Bypass is reset and then set, so it holds only 0 or 1.
    e.SetBypass_Required(0);
    if (Editor.Bypass)
        e.SetBypass_Required(1);
    e.SetCatalog_Number(CleanFieldText(Editor.CatalogNumber));
    e.SetDays_PerWeek(Word(r.PrmValueRounded(kDaysPerWeek)));
    e.SetDemand_Charge(u.DemandCharge);
    e.SetDemand_Rebate(u.DemandRebate);
    e.SetDrive_MotorEfficiency(r.PrmValue(Prm(TParameter::DriveMotorEfficiency)));
    // Prices, costs and counts go through PrmValueRounded, giving whole numbers; efficiencies,
    // head, FLA and power keep their fractions.
    e.SetDrive_Sell_Price(static_cast<float>(r.PrmValueRounded(Prm(TParameter::DrivePrice))));
    int flowControl = FlowControlAcrossTheLine;
    // A pump system edited as a fan with no fan control chosen becomes across the line, because
    // the kept method applies only when the type is unchanged.
    if (type == ApplicationFan || type == ApplicationPump) {
        flowControl = Editor.FlowControlFor(type);
        if (flowControl < 0) // nothing chosen: the record keeps its method
            flowControl = target != nullptr && targetType == type ? target->Flow_Control()
                                                                  : FlowControlAcrossTheLine;
    }
    e.SetFlow_Control(flowControl);
    e.SetFlow_IsAcrossTheLine(flowControl == FlowControlAcrossTheLine);
    e.SetFlow_StaticHeadShare(static_cast<float>(Editor.StaticHeadShare));
    // The minimum speed is held between 0 and 90.
    e.SetFlow_MinimumSpeed(static_cast<std::uint16_t>(std::clamp(Editor.MinimumSpeed, 0, 90)));
    for (int p = 1; p <= FlowPointCount; ++p) {
        e.SetFlow_Percent(p, Word(r.PrmValueRounded(FlowParameter(p))));
        e.SetFlow_Time(p, Word(r.PrmValueRounded(TimeParameter(p))));
    }
    for (int p = 1; p <= FlowPointCount; ++p)
        e.SetFlow_PercentLabel(p, Editor.FlowLabels[static_cast<std::size_t>(p - 1)]);
    e.SetHead(r.PrmValue(Prm(TParameter::MinimumHead)));
    e.SetHours_PerDay(Word(r.PrmValueRounded(kHoursPerDay)));
    e.SetHours_PerYear(Word(r.PrmValueRounded(kHoursPerYear)));
    e.SetHoursSelect(Editor.YearlyHours ? 1 : 0);
    e.SetInstallation_Cost(
        static_cast<float>(r.PrmValueRounded(Prm(TParameter::InstallationCost))));
    e.setDemandUnit(static_cast<std::int32_t>(u.DemandUnit));
    e.SetLoggedData_Summary(CleanFieldText(Editor.LoggedDataSummary));
    e.SetMotor_EfficiencyLostPerRewind(
        static_cast<float>(r.PrmValueRounded(Prm(TParameter::LostPerRewind))));
    e.SetMotor_NumberOfTimesRewound(
        static_cast<float>(r.PrmValueRounded(Prm(TParameter::TimesRewound))));
    // Motor power is stored with the document's power unit and calculation rules.
    e.SetMotor_Power(r.PrmValue(Prm(TParameter::MotorPower)), m_app.Document.PowerInKw(),
                     m_app.Document.CalculationRules());
    e.SetMotor_Price(static_cast<float>(r.PrmValueRounded(Prm(TParameter::MotorPrice))));
    e.SetMotor_Rpm(r.PrmValueRounded(Prm(TParameter::MotorRpm)));
    e.SetMtr_Eff(r.PrmValue(Prm(TParameter::MotorEfficiency)));
    e.SetFla(r.PrmValue(Prm(TParameter::Fla)));
    e.SetVoltage(Editor.Voltage);
    for (int p = 1; p <= FlowPointCount; ++p)
        e.SetPeak_Select(p, Editor.AlternateRate[static_cast<std::size_t>(p - 1)]);
    e.SetSystems(Word(r.PrmValueRounded(kNumberOfSystems)));
    e.SetUtility_MotorPowerRebate(r.PrmValue(Prm(TParameter::MotorPowerRebate)));
    e.SetUtility_MotorPowerRebateInterval(Editor.IncentiveOneTime ? 1 : 0);
    // A negative choice is stored as 0.
    e.SetUtility_MotorPowerRebatePer(Editor.IncentivePer >= 0 ? Editor.IncentivePer : 0);
    e.SetUtility_Name(u.Name);
    e.SetUtility_Rate(u.Rate);
    e.SetWeeks_PerYear(Word(r.PrmValueRounded(kWeeksPerYear)));
    // No field shows the file's values the program does not use: they stay.
    e.SetKeptFileValues(target != nullptr ? target->KeptFileValues() : TKeptFileValues{});
}

bool ProjectSystems::WriteRecord(int SystemIndex, const SystemEditorValues& Editor) {
    CommitFields();
    m_app.Document.ApplyUtility(0);
    // The commit and the utility are applied before the index check, so they take effect even for
    // an out-of-range index.
    if (SystemIndex < 1 || SystemIndex > MaxProjectSystems)
        return false;
    FillEditSystem(SystemIndex, Editor);
    // StoreSystem's result is returned; Update does not use it and decides on the category alone.
    return m_app.Document.StoreSystem(SystemIndex, m_app.Document.engine().EditSystem);
}

bool ProjectSystems::EditorDiffers(int SystemIndex, const SystemEditorValues& Editor) {
    // An index that is no system always counts as different.
    if (!m_app.Document.IsSystem(SystemIndex))
        return true;
    CommitFields();
    // Fills EditSystem as a store would, overwriting it, then compares it with the stored system;
    // a comparison that could not be made counts as different.
    FillEditSystem(SystemIndex, Editor);
    bool compared = false;
    const bool equal =
        m_app.Document.System(SystemIndex)->IsEqual(compared, &m_app.Document.engine().EditSystem);
    return !compared || !equal;
}

// ---- duty cycle ----

DutyCycleCheck
ProjectSystems::ValidateDutyCycle(const std::array<bool, FlowPointCount>& AlternateRate,
                                  bool Silent) {
    std::array<int, FlowPointCount> flows{};
    std::array<int, FlowPointCount> times{};
    for (int p = 1; p <= FlowPointCount; ++p) {
        // Values come straight from the field texts, so edits not yet committed are checked, and a
        // text that is no number counts as 0.
        flows[static_cast<std::size_t>(p - 1)] =
            FieldInteger(m_app.Document.fields(), FlowParameter(p));
        times[static_cast<std::size_t>(p - 1)] =
            FieldInteger(m_app.Document.fields(), TimeParameter(p));
    }
    const DutyCycleCheck check = CheckDutyCycleTable(flows, times, AlternateRate);
    // A duplicate is reported alone. The total is checked only when there is no duplicate: times
    // summing to 90 give the total message ending "90%".
    if (!Silent && check.Duplicate)
        m_app.Messages.Show(SystemMessages::DuplicateFlow, MessageIcon::Error, MessageButtons::Ok);
    // The total message is held back while SetHandOffInProgress has set SuppressDutyCycleMessage.
    if (!Silent && !check.Duplicate && check.Total != 100 &&
        !m_app.Document.state().SuppressDutyCycleMessage)
        m_app.Messages.Show(SystemMessages::TotalNot100 + std::to_string(check.Total) + "%",
                            MessageIcon::Error, MessageButtons::Ok);
    return check;
}

void ProjectSystems::RestoreDutyCycleDefaults(int ApplicationType) {
    if (ApplicationType != ApplicationFan && ApplicationType != ApplicationPump)
        return;
    for (int p = 1; p <= FlowPointCount; ++p) {
        // The application type plus one selects which default set the fields show.
        m_app.Document.fields().showFlowDefault(FlowParameter(p), ApplicationType + 1);
        m_app.Document.fields().showFlowDefault(TimeParameter(p), ApplicationType + 1);
    }
}

// ---- calculation ----

bool ProjectSystems::Calculate(int SystemIndex) {
    if (!CalculateSingleSystem(m_app, SystemIndex))
        return false;
    // ShowSystemResults is optional; without it the calculation still runs and true is returned.
    if (ShowSystemResults)
        ShowSystemResults(SystemIndex);
    return true;
}

bool ProjectSystems::storeAndCalculate(const std::function<int()>& store) {
    int stored = 0;
    bool calculated = false;
    {
        // Each changed value that calls for other curves, and the calculation,
        // initialise a system once between them; every system the store
        // changed has its curves before any result is read.
        TZelEnergyProjectAnalysis::InitializeBatch batch(m_app.Document.engine().ProjectAnalysis);
        stored = store();
        // The store returns the index to calculate, or 0 to skip. The results callback runs after
        // the batch has ended, when every changed system has its curves.
        calculated = stored > 0 && CalculateSingleSystem(m_app, stored);
    }
    if (calculated && ShowSystemResults)
        ShowSystemResults(stored);
    return calculated;
}

void ProjectSystems::CommitWizardData(const SystemEditorValues& Editor) {
    m_app.Document.CleanTexts();
    // CustomerMemo is rebuilt from the cleaned customer texts on every commit.
    CustomerMemo = CustomerAddressBlock(m_app.Document.Customer());
    if (IsMultiSystem()) {
        CommitFields();
        const int count = SystemCount();
        // With no valid selection, the last system counts as current. With no systems, current is
        // 0 and nothing is calculated.
        const int current = m_app.Document.IsSystem(CurrentSystem()) ? CurrentSystem() : count;
        // Every system gets the project's utility values and is analysed; the
        // results shown are the current system's, calculated last.
        for (int i = 1; i <= count; ++i) {
            if (i == current)
                continue;
            // Failures are not checked, so one system that cannot be calculated does not stop the
            // others.
            CalculateSingleSystem(m_app, i);
        }
        if (current > 0)
            Calculate(current);
        return;
    }
    storeAndCalculate([this, &Editor] {
        // A single-system project is reduced to one system, which is written from the editor into
        // slot 1 and calculated.
        m_app.Document.MakeSingleSystem();
        BuildSystemOrder();
        WriteRecord(1, Editor);
        return 1;
    });
}

CategoryAggregate ProjectSystems::Aggregate(int Category) const {
    CategoryAggregate aggregate;
    const int type = CategoryApplicationType(Category);
    for (int i = 1; i <= SystemCount(); ++i) {
        const TZelEnergySystemAnalysis& s = *m_app.Document.System(i);
        // An unknown category gives type -1 and so an empty aggregate; systems of the other type
        // are skipped.
        if (type < 0 || s.Application_Type() != type)
            continue;
        aggregate.Units += s.Systems();
        // Power per unit is multiplied by the unit count: two systems of 3 units at 10 each add 6
        // units and a power of 60.
        aggregate.Power +=
            s.Motor_Power(m_app.Document.PowerInKw()) * static_cast<float>(s.Systems());
    }
    return aggregate;
}
