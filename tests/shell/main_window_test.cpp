#include "app/project_session.h"
#include "report/report_project_source.h"
#include "shell/display_probe.h"
#include "shell/main_window.h"
#include "shell/prepared_icon.h"
#include "shell/project_type_dialog.h"
#include "shell/single_instance.h"
#include "shell/startup.h"
#include "tests/support/example_projects.h"
#include "tests/support/test_app.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Calls seen whenever the watched object gets an event of the given type.
class EventWatcher : public QObject {
public:
    EventWatcher(QObject* watched, QEvent::Type type, std::function<void()> seen)
        : QObject(watched), m_type(type), m_seen(std::move(seen)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == m_type)
            m_seen();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_seen;
};

// Answers the file dialogs with prepared names and records what was asked.
class ScriptedDialogs : public FileDialogs {
public:
    QString OpenFileName(QWidget*, const QString& Title, const QString& Folder,
                         const QString& Filter) override {
        titles.push_back(Title);
        folders.push_back(Folder);
        filters.push_back(Filter);
        return Next();
    }
    QString SaveFileName(QWidget*, const QString& Title, const QString& Folder,
                         const QString& Filter, const QString& PresetName) override {
        titles.push_back(Title);
        folders.push_back(Folder);
        filters.push_back(Filter);
        presets.push_back(PresetName);
        return Next();
    }
    QString Next() {
        if (answers.empty())
            return {};
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<QString> answers;
    QStringList titles, folders, filters, presets;
};

// Answers message boxes from a script (Ok when the script is empty).
class ScriptedMessages : public RecordedMessages {
public:
    MessageAnswer Show(const std::string& Text, MessageIcon Icon, MessageButtons Buttons) override {
        RecordedMessages::Show(Text, Icon, Buttons);
        if (script.empty())
            return MessageAnswer::Ok;
        const MessageAnswer answer = script.front();
        script.pop_front();
        return answer;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& m : Messages)
            texts.push_back(m.Text);
        return texts;
    }
    std::deque<MessageAnswer> script;
};

class MainWindowTest : public ::testing::Test, protected BasicTestApp<ScriptedMessages> {
protected:
    // The program's folder is set before the preferences are read.
    MainWindowTest() : BasicTestApp(TestPreferences::NotLoaded), window(app, dialogs) {
        app.Document.state().ProgramPath = folder.path().toStdString();
        app.Preferences.setup().loadAllPreferences();
        window.ShowWorkspace = [this] { ++workspaceShown; };
        window.OpenUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
    }
    QString Status(const char* name) { return window.findChild<QLabel*>(name)->text(); }
    QString PathOf(const QString& name) { return folder.filePath(name); }
    void PostHandOff(const QString& file) { window.Session().QueueHandOff(file.toStdString()); }
    QString CopyExample(const char* name, const QString& as) {
        const QString target = PathOf(as);
        QFile::copy(QString::fromStdString(exampleProject(name)), target);
        return target;
    }
    // A new multi-system project with one system, as the estimator leaves it.
    void StartProject() {
        app.Document.state().ProjectActive = true;
        app.Document.state().ProjectType = TProjectType::MultiSystem;
        app.Document.state().ProjectSettingsActive = true;
        app.Document.engine().ProjectAnalysis.SetSystemCount(1);
        // The editor's values: a blank system would make a file that cannot be opened again.
        TZelEnergySystemAnalysis& system = *app.Document.engine().ProjectAnalysis.SystemAnalysis(1);
        system.SetMtr_Hp(20);
        system.SetMtr_Eff(95);
        system.SetDays_PerWeek(7);
        system.SetHours_PerDay(24);
        system.SetWeeks_PerYear(52);
        app.Document.state().ProjectModified = true;
    }

    ScriptedDialogs dialogs;
    MainWindow window;
    int workspaceShown = 0;
    std::vector<QUrl> opened;
};

TEST_F(MainWindowTest, StatusPanels) {
    window.updateStatus();
    EXPECT_EQ(Status("StatusProjectName"), "Project Name: <No Name>");
    EXPECT_EQ(Status("StatusProjectType"), "Project Type: <Not Defined>");
    EXPECT_TRUE(Status("StatusActivity").contains("Not Active"));

    TProjectValues values;
    values.Customer.ProjectName = std::string(40, 'x');
    app.Document.Replace(values);
    app.Document.state().ProjectActive = true;
    app.Document.state().ProjectType = TProjectType::MultiSystem;
    window.updateStatus();
    EXPECT_EQ(Status("StatusProjectName"), "Project Name: " + QString(32, 'x') + "...");
    EXPECT_EQ(Status("StatusProjectType"), "Project Type: Multi System Project");
    EXPECT_TRUE(Status("StatusActivity").contains(">Active<"));
    EXPECT_TRUE(Status("StatusActivity").contains("red"));

    values.Customer.ProjectName = std::string(32, 'y');
    app.Document.Replace(values);
    app.Document.state().ProjectType = TProjectType::SingleSystem;
    window.updateStatus();
    EXPECT_EQ(Status("StatusProjectName"), "Project Name: " + QString(32, 'y'));
    EXPECT_EQ(Status("StatusProjectType"), "Project Type: Single System Project");
}

TEST_F(MainWindowTest, OpeningAProjectShowsItAndListsIt) {
    const QString file = CopyExample("Riverside central plant.PRWProj", "plant.PRWProj");
    dialogs.answers = {file};
    window.OpenProject();
    EXPECT_EQ(dialogs.titles.value(0), "Open Quellmark America Pennarow for VFDs File");
    EXPECT_EQ(dialogs.filters.value(0), "Energy Files (*.PRWProj;*.PRW)|*.PRWProj;*.PRW|");
    EXPECT_TRUE(app.Document.state().ProjectActive);
    EXPECT_EQ(workspaceShown, 1);
    EXPECT_EQ(window.windowTitle(), "Pennarow for VFDs: plant.PRWProj");
    EXPECT_EQ(app.Document.state().RecentFiles[1], file.toStdString());
    EXPECT_TRUE(window.RecentFileAction(1)->isVisible());
    EXPECT_EQ(app.Preferences.store().ReadString("FHIS", "H1", ""), file.toStdString());
    EXPECT_EQ(window.InitialFolder(), folder.path());
}

TEST_F(MainWindowTest, RecentFilesShowEachExistingFileOnce) {
    const QString a = CopyExample("Riverside central plant.PRWProj", "a.PRWProj");
    const QString b = CopyExample("Warehouse make-up air unit.PRWProj", "b.PRWProj");
    app.Document.state().RecentFiles = {"", a.toStdString(), a.toStdString(),
                                        PathOf("gone.PRWProj").toStdString(),
                                        "*" + b.toStdString()};
    window.RefreshRecentFiles();
    EXPECT_TRUE(window.RecentFileAction(1)->isVisible());
    EXPECT_FALSE(window.RecentFileAction(2)->isVisible()); // duplicate, emptied in memory
    EXPECT_EQ(app.Document.state().RecentFiles[2], "");
    EXPECT_FALSE(window.RecentFileAction(3)->isVisible()); // deleted meanwhile
    EXPECT_FALSE(window.RecentFileAction(4)->isVisible()); // marked with "*"

    window.Session().AddRecentFile(b.toStdString()); // newest first; the fourth entry falls off
    EXPECT_EQ(app.Document.state().RecentFiles[1], b.toStdString());
    EXPECT_EQ(app.Document.state().RecentFiles[2], a.toStdString());
    EXPECT_EQ(app.Preferences.store().ReadString("FHIS", "H4", "?"),
              PathOf("gone.PRWProj").toStdString());

    // A recent entry whose file vanished after the list was drawn.
    QFile::remove(b);
    messages.Messages.clear();
    window.RecentFileAction(1)->trigger();
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"File does not exist."});
}

// The title never showed that the project had unsaved changes.
TEST_F(MainWindowTest, TitleMarksUnsavedChanges) {
    StartProject();
    window.updateStatus();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pennarow for VFDs*"));
    dialogs.answers = {PathOf("plant.PRWProj")};
    ASSERT_TRUE(window.SaveProjectAs());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pennarow for VFDs: plant.PRWProj"));
    window.Session().MarkModified();
    window.updateStatus();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pennarow for VFDs: plant.PRWProj*"));
    ASSERT_TRUE(window.SaveProject());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pennarow for VFDs: plant.PRWProj"));
    ASSERT_TRUE(window.CloseActiveProject());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pennarow for VFDs"));
}

// File dialogs started in the program's own folder.
TEST_F(MainWindowTest, FileDialogsStartInTheDocumentsFolderThenTheLastOneUsed) {
    const QString home = QDir::homePath();
    const QString documents = QDir(home).filePath(QStringLiteral("Documents"));
    QDir(documents).removeRecursively();
    ASSERT_FALSE(QFileInfo(documents).isDir());
    EXPECT_EQ(QString::fromStdString(ProjectSession::DefaultProjectFolder()), home);
    ASSERT_TRUE(QDir(home).mkpath(QStringLiteral("Documents")));
    EXPECT_EQ(QString::fromStdString(ProjectSession::DefaultProjectFolder()), documents);

    window.startSession();
    dialogs.answers = {QString()};
    window.OpenProject();
    EXPECT_EQ(window.InitialFolder(), documents);
    EXPECT_EQ(dialogs.folders.value(0), documents);

    const QString file = CopyExample("Riverside central plant.PRWProj", "plant.PRWProj");
    dialogs.answers = {file};
    window.OpenProject();
    window.close();
    EXPECT_EQ(app.Preferences.store().ReadString("PROGRAM", "PROJECTPATH", ""),
              folder.path().toStdString());
    // The next run starts where this one left off.
    MainWindow next(app, dialogs);
    next.startSession();
    EXPECT_EQ(next.InitialFolder(), folder.path());
    QDir(documents).removeRecursively();
}

TEST_F(MainWindowTest, SaveAsPutsTheProgramsExtensionOn) {
    struct Case {
        const char* typed;
        const char* written;
        bool warns;
    };
    const Case cases[] = {
        {"plant.txt", "plant.PRWProj", true},
        {"plant2", "plant2.PRWProj", false},
        {"plant3.prwproj", "plant3.PRWProj", false},
    };
    StartProject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.Messages.clear();
        dialogs.answers = {PathOf(c.typed)};
        window.SaveProjectAs();
        const std::vector<std::string> texts = messages.Texts();
        // The warning is the only box: "saved" goes to the status bar.
        EXPECT_EQ(texts.size(), c.warns ? 1u : 0u);
        EXPECT_EQ(!texts.empty() &&
                      texts.front().rfind("The extension specified does not match", 0) == 0,
                  c.warns);
        EXPECT_EQ(window.statusBar()->currentMessage(), "Project Saved.");
        EXPECT_TRUE(QFileInfo::exists(PathOf(c.written)));
        EXPECT_EQ(app.Document.state().ProjectFileName, PathOf(c.written).toStdString());
        EXPECT_FALSE(app.Document.state().ProjectModified);
    }
    EXPECT_EQ(dialogs.presets.value(0), "Energy Project");
    EXPECT_EQ(dialogs.presets.value(1), "plant"); // the current name without folder and extension
    EXPECT_EQ(dialogs.titles.value(0), "Save Pennarow File");
    EXPECT_EQ(dialogs.filters.value(0), "Pennarow Files (*.PRWProj)|*.PRWProj|");
}

TEST_F(MainWindowTest, SaveAsAsksBeforeReplacingAFile) {
    StartProject();
    QFile existing(PathOf("plant.PRWProj"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    dialogs.answers = {PathOf("plant.PRWProj")};
    messages.script = {MessageAnswer::No};
    window.SaveProjectAs();
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0].Text,
              QDir::toNativeSeparators(PathOf("plant.PRWProj")).toStdString() +
                  " already exists.\nDo you want to replace it?");
    EXPECT_EQ(messages.Messages[0].Buttons, MessageButtons::YesNo);
    QFile check(PathOf("plant.PRWProj"));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "old");
    EXPECT_TRUE(app.Document.state().ProjectModified);
}

TEST_F(MainWindowTest, SavingIsRefusedWithoutProjectOrSystems) {
    window.SaveProject();
    EXPECT_EQ(messages.Messages.back().Text,
              "There is currently no project active. Start a new project by clicking on the "
              "\"New Project\" button.");
    StartProject();
    app.Document.engine().ProjectAnalysis.SetSystemCount(0);
    window.SaveProject();
    EXPECT_EQ(messages.Messages.back().Text, "This project does not contain any systems.");
    EXPECT_TRUE(dialogs.titles.isEmpty());
}

TEST_F(MainWindowTest, TheSaveQuestionsThreeAnswers) {
    // Cancel keeps the project; No closes it unsaved; Yes closes only once saved.
    StartProject();
    messages.script = {MessageAnswer::Cancel};
    EXPECT_FALSE(window.CloseActiveProject());
    EXPECT_TRUE(app.Document.state().ProjectActive);
    EXPECT_EQ(messages.Messages.back().Text, "Save active project?");
    EXPECT_EQ(messages.Messages.back().Buttons, MessageButtons::YesNoCancel);

    messages.script = {MessageAnswer::No};
    EXPECT_TRUE(window.CloseActiveProject());
    EXPECT_FALSE(app.Document.state().ProjectActive);
    EXPECT_FALSE(app.Document.state().ProjectSettingsActive); // the preferences are back

    // Yes with a save that does not reach the file (its dialog cancelled) keeps
    // the project: closing now would lose it.
    StartProject();
    messages.script = {MessageAnswer::Yes};
    EXPECT_FALSE(window.CloseActiveProject());
    EXPECT_TRUE(app.Document.state().ProjectActive);
    EXPECT_TRUE(app.Document.state().ProjectModified);
    EXPECT_EQ(dialogs.titles.size(), 1); // the save dialog was shown

    // Yes with a save that succeeds closes.
    messages.script = {MessageAnswer::Yes};
    dialogs.answers = {PathOf("closing.PRWProj")};
    EXPECT_TRUE(window.CloseActiveProject());
    EXPECT_FALSE(app.Document.state().ProjectActive);
    EXPECT_TRUE(QFileInfo::exists(PathOf("closing.PRWProj")));

    StartProject();
    app.Document.state().ProjectModified = false; // nothing to save: no question
    messages.Messages.clear();
    EXPECT_TRUE(window.CloseActiveProject());
    EXPECT_TRUE(messages.Messages.empty());
}

TEST_F(MainWindowTest, NewProjectRunsThroughTheProjectTypeChoice) {
    ProjectTypeDialog dialog;
    window.ChooseProjectType = [&]() -> std::optional<NewProjectChoice> {
        bool ok = false;
        dialog.SetUpMultiSystemProject(ok);
        return dialog.Choice();
    };
    window.NewProject();
    EXPECT_TRUE(app.Document.state().ProjectActive);
    EXPECT_TRUE(app.Document.state().ProjectSettingsActive);
    EXPECT_TRUE(app.Document.state().NewProjectPending);
    EXPECT_EQ(app.Document.state().NewProjectApplicationType, -1);
    EXPECT_EQ(app.Document.state().ProjectType, TProjectType::MultiSystem);
    EXPECT_EQ(workspaceShown, 1);
}

// Cancelling the type choice keeps the open project, its name and its status.
TEST_F(MainWindowTest, CancelledNewProjectKeepsTheOpenProject) {
    const QString file = CopyExample("Riverside central plant.PRWProj", "plant.PRWProj");
    ASSERT_TRUE(window.OpenProjectFile(file, false));
    app.Document.state().ProjectModified = true;
    window.ChooseProjectType = [] { return std::optional<NewProjectChoice>(); };
    messages.Messages.clear();
    window.NewProject();
    EXPECT_TRUE(messages.Messages.empty()); // not even the save question
    EXPECT_TRUE(app.Document.state().ProjectActive);
    EXPECT_TRUE(app.Document.state().ProjectModified);
    EXPECT_EQ(app.Document.state().ProjectFileName, file.toStdString());
    EXPECT_EQ(app.Document.state().ProjectType, TProjectType::MultiSystem);
    EXPECT_EQ(app.Document.engine().ProjectAnalysis.SystemCount(), 10);
    EXPECT_EQ(Status("StatusProjectType"), "Project Type: Multi System Project");

    // Closing clears the status panels, the name included.
    app.Document.state().ProjectModified = false;
    ASSERT_TRUE(window.CloseActiveProject());
    EXPECT_EQ(Status("StatusProjectName"), "Project Name: <No Name>");
    EXPECT_EQ(Status("StatusProjectType"), "Project Type: <Not Defined>");
}

// A new project empties the customer step and carries the utility step over.
TEST_F(MainWindowTest, NewProjectKeepsTheUtilityStep) {
    const QString file = CopyExample("Riverside central plant.PRWProj", "plant.PRWProj");
    ASSERT_TRUE(window.OpenProjectFile(file, false));
    const TProjectValues loaded = app.Document.Values();
    ASSERT_FALSE(loaded.Customer.ProjectName.empty());
    ASSERT_FALSE(loaded.Utility.Name.empty());
    window.ChooseProjectType = [] { return std::optional<NewProjectChoice>(NewProjectChoice{}); };
    window.NewProject();
    EXPECT_EQ(app.Document.Customer(), TCustomerValues{});
    EXPECT_EQ(app.Document.Utility(), loaded.Utility);
    EXPECT_EQ(app.Document.engine().ProjectAnalysis.SystemCount(), 0);
    EXPECT_EQ(app.Document.state().ProjectFileName, "");
}

TEST(ProjectTypeDialog, StartButtonsSetTheChoiceOnly) {
    ProjectTypeDialog dialog;
    dialog.show();
    auto* select = dialog.findChild<QComboBox*>("SystemSelect");
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->currentIndex(), 0);
    select->setCurrentIndex(1); // "Pump"
    QTest::mouseClick(dialog.findChild<QPushButton*>("StartSingle"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Choice().Type, TProjectType::SingleSystem);
    EXPECT_EQ(dialog.Choice().ApplicationType, 1);

    select->setCurrentIndex(-1); // nothing chosen: the dialog stays
    bool ok = true;
    dialog.SetUpSingleSystemProject(ok);
    EXPECT_FALSE(ok);

    ProjectTypeDialog second;
    second.show();
    QTest::mouseClick(second.findChild<QPushButton*>("Cancel"), Qt::LeftButton);
    EXPECT_EQ(second.result(), QDialog::Rejected);
    second.show();
    EXPECT_EQ(second.findChild<QComboBox*>("SystemSelect")->currentIndex(), 0);
    QTest::mouseClick(second.findChild<QPushButton*>("StartMulti"), Qt::LeftButton);
    EXPECT_EQ(second.Choice().Type, TProjectType::MultiSystem);
    EXPECT_EQ(second.Choice().ApplicationType, -1);
}

TEST_F(MainWindowTest, ActiveProjectWithoutProjectOffersANewOne) {
    messages.script = {MessageAnswer::Cancel};
    window.ActiveProject();
    EXPECT_EQ(messages.Messages.back().Buttons, MessageButtons::YesCancel);
    EXPECT_EQ(workspaceShown, 0);
    StartProject();
    window.ActiveProject();
    EXPECT_EQ(workspaceShown, 1);
    EXPECT_TRUE(app.Document.state().OpenExistingProject);
}

TEST_F(MainWindowTest, HandedOverFileIsOpenedByThePoll) {
    const QString file = CopyExample("Warehouse make-up air unit.PRWProj", "handed.PRWProj");
    PostHandOff(file);
    window.openHandedOverFile();
    EXPECT_TRUE(app.Document.state().ProjectActive);
    EXPECT_EQ(app.Document.state().ProjectFileName, file.toStdString());
    // A handed-over file (and so one named on the command line) joins the recent files.
    EXPECT_EQ(app.Document.state().RecentFiles[1], file.toStdString());
    EXPECT_TRUE(window.RecentFileAction(1)->isVisible());
    EXPECT_EQ(window.InitialFolder(), folder.path());

    // Cancelling the save question keeps the project and drops the file.
    app.Document.state().ProjectModified = true;
    PostHandOff(CopyExample("Riverside central plant.PRWProj", "next.PRWProj"));
    messages.script = {MessageAnswer::Cancel};
    window.openHandedOverFile();
    EXPECT_EQ(app.Document.state().ProjectFileName, file.toStdString());
    EXPECT_FALSE(window.Session().HasHandOff());

    // While a dialog works on the project the file waits, and opens after it.
    bool dialogOpen = true;
    window.HandOffBlocked = [&] { return dialogOpen; };
    PostHandOff(CopyExample("Riverside central plant.PRWProj", "held.PRWProj"));
    window.openHandedOverFile();
    EXPECT_EQ(app.Document.state().ProjectFileName, file.toStdString());
    dialogOpen = false;
    app.Document.state().ProjectModified = false;
    window.openHandedOverFile();
    EXPECT_EQ(app.Document.state().ProjectFileName, PathOf("held.PRWProj").toStdString());
    app.Document.state().ProjectFileName = file.toStdString();
    app.Document.state().ProjectModified = true;

    // The open estimator's edits reach the project before the question; a save
    // that fails keeps the project and drops the handed-over file.
    int commits = 0;
    window.CommitWorkspace = [&] { ++commits; };
    const std::string unwritable = PathOf("gone/handed.PRWProj").toStdString();
    app.Document.state().ProjectFileName = unwritable;
    PostHandOff(PathOf("next.PRWProj"));
    messages.script = {MessageAnswer::Yes};
    window.openHandedOverFile();
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(app.Document.state().ProjectFileName, unwritable);
    EXPECT_TRUE(app.Document.state().ProjectModified);

    // Saved, the project gives way to the handed-over file.
    app.Document.state().ProjectFileName = file.toStdString();
    PostHandOff(PathOf("next.PRWProj"));
    messages.script = {MessageAnswer::Yes};
    window.openHandedOverFile();
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(app.Document.state().ProjectFileName, PathOf("next.PRWProj").toStdString());
    EXPECT_FALSE(app.Document.state().ProjectModified);

    // An empty name is nothing; a name that is no file gets the message Open
    // would give, and the open project stays.
    messages.Messages.clear();
    PostHandOff("");
    window.openHandedOverFile();
    EXPECT_TRUE(messages.Messages.empty());
    QDir(folder.path()).mkdir(QStringLiteral("folder.PRWProj"));
    const struct {
        QString Name;
        std::string Message;
    } refused[] = {
        {PathOf("missing.PRWProj"), "File does not exist."},
        {PathOf("folder.PRWProj"), "File Error: " + PathOf("folder.PRWProj").toStdString() +
                                       " is a folder, not a project file."},
        {PathOf(" next.PRWProj"), "File does not exist."}, // names are not trimmed
    };
    for (const auto& r : refused) {
        messages.Messages.clear();
        PostHandOff(r.Name);
        window.openHandedOverFile();
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{r.Message}) << r.Name.toStdString();
        EXPECT_EQ(app.Document.state().ProjectFileName, PathOf("next.PRWProj").toStdString());
    }
}

// Preferences that cannot be stored make every start look like the first,
// which never opens the command line's files: the user is told once where the
// preferences cannot be stored, and the files open.
TEST_F(MainWindowTest, UnstoredPreferencesAreToldOnceAndTheCommandLineFilesStillOpen) {
    QFile blocker(PathOf(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const std::string store = PathOf(QStringLiteral("blocker/store.ini")).toStdString();
    AppContext unstored(messages, std::make_unique<SettingsStore>(store));
    unstored.Document.state().ProgramPath = folder.path().toStdString();
    const QString file = CopyExample("Warehouse make-up air unit.PRWProj", "command line.PRWProj");
    unstored.Document.state().CommandLineFiles = {file.toStdString()};
    MainWindow starting(unstored, dialogs);
    starting.startSession();
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.Texts(),
              std::vector<std::string>{"Your preferences cannot be stored in " + store +
                                       ": changes to them last only until the program ends."});
    EXPECT_EQ(messages.Messages[0].Icon, MessageIcon::Warning);
    starting.openHandedOverFile();
    EXPECT_EQ(unstored.Document.state().ProjectFileName, file.toStdString());
    EXPECT_EQ(messages.Messages.size(), 1u);
}

TEST_F(MainWindowTest, AHandedOverFileWaitsWhileAReportIsPrepared) {
    const QString file = CopyExample("Warehouse make-up air unit.PRWProj", "handed.PRWProj");
    PostHandOff(file);
    {
        const ReportInProgress report;
        window.openHandedOverFile();
        EXPECT_FALSE(app.Document.state().ProjectActive);
        EXPECT_TRUE(window.Session().HasHandOff());
    }
    window.openHandedOverFile();
    EXPECT_EQ(app.Document.state().ProjectFileName, file.toStdString());
}

// The estimator a handed-over file opens in runs its own loop for as long as
// the user works in it: the poll must go on in that loop, or later starts'
// files would wait for the window to close.
TEST_F(MainWindowTest, ThePollGoesOnWhileTheHandedOverProjectIsShown) {
    auto* poll = window.findChild<QTimer*>(QStringLiteral("MultiFileTimer"));
    ASSERT_NE(poll, nullptr);
    std::vector<bool> pollActive;
    window.ShowWorkspace = [&] { pollActive.push_back(poll->isActive()); };
    PostHandOff(CopyExample("Warehouse make-up air unit.PRWProj", "one.PRWProj"));
    PostHandOff(CopyExample("Riverside central plant.PRWProj", "two.PRWProj"));
    window.openHandedOverFile();
    window.openHandedOverFile();
    EXPECT_EQ(pollActive, (std::vector<bool>{true, true}));
    EXPECT_EQ(app.Document.state().ProjectFileName, PathOf("two.PRWProj").toStdString());
    EXPECT_FALSE(app.Document.state().SuppressDutyCycleMessage);
}

TEST_F(MainWindowTest, FeedbackOpensAnEncodedMailto) {
    window.Feedback();
    ASSERT_EQ(opened.size(), 1u);
    const QString url = opened[0].toString(QUrl::FullyEncoded);
    EXPECT_TRUE(url.startsWith("mailto:pennarow-feedback@"));
    EXPECT_FALSE(url.contains(' ')) << url.toStdString(); // every blank encoded
    const QUrlQuery query(opened[0]);
    EXPECT_EQ(query.queryItemValue("Subject", QUrl::FullyDecoded),
              "Report: Quellmark America Pennarow for VFDs Version: 1.0.2.1");
    EXPECT_EQ(query.queryItemValue("Body", QUrl::FullyDecoded),
              "Enter your comments, suggestions or bug findings below, thank you for your "
              "feedback.");
    messages.script = {MessageAnswer::Cancel};
    window.Feedback();
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(MainWindowTest, MissingDocumentIsReported) {
    EXPECT_FALSE(window.OpenDocument("TANDRO-A Brochure.pdf"));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Unable to locate document."});
    QFile pdf(PathOf("TANDRO-B Brochure.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.close();
    EXPECT_TRUE(window.OpenDocument("/elsewhere/TANDRO-B Brochure.pdf"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toLocalFile(), PathOf("TANDRO-B Brochure.pdf"));
}

TEST_F(MainWindowTest, ToolsMenuOpensBothFormulaWindows) {
    std::vector<int> shown;
    window.ShowFormulas = [&shown](int units) { shown.push_back(units); };
    for (const char* name : {"FormulasEnglish", "FormulasMetric"}) {
        auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1}));
}

// ---- process level ----

class SecondInstanceTest : public ::testing::Test {
protected:
    QProcess* Start(const QStringList& arguments, const QString& WorkingFolder = QString()) {
        auto* process = new QProcess;
        process->setProgram(PENNAROW_EXECUTABLE);
        process->setArguments(arguments);
        if (!WorkingFolder.isEmpty())
            process->setWorkingDirectory(WorkingFolder);
        process->start();
        processes.emplace_back(process);
        return process;
    }
    ~SecondInstanceTest() override {
        for (auto& p : processes)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished();
            }
    }
    // The test is the running instance: it holds the lock and records what
    // later starts hand over.
    void RunAsTheFirstInstance() {
        ASSERT_TRUE(first.TryBecomeFirst());
        ASSERT_TRUE(server.Listen());
        server.OnFile = [this](const QString& file) { received << file; };
    }
    std::vector<std::unique_ptr<QProcess>> processes;
    SingleInstance first;
    HandOffServer server;
    QStringList received;
};

// Twenty starts at once, each with a file: every file arrives, none twice, and
// each start ends only after its file was received. A name with blanks passed
// unquoted arrives whole.
TEST_F(SecondInstanceTest, EveryLaterStartHandsItsFileOverAndEnds) {
    ASSERT_NO_FATAL_FAILURE(RunAsTheFirstInstance());
    QTemporaryDir folder;
    QStringList sent;
    for (int i = 0; i < 20; ++i) {
        sent << folder.filePath(QStringLiteral("My Plant %1.PRWProj").arg(i));
        QFile(sent.back()).open(QIODevice::WriteOnly);
        Start({folder.filePath(QStringLiteral("My")), QStringLiteral("Plant %1.PRWProj").arg(i)});
    }
    for (int i = 0; i < 600 && received.size() < sent.size(); ++i)
        QTest::qWait(50);
    for (auto& process : processes) {
        if (process->state() != QProcess::NotRunning) {
            ASSERT_TRUE(process->waitForFinished(20000));
        }
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0);
    }
    QStringList sorted = received;
    sorted.sort();
    sent.sort();
    EXPECT_EQ(sorted, sent);

    // Without a file a later start hands nothing over.
    QProcess* bare = Start({});
    ASSERT_TRUE(bare->waitForFinished(20000));
    EXPECT_EQ(bare->exitCode(), 0);
    QTest::qWait(100);
    EXPECT_EQ(received.size(), sent.size());
}

// What a later start hands over is what its command line names: relative
// names from the folder it was started in, names exactly as given (blanks at
// either end, a line break), and several files one after another unless the
// arguments joined by blanks name an existing file.
TEST_F(SecondInstanceTest, HandedOverNamesAreTheFilesTheCommandLineNames) {
    ASSERT_NO_FATAL_FAILURE(RunAsTheFirstInstance());
    QTemporaryDir folder;
    const QString other = folder.filePath(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(other));
    QFile(folder.filePath(QStringLiteral("a b.PRWProj"))).open(QIODevice::WriteOnly);
    const struct {
        QStringList Arguments;
        QString Folder;
        QStringList Received;
    } cases[] = {
        {{QStringLiteral("rel.PRWProj")}, other, {other + QStringLiteral("/rel.PRWProj")}},
        {{QStringLiteral("../a"), QStringLiteral("b.PRWProj")},
         other,
         {folder.filePath(QStringLiteral("a b.PRWProj"))}},
        {{QStringLiteral("one.PRWProj"), QStringLiteral("two.PRWProj")},
         other,
         {other + QStringLiteral("/one.PRWProj"), other + QStringLiteral("/two.PRWProj")}},
        {{QStringLiteral(" lead and trail.PRWProj "), QStringLiteral("line\nbreak.PRWProj")},
         other,
         {other + QStringLiteral("/ lead and trail.PRWProj "),
          other + QStringLiteral("/line\nbreak.PRWProj")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments.join(QLatin1Char('|')).toStdString());
        received.clear();
        QProcess* later = Start(c.Arguments, c.Folder);
        for (int i = 0; i < 200 && later->state() != QProcess::NotRunning; ++i)
            QTest::qWait(50);
        EXPECT_EQ(later->exitCode(), 0);
        QTest::qWait(50);
        EXPECT_EQ(received, c.Received);
    }
}

// A lock file outlives a crash, and its process id may go to another program
// meanwhile: a start without a file then ended silently. The lock belongs to a
// running instance only when one answers on the hand-off socket.
TEST(SingleInstanceLock, ALockNamingAnotherLiveProgramIsTakenOver) {
    QTemporaryDir folder;
    QProcess other;
    other.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(other.waitForStarted());
    const QString path =
        folder.filePath(QString::fromLatin1(ProgramTitle) + QStringLiteral(".lock"));
    {
        // The lock file a crashed instance left, its process id now the other program's.
        QLockFile crashed(path);
        ASSERT_TRUE(crashed.tryLock(0));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = file.readAll().split('\n');
        file.close();
        ASSERT_GE(lines.size(), 3);
        lines[0] = QByteArray::number(other.processId());
        lines[1] = "sleep";
        crashed.unlock();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines.join('\n'));
    }
    {
        QLockFile plain(path); // what the lock alone says: taken
        plain.setStaleLockTime(0);
        ASSERT_FALSE(plain.tryLock(0));
    }
    SingleInstance instance(folder.path());
    EXPECT_TRUE(instance.TryBecomeFirst(QStringLiteral("pennarow-test-nobody-answers")));

    // The instance that now holds it answers: a later start leaves it alone.
    HandOffServer server(QStringLiteral("pennarow-test-lock-owner"));
    ASSERT_TRUE(server.Listen());
    SingleInstance later(folder.path());
    EXPECT_FALSE(later.TryBecomeFirst(QStringLiteral("pennarow-test-lock-owner")));
    other.kill();
    other.waitForFinished();
}

TEST(HandOff, NoRunningInstanceMeansNoReceipt) {
    EXPECT_FALSE(
        SendHandOff(QStringLiteral("/x.PRWProj"), QStringLiteral("pennarow-test-nobody"), 200));
}

// A start that only looks whether someone answers, or sends more than any file
// name, gets no file opened and no receipt, and the running instance still
// serves the next start.
TEST(HandOff, ABrokenSenderDoesNotStopTheNextOne) {
    const QString name = QStringLiteral("pennarow-test-broken-sender");
    HandOffServer server(name);
    ASSERT_TRUE(server.Listen());
    QStringList received;
    server.OnFile = [&received](const QString& file) { received << file; };
    bool answered = false;
    bool longDelivered = true;
    bool fileDelivered = false;
    std::atomic<bool> done = false;
    std::thread starts([&] {
        answered = HandOffAnswers(name, 2000);
        longDelivered = SendHandOff(QString(70 * 1024, QLatin1Char('x')), name, 2000);
        fileDelivered = SendHandOff(QStringLiteral("/plant.PRWProj"), name, 5000);
        done = true;
    });
    for (int i = 0; i < 400 && !done; ++i)
        QTest::qWait(25);
    starts.join();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(longDelivered);
    EXPECT_TRUE(fileDelivered);
    EXPECT_EQ(received, QStringList{QStringLiteral("/plant.PRWProj")});
}

TEST_F(SecondInstanceTest, AKilledFirstInstanceDoesNotBlockTheNextStart) {
    QProcess* running = Start({});
    // The first instance holds the lock once it has started.
    SingleInstance probe;
    QFileInfo lock(probe.LockFilePath());
    for (int i = 0; i < 200 && !lock.exists(); ++i) {
        QTest::qWait(50);
        lock.refresh();
    }
    ASSERT_TRUE(lock.exists());
    EXPECT_FALSE(probe.TryBecomeFirst());
    running->kill(); // no chance to remove its lock file
    running->waitForFinished();
    EXPECT_TRUE(QFileInfo::exists(probe.LockFilePath()));
    SingleInstance next;
    EXPECT_TRUE(next.TryBecomeFirst());
}

// ---- start-up ----

// The window icon and the toolbar's pictures are painted by the build at the
// sizes asked for first. Painted, or drawn at other sizes, they are the pixels
// Qt's SVG icon engine gives for the drawing, in every mode: what the window
// showed before they were prepared.
TEST(PreparedIcons, ShowTheDrawingsPixels) {
    struct Case {
        const char* name;
        std::vector<int> paintedSizes;
    };
    const Case cases[] = {
        {"pennarow", {16, 32, 64, 128}}, // the four sizes X is given with every window
        {"new", {16, 32}},
        {"open", {16, 32}},
        {"save", {16, 32}},
        {"active", {16, 32}},
    };
    const QIcon::Mode modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
    for (const Case& icon : cases) {
        SCOPED_TRACE(icon.name);
        const QString name = QString::fromLatin1(icon.name);
        for (int size : icon.paintedSizes)
            EXPECT_TRUE(hasPreparedPicture(name, size)) << size << " pixels";
        EXPECT_FALSE(hasPreparedPicture(name, 24));

        const QIcon prepared = preparedIcon(name);
        const QIcon drawn(QStringLiteral(":/images/%1.svg").arg(name));
        if (drawn.pixmap(16).isNull())
            GTEST_SKIP() << "Qt's SVG icon engine is not installed";
        for (int size : {16, 22, 24, 32, 48, 64, 128})
            for (QIcon::Mode mode : modes) {
                const QImage expected = drawn.pixmap(QSize(size, size), mode).toImage();
                EXPECT_EQ(prepared.pixmap(QSize(size, size), mode).toImage(), expected)
                    << size << " pixels, mode " << mode;
                EXPECT_EQ(prepared.actualSize(QSize(size, size), mode), expected.size());
            }
    }
}

TEST(MainWindow, OpensWithTheProgramTitle) {
    TestApp run(TestPreferences::NotLoaded);
    AppContext& app = run.app;
    QtFileDialogs dialogs;
    MainWindow window(app, dialogs);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pennarow for VFDs"));
    EXPECT_EQ(window.objectName(), QStringLiteral("Form1"));
    // The first showing marks the next start as a normal one once the splash goes.
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.sessionStarted(); }));
    window.endSplash();
    EXPECT_FALSE(app.Preferences.store().ReadBoolean("PROGRAM", "QUPEN2014_01", true));
    EXPECT_EQ(app.Preferences.store().ReadString("PROGRAM", "PROGRAMVERSION", ""), "1.0.2.1");
    window.close();
}

// The session's start reads and writes the settings: it waits until the window
// is on the screen, unless files from the command line wait to replace the
// splash.
TEST(MainWindow, TheSessionStartsOnceTheWindowIsPainted) {
    for (const bool withFile : {false, true}) {
        SCOPED_TRACE(withFile ? "a file on the command line" : "no file");
        TestApp run(TestPreferences::NotLoaded);
        if (withFile)
            run.app.Document.state().CommandLineFiles = {
                exampleProject("Riverside central plant.PRWProj")};
        QtFileDialogs dialogs;
        MainWindow window(run.app, dialogs);
        bool paintedBeforeTheStart = false;
        window.installEventFilter(new EventWatcher(&window, QEvent::Paint, [&] {
            if (!window.sessionStarted())
                paintedBeforeTheStart = true;
        }));
        window.show();
        EXPECT_EQ(window.sessionStarted(), withFile);
        ASSERT_TRUE(QTest::qWaitFor([&window] { return window.sessionStarted(); }));
        EXPECT_NE(paintedBeforeTheStart, withFile);
        EXPECT_EQ(run.app.Preferences.store().ReadString("PROGRAM", "PROGRAMVERSION", ""),
                  "1.0.2.1");
        window.close();
    }
}

// Restores the named environment variables when the test ends.
class EnvironmentGuard {
public:
    explicit EnvironmentGuard(std::initializer_list<const char*> names) {
        for (const char* name : names)
            m_saved.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
    }
    ~EnvironmentGuard() {
        for (const auto& [name, value, wasSet] : m_saved)
            wasSet ? qputenv(name, value) : qunsetenv(name);
    }

private:
    std::vector<std::tuple<const char*, QByteArray, bool>> m_saved;
};

// A display server stand-in: a socket that takes connections and never speaks.
class ListeningSocket {
public:
    // A local socket, abstract (no file) or in a folder.
    ListeningSocket(const std::string& Path, bool Abstract)
        : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + (Abstract ? 1 : 0), Path.data(), Path.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) +
                                                   (Abstract ? 1 : 0) + Path.size());
        Listen(reinterpret_cast<const sockaddr*>(&address), length);
    }
    // A TCP socket on a free port of the loopback address.
    ListeningSocket() : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        Listen(reinterpret_cast<const sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
    }
    ~ListeningSocket() { ::close(m_fd); }
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;
    bool Listening() const { return m_listening; }
    int Port() const { return m_port; }

private:
    void Listen(const sockaddr* Address, socklen_t Length) {
        m_listening = m_fd >= 0 && ::bind(m_fd, Address, Length) == 0 && ::listen(m_fd, 4) == 0;
    }
    int m_fd;
    int m_port = 0;
    bool m_listening = false;
};

TEST(Startup, WithoutAnyDisplayItPointsToTheCommandLineTool) {
    EnvironmentGuard guard({"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"});
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    const std::string reason = MissingDisplayReason();
    EXPECT_NE(reason.find("none was found"), std::string::npos);
    EXPECT_NE(reason.find("pennarow-cli"), std::string::npos);

    qputenv("QT_QPA_PLATFORM", "offscreen"); // the user's choice is taken as it is
    EXPECT_EQ(MissingDisplayReason(), "");
}

// A display that is set but not there ended in the window system's abort.
TEST(Startup, ADisplayThatDoesNotAnswerIsToldLikeNoDisplay) {
    EnvironmentGuard guard({"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"});
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("DISPLAY", ":977");
    std::string reason = MissingDisplayReason();
    EXPECT_NE(reason.find("(DISPLAY=:977) cannot be reached"), std::string::npos) << reason;
    EXPECT_NE(reason.find("pennarow-cli"), std::string::npos);

    const ListeningSocket x("/tmp/.X11-unix/X977", true);
    ASSERT_TRUE(x.Listening());
    EXPECT_EQ(MissingDisplayReason(), "");

    QTemporaryDir runtime;
    qunsetenv("DISPLAY");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qputenv("WAYLAND_DISPLAY", "wayland-9");
    EXPECT_NE(MissingDisplayReason().find("(WAYLAND_DISPLAY=wayland-9) cannot be reached"),
              std::string::npos);
    const ListeningSocket wayland(runtime.filePath("wayland-9").toStdString(), false);
    ASSERT_TRUE(wayland.Listening());
    EXPECT_EQ(MissingDisplayReason(), "");
}

TEST(Startup, DisplayNamesReachTheirServer) {
    const ListeningSocket local("/tmp/.X11-unix/X978", true);
    const ListeningSocket tcp;
    ASSERT_TRUE(local.Listening() && tcp.Listening());
    ASSERT_GT(tcp.Port(), 6000);
    const std::string tcpNumber = std::to_string(tcp.Port() - 6000);
    const struct {
        std::string Display;
        bool Reachable;
    } cases[] = {
        {":978", true},
        {":978.0", true},
        {"unix:978", true},
        {"unix/:978.1", true},
        {":979", false},
        {"127.0.0.1:" + tcpNumber, true},
        {"tcp/127.0.0.1:" + tcpNumber + ".0", true},
        {"", false},
        {"x", false},
        {":", false},
        {":abc", false},
        {":-1", false},
        {":99999999999", false},
        {"host::0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XDisplayReachable(c.Display), c.Reachable) << c.Display;
    EXPECT_FALSE(WaylandDisplayReachable("wayland-0", ""));
    EXPECT_FALSE(WaylandDisplayReachable("", "/tmp"));
}

TEST(Startup, TheProgramEndsWithStatusOneOnADisplayThatDoesNotAnswer) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":77"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PENNAROW_EXECUTABLE), {});
    ASSERT_TRUE(program.waitForFinished(30000));
    if (XDisplayReachable(":77"))
        GTEST_SKIP() << "a display :77 runs on this machine";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(program.readAllStandardError().contains("(DISPLAY=:77) cannot be reached"));
}

} // namespace
