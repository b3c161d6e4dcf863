#include "aids/formulas_dialog.h"
#include "aids/pocket_calculator_window.h"
#include "app/app_context.h"
#include "app/number_text.h"
#include "shell/about_box.h"
#include "shell/estimator_loader.h"
#include "shell/file_dialogs.h"
#include "shell/first_paint.h"
#include "shell/help/help_window.h"
#include "shell/main_window.h"
#include "shell/prepared_icon.h"
#include "shell/program_info.h"
#include "shell/project_type_dialog.h"
#include "shell/setup_dialog.h"
#include "shell/single_instance.h"
#include "shell/splash_window.h"
#include "shell/startup.h"
#include "shell/widget_messages.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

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
    // No display name: the window system would add it to every title, and the
    // dialogs would read "Pennarow - Pennarow for VFDs".
    QApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));
    QApplication::setWindowIcon(preparedIcon(QStringLiteral("pennarow")));
    applyNumberSeparators(QLocale::system());

    // The program's objects with their start values: engine, parameters, state,
    // settings store and setup core. A parameter registration error is a
    // programming error: it is shown and ends the program.
    WidgetMessages messages;
    AppContext app(messages, nullptr, [](const std::string& text) {
        QMessageBox::critical(nullptr, QString::fromLatin1(ProgramTitle),
                              QString::fromStdString(text));
        std::exit(EXIT_FAILURE);
    });
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    // Absolute names: a running instance works in a folder of its own.
    QStringList files = CommandLineFiles(arguments);
    app.Document.state().ProgramPath = QApplication::applicationDirPath().toStdString();

    SingleInstance instance;
    const bool first = instance.TryBecomeFirst();
    // The first instance answers on the hand-off socket at once: a later start
    // takes a lock nobody answers for as stale. Files arriving before the main
    // window exists wait for it.
    HandOffServer handOffs;
    QStringList earlyHandOffs;
    handOffs.OnFile = [&earlyHandOffs](const QString& file) { earlyHandOffs << file; };
    if (first)
        handOffs.Listen();
    // Another instance runs: it takes the files and opens them one after
    // another; this start ends once it confirmed receipt of each. Without a
    // file there is nothing to hand over. When nobody answers, this start
    // opens the files not handed over itself.
    if (!first) {
        while (!files.isEmpty() && SendHandOff(files.front()))
            files.removeFirst();
        if (files.isEmpty())
            return 0;
    }
    for (const QString& file : files)
        app.Document.state().CommandLineFiles.push_back(file.toStdString());

    SplashWindow splash;
    splash.ShowNow();

    QtFileDialogs dialogs;
    MainWindow window(app, dialogs);
    messages.SetParent(&window);

    HelpWindow help;
    help.SetDefaultOwner(&window);
    // The help pages are listed when help is first asked for.
    bool helpListed = false;
    const auto showHelp = [&help, &helpListed](const QString& topic) {
        if (!helpListed) {
            helpListed = true;
            help.SetChmFile(QString::fromLatin1(HelpFileName));
        }
        help.HelpTopic(topic);
    };
    window.ShowHelpTopic = showHelp;

    // The other windows are made when they are first needed, so the main
    // window appears without waiting for them. Each is the main window's
    // child, made once and kept until the end.
    std::unique_ptr<SetupDialog> setup;
    const auto Setup = [&]() -> SetupDialog& {
        if (!setup)
            setup = std::make_unique<SetupDialog>(app, &window);
        return *setup;
    };
    std::array<std::unique_ptr<FormulasDialog>, 2> formulas;
    window.ShowFormulas = [&](int units) {
        auto& dialog = formulas[units == 1 ? 1 : 0];
        if (!dialog) {
            dialog = std::make_unique<FormulasDialog>(
                units == 1 ? FormulaUnits::Metric : FormulaUnits::English, &window);
            dialog->ShowHelp = showHelp;
        }
        dialog->ShowFirstPage();
    };
    // The estimator's "&Calculator" opens it with calculator->Open(estimator),
    // which makes it the estimator's: Qt owns it, not this scope.
    PocketCalculatorWindow* calculator = nullptr;
    EstimatorHooks hooks;
    hooks.ShowHelpTopic = showHelp;
    hooks.ShowCalculator = [&calculator, &window](QWidget* estimator) {
        if (calculator == nullptr)
            calculator = new PocketCalculatorWindow(&window);
        calculator->Open(estimator);
    };
    hooks.ShowSetupPage = [&Setup](const QString& page) { Setup().ShowPage(page); };
    hooks.SaveProject = [&window] { window.SaveProject(); };
    hooks.SaveProjectAs = [&window] { window.SaveProjectAs(); };
    hooks.ProjectNameChanged = [&window] { window.updateStatus(); };
    hooks.OpenProjectFile = [&window](const QString& file) { window.OpenProjectFile(file, true); };
    // The estimator's library, loaded once: after the first paint, or at once
    // when a command needs it sooner. Without it the commands that need it
    // say why and do nothing.
    std::unique_ptr<EstimatorLibrary> estimator;
    QString estimatorError;
    bool estimatorTried = false;
    const auto Estimator = [&]() -> EstimatorLibrary* {
        if (!estimatorTried) {
            estimatorTried = true;
            estimator = LoadEstimatorLibrary(app, window, hooks, estimatorError);
        }
        return estimator.get();
    };
    const auto EstimatorOrSay = [&]() -> EstimatorLibrary* {
        EstimatorLibrary* library = Estimator();
        if (library == nullptr)
            messages.Show(estimatorError.toStdString(), MessageIcon::Error, MessageButtons::Ok);
        return library;
    };

    window.ShowRollup = [&EstimatorOrSay] {
        if (EstimatorLibrary* library = EstimatorOrSay())
            library->ShowRollup();
    };

    window.SetSplash(&splash);
    window.ShowAbout = [&window] {
        AboutBox about(&window);
        about.exec();
    };
    window.ShowProgramSetup = [&Setup] { Setup().ShowPage(QStringLiteral("Preferences")); };
    std::unique_ptr<ProjectTypeDialog> projectType;
    window.ChooseProjectType = [&]() -> std::optional<NewProjectChoice> {
        if (!projectType) {
            projectType = std::make_unique<ProjectTypeDialog>(&window);
            projectType->ShowHelp = showHelp;
        }
        if (projectType->exec() != QDialog::Accepted)
            return std::nullopt;
        return projectType->Choice();
    };
    window.ShowWorkspace = [&EstimatorOrSay] {
        if (EstimatorLibrary* library = EstimatorOrSay())
            library->ShowModal();
    };
    window.CloseWorkspace = [&estimator] {
        if (estimator)
            estimator->CloseForHandOff();
    };
    window.HandOffBlocked = [&estimator] {
        const QWidget* modal = QApplication::activeModalWidget();
        return modal != nullptr && (!estimator || modal != estimator->MadeWindow());
    };
    for (const QString& file : earlyHandOffs)
        window.Session().QueueHandOff(file.toStdString());
    handOffs.OnFile = [&window](const QString& file) {
        window.Session().QueueHandOff(file.toStdString());
    };
    window.CommitWorkspace = [&estimator] {
        if (estimator)
            estimator->CommitIfShown();
    };
    // The estimator, the biggest window, and its library are made once the
    // main window is on the screen: before any project opens, as when it was
    // made first.
    AfterFirstPaint::Run(window, [&window, &Estimator, &estimatorError] {
        // The estimator is made with the user's preferences, which the session's
        // start reads. The window starts its session after its first paint too,
        // but filters see that paint in reverse order of installation, so this
        // work runs first; the window's own call then finds the session started.
        window.startSession();
        EstimatorLibrary* library = Estimator();
        if (library != nullptr)
            library->Window();
        ReportWhenReady(library != nullptr ? std::string() : estimatorError.toStdString());
    });
    ReportWhenShown(window);
    window.show();
    return QApplication::exec();
}
