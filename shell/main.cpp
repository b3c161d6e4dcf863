#include "about_box.h"
#include "app_context.h"
#include "file_dialogs.h"
#include "help_window.h"
#include "main_window.h"
#include "program_info.h"
#include "project_type_dialog.h"
#include "setup_dialog.h"
#include "single_instance.h"
#include "splash_window.h"
#include "startup.h"
#include "widget_messages.h"
#include "workspace_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

// An error no command handled: say so and end at once, without asking to save.
[[noreturn]] void EndWithError(const QString& message) {
    QMessageBox::critical(nullptr, QString::fromLatin1(ProgramTitle),
                          QStringLiteral("EXCEPTION ERROR : ") + message +
                              QStringLiteral(" Program Aborted !"));
    std::exit(EXIT_FAILURE);
}

class PennarowApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* Receiver, QEvent* Event) override {
        try {
            return QApplication::notify(Receiver, Event);
        } catch (const std::exception& error) {
            EndWithError(QString::fromLocal8Bit(error.what()));
        } catch (...) {
            EndWithError(QStringLiteral("Unknown Error"));
        }
    }
};

} // namespace

int main(int argc, char* argv[]) {
    if (const std::string reason = MissingDisplayReason(); !reason.empty()) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        return 1;
    }
    PennarowApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ProgramTitle));
    QApplication::setApplicationDisplayName(QString::fromLatin1(ProgramTitle));
    QApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/pennarow.svg")));
    ApplyNumberSeparators(QLocale::system());

    // The program's objects with their start values: engine, parameters, state,
    // settings store and setup core. A parameter registration error is a
    // programming error: it is shown and ends the program.
    WidgetMessages messages;
    AppContext app(messages, nullptr, nullptr, [](const std::string& text) {
        QMessageBox::critical(nullptr, QString::fromLatin1(ProgramTitle),
                              QString::fromStdString(text));
        std::exit(EXIT_FAILURE);
    });
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const QString commandLineFile = JoinedCommandLine(arguments);
    app.State.ProgramPath = QApplication::applicationDirPath().toStdString();
    app.State.CommandLineFile = commandLineFile.toStdString();
    app.State.CommandLineFileExists = QFileInfo(commandLineFile).isFile();

    SingleInstance instance;
    if (!instance.TryBecomeFirst()) {
        // Another instance runs: it opens the file within half a second.
        WriteHandOff(*app.Store, commandLineFile);
        return 0;
    }

    TLOADING splash;
    splash.ShowNow();

    QtFileDialogs dialogs;
    MainWindow window(app, dialogs);
    messages.SetParent(&window);
    TAboutBox about(&window);
    TMultip setup(app, &window);
    TFanForm workspace(app, &window);
    TAppSel2 projectType(app.State, &window);

    TCustomHelp help;
    help.SetChmFile(QString::fromLatin1(HelpFileName));
    const auto showHelp = [&help](const QString& topic) { help.HelpTopic(topic); };
    window.ShowHelpTopic = showHelp;
    projectType.ShowHelp = showHelp;

    window.SetSplash(&splash);
    window.ShowAbout = [&about] { about.exec(); };
    window.ShowProgramSetup = [&setup] { setup.ShowPage(QStringLiteral("Preferences")); };
    window.ChooseProjectType = [&projectType] { return projectType.exec() == QDialog::Accepted; };
    window.ShowWorkspace = [&workspace] {
        workspace.Refresh();
        workspace.exec();
    };
    window.CloseWorkspace = [&workspace] {
        if (workspace.isVisible())
            workspace.reject();
    };
    window.show();
    return QApplication::exec();
}
