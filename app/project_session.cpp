/*
 * Carries the one active project through its life without a window, acting on the AppContext it is
 * given: the document's state, the engine's project analysis, and the preferences' store and
 * setup. Start reads and writes program values in the settings store. New, open and close reset
 * the application state and the system order. Save goes through the project-file writer and then
 * updates the recent files. Open checks a file before loading it, and a failed load puts the
 * stored preferences back in force. Results return as SessionResult values, except in
 * OpenProjectData, which shows them.
 */
#include "app/project_session.h"

#include "program_version.h"

#include <QDir>
#include <QStandardPaths>

#include <filesystem>
#include <numeric>
#include <system_error>

namespace {

// Section names in the settings store: program-wide values, and the recent-file list whose keys
// are "H" followed by the slot number, from 1 up to MaxRecentFiles.
constexpr const char* kProgram = "PROGRAM";
constexpr const char* kRecentFiles = "FHIS";
// Absent on the very first start of this version.
constexpr const char* kFirstStartValue = "QUPEN2014_01";

// Takes the bytes of Name as UTF-8, so non-ASCII names are not reinterpreted through the narrow
// locale encoding when they become a path.
std::filesystem::path PathOf(const std::string& Name) {
    return std::filesystem::path(std::u8string(Name.begin(), Name.end()));
}

bool IsRegularFile(const std::string& Name) {
    // The error_code overload turns a missing or unreadable path into false instead of an
    // exception; an empty name is false without touching the file system.
    std::error_code error;
    return !Name.empty() && std::filesystem::is_regular_file(PathOf(Name), error);
}

bool IsFolder(const std::string& Name) {
    std::error_code error;
    return !Name.empty() && std::filesystem::is_directory(PathOf(Name), error);
}

// A refused file, with the reader's reason.
SessionResult RefusalOf(const TReadError& Error) {
    return SessionResult::Refused(Error.Message, Error.Icon);
}

// The first message the writer gave, for the caller to show.
SessionResult FailureOf(const RecordedMessages& Messages) {
    // A writer that failed without recording any message still gives a failure, with a generic
    // text.
    if (Messages.Messages.empty())
        return SessionResult::Failed("File Error.");
    return SessionResult::Failed(Messages.Messages.front().Text);
}

} // namespace

ProjectSession::ProjectSession(AppContext& App) : m_app(App) {}

// ---- program start and end ----

SessionStart ProjectSession::Start() {
    // FirstStart is read with a default of true, so a store that lacks the key reports a first
    // start.
    TApplicationState& s = m_app.Document.state();
    SettingsStore& store = m_app.Preferences.store();
    SessionStart start;
    s.FirstStart = store.ReadBoolean(kProgram, kFirstStartValue, true);
    start.FirstStart = s.FirstStart;
    store.WriteString(kProgram, "PROGRAMPATH", s.ProgramPath);
    store.WriteString(kProgram, "PROGRAMVERSION", ProgramVersion);
    // Only the returned copy's FirstStart is cleared when the flush fails; the application state
    // keeps the value that was read.
    if (!store.Flush()) {
        start.PreferencesNotStored = "Your preferences cannot be stored in " + store.Location() +
                                     ": changes to them last only until the program ends.";
        start.FirstStart = false;
    }
    // An empty stored folder, or one that no longer exists, falls back to the documents or home
    // folder.
    start.InitialFolder = store.ReadString(kProgram, "PROJECTPATH", "");
    if (!IsFolder(start.InitialFolder))
        start.InitialFolder = DefaultProjectFolder();
    // Fills the state's RecentFiles from the same store before the preferences are loaded.
    LoadRecentFiles();
    m_app.Preferences.setup().loadAllPreferences();
    return start;
}

std::string ProjectSession::DefaultProjectFolder() {
    // writableLocation gives an empty string when there is no documents location, and the home
    // folder is used then.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && IsFolder(documents.toStdString()))
        return documents.toStdString();
    return QDir::homePath().toStdString();
}

void ProjectSession::EndFirstStart() {
    // Start reads this key with a default of true, so after this call only a store that lost the
    // key starts as first again.
    m_app.Preferences.store().WriteBoolean(kProgram, kFirstStartValue, false);
}

void ProjectSession::StoreInitialFolder(const std::string& Folder) {
    m_app.Preferences.store().WriteString(kProgram, "PROJECTPATH", Folder);
}

// ---- new, open, close ----

void ProjectSession::Close() {
    TApplicationState& s = m_app.Document.state();
    m_app.Document.SetModified(false);
    s.ProjectFileName.clear();
    s.ProjectActive = false;
    s.OpenExistingProject = false;
    // System 0 selects none, and an empty order leaves the tree without systems.
    m_app.Document.SelectSystem(0);
    m_app.Document.ResetSystemOrder({});
    m_app.Preferences.setup()
        .loadAllPreferences(); // the user's preferences replace the project's settings
}

void ProjectSession::StartNew(const NewProjectChoice& Choice) {
    TApplicationState& s = m_app.Document.state();
    s.ProjectType = Choice.Type;
    s.NewProjectPending = true;
    // A multi-system project has no single application type: choosing MultiSystem with
    // ApplicationType 1 still stores -1.
    s.NewProjectApplicationType =
        Choice.Type == TProjectType::MultiSystem ? -1 : Choice.ApplicationType;
    s.ProjectSettingsActive = true;
    m_app.Document.SetModified(false);
    s.ProjectFileName.clear();
    s.ProjectTextsUtf8 = false; // a new project's file is Windows-1252 where its texts fit
    // The analysis drops every system before the selection and order are reset for zero systems.
    m_app.Document.engine().ProjectAnalysis.SetSystemCount(0);
    m_app.Document.SelectSystem(0);
    m_app.Document.ResetSystemOrder({});
    SetSystemOrderByIndex(s, 0);
    s.ProjectActive = true;
    s.OpenExistingProject = false;
    // Step 1 starts empty; the utility, its rates, the demand unit and the
    // life-cycle inputs carry over, as they are usually the same for the next
    // project; its settings are the preferences in force.
    TProjectValues next;
    next.Settings = m_app.Document.Settings();
    next.Utility = m_app.Document.Utility();
    next.LifeCycle = m_app.Document.LifeCycle();
    m_app.Document.Replace(next);
}

SessionResult ProjectSession::Open(const std::string& FileName) {
    // A folder, or a missing or unreadable file, is refused before any reading, and the active
    // state stays untouched.
    if (const std::optional<TReadError> error = ProjectFileAccessError(FileName))
        return RefusalOf(*error);
    TProjectFileContext context = m_app.FileContext();
    // The Check pass runs first, and only a file it accepts reaches the Load pass.
    const TReadResult check = ReadProjectFileQuietly(context, FileName, TReadMode::Check);
    if (!check.Accepted())
        return RefusalOf(check.Error);
    TApplicationState& s = m_app.Document.state();
    // The project's settings are marked active before the load, because the loaded file brings its
    // own settings.
    s.ProjectSettingsActive = true;
    const TReadResult load = ReadProjectFileQuietly(context, FileName, TReadMode::Load);
    // A load that fails after the check leaves no project active and puts the user's preferences
    // back over whatever the file had set.
    if (!load.Accepted()) {
        s.ProjectActive = false;
        m_app.Preferences.setup().loadAllPreferences();
        return RefusalOf(load.Error);
    }
    m_app.Document.SetModified(false);
    s.ProjectFileName = FileName;
    s.ProjectActive = true;
    s.OpenExistingProject = true;
    s.NewProjectPending = false;
    m_app.Document.Loaded();
    TZelEnergyProjectAnalysis& project = m_app.Document.engine().ProjectAnalysis;
    // A file that is not multi-system but holds several systems keeps only the first: 3 systems
    // become 1.
    if (s.ProjectType != TProjectType::MultiSystem && project.SystemCount() > 1)
        project.SetSystemCount(1);
    SetSystemOrderByIndex(s, project.SystemCount());
    // The tree order becomes 1..count, so 3 systems give {1, 2, 3}; the first is selected, or none
    // when the file has no systems.
    std::vector<int> order(static_cast<std::size_t>(project.SystemCount()));
    std::iota(order.begin(), order.end(), 1);
    m_app.Document.ResetSystemOrder(std::move(order));
    m_app.Document.SelectSystem(project.SystemCount() > 0 ? 1 : 0);
    // Opened; values that are no numbers were read as 0, and the user hears of
    // them once.
    SessionResult opened = SessionResult::Done();
    // OpenProjectData shows the message only when it is non-empty, so the Warning icon matters
    // only when values were read as 0.
    opened.Message = ReadWarningsMessage(load, ReadAsZeroLinesShown);
    opened.Icon = MessageIcon::Warning;
    return opened;
}

// ---- save ----

SessionResult ProjectSession::CanSave() const {
    if (!IsActive())
        return SessionResult::Refused(NoProjectActiveText, MessageIcon::Information);
    // Only a multi-system project can be empty of systems here; a single-system project passes
    // with any count.
    if (IsMultiSystem() && m_app.Document.engine().ProjectAnalysis.SystemCount() == 0)
        return SessionResult::Refused(NoSystemsText, MessageIcon::Question);
    return SessionResult::Done();
}

std::string ProjectSession::SaveAsPreset() const {
    if (FileName().empty())
        return NewProjectFileBaseName;
    // stem drops the folder and the last extension, so "/work/Plant A.prj" gives "Plant A".
    const std::u8string stem = PathOf(FileName()).stem().u8string();
    return std::string(stem.begin(), stem.end());
}

std::string ProjectSession::ProjectFileNameFor(const std::string& Chosen, bool& ExtensionChanged) {
    const std::filesystem::path path = PathOf(Chosen);
    const std::u8string extension8 = path.extension().u8string();
    std::string extension(extension8.begin(), extension8.end());
    const std::string expected = ProjectFileExtension;
    // Lowercases ASCII letters only, which makes the comparison case-insensitive independent of
    // the locale.
    const auto lower = [](std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return text;
    };
    // A name without extension is not flagged. A name with the expected extension in any case is
    // not flagged either, though it is still replaced.
    ExtensionChanged = !extension.empty() && lower(extension) != lower(expected);
    // Cuts off the chosen extension and appends the program's: with expected ".ext", "plan.txt"
    // gives "plan.ext" with ExtensionChanged true, and "plan" gives "plan.ext" with false.
    return Chosen.substr(0, Chosen.size() - extension.size()) + expected;
}

SessionResult ProjectSession::SaveTo(const std::string& Name, const std::string& DateText,
                                     bool AddToRecent) {
    // Nothing is written when CanSave refuses; its refusal is returned unchanged.
    if (SessionResult check = CanSave(); !check.Succeeded())
        return check;
    RecordedMessages writerMessages;
    // The writer records its messages in writerMessages instead of showing them, so the first one
    // can be returned as the failure.
    TProjectFileContext context{m_app.Document.engine(), m_app.Document.registry(),
                                m_app.Document.state(),  m_app.Document.FileValues(),
                                writerMessages,          &m_app.Preferences.setup()};
    // On failure the file name, the recent list and the modified flag stay as they were.
    if (!WriteProjectFile(context, Name, DateText))
        return FailureOf(writerMessages);
    TApplicationState& s = m_app.Document.state();
    if (AddToRecent)
        AddRecentFile(Name);
    s.ProjectFileName = Name;
    m_app.Document.SetModified(false);
    return SessionResult::Done();
}

// ---- recent files ----

void ProjectSession::LoadRecentFiles() {
    // Uses slots 1..MaxRecentFiles, so slot 0 of RecentFiles is never touched; a missing key reads
    // as an empty name.
    for (int i = 1; i <= MaxRecentFiles; ++i)
        m_app.Document.state().RecentFiles[static_cast<std::size_t>(i)] =
            m_app.Preferences.store().ReadString(kRecentFiles, "H" + std::to_string(i), "");
}

void ProjectSession::AddRecentFile(const std::string& Name) {
    auto& recent = m_app.Document.state().RecentFiles;
    // Each entry moves down one slot and the last falls off: with four slots, [a,b,c,d] plus e
    // becomes [e,a,b,c]. A name already listed is not removed here, so it may appear twice until
    // RecentFileEntries hides the later copy.
    for (int i = MaxRecentFiles; i > 1; --i)
        recent[static_cast<std::size_t>(i)] = recent[static_cast<std::size_t>(i - 1)];
    recent[1] = Name;
    // The whole list is rewritten so that every stored key matches its shifted slot.
    for (int i = 1; i <= MaxRecentFiles; ++i)
        m_app.Preferences.store().WriteString(kRecentFiles, "H" + std::to_string(i),
                                              recent[static_cast<std::size_t>(i)]);
}

std::vector<std::pair<int, std::string>> ProjectSession::RecentFileEntries() {
    auto& recent = m_app.Document.state().RecentFiles;
    // A file named twice shows once: the later entry is emptied here, not in the store.
    for (int i = 1; i <= MaxRecentFiles; ++i)
        for (int j = i + 1; j <= MaxRecentFiles; ++j)
            if (recent[static_cast<std::size_t>(j)] == recent[static_cast<std::size_t>(i)])
                recent[static_cast<std::size_t>(j)].clear();
    std::vector<std::pair<int, std::string>> entries;
    // Entries keep their slot number, so hidden names leave gaps. For example, [a, a, b] gives
    // (1,a) and (3,b) when both files exist.
    for (int i = 1; i <= MaxRecentFiles; ++i) {
        const std::string& name = recent[static_cast<std::size_t>(i)];
        if (!name.empty() && name.front() != '*' && IsRegularFile(name))
            entries.emplace_back(i, name);
    }
    return entries;
}

std::string ProjectSession::RecentFile(int Index) const {
    // An index outside 1..MaxRecentFiles gives an empty name instead of reading outside the list.
    return Index >= 1 && Index <= MaxRecentFiles
               ? m_app.Document.state().RecentFiles[static_cast<std::size_t>(Index)]
               : std::string();
}

// ---- hand-off ----

void ProjectSession::QueueHandOff(const std::string& Name) {
    m_handOffs.push_back(Name);
}

std::optional<std::string> ProjectSession::TakeHandOff() {
    // Empty names are popped and skipped, so one call may drain several. The first non-empty name
    // is returned, and the rest stay queued in arrival order.
    while (!m_handOffs.empty()) {
        std::string name = std::move(m_handOffs.front());
        m_handOffs.pop_front();
        if (!name.empty())
            return name;
    }
    return std::nullopt;
}

// ---- systems and calculation ----

bool ProjectSession::CalculateSystem(int SystemIndex) {
    return CalculateSingleSystem(m_app, SystemIndex);
}

std::optional<TReadError> ProjectSession::AccessError(const std::string& FileName) {
    return ProjectFileAccessError(FileName);
}

bool CalculateSingleSystem(AppContext& App, int SystemIndex) {
    TZelEnergyProjectAnalysis& project = App.Document.engine().ProjectAnalysis;
    // An invalid index returns false before the utility is applied, so the system stays untouched.
    if (!project.IsValidSystemIndex(SystemIndex))
        return false;
    // The utility values go into the system before its analysis is initialised, so the analysis
    // works with the project's rates.
    App.Document.ApplyUtility(SystemIndex);
    TZelEnergyProjectAnalysisSettings settings;
    bool ok = false;
    // Clear fills settings with its defaults and reports through ok; only the system index is set
    // on top of them.
    TZelEnergyProjectAnalysis::Clear(ok, settings);
    if (!ok)
        return false;
    settings.SystemIndex = SystemIndex;
    project.Initialize(ok, settings);
    return ok;
}

bool OpenProjectData(AppContext& App, const std::string& FileName) {
    // A temporary session does the open; its hand-off queue plays no part. Any message, whether
    // refusal or warning, is shown with an Ok button.
    const SessionResult result = ProjectSession(App).Open(FileName);
    if (!result.Message.empty())
        App.Messages.Show(result.Message, result.Icon, MessageButtons::Ok);
    return result.Succeeded();
}
