// Walks through the estimator as a user would and saves a picture of every
// step: estimator_screenshots <folder> [example project] [WIDTHxHEIGHT]. Run it
// under Xvfb (xvfb-run -s "-screen 0 1366x768x24") to look at the window as it
// appears on a small laptop screen; a size resizes the window to it. What a
// user could not read on a picture is printed below its name.
#include "tests/workspace/estimator_fixture.h"
#include "tests/workspace/layout_faults.h"
#include "workspace/estimation_step_page.h"
#include "workspace/logged_data_dialog.h"
#include "workspace/project_overview.h"
#include "workspace/system_curve_group.h"
#include "workspace/system_editor.h"
#include "workspace/systems_tree.h"

#include <QDir>
#include <QRegularExpression>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

QString g_folder;
std::string g_example;
QSize g_size;

void Save(EstimatorFixture& f, const QString& name) {
    if (g_size.isValid())
        f.window->resize(g_size);
    // A change of texts reaches the columns holding them a layout at a time.
    for (int round = 0; round < 6; ++round)
        QApplication::processEvents();
    const QString file = QDir(g_folder).filePath(name + QStringLiteral(".png"));
    f.window->grab().save(file);
    // The printed size is the window's own after the resize, so it shows when the window would not
    // go as small as asked.
    std::printf("%s %dx%d\n", qPrintable(file), f.window->width(), f.window->height());
    for (const QString& fault : layout_faults::Find(f.window.get()))
        std::printf("  %s\n", qPrintable(fault));
}

// A single fan project is taken from the intro through Step 5, with one picture at each stage;
// each Continue moves on one step.
TEST(Screens, SingleFanProject) {
    EstimatorFixture f;
    f.NewProject(ApplicationFan);
    f.Show();
    Save(f, QStringLiteral("00_intro"));
    // BitBtn22 leaves the intro page for Step 1.
    f.Click("BitBtn22");
    f.Type(f.Field("ProjectName"), QStringLiteral("Warehouse ventilation"));
    f.Type(f.Field("ContactFor"), QStringLiteral("Ann Lee"));
    f.Type(f.Field("CityFor"), QStringLiteral("Springfield"));
    Save(f, QStringLiteral("01_step1"));
    f.Click("Continue");
    f.Type(f.Field("UtilityName"), QStringLiteral("Northern Power"));
    Save(f, QStringLiteral("02_step2"));
    f.Click("Continue");
    // Parameter 16 is one of the duty-cycle percentages; changing it to 5 pulls the total off
    // 100%, the state the "bad_total" picture shows.
    f.Type(f.Parameter(8), QStringLiteral("40"));
    f.Type(f.Parameter(16), QStringLiteral("5"));
    Save(f, QStringLiteral("03_step3_editor_bad_total"));
    // The duty cycle goes back to its defaults so the later Continue is not refused over the
    // total.
    f.window->RestoreDutyCycleDefaults();
    // SetValues fills the system curve group so the static-head picture has its chart drawn.
    f.window->Editor()->SystemCurve()->SetValues(55, 30);
    Save(f, QStringLiteral("03b_step3_editor_static_head"));
    f.Click("Continue");
    Save(f, QStringLiteral("04_step4"));
    // BitBtn12 opens Step 4's system calculation; GraphGoBack later returns from the payback graph
    // to the step pages before Continue leads to Step 5.
    f.Click("BitBtn12");
    Save(f, QStringLiteral("05_step4_calculation"));
    f.Click("PaybackGraph_SystCalc");
    Save(f, QStringLiteral("05b_payback_graph"));
    f.Click("GraphGoBack");
    f.Click("Continue");
    Save(f, QStringLiteral("06_step5"));
}

// Two systems are added to an empty or opened project, and the tree's nodes, the overview tabs,
// the editor and Step 4's graphs are pictured.
TEST(Screens, MultiSystemProject) {
    EstimatorFixture f;
    if (!g_example.empty()) {
        ASSERT_TRUE(f.Open(g_example));
    } else {
        f.NewProject(-1);
    }
    f.Show();
    if (f.window->IntroShown()) // an opened file starts on its steps
        f.Click("BitBtn22");
    // Two Continues from Step 1 reach Step 3, where a multi-system project shows its overview
    // rather than the editor.
    f.Click("Continue");
    f.Click("Continue");
    Save(f, QStringLiteral("10_step3_overview"));
    f.Click("AddSystem");
    Save(f, QStringLiteral("11_step3_add_system"));
    f.Type(f.Field("SystemIndentification"), QStringLiteral("Supply fan"));
    f.Click("bibAddSystem");
    f.Click("AddSystem");
    // Index 1 of AppType is the second application type, so the two systems land in different
    // categories of the tree.
    f.Choose("AppType", 1);
    f.Type(f.Field("SystemIndentification"), QStringLiteral("Chilled water pump"));
    f.Click("bibAddSystem");
    Save(f, QStringLiteral("12_step3_two_systems"));
    // The node selected in the tree decides which overview tabs show, so each picture below
    // follows a selection.
    SystemsTree* tree = f.window->Overview()->Tree();
    tree->setCurrentIndex(tree->CategoryIndex(0));
    Save(f, QStringLiteral("13_step3_category"));
    // Row 0 under category 0 is the first system of that category.
    tree->setCurrentIndex(tree->Model()->index(0, 0, tree->CategoryIndex(0)));
    Save(f, QStringLiteral("13a_step3_main_system_data"));
    f.window->Overview()->Tabs()->setCurrentIndex(ProjectOverview::DutyCycleData);
    Save(f, QStringLiteral("13b_step3_duty_cycle_data"));
    // The system is selected again and the main-data tab brought back before EditSystem, which
    // opens the editor on the selected system.
    tree->setCurrentIndex(tree->Model()->index(0, 0, tree->CategoryIndex(0)));
    f.window->Overview()->Tabs()->setCurrentIndex(ProjectOverview::MainSystemData);
    f.Click("EditSystem");
    Save(f, QStringLiteral("13c_step3_editor_of_a_system"));
    // BitBtn11 cancels the editor and leaves the system as it was.
    f.Click("BitBtn11");
    tree->setCurrentIndex(tree->ProjectIndex());
    Save(f, QStringLiteral("14_step3_project_node"));
    f.Click("Continue");
    Save(f, QStringLiteral("15_step4_multi"));
    f.Click("BitBtn14");
    Save(f, QStringLiteral("16_project_payback_graph"));
    f.Click("GraphGoBack2");
    // Item 1 of the defined-systems chooser is the second system; BitBtn12 then calculates that
    // one.
    f.Choose("cboDefinedSystems", 1);
    f.Click("BitBtn12");
    Save(f, QStringLiteral("17_step4_system_calculation"));
    // Numbers the graph pictures in the order of kGraphButtons, so 18_graph_0_... is the first
    // button.
    int shown = 0;
    for (const EstimationStepPage::GraphButton& button : EstimationStepPage::kGraphButtons) {
        // A graph button of the system calculation is named by the button name plus
        // kSystemCalculationSuffix; GraphGoBack after each picture lets the next button be
        // clicked.
        f.Click((std::string(button.name) + EstimationStepPage::kSystemCalculationSuffix).c_str());
        Save(f,
             QStringLiteral("18_graph_%1_%2").arg(shown++).arg(QString::fromLatin1(button.name)));
        f.Click("GraphGoBack");
    }
}

// A week of a fan's speed every five minutes, stopped at night, with a
// logger gap: the import dialog on it, then the editor it filled.
TEST(Screens, LoggedDataImport) {
    EstimatorFixture f;
    // The log goes into the fixture's folder, not g_folder, so it does not mix with the pictures.
    const QString log = f.folder.filePath(QStringLiteral("ahu-trend.csv"));
    // Binary mode keeps the \r\n line ends exactly as written.
    std::FILE* out = std::fopen(qPrintable(log), "wb");
    ASSERT_TRUE(out != nullptr);
    std::fputs("\"Time\";\"AHU-1 speed (%)\";\"Status\"\r\n", out);
    // Five-minute steps over 7 × 1440 minutes give 2016 rows before the gap is taken out.
    for (int minute = 0; minute < 7 * 1440; minute += 5) {
        // Skips minutes 3005 to 3595, 119 rows: on the third day, from 02:05 to 11:55.
        if (minute > 3000 && minute < 3600)
            continue;
        const int ofDay = minute % 1440;
        // Speed is 0 before 06:00 (minute 360) and after 22:00 (1320). Between them, 60 +
        // 35·sin(π(t−360)/960) rises from 60 at 06:00 to 95 at 14:00 (840) and falls back near 60
        // at 22:00.
        const double speed =
            ofDay < 360 || ofDay > 1320 ? 0 : 60 + 35 * std::sin(3.14159 * (ofDay - 360) / 960.0);
        // The day of the month runs from 1 to 7, taken from the minute. The time is the hh:mm of
        // the day, the speed has one decimal, and the status is Run only while the speed is above
        // 0.
        std::fprintf(out, "%02d.03.2026 %02d:%02d;%.1f;%s\r\n", 1 + minute / 1440, ofDay / 60,
                     ofDay % 60, speed, speed > 0 ? "Run" : "Off");
    }
    std::fclose(out);
    f.NewProject(ApplicationFan);
    f.Show();
    f.Click("BitBtn22");
    f.Click("Continue");
    f.Click("Continue");
    f.Click("DutyCycleImport");
    auto* dialog = f.window->findChild<LoggedDataDialog*>();
    ASSERT_TRUE(dialog != nullptr);
    dialog->SetFile(log);
    // SetFile reads in the background. The test waits up to 10 s for the read to finish before it
    // touches the unit chooser.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->IsReading(); }, 10000));
    dialog->Unit()->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice. The signal
    // is emitted by hand so the dialog reacts as it would to a click.
    emit dialog->Unit()->activated(1);
    QApplication::processEvents();
    // The dialog is grabbed on its own rather than through Save, so the picture shows the dialog
    // and not the window behind it.
    const QString file = QDir(g_folder).filePath(QStringLiteral("20_logged_data_dialog.png"));
    dialog->grab().save(file);
    std::printf("%s %dx%d\n", qPrintable(file), dialog->width(), dialog->height());
    // UseButton hands the imported duty cycle to the editor, which is pictured next.
    QTest::mouseClick(dialog->UseButton(), Qt::LeftButton);
    Save(f, QStringLiteral("21_step3_editor_from_logged_data"));
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already taken its own flags out of argv and argc, so what is left is the
    // folder, the example and the size.
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    static const QRegularExpression sizeArgument(QStringLiteral("^(\\d+)x(\\d+)$"));
    // The arguments after the folder are each either a size or an example path; a later one of the
    // same kind replaces an earlier one.
    for (int i = 2; i < argc; ++i) {
        const QRegularExpressionMatch size = sizeArgument.match(QString::fromLocal8Bit(argv[i]));
        if (size.hasMatch())
            g_size = QSize(size.captured(1).toInt(), size.captured(2).toInt());
        else
            g_example = argv[i];
    }
    QDir().mkpath(g_folder);
    return RUN_ALL_TESTS();
}
