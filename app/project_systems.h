// The systems of the open project as the estimator works with them, without any
// window: their order in the systems tree, adding, removing, reordering and
// selecting them, moving one system between the project and the estimator's
// editor, the duty-cycle check, committing the wizard's data and the
// calculation run. The estimator window shows what this keeps; tests and
// benchmarks drive it headless. It builds a system's record from the editor
// and hands it to the project document, which alone stores, adds and removes
// records and marks the project modified.
#pragma once

#include "app/app_context.h"
#include "app/system_texts.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

inline constexpr int MaxProjectSystems = 250;

// Messages of the systems tree and the duty-cycle check.
namespace SystemMessages {
inline constexpr const char* MaximumReached = "Maximum number of systems reached.";
inline constexpr const char* NoneDefined = "No systems have been defined.";
inline constexpr const char* AskAddSystem =
    "This project does not contain any systems, would you like to add a system to the active "
    "project?";
inline constexpr const char* SelectSystem =
    "Please select a system by clicking on the \"System Name\".";
inline constexpr const char* AskRemove = "Remove System?";
inline constexpr const char* DuplicateFlow =
    "Duplicate Flow Percentage entered.\rPlease re-enter Flow Percentages or click Restore button.";
inline constexpr const char* TotalNot100 =
    "Total Duty Cycle Percentages should equal 100%.\rPercentages entered currently equal: ";
// Leaving Step 3 while the editor holds a system that was not stored.
inline constexpr const char* AskAddPending =
    "The new system has not been added to the project.\rAdd the system?\r\r"
    "Yes: add it.  No: discard it.  Cancel: keep editing.";
inline constexpr const char* AskUpdatePending =
    "The changes to this system have not been stored.\rUpdate the system?\r\r"
    "Yes: store them.  No: discard them.  Cancel: keep editing.";
} // namespace SystemMessages

// Tree categories: one per application type that has a category.
inline constexpr int CategoryFan = 0;
inline constexpr int CategoryPump = 1;
inline constexpr int CategoryCount = 2;

// What the system editor shows besides its parameter fields (the numbers
// travel through the parameter registry). Points are 0..9 for points 1..10.
struct SystemEditorValues {
    int ApplicationType = ApplicationFan; // -1: the chooser has no selection
    std::string Description;              // "Name:"
    // The Flow_Control each chooser stands for: its selected item, or a value
    // loaded from a record that the chooser does not offer (kept, not lost).
    // -1: nothing chosen.
    int FanFlowControl = FlowControlAcrossTheLine;
    int PumpFlowControl = FlowControlAcrossTheLine;
    bool AutoSearch = false;
    bool AutoSearchChanged = false;
    bool Bypass = false;
    std::string CatalogNumber;
    std::array<std::string, FlowPointCount> FlowLabels;
    std::array<bool, FlowPointCount> AlternateRate{};
    int Voltage = 0; // index of the voltage class ("208", "240", "480")
    bool YearlyHours = false;
    bool IncentiveOneTime = true;
    int IncentivePer = 0;          // 0 per unit of motor power, 1 per system, -1 none
    std::string LoggedDataSummary; // where an imported duty cycle came from
    double StaticHeadShare = 0;    // percent of the full-flow head, one decimal
    int MinimumSpeed = 0;          // percent of full speed

    // The Flow_Control this editor gives a system of ApplicationType (-1 when
    // the chooser of that type has nothing).
    int FlowControlFor(int Type) const;
};

// The duty-cycle check of the editor's table.
struct DutyCycleCheck {
    bool Duplicate = false; // two points share a flow on the same rate
    int Total = 0;          // sum of the ten times
    std::array<int, FlowPointCount> Flows{};
    std::array<int, FlowPointCount> Times{};
    bool Valid() const { return !Duplicate && Total == 100; }
};

DutyCycleCheck CheckDutyCycleTable(const std::array<int, FlowPointCount>& Flows,
                                   const std::array<int, FlowPointCount>& Times,
                                   const std::array<bool, FlowPointCount>& AlternateRate);

// The per-category figures of the aggregate tab: every identical system
// ("# Systems:") counts, and its motor power counts as often.
struct CategoryAggregate {
    int Units = 0;
    float Power = 0;
};

// The folder of the analysis log, by the rules of the system the program runs
// on, from the environment variables Environment answers (empty: unset).
// Linux and other XDG systems: $XDG_STATE_HOME/pennarow when that is an
// absolute path, else $HOME/.local/state/pennarow. Windows: the local
// application data, %LOCALAPPDATA%\Pennarow, else
// %USERPROFILE%\AppData\Local\Pennarow. Empty when none of them is set.
enum class FolderRules { Xdg, Windows };
std::string AnalysisLogFolder(FolderRules Rules,
                              const std::function<std::string(const char*)>& Environment);

// Where the analysis log goes: ZelEnergy_<program name>.log in
// AnalysisLogFolder under this system's rules, else in the temporary folder.
// The folder is created when missing.
std::string AnalysisLogFileName(const std::string& ProgramPath);

// The customer block of the report: contact, title, company and address a line
// each, then "city, state zip"; a line only when its first field is filled.
std::string CustomerAddressBlock(const TCustomerValues& Customer);

class ProjectSystems {
public:
    explicit ProjectSystems(AppContext& App);

    int SystemCount() const;
    int CurrentSystem() const { return m_app.Document.SelectedSystem(); }
    void SetCurrentSystem(int SystemIndex) { m_app.Document.SelectSystem(SystemIndex); }
    bool IsMultiSystem() const {
        return m_app.Document.state().ProjectType == TProjectType::MultiSystem;
    }

    // ---- the tree's order ----
    // Takes the order the project holds (the last tree order, or index order
    // for a project just read or a stale order), grouped by category, into
    // the document.
    void Rebuild();
    // Every system index, in tree order: fans, pumps, then systems without a
    // category (they have no node but stay in the project and its file).
    const std::vector<int>& Order() const { return m_app.Document.SystemOrder(); }
    std::vector<int> CategorySystems(int Category) const;
    static int SystemCategory(int ApplicationType);
    static int CategoryApplicationType(int Category);
    int CategoryOf(int SystemIndex) const;
    std::string ProjectTitle() const;
    // The name a system added now is offered: "System n", numbered after the
    // systems there are, and used by none of them.
    std::string NewSystemName() const;
    // SystemOrder of the application state from the tree (1 for a
    // single-system project); kept current after every change.
    void BuildSystemOrder();

    // ---- checks with their messages ----
    enum class DefinedCheck { Silent = 0, Notify = 1, OfferToAdd = 2 };
    enum class Defined { Yes, No, AddRequested };
    Defined CheckSystemsDefined(DefinedCheck Mode);
    bool CheckSystemSelected(bool Notify);

    // ---- changes ----
    // Adds the editor's system at the end of its category and calculates it.
    // 0 and nothing changed when the project is full (after the message) or
    // the system cannot be stored.
    int Add(const SystemEditorValues& Editor);
    // Writes the editor into the system, moves it to the end of the other
    // category when its type changed, and calculates it.
    void Update(int SystemIndex, const SystemEditorValues& Editor);
    // Asks "Remove System?" and on Yes removes the current system: the later
    // systems move up one index, the freed slot gets the defaults, and the
    // system that becomes current is calculated. True when it was removed.
    bool RemoveCurrent();
    // Drag and drop: Dragged moves after Target when it lay above it, else
    // before it; only within one category. True when the order changed.
    bool Move(int Dragged, int Target);

    // ---- record transfer ----
    // The editor's parameter fields into the registry: each field's number
    // becomes its parameter's value; a field whose text is not a number keeps
    // the parameter as it was and is listed in the answer. Then the utility
    // name goes into every system.
    std::vector<int> CommitFields();
    // Loads system SystemIndex into the editor: Editor and the registry's
    // parameters (not shown in the fields; the caller shows them).
    void LoadRecord(int SystemIndex, SystemEditorValues& Editor);
    // Writes the editor into system SystemIndex when it differs (the
    // document marks the project modified and signals the edit then). True
    // when the system changed.
    bool WriteRecord(int SystemIndex, const SystemEditorValues& Editor);
    // True when writing the editor would change system SystemIndex.
    bool EditorDiffers(int SystemIndex, const SystemEditorValues& Editor);

    // ---- duty cycle ----
    // The check on the registry's flow and time fields; unless Silent, its
    // message (the total's only without a duplicate and while no handed-over
    // file is being opened).
    DutyCycleCheck ValidateDutyCycle(const std::array<bool, FlowPointCount>& AlternateRate,
                                     bool Silent);
    // The default duty cycle into the flow and time fields.
    void RestoreDutyCycleDefaults(int ApplicationType);

    // ---- calculation ----
    // Calculates one system with the project's utility values, curves and
    // settings and has its results shown. False for an invalid index.
    bool Calculate(int SystemIndex);
    // Every step change: the customer block; a multi-system project
    // calculates all its systems (the current one last, so the results shown
    // are the current system's); a single-system project takes the editor
    // into system 1 and calculates it. Texts are cleaned of file delimiters.
    void CommitWizardData(const SystemEditorValues& Editor);
    CategoryAggregate Aggregate(int Category) const;

    // The customer block as last committed (the report prints it).
    std::string CustomerMemo;
    // The results display: shows the results and charts of a system that
    // was just calculated.
    std::function<void(int SystemIndex)> ShowSystemResults;

private:
    int Rank(int SystemIndex) const;
    // Where a system goes at the end of its category: its position in the
    // order without it.
    std::size_t CategoryEnd(int SystemIndex) const;
    void FillEditSystem(int SystemIndex, const SystemEditorValues& Editor);
    // Runs store, which changes the project's records and answers the system
    // to calculate (0: none), and calculates that system as Calculate does.
    // True when it was calculated.
    bool storeAndCalculate(const std::function<int()>& store);

    AppContext& m_app;
};
