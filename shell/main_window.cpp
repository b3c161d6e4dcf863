/*
 * The program's main window: it builds the menus, toolbar, home screen and status bar, and turns
 * each command into calls on the project session, showing the session's messages through Ask. Work
 * outside the window (workspace, setup, formulas, help, about, rollup, hand-off checks) goes
 * through function members that may be empty and are checked before each call, except OpenUrl,
 * which the constructor always fills. After a command, updateStatus refreshes the caption and the
 * three status panels from the session. startSession runs once, on the first show, and starts two
 * timers: one ends the splash after two seconds, the other polls every half second for files
 * handed over by later starts, until closeEvent stops it. Every command that replaces the project
 * goes through CloseActiveProject, which first asks whether to save.
 */
#include "shell/main_window.h"

#include "app/project_session.h"
#include "report/report_project_source.h"
#include "shell/program_info.h"
#include "shell/single_instance.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QSvgWidget>
#include <QTimer>
#include <QToolBar>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <optional>

namespace {

// Longer project names are cut for the status panel: a 40-character name shows its first 32
// characters followed by "...".
constexpr int kStatusNameLength = 32;
// How long the splash stays after the session starts, unless command-line files end it sooner.
constexpr int kSplashMilliseconds = 2000;
// Poll interval for handed-over files; each poll stops the timer and starts it again, so at most
// one file is opened per half second.
constexpr int kHandOffMilliseconds = 500;
// How long "Project Saved." stays in the status bar before it clears.
constexpr int kSavedMessageMilliseconds = 5000;

// QString::toStdString gives UTF-8, the form every session call here takes.
std::string Std(const QString& text) {
    return text.toStdString();
}

// The desktop's icon theme first; the program's own drawing where the theme has none.
QIcon ThemeIcon(const QString& name) {
    // Only these four names have drawings; "document-save-as", "help-about" and the other names
    // have no fallback.
    static const std::pair<const char*, const char*> fallbacks[] = {
        {"document-new", ":/images/new.svg"},
        {"document-open", ":/images/open.svg"},
        {"document-save", ":/images/save.svg"},
        {"go-jump", ":/images/active.svg"},
    };
    // Without a desktop theme there is only "hicolor", which holds programs'
    // icons, not commands': asking it reads its hundreds of folders at start
    // for nothing, so the program's drawings are taken at once.
    const QString theme = QIcon::themeName();
    const bool noDesktopTheme = theme.isEmpty() || theme == QLatin1String("hicolor");
    // A name in the table gets its drawing directly without a theme, or as the fallback for the
    // theme lookup.
    for (const auto& [themeName, picture] : fallbacks)
        if (name == QLatin1String(themeName))
            return noDesktopTheme ? QIcon(QString::fromLatin1(picture))
                                  : QIcon::fromTheme(name, QIcon(QString::fromLatin1(picture)));
    // A name outside the table gets no icon at all without a desktop theme, so those commands show
    // only their captions.
    return noDesktopTheme ? QIcon() : QIcon::fromTheme(name);
}

// The action is owned by parent and deleted with it; the object name lets findChild locate it by
// name.
QAction* Command(QObject* parent, const QString& caption, const QString& name,
                 const QString& themeIcon = QString()) {
    auto* action = new QAction(caption, parent);
    action->setObjectName(name);
    if (!themeIcon.isEmpty())
        action->setIcon(ThemeIcon(themeIcon));
    return action;
}

} // namespace

// m_session is built from App, and the message sink comes from the same context, so every Ask goes
// through App.Messages.
MainWindow::MainWindow(AppContext& App, FileDialogs& Dialogs, QWidget* Parent)
    : QMainWindow(Parent), m_session(App), m_messages(App.Messages), m_dialogs(Dialogs) {
    // The pictures live in the shell library; a static library's resources
    // must be registered by name.
    Q_INIT_RESOURCE(resources);
    setObjectName(QStringLiteral("Form1"));
    setWindowIcon(QIcon(QStringLiteral(":/images/pennarow.svg")));
    SetCaption();
    resize(900, 640);

    // Created stopped; startSession starts it, and endSplash stops it on its first timeout.
    m_splashTimer = new QTimer(this);
    m_splashTimer->setObjectName(QStringLiteral("SplashTimer"));
    m_splashTimer->setInterval(kSplashMilliseconds);
    connect(m_splashTimer, &QTimer::timeout, this, &MainWindow::endSplash);
    // Also created stopped: no hand-off is opened before startSession runs.
    m_multiFileTimer = new QTimer(this);
    m_multiFileTimer->setObjectName(QStringLiteral("MultiFileTimer"));
    m_multiFileTimer->setInterval(kHandOffMilliseconds);
    connect(m_multiFileTimer, &QTimer::timeout, this, &MainWindow::openHandedOverFile);

    // The default hands URLs to the desktop; since it is a member, it can be replaced before a
    // command uses it.
    OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    CreateMenusAndToolbar();
    CreateHomeScreen();
    CreateStatusBar();
    // A default only: startSession replaces it with the folder the session start reports.
    m_initialFolder = QString::fromStdString(ProjectSession::DefaultProjectFolder());
}

MainWindow::~MainWindow() = default;

// ---- window parts ----

void MainWindow::CreateMenusAndToolbar() {
    QAction* newProject = Command(this, QStringLiteral("New Project"), QStringLiteral("NewProject"),
                                  QStringLiteral("document-new"));
    QAction* activeProject = Command(this, QStringLiteral("Active Project"),
                                     QStringLiteral("ActiveProject"), QStringLiteral("go-jump"));
    QAction* openProject = Command(this, QStringLiteral("&Open Project"),
                                   QStringLiteral("OpenProject"), QStringLiteral("document-open"));
    QAction* saveAs = Command(this, QStringLiteral("Save Project As..."),
                              QStringLiteral("SaveProjectAs"), QStringLiteral("document-save-as"));
    QAction* save = Command(this, QStringLiteral("&Save Project"), QStringLiteral("SaveProject"),
                            QStringLiteral("document-save"));
    QAction* close = Command(this, QStringLiteral("Close Project"), QStringLiteral("CloseProject"),
                             QStringLiteral("document-close"));
    QAction* setup = Command(this, QStringLiteral("Program Setup"), QStringLiteral("ProgramSetup"),
                             QStringLiteral("preferences-system"));
    QAction* exitProgram =
        Command(this, QStringLiteral("Exit Program"), QStringLiteral("ExitProgram"),
                QStringLiteral("application-exit"));
    // Only Save, Open and New get standard shortcuts; the toolbar's Open button has none of its
    // own.
    save->setShortcut(QKeySequence::Save);
    openProject->setShortcut(QKeySequence::Open);
    newProject->setShortcut(QKeySequence::New);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    file->addAction(newProject);
    file->addAction(activeProject);
    file->addSeparator();
    file->addAction(openProject);
    file->addSeparator();
    file->addAction(saveAs);
    file->addAction(save);
    file->addSeparator();
    file->addAction(close);
    file->addSeparator();
    file->addAction(setup);
    // No icon, and the command does nothing while ShowRollup is empty.
    QAction* rollup =
        Command(this, QStringLiteral("Roll-up of Projects..."), QStringLiteral("RollupProjects"));
    connect(rollup, &QAction::triggered, this, [this] {
        if (ShowRollup)
            ShowRollup();
    });
    file->addAction(rollup);
    file->addSeparator();
    // Each slot starts hidden and captures its zero-based index, asking the session for entry i +
    // 1: slot 0 opens recent file 1. The list itself is not changed when a recent file is opened.
    for (int i = 0; i < MaxRecentFiles; ++i) {
        m_recentActions[static_cast<std::size_t>(i)] = Command(
            this, QStringLiteral("Report %1").arg(i + 1), QStringLiteral("Report%1").arg(i + 1));
        m_recentActions[static_cast<std::size_t>(i)]->setVisible(false);
        file->addAction(m_recentActions[static_cast<std::size_t>(i)]);
        connect(m_recentActions[static_cast<std::size_t>(i)], &QAction::triggered, this, [this, i] {
            OpenProjectFile(QString::fromStdString(m_session.RecentFile(i + 1)), false);
        });
    }
    file->addSeparator();
    file->addAction(exitProgram);

    QAction* formulasEnglish = Command(this, QStringLiteral("Formulas (English Units)"),
                                       QStringLiteral("FormulasEnglish"));
    QAction* formulasMetric =
        Command(this, QStringLiteral("Formulas (Metric Units)"), QStringLiteral("FormulasMetric"));
    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("ToolsMenu"));
    tools->addAction(formulasEnglish);
    tools->addAction(formulasMetric);

    QAction* contents =
        Command(this, QStringLiteral("Contents and Index"), QStringLiteral("ContentsAndIndex"),
                QStringLiteral("help-contents"));
    QAction* web = Command(this, QStringLiteral("Visit us on the Web"), QStringLiteral("VisitWeb"),
                           QStringLiteral("applications-internet"));
    QAction* about = Command(this, QStringLiteral("About"), QStringLiteral("About"),
                             QStringLiteral("help-about"));
    contents->setShortcut(QKeySequence::HelpContents);
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    help->addAction(contents);
    help->addSeparator();
    help->addAction(web);
    help->addSeparator();
    help->addAction(about);

    QToolBar* toolbar = addToolBar(QStringLiteral("Energy Estimator"));
    toolbar->setObjectName(QStringLiteral("EnergyEstimator"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->setIconSize(QSize(32, 32));
    toolbar->setMovable(false);
    toolbar->addAction(newProject);
    // A separate action without the "&" mnemonic, so the toolbar caption shows no underline; it
    // runs the same OpenProject as the menu entry.
    QAction* openOnToolbar =
        Command(this, QStringLiteral("Open Project"), QStringLiteral("OpenProjectButton"),
                QStringLiteral("document-open"));
    toolbar->addAction(openOnToolbar);
    toolbar->addAction(activeProject);

    connect(newProject, &QAction::triggered, this, &MainWindow::NewProject);
    connect(activeProject, &QAction::triggered, this, &MainWindow::ActiveProject);
    connect(openProject, &QAction::triggered, this, &MainWindow::OpenProject);
    connect(openOnToolbar, &QAction::triggered, this, &MainWindow::OpenProject);
    connect(saveAs, &QAction::triggered, this, &MainWindow::SaveProjectAs);
    connect(save, &QAction::triggered, this, &MainWindow::SaveProject);
    // The result is not needed here: a refused close simply leaves the project open.
    connect(close, &QAction::triggered, this, [this] { CloseActiveProject(); });
    // The session is prepared before the setup hook runs, and the panels are refreshed once the
    // hook returns.
    connect(setup, &QAction::triggered, this, [this] {
        m_session.PrepareProgramSetup();
        if (ShowProgramSetup)
            ShowProgramSetup();
        updateStatus();
    });
    // Exit goes through QWidget::close, so closeEvent's save question applies to it as it does to
    // the window's close button.
    connect(exitProgram, &QAction::triggered, this, &QWidget::close);
    // ShowFormulas takes 0 for English units and 1 for Metric units.
    connect(formulasEnglish, &QAction::triggered, this, [this] {
        if (ShowFormulas)
            ShowFormulas(0);
    });
    connect(formulasMetric, &QAction::triggered, this, [this] {
        if (ShowFormulas)
            ShowFormulas(1);
    });
    connect(contents, &QAction::triggered, this, [this] {
        if (ShowHelpTopic)
            ShowHelpTopic(QStringLiteral("HLP_CONTENTS"));
    });
    // The answer of OpenUrl is not checked, so a failed launch shows nothing.
    connect(web, &QAction::triggered, this,
            [this] { OpenUrl(QUrl(QString::fromLatin1(MakerWebAddress))); });
    connect(about, &QAction::triggered, this, [this] {
        if (ShowAbout)
            ShowAbout();
    });
}

// Builds the central widget: a coloured picture area with title, drawing and legend, and a row of
// two links below it.
void MainWindow::CreateHomeScreen() {
    auto* home = new QWidget;
    home->setObjectName(QStringLiteral("HomeScreen"));
    // The words are plain labels beside the drawing, in the window's own font
    // but for the title: text drawn inside an SVG, rich text and every
    // further font each cost more at start than the whole window.
    auto* picture = new QWidget;
    picture->setObjectName(QStringLiteral("HomePicture"));
    picture->setMinimumSize(540, 270);
    picture->setAutoFillBackground(true);
    // A fixed light background, independent of the desktop palette, behind the whole picture area.
    QPalette background = picture->palette();
    background.setColor(QPalette::Window, QColor(0xf4, 0xf7, 0xfa));
    picture->setPalette(background);
    // Copies the widget's palette, sets one role to the named colour and returns the widget, so a
    // new label can be coloured in the same expression that creates it.
    const auto colour = [](QWidget* widget, QPalette::ColorRole role, const char* name) {
        QPalette palette = widget->palette();
        palette.setColor(role, QColor(QLatin1String(name)));
        widget->setPalette(palette);
        return widget;
    };
    // Every label made here is a child of picture, so the layouts only place them.
    const auto text = [&](const QString& words, const char* name) {
        return colour(new QLabel(words, picture), QPalette::WindowText, name);
    };
    auto* title = new QLabel(QString::fromLatin1(ProgramTitle), picture);
    QFont titleFont = title->font();
    titleFont.setPixelSize(30);
    titleFont.setBold(true);
    title->setFont(titleFont);
    colour(title, QPalette::WindowText, "#124a7a");
    auto* drawing = new QSvgWidget(QStringLiteral(":/images/home.svg"), picture);
    drawing->setObjectName(QStringLiteral("HomeDrawing"));
    drawing->setMinimumSize(240, 160);
    auto* legend = new QGridLayout;
    // The loop below runs three times, once for each entry: a colour swatch in column 0 and its
    // words in column 1.
    const std::pair<const char*, const char*> keys[] = {
        {"#d9534f", "damper, vane or valve"},
        {"#2e8b57", "variable frequency drive"},
        {"#b9e6ad", "energy saved"},
    };
    for (int row = 0; row < 3; ++row) {
        auto* swatch = new QWidget(picture);
        swatch->setFixedSize(18, 8);
        swatch->setAutoFillBackground(true);
        colour(swatch, QPalette::Window, keys[row].first);
        legend->addWidget(swatch, row, 0);
        legend->addWidget(text(QString::fromLatin1(keys[row].second), "#3b4b5a"), row, 1);
    }
    legend->setColumnStretch(1, 1);
    // Rows: 0 title across both columns, 1 tagline, 2 a 16-pixel gap, 3 "power", 4–5 the drawing
    // in column 0 with the legend (row 4) and hint (row 5) beside it, 6 "flow" right-aligned, 7
    // stretch. Columns share width 3:2.
    auto* pictureLayout = new QGridLayout(picture);
    pictureLayout->setContentsMargins(40, 24, 40, 24);
    pictureLayout->addWidget(title, 0, 0, 1, 2);
    pictureLayout->addWidget(
        text(QStringLiteral(
                 "Estimate what a variable frequency drive saves on your fans and pumps."),
             "#3b4b5a"),
        1, 0, 1, 2);
    pictureLayout->setRowMinimumHeight(2, 16);
    pictureLayout->addWidget(text(QStringLiteral("power"), "#3b4b5a"), 3, 0);
    pictureLayout->addWidget(drawing, 4, 0, 2, 1);
    pictureLayout->addWidget(text(QStringLiteral("flow"), "#3b4b5a"), 6, 0, Qt::AlignRight);
    pictureLayout->addLayout(legend, 4, 1, Qt::AlignTop);
    pictureLayout->addWidget(
        text(QStringLiteral("Start with New Project or Open Project."), "#124a7a"), 5, 1,
        Qt::AlignTop);
    pictureLayout->setColumnStretch(0, 3);
    pictureLayout->setColumnStretch(1, 2);
    pictureLayout->setRowStretch(4, 1);
    pictureLayout->setRowStretch(7, 1);
    // The "#" target is never used: linkActivated only triggers the slot below.
    auto* literature = new QLabel(QStringLiteral("<a href=\"#\">Product Literature</a>"));
    literature->setObjectName(QStringLiteral("ProductLiterature"));
    auto* feedback =
        new QLabel(QStringLiteral("<a href=\"#\">Submit Comments, Suggestions or Bugs</a>"));
    feedback->setObjectName(QStringLiteral("FeedbackLink"));
    connect(feedback, &QLabel::linkActivated, this, [this] { Feedback(); });
    // The menu is built again on each click and shown at the mouse; exec blocks until an entry is
    // chosen or the menu is dismissed. Each entry captures its file name for OpenDocument.
    connect(literature, &QLabel::linkActivated, this, [this] {
        QMenu menu(this);
        const std::pair<const char*, const char*> brochures[] = {
            {"TANDRO-A Brochure (PDF)", "TANDRO-A Brochure.pdf"},
            {"TANDRO-B Brochure (PDF)", "TANDRO-B Brochure.pdf"},
            {"TANDRO-C Brochure (PDF)", "TANDRO-C Brochure.pdf"},
        };
        for (const auto& [caption, document] : brochures) {
            const QString name = QString::fromLatin1(document);
            menu.addAction(QString::fromLatin1(caption), this,
                           [this, name] { OpenDocument(name); });
        }
        menu.exec(QCursor::pos());
    });
    auto* links = new QHBoxLayout;
    links->addWidget(literature);
    links->addStretch();
    links->addWidget(feedback);
    auto* layout = new QVBoxLayout(home);
    layout->addWidget(picture, 1);
    layout->addLayout(links);
    setCentralWidget(home);
}

// The name panel gets stretch 3 and the type panel 2; the activity panel stays at the right edge,
// where temporary messages do not cover it.
void MainWindow::CreateStatusBar() {
    m_statusName = new QLabel;
    m_statusName->setObjectName(QStringLiteral("StatusProjectName"));
    m_statusType = new QLabel;
    m_statusType->setObjectName(QStringLiteral("StatusProjectType"));
    m_statusActivity = new QLabel;
    m_statusActivity->setObjectName(QStringLiteral("StatusActivity"));
    m_statusActivity->setCursor(Qt::PointingHandCursor);
    statusBar()->addWidget(m_statusName, 3);
    statusBar()->addWidget(m_statusType, 2);
    statusBar()->addPermanentWidget(m_statusActivity);
    // A click on the activity panel is the Active Project command.
    m_statusActivity->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(m_statusActivity, &QLabel::linkActivated, this, &MainWindow::ActiveProject);
    updateStatus();
}

// For a project read from or saved to plant.prj in any folder with unsaved changes, the title
// reads the program title, ": plant.prj" and "*"; the folder is never shown.
void MainWindow::SetCaption() {
    QString caption = QString::fromLatin1(ProgramTitle);
    if (m_session.IsActive() && !m_session.FileName().empty())
        caption += QStringLiteral(": ") +
                   QFileInfo(QString::fromStdString(m_session.FileName())).fileName();
    if (m_session.NeedsSaveQuestion())
        caption += QLatin1Char('*'); // unsaved changes
    setWindowTitle(caption);
}

// Every message of the window goes through the sink taken from the application context, which
// returns the button pressed.
MessageAnswer MainWindow::Ask(const std::string& Text, MessageIcon Icon, MessageButtons Buttons) {
    return m_messages.Show(Text, Icon, Buttons);
}

// Index counts from 1, as in the menu captions; anything outside 1..MaxRecentFiles gives null.
QAction* MainWindow::RecentFileAction(int Index) const {
    return Index >= 1 && Index <= MaxRecentFiles
               ? m_recentActions[static_cast<std::size_t>(Index - 1)]
               : nullptr;
}

// ---- status ----

void MainWindow::updateStatus() {
    SetCaption();
    // Without a project the panels say so, whatever the last project was called.
    const bool active = m_session.IsActive();
    // An active project with an empty name is shown as "<No Name>" too.
    QString name = active ? QString::fromStdString(m_session.ProjectName()) : QString();
    if (name.isEmpty())
        name = QStringLiteral("<No Name>");
    else if (name.size() > kStatusNameLength)
        name = name.left(kStatusNameLength) + QStringLiteral("...");
    m_statusName->setText(QStringLiteral("Project Name: %1").arg(name));

    QString type = QStringLiteral("<Not Defined>");
    if (active)
        type = m_session.IsMultiSystem() ? QStringLiteral("Multi System Project")
                                         : QStringLiteral("Single System Project");
    m_statusType->setText(QStringLiteral("Project Type: %1").arg(type));

    // The panel is a link so a click reaches Active Project; it keeps the panel's colours.
    m_statusActivity->setText(
        QStringLiteral("<a href=\"#\" style=\"color:%1; text-decoration:none\">%2</a>")
            .arg(active ? QStringLiteral("red") : QStringLiteral("black"),
                 active ? QStringLiteral("Active") : QStringLiteral("Not Active")));
    // Plain text, so "<No Name>" and "<Not Defined>" appear literally instead of being read as
    // rich-text tags.
    m_statusName->setTextFormat(Qt::PlainText);
    m_statusType->setTextFormat(Qt::PlainText);
}

// ---- closing and saving ----

bool MainWindow::ShowResult(const SessionResult& Result) {
    // A message is shown whenever the result carries one, even on success; the return value only
    // tells whether the step succeeded.
    if (!Result.Message.empty())
        Ask(Result.Message, Result.Icon, MessageButtons::Ok);
    return Result.Succeeded();
}

bool MainWindow::ConfirmSaveActiveProject() {
    if (!m_session.NeedsSaveQuestion())
        return true;
    // Any answer other than Cancel or Yes, that is No, lets the project go without saving.
    switch (Ask(SaveQuestionText, MessageIcon::Question, MessageButtons::YesNoCancel)) {
    case MessageAnswer::Cancel:
        return false;
    case MessageAnswer::Yes:
        // Only a project that reached its file may be left: a refused, failed
        // or cancelled save keeps it open.
        return SaveProject();
    default:
        return true;
    }
}

bool MainWindow::CloseActiveProject() {
    if (!ConfirmSaveActiveProject())
        return false;
    // Only reached after the user agreed or saved, so unsaved work is never dropped here without a
    // question.
    m_session.Close();
    SetCaption();
    updateStatus();
    return true;
}

// The project file, dated in the user's short date form.
SessionResult MainWindow::WriteProject(const QString& FileName, bool AddToRecent) {
    // For example the user's short form of the current date, as text, goes to SaveTo.
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    // On failure the window keeps its folder, caption and recent list; the caller shows the
    // result's message.
    SessionResult result = m_session.SaveTo(Std(FileName), Std(date), AddToRecent);
    if (result.Succeeded()) {
        SetInitialDirFromFile(FileName);
        statusBar()->showMessage(QStringLiteral("Project Saved."), kSavedMessageMilliseconds);
        // The recent list is rebuilt only when the save added an entry, that is from Save As.
        if (AddToRecent)
            RefreshRecentFiles();
        SetCaption();
    }
    return result;
}

bool MainWindow::SaveProject() {
    if (!ShowResult(m_session.CanSave()))
        return false;
    // A project never saved has no file name yet, so Save goes through the Save As dialog.
    if (m_session.FileName().empty())
        return SaveProjectAs();
    const bool saved =
        ShowResult(WriteProject(QString::fromStdString(m_session.FileName()), false));
    updateStatus();
    return saved;
}

bool MainWindow::SaveProjectAs() {
    if (!ShowResult(m_session.CanSave()))
        return false;
    bool saved = false;
    // An empty answer means the dialog was cancelled: nothing is written and false is returned.
    const QString chosen = m_dialogs.SaveFileName(
        this, QString::fromLatin1(SaveDialogTitle), m_initialFolder,
        QString::fromLatin1(SaveDialogFilter), QString::fromStdString(m_session.SaveAsPreset()));
    if (!chosen.isEmpty()) {
        bool extensionChanged = false;
        // The chosen name may get a different extension; the user is warned, and the existence
        // check and write use the adjusted name.
        const QString name = QString::fromStdString(
            ProjectSession::ProjectFileNameFor(Std(chosen), extensionChanged));
        if (extensionChanged)
            Ask(ExtensionChangedText, MessageIcon::Warning, MessageButtons::Ok);
        bool write = true;
        // Answering No to the replace question leaves saved false, so a close that asked for this
        // save keeps the project open.
        if (QFileInfo::exists(name))
            write = Ask(Std(QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                .arg(QDir::toNativeSeparators(name))),
                        MessageIcon::Warning, MessageButtons::YesNo) == MessageAnswer::Yes;
        if (write)
            saved = ShowResult(WriteProject(name, true));
    }
    // The panels are refreshed on every path, including a cancelled dialog.
    updateStatus();
    return saved;
}

// ---- new, active, open ----

void MainWindow::NewProject() {
    // The open project stays until a new one was chosen.
    const std::optional<NewProjectChoice> choice =
        ChooseProjectType ? ChooseProjectType() : std::nullopt;
    // A cancelled type dialog, or a cancelled or failed save question, leaves the old project as
    // it was.
    if (!choice || !CloseActiveProject()) {
        updateStatus();
        return;
    }
    m_session.StartNew(*choice);
    updateStatus();
    // The status is refreshed before the workspace is shown and again after the hook returns.
    if (ShowWorkspace)
        ShowWorkspace();
    updateStatus();
}

void MainWindow::ActiveProject() {
    // An active project is resumed and shown; without one, Yes starts the same steps as New
    // Project.
    if (m_session.IsActive()) {
        m_session.ResumeActiveProject();
        if (ShowWorkspace)
            ShowWorkspace();
    } else if (Ask(NoProjectActiveText, MessageIcon::Question, MessageButtons::YesCancel) ==
               MessageAnswer::Yes) {
        NewProject();
    }
    updateStatus();
}

void MainWindow::OpenProject() {
    const QString name =
        m_dialogs.OpenFileName(this, QString::fromLatin1(OpenDialogTitle), m_initialFolder,
                               QString::fromLatin1(OpenDialogFilter));
    // An empty name is a cancelled dialog: nothing is opened and the current project stays.
    if (!name.isEmpty())
        OpenProjectFile(name, true);
}

// Returns false when loading was refused or failed; the workspace is shown only after a successful
// load.
bool MainWindow::OpenProjectFile(const QString& FileName, bool AddToRecent) {
    if (!LoadProjectFile(FileName, AddToRecent))
        return false;
    if (ShowWorkspace)
        ShowWorkspace();
    updateStatus();
    return true;
}

bool MainWindow::LoadProjectFile(const QString& FileName, bool AddToRecent) {
    // Before the open project is closed: a folder or an unreadable file is refused at once.
    if (const std::optional<TReadError> error = ProjectSession::AccessError(Std(FileName))) {
        Ask(error->Message, error->Icon, MessageButtons::Ok);
        return false;
    }
    // A refused save question keeps the current project and skips the file.
    if (!CloseActiveProject())
        return false;
    // Caption and panels are refreshed whether the open succeeded or not.
    const bool opened = ShowResult(m_session.Open(Std(FileName)));
    SetCaption();
    updateStatus();
    if (!opened)
        return false;
    // Folder and recent list change only after a successful open.
    SetInitialDirFromFile(FileName);
    if (AddToRecent) {
        m_session.AddRecentFile(Std(FileName));
        RefreshRecentFiles();
    }
    return true;
}

// ---- recent files ----

void MainWindow::RefreshRecentFiles() {
    // All slots are hidden first, so entries that left the session's list disappear from the menu.
    // Each entry's index must lie between 1 and MaxRecentFiles, since it picks slot index - 1;
    // "&1" makes the digit the entry's mnemonic.
    for (QAction* action : m_recentActions)
        action->setVisible(false);
    for (const auto& [index, name] : m_session.RecentFileEntries()) {
        QAction* action = m_recentActions[static_cast<std::size_t>(index - 1)];
        action->setText(QStringLiteral("&%1 %2").arg(index).arg(
            QDir::toNativeSeparators(QString::fromStdString(name))));
        action->setVisible(true);
    }
}

// A folder that no longer exists leaves the previous initial folder in place.
void MainWindow::SetInitialDirFromFile(const QString& FileName) {
    const QDir folder = QFileInfo(FileName).absoluteDir();
    if (folder.exists())
        m_initialFolder = folder.absolutePath();
}

bool MainWindow::OpenDocument(const QString& Name) {
    // Only the file-name part of Name counts: "docs/a.pdf" is looked for as a.pdf in the program
    // folder.
    const QString path = QDir(QString::fromStdString(m_session.ProgramFolder()))
                             .filePath(QFileInfo(Name).fileName());
    if (!QFileInfo(path).isFile()) {
        Ask("Unable to locate document.", MessageIcon::Information, MessageButtons::Ok);
        return false;
    }
    // True means the file was found; whether the desktop could open it is not checked.
    OpenUrl(QUrl::fromLocalFile(path));
    return true;
}

void MainWindow::Feedback() {
    // Anything but OK ends here without opening the mail program.
    if (Ask("Click \"OK\" to submit comments, suggestions or bugs via e-mail.",
            MessageIcon::Question, MessageButtons::OkCancel) != MessageAnswer::Ok)
        return;
    QUrl mail(QStringLiteral("mailto:") + QLatin1String(FeedbackAddress));
    QUrlQuery query;
    // Percent-encoded, so blanks and punctuation reach the mail program intact.
    query.addQueryItem(QStringLiteral("Subject"),
                       QStringLiteral("Report: Quellmark America Pennarow for VFDs Version: %1")
                           .arg(QLatin1String(ProgramVersion)));
    query.addQueryItem(QStringLiteral("Body"),
                       QStringLiteral("Enter your comments, suggestions or bug findings below, "
                                      "thank you for your feedback."));
    // The query is set already encoded, in strict mode, so the mail program receives the encoded
    // blanks and punctuation.
    mail.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    OpenUrl(mail);
}

// ---- first showing and timers ----

void MainWindow::showEvent(QShowEvent* Event) {
    // The session is started on the first show only; later shows, such as after a restore, do
    // nothing more.
    QMainWindow::showEvent(Event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        startSession();
    }
}

void MainWindow::startSession() {
    SetCaption();
    // The start reports the initial folder, whether this is the first start, and a warning when
    // preferences could not be stored.
    const SessionStart start = m_session.Start();
    m_initialFolder = QString::fromStdString(start.InitialFolder);
    // The splash is hidden after two seconds unless command-line files end it sooner.
    m_splashTimer->start();
    if (m_splash && m_splash->isVisible())
        m_splash->raise(); // stays in front of the window until its time is up
    // Once per run, over the window once it is on screen: without stored
    // preferences every start would look like the first.
    if (!start.PreferencesNotStored.empty())
        QTimer::singleShot(0, this, [this, text = start.PreferencesNotStored] {
            Ask(text, MessageIcon::Warning, MessageButtons::Ok);
        });
    // The files on the command line take the same road as handed-over ones,
    // one after another, except on the very first start of this version. Files
    // that later starts hand over are opened at once, during the first start
    // too: their senders were told they arrived.
    if (!start.FirstStart && !m_session.CommandLineFiles().empty()) {
        for (const std::string& file : m_session.CommandLineFiles())
            m_session.QueueHandOff(file);
        updateStatus();
        endSplash();
    }
    // The poll starts here and not in the constructor, so hand-offs wait until the session has
    // started.
    m_multiFileTimer->start();
    RefreshRecentFiles();
    updateStatus();
}

// Stopping the timer makes the splash end once per start, whether the timer fired or command-line
// files ended it.
void MainWindow::endSplash() {
    m_splashTimer->stop();
    if (m_splash)
        m_splash->hide();
    m_session.EndFirstStart();
}

void MainWindow::openHandedOverFile() {
    // Stopped first, so a dialog's event loop cannot run the poll again while this call is still
    // working.
    m_multiFileTimer->stop(); // never re-entered, even from a dialog's event loop
    // A dialog working on the project (the setup, a message, a file dialog)
    // keeps it, and so does a report being prepared from it: the waiting files
    // are opened once it is done.
    if (ReportInProgress::Active() ||
        (m_session.HasHandOff() && HandOffBlocked && HandOffBlocked())) {
        m_multiFileTimer->start();
        return;
    }
    bool opened = false;
    try {
        // Taking the name removes it from the queue; with none waiting, only the restart and
        // status refresh below happen.
        const std::optional<std::string> file = m_session.TakeHandOff();
        // A name that is no readable file gets the message Open would give,
        // before the open project is touched.
        if (const std::optional<TReadError> error =
                file ? ProjectSession::AccessError(*file) : std::nullopt) {
            Ask(error->Message, error->Icon, MessageButtons::Ok);
        } else if (file) {
            // The workspace's edits are committed before CloseActiveProject asks about saving.
            if (CommitWorkspace)
                CommitWorkspace();
            // Cancelling the save question keeps the current project; the taken name is not queued
            // again.
            if (!CloseActiveProject()) {
                m_multiFileTimer->start(); // the handed-over name is dropped
                return;
            }
            // The flag stays set while the workspace closes and the file loads, and is cleared
            // below even when an exception was caught.
            m_session.SetHandOffInProgress(true);
            if (CloseWorkspace)
                CloseWorkspace();
            opened = LoadProjectFile(QString::fromStdString(*file), true);
        }
    } catch (...) {
        // The poll never disturbs the user: a failure here loses one hand-off at most.
    }
    m_session.SetHandOffInProgress(false);
    // The estimator runs its own loop while it is shown: the poll goes on in
    // it, so files handed over meanwhile replace the project one after another.
    m_multiFileTimer->start();
    // The workspace is shown only after the timer runs again, so the poll keeps working while it
    // is on screen.
    if (opened && ShowWorkspace)
        ShowWorkspace();
    updateStatus();
}

// A cancelled save question keeps the window open; otherwise the folder is stored and the poll
// stopped, so no hand-off opens while the window closes.
void MainWindow::closeEvent(QCloseEvent* Event) {
    if (!ConfirmSaveActiveProject()) {
        Event->ignore();
        return;
    }
    m_session.StoreInitialFolder(Std(m_initialFolder));
    m_multiFileTimer->stop();
    Event->accept();
}
