// The life of the one open project, without any window: new, open, save, close,
// the recent files, the program's first start and the files a second start
// hands over. The main window, the estimator and the command-line tool all go
// through here.
//
// The session never shows a message itself where a caller must decide: each
// command returns what happened, with the text the user is to read. Questions
// ("Save active project?") are the caller's; the session says when one is due.
#pragma once

#include "app/app_context.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

// What a command did. A refusal or a failure carries the message the user is
// to read, with its icon; Cancelled means the user stopped it.
struct SessionResult {
    enum class Outcome { Done, Refused, Failed, Cancelled };

    Outcome What = Outcome::Done;
    std::string Message;
    MessageIcon Icon = MessageIcon::Information;

    static SessionResult Done() { return {}; }
    static SessionResult Cancelled() { return {Outcome::Cancelled, {}, MessageIcon::Information}; }
    static SessionResult Refused(std::string Text, MessageIcon Icon) {
        return {Outcome::Refused, std::move(Text), Icon};
    }
    static SessionResult Failed(std::string Text) {
        return {Outcome::Failed, std::move(Text), MessageIcon::Error};
    }
    bool Succeeded() const { return What == Outcome::Done; }
};

// The choice of the project type selection: a fan or a pump system, or a plant.
struct NewProjectChoice {
    TProjectType Type = TProjectType::SingleSystem;
    std::int32_t ApplicationType = 0; // 0 fan, 1 pump; -1 for a multi-system project
};

// What the first showing of the main window needs to know.
struct SessionStart {
    bool FirstStart = false;   // the very first start of this version
    std::string InitialFolder; // where the open and save dialogs start
    // The preferences cannot be written: the message telling where, else "".
    // Every start then looks like the first, so it is not treated as one.
    std::string PreferencesNotStored;
};

inline constexpr const char* NoProjectActiveText =
    "There is currently no project active. Start a new project by clicking on the \"New "
    "Project\" button.";
inline constexpr const char* NoSystemsText = "This project does not contain any systems.";
inline constexpr const char* SaveQuestionText = "Save active project?";
inline constexpr const char* FileMissingText = "File does not exist.";
inline constexpr const char* ExtensionChangedText =
    "The extension specified does not match the program's file extension, the program will "
    "automatically update the specified extension to the correct extension.";
inline constexpr const char* NewProjectFileBaseName = "Energy Project";

class ProjectSession {
public:
    explicit ProjectSession(AppContext& App);

    AppContext& App() { return m_app; }
    const TApplicationState& State() const { return m_app.Document.state(); }

    bool IsActive() const { return m_app.Document.state().ProjectActive; }
    bool IsModified() const { return m_app.Document.state().ProjectModified; }
    bool IsMultiSystem() const {
        return m_app.Document.state().ProjectType == TProjectType::MultiSystem;
    }
    const std::string& FileName() const { return m_app.Document.state().ProjectFileName; }
    void MarkModified() { m_app.Document.SetModified(true); }
    const std::string& ProjectName() const { return m_app.Document.Customer().ProjectName; }
    const std::string& ProgramFolder() const { return m_app.Document.state().ProgramPath; }
    const std::vector<std::string>& CommandLineFiles() const {
        return m_app.Document.state().CommandLineFiles;
    }

    // The estimator is shown again on the project as it stands.
    void ResumeActiveProject() { m_app.Document.state().OpenExistingProject = true; }
    // While a handed-over file replaces the project, the estimator's duty-cycle
    // check does not hold the old project's window open.
    void SetHandOffInProgress(bool InProgress) {
        m_app.Document.state().SuppressDutyCycleMessage = InProgress;
    }
    // The program setup shows the preferences, and the project-related settings
    // of the stored preferences when no project is open.
    void PrepareProgramSetup() { m_app.Preferences.setup().Load_Opt(); }

    // ---- program start and end ----

    // Reads the first-start flag, the project folder (an existing folder, else
    // DefaultProjectFolder), the recent files and the preferences, and records
    // the program's folder and version.
    SessionStart Start();
    // Where file dialogs start before any was used: the user's documents
    // folder, else the home folder.
    static std::string DefaultProjectFolder();
    // The first start is over: from now on every start is a normal start.
    void EndFirstStart();
    // Remembered for the next run's file dialogs.
    void StoreInitialFolder(const std::string& Folder);

    // ---- new, open, close ----

    // True when closing the project must first ask "Save active project?".
    bool NeedsSaveQuestion() const { return IsActive() && IsModified(); }

    // Leaves the active project: no project, no file name, unmodified, and the
    // user's preferences in force again. The customer and utility texts stay
    // for the next project, as the estimator's fields do.
    void Close();

    // Starts a new project of the chosen type with no systems. Step 1 (the
    // customer) is emptied; Step 2 (the utility) carries over from the last
    // project. The project's settings are those in force now.
    void StartNew(const NewProjectChoice& Choice);

    // Checks the file, then loads it as the active project with its own
    // settings in force. A refused or failed file leaves no project active and
    // the preferences in force; the result then carries the reason. An opened
    // file whose values were partly no numbers (read as 0) carries the list of
    // them as a warning to show once. The active project must have been closed
    // before.
    SessionResult Open(const std::string& FileName);
    // Why FileName cannot be opened at all (a folder, a missing or unreadable
    // file), with the message Open gives; nothing for a readable file. Asked
    // before the open project is closed.
    static std::optional<TReadError> AccessError(const std::string& FileName);

    // ---- save ----

    // Whether there is something to save: a project, and in a multi-system
    // project a system.
    SessionResult CanSave() const;
    // The name the save dialog proposes: the file's base name, or "Energy
    // Project" for a project never saved.
    std::string SaveAsPreset() const;
    // The chosen name with the program's extension. ExtensionChanged tells
    // whether the user gave another extension (they are warned).
    static std::string ProjectFileNameFor(const std::string& Chosen, bool& ExtensionChanged);
    // Writes the project to FileName, dated DateText. On success the file
    // becomes the project's file and the project is unmodified; Save As also puts
    // it on top of the recent files. A failed write changes nothing.
    SessionResult SaveTo(const std::string& FileName, const std::string& DateText,
                         bool AddToRecent);

    // ---- recent files ----

    // Newest first; puts FileName on top and stores the list.
    void AddRecentFile(const std::string& FileName);
    // The entries to offer, 1..4 with their number: each file once, existing
    // files only, no entry beginning with "*".
    std::vector<std::pair<int, std::string>> RecentFileEntries();
    std::string RecentFile(int Index) const;

    // ---- hand-off from a later start ----

    // Files handed over by later starts wait here, in the order they came, until
    // the main window can open them; a file named on the command line of the
    // first start takes the same road. Nothing is kept beyond this run.
    void QueueHandOff(const std::string& FileName);
    // The next waiting name, whether or not it names a file: the caller tells
    // the user why it cannot be opened. Empty names are dropped; nothing when
    // none is waiting.
    std::optional<std::string> TakeHandOff();
    bool HasHandOff() const { return !m_handOffs.empty(); }

    // ---- systems and calculation ----

    // Brings the project's utility values into the system and initialises its
    // analysis with the project's curves and settings. False for an invalid
    // index.
    bool CalculateSystem(int SystemIndex);

private:
    void LoadRecentFiles();

    AppContext& m_app;
    std::deque<std::string> m_handOffs;
};

// Brings the project's utility values into the system and initialises its
// analysis with the project's curves and settings. False for an invalid index.
bool CalculateSingleSystem(AppContext& App, int SystemIndex);

// Opens FileName as ProjectSession::Open does and shows a refusal through the
// context's messages. For callers without a window.
bool OpenProjectData(AppContext& App, const std::string& FileName);
