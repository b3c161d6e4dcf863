#include "aids/formulas_dialog.h"
#include "aids/pocket_calculator_window.h"
#include "app/app_context.h"
#include "report/ui/report_step.h"
#include "shell/about_box.h"
#include "shell/file_dialogs.h"
#include "shell/help/help_window.h"
#include "shell/main_window.h"
#include "shell/program_info.h"
#include "shell/project_type_dialog.h"
#include "shell/setup_dialog.h"
#include "shell/single_instance.h"
#include "shell/splash_window.h"
#include "shell/startup.h"
#include "shell/widget_messages.h"
#include "shell/workbook_dialogs.h"
#include "workspace/estimator_window.h"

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

    SingleInstance instance;
    const bool first = instance.TryBecomeFirst();
    // Another instance runs: it takes the file and opens it within half a
    // second; this start ends once it confirmed receipt. Without a file there
    // is nothing to hand over. When nobody answers, this start opens the file
    // itself.
    if (!first && (commandLineFile.isEmpty() || SendHandOff(commandLineFile)))
        return 0;

    SplashWindow splash;
    splash.ShowNow();

    QtFileDialogs dialogs;
    MainWindow window(app, dialogs);
    messages.SetParent(&window);
    // The estimator's "&Calculator" opens it with calculator->Open(estimator),
    // which makes it the estimator's: Qt owns it, not this scope.
    auto* calculator = new PocketCalculatorWindow(&window);
    AboutBox about(&window);
    SetupDialog setup(app, &window);
    EstimatorWindow estimator(app, &window);
    ProjectTypeDialog projectType(&window);
    FormulasDialog formulasEnglish(FormulaUnits::English, &window);
    FormulasDialog formulasMetric(FormulaUnits::Metric, &window);

    HelpWindow help;
    help.SetChmFile(QString::fromLatin1(HelpFileName));
    help.SetDefaultOwner(&window);
    const auto showHelp = [&help](const QString& topic) { help.HelpTopic(topic); };
    window.ShowHelpTopic = showHelp;
    projectType.ShowHelp = showHelp;
    formulasEnglish.ShowHelp = showHelp;
    formulasMetric.ShowHelp = showHelp;
    window.ShowFormulas = [&formulasEnglish, &formulasMetric](int units) {
        (units == 1 ? formulasMetric : formulasEnglish).ShowFirstPage();
    };
    estimator.ShowHelpTopic = showHelp;
    estimator.ShowCalculator = [calculator, &estimator] { calculator->Open(&estimator); };
    estimator.ShowSetupPage = [&setup](const QString& page) { setup.ShowPage(page); };
    estimator.SaveProject = [&window] { window.SaveProject(); };
    estimator.SaveProjectAs = [&window] { window.SaveProjectAs(); };
    estimator.ProjectNameChanged = [&window] { window.Update_Status(); };
    ReportActions reports(app);
    estimator.RunReportAction = [&reports, &estimator](int Action) {
        RunStepFiveReportAction(reports, estimator, Action);
    };

    estimator.ExportWorkbook = [&app, &estimator] { ExportProjectWorkbook(app, &estimator); };
    window.ShowRollup = [&window] {
        RollupDialog dialog(&window);
        dialog.OpenProject = [&window](const QString& file) { window.OpenProjectFile(file, true); };
        dialog.exec();
    };

    window.SetSplash(&splash);
    window.ShowAbout = [&about] { about.exec(); };
    window.ShowProgramSetup = [&setup] { setup.ShowPage(QStringLiteral("Preferences")); };
    window.ChooseProjectType = [&projectType]() -> std::optional<NewProjectChoice> {
        if (projectType.exec() != QDialog::Accepted)
            return std::nullopt;
        return projectType.Choice();
    };
    window.ShowWorkspace = [&estimator] { estimator.ShowModal(); };
    window.CloseWorkspace = [&estimator] { estimator.CloseForHandOff(); };
    window.HandOffBlocked = [&estimator] {
        const QWidget* modal = QApplication::activeModalWidget();
        return modal != nullptr && modal != &estimator;
    };
    HandOffServer handOffs;
    handOffs.OnFile = [&window](const QString& file) {
        window.Session().QueueHandOff(file.toStdString());
    };
    if (first)
        handOffs.Listen();
    window.CommitWorkspace = [&estimator] {
        if (estimator.isVisible())
            estimator.CommitWizardData();
    };
    window.show();
    return QApplication::exec();
}
