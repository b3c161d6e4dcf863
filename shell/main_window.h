// The program's home screen: the project commands (new, open, save, close),
// the recent files, the status panels, and the start-up and hand-off work of
// the first showing.
#pragma once

#include "app/project_session.h"
#include "shell/file_dialogs.h"

#include <QMainWindow>
#include <QString>
#include <QUrl>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QTimer;

// The title every main window and dialog of the program carries.
inline constexpr const char* ProgramTitle = "Pennarow for VFDs";

inline constexpr const char* OpenDialogFilter = "Energy Files (*.PRWProj;*.PRW)|*.PRWProj;*.PRW|";
inline constexpr const char* SaveDialogFilter = "Pennarow Files (*.PRWProj)|*.PRWProj|";
inline constexpr const char* OpenDialogTitle = "Open Quellmark America Pennarow for VFDs File";
inline constexpr const char* SaveDialogTitle = "Save Pennarow File";

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(AppContext& App, FileDialogs& Dialogs, QWidget* Parent = nullptr);
    ~MainWindow() override;

    // What the window hands to other windows; each is replaceable (tests, later windows).
    // The project type selection; nothing when the user cancelled it.
    std::function<std::optional<NewProjectChoice>()> ChooseProjectType;
    std::function<void()> ShowWorkspace;  // the estimator window, modal
    std::function<void()> CloseWorkspace; // closes it when it is open
    // Stores what the open estimator shows into the project, so that the save
    // question before a hand-off saves what the user sees.
    std::function<void()> CommitWorkspace;
    // True while a modal window other than the estimator is open: handed-over
    // files then wait.
    std::function<bool()> HandOffBlocked;
    std::function<void()> ShowProgramSetup; // the program setup, modal
    std::function<void(int)> ShowFormulas;  // 0 English, 1 metric units
    std::function<void(const QString&)> ShowHelpTopic;
    std::function<void()> ShowAbout;
    std::function<void()> ShowRollup;         // File > Roll-up of Projects...
    std::function<bool(const QUrl&)> OpenUrl; // the platform's "open"

    // ---- commands ----
    void NewProject();
    void ActiveProject();
    void OpenProject();
    // True when the project reached its file.
    bool SaveProject();
    bool SaveProjectAs();
    void Feedback();
    bool ConfirmSaveActiveProject();
    bool CloseActiveProject();
    bool OpenProjectFile(const QString& FileName, bool AddToRecent);
    void RefreshRecentFiles();
    void SetInitialDirFromFile(const QString& FileName);
    bool OpenDocument(const QString& Name);
    void updateStatus();

    // ---- first showing and timers ----
    // Reads the settings, the preferences and the recent files, once: after
    // the window's first paint, or at the first showing when files from the
    // command line wait.
    void startSession();
    bool sessionStarted() const { return m_sessionStarted; }
    void endSplash();
    void openHandedOverFile();
    void SetSplash(QWidget* Splash) { m_splash = Splash; }

    QString InitialFolder() const { return m_initialFolder; }
    QAction* RecentFileAction(int Index) const;
    ProjectSession& Session() { return m_session; }

protected:
    void closeEvent(QCloseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    void CreateMenusAndToolbar();
    void CreateHomeScreen();
    void CreateStatusBar();
    void SetCaption();
    MessageAnswer Ask(const std::string& Text, MessageIcon Icon, MessageButtons Buttons);
    // Open without showing the estimator: steps up to the window.
    bool LoadProjectFile(const QString& FileName, bool AddToRecent);
    // Shows a refusal's or failure's message; true when the command succeeded.
    bool ShowResult(const SessionResult& Result);
    SessionResult WriteProject(const QString& FileName, bool AddToRecent);

    ProjectSession m_session;
    UserMessages& m_messages;
    FileDialogs& m_dialogs;
    QString m_initialFolder;
    QWidget* m_splash = nullptr;
    QTimer* m_splashTimer;
    QTimer* m_multiFileTimer;
    QLabel* m_statusName;
    QLabel* m_statusType;
    QLabel* m_statusActivity;
    std::array<QAction*, MaxRecentFiles> m_recentActions{};
    bool m_shownOnce = false;
    bool m_sessionStarted = false;
};
