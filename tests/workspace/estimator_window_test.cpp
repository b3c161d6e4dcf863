// The estimator driven as a user drives it: by the names of its controls,
// typing, leaving fields and clicking, under the offscreen platform.
#include "tests/workspace/estimator_fixture.h"

#include "app/life_cycle_texts.h"
#include "app/result_tables.h"
#include "engine/text_routines.h"
#include "engine/unit_conversion.h"
#include "results/graph_panels.h"
#include "results/project_systems_table.h"
#include "results/result_chart.h"
#include "results/static_head_group.h"
#include "tests/engine/separator_guard.h"
#include "tests/support/example_projects.h"
#include "tests/workspace/layout_faults.h"
#include "workspace/life_cycle_widgets.h"
#include "workspace/parameter_edit.h"
#include "workspace/project_overview.h"
#include "workspace/system_curve_group.h"
#include "workspace/system_editor.h"
#include "workspace/systems_tree.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineSeries>
#include <QProcess>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <fstream>
#include <functional>

namespace {

// What "pennarow-cli evaluate FILE --format csv" prints: one row per system
// (the project's totals row left out).
struct CliEvaluation {
    // The column names, taken from the first nonempty line of the tool's output.
    QStringList Header;
    // One split line per system; EvaluateWithCli leaves out the totals row that starts with
    // "project,".
    std::vector<QStringList> Rows;
    // The tool's standard error when it timed out or exited with a nonzero code. Header and Rows
    // stay empty then, so a size check on Rows fails with this text beside it.
    std::string Error;
    // Looks a column up by its header name in one row. Rows.at throws for a missing row. An
    // unknown column gives index -1, so QStringList::value returns an empty string and the result
    // is 0.
    double Value(std::size_t Row, const char* Column) const {
        return Rows.at(Row)
            .value(static_cast<int>(Header.indexOf(QLatin1String(Column))))
            .toDouble();
    }
};

// Runs the command-line tool at PENNAROW_CLI on File, waiting at most 30 s, and splits its CSV
// output at newlines and commas.
CliEvaluation EvaluateWithCli(const std::string& File) {
    CliEvaluation result;
    QProcess cli;
    cli.start(QStringLiteral(PENNAROW_CLI),
              {QStringLiteral("evaluate"), QString::fromStdString(File), QStringLiteral("--format"),
               QStringLiteral("csv")});
    // waitForFinished returns false on timeout, so a hung tool and a failing tool both end here
    // with their error text.
    if (!cli.waitForFinished(30000) || cli.exitCode() != 0) {
        result.Error = cli.readAllStandardError().toStdString();
        return result;
    }
    // SkipEmptyParts drops the empty piece after the last newline.
    const QStringList lines =
        QString::fromUtf8(cli.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first line kept becomes the header; every later line is a row unless it is the project's
    // totals.
    for (const QString& line : lines) {
        if (result.Header.isEmpty())
            result.Header = line.split(QLatin1Char(','));
        else if (!line.startsWith(QLatin1String("project,"))) // the project's totals
            result.Rows.push_back(line.split(QLatin1Char(',')));
    }
    return result;
}

// Each test gets a fresh fixture: the application with its document, the window, the scratch
// folder, the recorded messages, beeps and shown systems, plus the step and tree helpers below.
class EstimatorWindowTest : public ::testing::Test, public EstimatorFixture {
protected:
    // The plant example saved in the test's folder with Keys (life-cycle key
    // lines) in every system; empty when it cannot be written.
    QString ExampleWithLifeCycle(const char* Name, const QByteArray& Keys) {
        // Reads the example whole and writes a copy with Keys inserted before every "[SYSTEM ITEM
        // END]", because QByteArray::replace changes all occurrences. If either file fails to
        // open, the result is an empty string, which callers assert against.
        QFile example(QString::fromStdString(exampleProject("Riverside central plant.PRWProj")));
        const QString file = folder.filePath(Name);
        QFile out(file);
        if (!example.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            return {};
        out.write(example.readAll().replace("[SYSTEM ITEM END]", Keys + "[SYSTEM ITEM END]"));
        return file;
    }
    // The step tab widget; a tab's index is the step number, with Step1 = 0.
    QTabWidget* Pages() const { return Find<QTabWidget>("PageControl1"); }
    // A click on a step's tab.
    void PickTab(int Step) {
        // Sets the tab as a click would. The window may refuse and stay on its step, as the
        // duty-cycle test checks, so callers read CurrentStep afterwards.
        Pages()->setCurrentIndex(Step);
        QApplication::processEvents();
    }
    // A new project of one application, shown and past the intro, standing on Step 1.
    void StartSingle(int Application) {
        NewProject(Application);
        Show();
        Click("BitBtn22");
    }
    // Application -1 starts a multi-system project; two Continues bring it to Step 3's overview
    // with no system yet.
    void StartMulti() {
        NewProject(-1);
        Show();
        Click("BitBtn22");
        Click("Continue");
        Click("Continue");
    }
    // Adds one system through the form. Parameter 15 is the number of identical systems, which the
    // category totals multiply the power by, as the tree tabs test shows.
    void AddSystem(const QString& Name, int Application, const QString& Power,
                   const QString& Units = "1") {
        Click("AddSystem");
        Choose("AppType", Application);
        Type(Field("SystemIndentification"), Name);
        Type(Parameter(Prm(TParameter::MotorPower)), Power);
        Type(Parameter(15), Units);
        Click("bibAddSystem");
    }
    SystemsTree* Tree() const { return window->Overview()->Tree(); }
    void SelectNode(const QModelIndex& Node) {
        Tree()->setCurrentIndex(Node);
        QApplication::processEvents();
    }
    QModelIndex Category(int Index) const { return Tree()->CategoryIndex(Index); }
    // Writes the document through the application's file context into the test folder. A failed
    // write is recorded by EXPECT_TRUE, but the path is still returned, so the caller's open or
    // evaluation shows what followed.
    std::string SavedFile(const char* Name) {
        const std::string file = folder.filePath(Name).toStdString();
        TProjectFileContext context = app.FileContext();
        EXPECT_TRUE(WriteProjectFile(context, file, "01/02/2025"));
        return file;
    }
    // Systems are numbered from 1. The pointer from SystemAnalysis is dereferenced without a
    // check, so the index must exist.
    TZelEnergySystemAnalysis& System(int Index) {
        return *app.Document.engine().ProjectAnalysis.SystemAnalysis(Index);
    }
};

// ---- entering a project ----

TEST_F(EstimatorWindowTest, ASingleFanEnteredFieldByFieldGivesWhatTheCommandLineToolGives) {
    // A single fan is typed in field by field; the saved file, evaluated by the command-line tool,
    // must then give the numbers the engine holds.
    StartSingle(ApplicationFan);
    Type(Field("ProjectName"), "Boiler house");
    Click("Continue");
    EXPECT_EQ(window->CurrentStep(), EstimatorWindow::Step2);
    Type(Parameter(Prm(TParameter::Rate)), "0.125");
    Type(Parameter(Prm(TParameter::AlternateRate)), "0.08");
    Type(Parameter(Prm(TParameter::DemandCharge)), "4.5");
    EXPECT_EQ(Text("lblStp2_DmndChrgUnit"), "per kW and month");
    // Index 1 of KvaKw bills demand per kVA; the engine stores it as demandUnit 1, checked below.
    Choose("KvaKw", 1);
    // The demand fields name the unit the utility bills.
    EXPECT_EQ(Text("lblStp2_DmndChrgUnit"), "per kVA and month");
    EXPECT_EQ(Text("lblStp2_DmndRebtUnit"), "per kVA, one-time");
    Click("Continue");
    // A single-system project goes from Step 2 straight into the editor, so no system needs
    // adding.
    ASSERT_TRUE(window->EditorShown());
    Type(Field("SystemIndentification"), "Boiler fan");
    // The combo's index and the stored code differ: index 2 is stored as Flow_Control 1.
    Choose("FanFlowControl", 2); // "Outlet Damper"
    Type(Parameter(Prm(TParameter::MotorPower)), "50");
    Type(Parameter(Prm(TParameter::MotorEfficiency)), "93.5");
    Type(Parameter(Prm(TParameter::DrivePrice)), "6500");
    Type(Parameter(Prm(TParameter::InstallationCost)), "1200");
    // Parameter 15 set to 2 identical systems is read back below as Systems() == 2.
    Type(Parameter(15), "2");
    // The second year choice is stored as HoursSelect 1.
    QTest::mouseClick(Find<QRadioButton>("YearSelect2"), Qt::LeftButton);
    Type(Parameter(37), "6000");
    Type(Parameter(Prm(TParameter::MotorPowerRebate)), "40");
    // Peak90 is read back as Peak_Select(2).
    Find<QCheckBox>("Peak90")->setChecked(true);
    Click("Continue");
    ASSERT_EQ(window->CurrentStep(), EstimatorWindow::Step4);
    ASSERT_EQ(app.Document.engine().ProjectAnalysis.SystemCount(), 1);
    // The last system the window showed results for is system 1, the only one.
    EXPECT_EQ(shownSystems.back(), 1);
    EXPECT_TRUE(app.Document.state().ProjectModified);
    EXPECT_TRUE(window->isWindowModified());
    // The "[*]" placeholder is where Qt shows the modified marker once isWindowModified is true.
    EXPECT_EQ(window->windowTitle(), "Pennarow: Boiler house[*]");

    const TZelEnergySystemAnalysis& s = System(1);
    EXPECT_EQ(s.Application_Description(), "Boiler fan");
    EXPECT_EQ(s.Flow_Control(), 1);
    EXPECT_EQ(s.Systems(), 2);
    EXPECT_EQ(s.HoursSelect(), 1);
    EXPECT_TRUE(s.Peak_Select(2));
    EXPECT_EQ(s.demandUnit(), 1);

    // The saved file, evaluated by the command-line tool, gives the same numbers.
    const std::string file = SavedFile("single.PRWProj");
    const CliEvaluation cli = EvaluateWithCli(file);
    ASSERT_EQ(cli.Rows.size(), 1u) << cli.Error;
    const auto column = [&](const char* name) { return cli.Value(0, name); };
    // Index 1 of the FlowControl totals is the drive's figure and index 3 the present one,
    // matching the vfd_ and present_ columns. Energy must agree within 0.05 kWh and money within
    // half of 0.01.
    EXPECT_NEAR(column("vfd_energy_kwh_per_year"), s.FlowControl_OperatingPowerPerYearTotal(1),
                0.05);
    EXPECT_NEAR(column("present_energy_kwh_per_year"), s.FlowControl_OperatingPowerPerYearTotal(3),
                0.05);
    EXPECT_NEAR(column("saved_energy_kwh_per_year"),
                s.FlowControl_SavedOperatingPowerPerYearTotal(3), 0.05);
    EXPECT_NEAR(column("saved_cost_per_year"), s.FlowControl_SavedCostPerYearTotal(3), 0.005);
    EXPECT_NEAR(column("saved_demand_charge_per_year"),
                s.FlowControl_SavedUtilityDemandChargePerYearTotal(3), 0.005);
    EXPECT_NEAR(column("payback_years"), s.FlowControl_PaybackTime(3), 0.005);
    EXPECT_GT(column("saved_demand_charge_per_year"), 0); // the demand charge took part
}

// A tree shown a second project lets go of the first one's model, which would
// otherwise live on with the tree and keep answering the first project.
TEST(SystemsTreeTest, ASecondProjectReplacesTheFirstModel) {
    TestApp first;
    TestApp second;
    ProjectSystems firstSystems(first.app);
    ProjectSystems secondSystems(second.app);
    SystemsTree tree;
    tree.Observe(firstSystems, first.app.Document);
    // QPointer turns null once the model is deleted, which the second Observe must bring about.
    const QPointer<SystemsTreeModel> firstModel = tree.Model();
    tree.Observe(secondSystems, second.app.Document);
    EXPECT_TRUE(firstModel.isNull());
    EXPECT_EQ(tree.model(), tree.Model());
}

// The tree's model changes only the rows a change touches (the model tester
// checks every step against the item model's rules), keeps its nodes open
// and its selection on the system the project selects.
TEST_F(EstimatorWindowTest, TheTreeFollowsEachChangeOfTheSystemsRowByRow) {
    StartMulti();
    // A new multi-system project starts with the project node selected.
    EXPECT_TRUE(Tree()->selectionModel()->isSelected(Tree()->ProjectIndex()));
    // Fatal mode stops the test at the first change that breaks the item model's rules.
    QAbstractItemModelTester tester(Tree()->Model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    AddSystem("A", ApplicationFan, "10");
    // The spy starts after the first system has taken the place of the empty category's
    // placeholder; from then on no change may reset the model.
    QSignalSpy resets(Tree()->Model(), &QAbstractItemModel::modelReset);
    AddSystem("B", ApplicationFan, "20");
    AddSystem("P", ApplicationPump, "15");
    Tree()->collapse(Category(0));
    // C is added while the fan category is collapsed. The add opens the category again, and C is
    // listed among the fans, before the pump P.
    AddSystem("C", ApplicationFan, "30");
    EXPECT_TRUE(Tree()->isExpanded(Category(0)));
    EXPECT_EQ(Tree()->SystemTitles(), (QStringList{"A", "B", "C", "P"}));

    struct Drop {
        int dragged;
        int target;
        QStringList titles;
    };
    // A = 1, B = 2, P = 3, C = 4
    for (const Drop& drop : {Drop{1, 4, {"B", "C", "A", "P"}},    // A down onto C
                             Drop{4, 2, {"C", "B", "A", "P"}},    // C up onto B
                             Drop{1, 3, {"C", "B", "A", "P"}},    // a fan onto a pump: refused
                             Drop{2, 1, {"C", "A", "B", "P"}}}) { // B down onto A
        // DropOn returns whether the move was made; a fan dropped on a pump is refused and the
        // order stays as it was.
        const bool moved = Tree()->DropOn(drop.dragged, drop.target);
        EXPECT_EQ(Tree()->SystemTitles(), drop.titles) << drop.dragged << " onto " << drop.target;
        if (moved) {
            // After a move, the tree's selected value is the dragged system's number.
            EXPECT_EQ(Tree()->SelectedValue(), drop.dragged);
        }
    }
    SelectNode(Tree()->SystemIndex(2)); // B
    // The removal asks first; the recorded answer Yes lets it go ahead.
    messages.Answer = MessageAnswer::Yes;
    Click("RemoveSystem");
    EXPECT_EQ(Tree()->SystemTitles(), (QStringList{"C", "A", "P"}));
    // Removing B renumbers the systems after it, so C becomes 3.
    EXPECT_EQ(Tree()->SystemIndex(3).data().toString(), "C"); // renumbered
    // Not one reset over the adds, drops and removal: every change went through row inserts, moves
    // and removals.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(Tree()->SelectedKind(), SystemsTree::NodeKind::System);
}

TEST_F(EstimatorWindowTest, AMultiSystemProjectKeepsItsOrderAndValuesThroughSaveAndReopen) {
    StartMulti();
    // An empty category shows a placeholder row in place of systems.
    EXPECT_EQ(Category(0).data().toString(), "No Systems Defined");
    AddSystem("Alpha", ApplicationFan, "10");
    AddSystem("Bravo", ApplicationFan, "20");
    AddSystem("Charlie", ApplicationPump, "30");
    EXPECT_EQ(Text("SystemCounterLabel"), "3");
    EXPECT_EQ(Tree()->SystemTitles(), (QStringList{"Alpha", "Bravo", "Charlie"}));
    // Systems move only within their category, so the pump can't be dropped on a fan.
    EXPECT_FALSE(Tree()->DropOn(3, 1)); // a pump among the fans
    ASSERT_TRUE(Tree()->DropOn(2, 1));  // Bravo dragged up onto Alpha
    EXPECT_EQ(Tree()->SystemTitles(), (QStringList{"Bravo", "Alpha", "Charlie"}));
    SelectNode(Tree()->SystemIndex(1));
    messages.Answer = MessageAnswer::Yes;
    Click("RemoveSystem");
    // The question names the system to be removed, Alpha, after two \r.
    EXPECT_EQ(LastMessage(), "Remove System?\r\rAlpha");
    EXPECT_EQ(Tree()->SystemTitles(), (QStringList{"Bravo", "Charlie"}));
    // The selection stays on the removed system's number, now Bravo's: the
    // row the view moves to while the row goes names no system to select.
    EXPECT_EQ(Tree()->currentIndex().data().toString(), "Bravo");
    EXPECT_EQ(window->Systems().CurrentSystem(), 1);
    const std::string file = SavedFile("multi.PRWProj");

    // A second fixture opens the saved file as a user would, apart from this one.
    EstimatorFixture reopened;
    ASSERT_TRUE(reopened.Open(file));
    reopened.Show();
    // An opened project skips the intro.
    EXPECT_FALSE(reopened.window->IntroShown());
    SystemsTree* tree = reopened.window->Overview()->Tree();
    EXPECT_EQ(tree->SystemTitles(), (QStringList{"Bravo", "Charlie"}));
    const TZelEnergyProjectAnalysis& project = reopened.app.Document.engine().ProjectAnalysis;
    ASSERT_EQ(project.SystemCount(), 2);
    // The motor powers come back as typed, Bravo's 20 first and Charlie's 30 second, in the order
    // the tree was left.
    EXPECT_NEAR(project.SystemAnalysis(1)->Mtr_Hp(), 20, 1e-4);
    EXPECT_NEAR(project.SystemAnalysis(2)->Mtr_Hp(), 30, 1e-4);
    EXPECT_EQ(project.SystemAnalysis(2)->Application_Type(), ApplicationPump);
}

// ---- the duty cycle ----

TEST_F(EstimatorWindowTest, ABadDutyCycleBlocksEveryWayOffTheStep) {
    struct Case {
        int parameter;
        const char* text;
        const char* message;
        const char* total;
        const char* marker;
    };
    // Two ways to break the duty cycle. Parameter 16 at 0 leaves the total at 99%. Parameter 27 at
    // 100 repeats a flow, which keeps the total right but shows the "Duplicate" marker.
    const Case cases[] = {
        {16, "0",
         "Total Duty Cycle Percentages should equal 100%.\rPercentages entered currently "
         "equal: 99%",
         "99%", ""},
        {27, "100",
         "Duplicate Flow Percentage entered.\rPlease re-enter Flow Percentages or click "
         "Restore button.",
         "100%", "Duplicate"},
    };
    StartSingle(ApplicationFan);
    Click("Continue");
    Click("Continue");
    for (const Case& c : cases) {
        Type(Parameter(c.parameter), c.text);
        EXPECT_EQ(Text("TotalDutyCycle"), c.total);
        EXPECT_EQ(Text("lblStp3_EditSyst_DutyCyclDupl"), c.marker);
        // Only a total other than 100% turns the total label red; the duplicate case stays black
        // even though Continue is still refused.
        const bool totalWrong = std::string_view(c.total) != "100%";
        EXPECT_EQ(window->Editor()->Total()->palette().color(QPalette::WindowText),
                  totalWrong ? QColor(255, 0, 0) : QColor(Qt::black));
        // Cleared so that LastMessage is the one this Continue raises.
        messages.Messages.clear();
        Click("Continue");
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(window->CurrentStep(), EstimatorWindow::Step3);
        // Neither Continue, a tab click nor closing the window leaves Step 3 while the duty cycle
        // is wrong.
        PickTab(EstimatorWindow::Step4);
        EXPECT_EQ(window->CurrentStep(), EstimatorWindow::Step3);
        window->reject();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->CurrentStep(), EstimatorWindow::Step3);
        // Restore brings back the default duty cycle, so each case starts from a total of 100%.
        Click("DutyCycleRestore");
        EXPECT_EQ(Text("TotalDutyCycle"), "100%");
    }
    messages.Messages.clear();
    // With both cases restored, nothing blocks Step 4 and no message is shown.
    Click("Continue");
    EXPECT_EQ(window->CurrentStep(), EstimatorWindow::Step4);
    EXPECT_TRUE(messages.Messages.empty());
}

TEST_F(EstimatorWindowTest, FlowsMayRepeatOnTheOtherRate) {
    StartSingle(ApplicationFan);
    Click("Continue");
    Click("Continue");
    Type(Parameter(28), "90"); // point 3 has the flow of point 2
    EXPECT_EQ(Text("lblStp3_EditSyst_DutyCyclDupl"), "Duplicate");
    Find<QCheckBox>("Peak80")->setChecked(true); // ... on the alternate rate
    EXPECT_EQ(Text("lblStp3_EditSyst_DutyCyclDupl"), "");
    // ValidateDutyCycle agrees with the marker: equal flows are allowed when they are on different
    // rates.
    EXPECT_TRUE(window->ValidateDutyCycle(false));
}

// ---- number fields ----

// The window hands every estimator parameter its field of that name; closing
// it gives the parameters back to fields in memory with the texts shown.
TEST_F(EstimatorWindowTest, EveryEstimatorParameterIsBoundToTheWindowsFieldOfItsName) {
    // Every parameter number up to ParameterCount is tried; only those of the estimator form must
    // have a field in the window.
    for (int n = 1; n <= ParameterCount; ++n) {
        if (formOfParameter(n) != ParameterForm::Estimator)
            continue;
        SCOPED_TRACE(parameterFieldName(n));
        // While the window exists, the document's field is the window's edit, not one held in
        // memory.
        EXPECT_FALSE(app.Document.fields().isInMemory(n));
        QLineEdit* edit = Parameter(n);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->objectName().toStdString(), parameterFieldName(n));
        // Text set through the document shows in the edit at once, so both are the same field.
        app.Document.fields().field(n)->setText("7");
        EXPECT_EQ(edit->text(), QStringLiteral("7"));
    }
    EXPECT_TRUE(app.Document.fields().isInMemory(Prm(TParameter::DriveEfficiency))); // the setup's

    Parameter(Prm(TParameter::MotorPower))->setText(QStringLiteral("12.5"));
    // Destroying the window must hand each field back to memory with the text last shown, here
    // 12.5.
    window.reset();
    EXPECT_TRUE(app.Document.fields().isInMemory(Prm(TParameter::MotorPower)));
    EXPECT_EQ(app.Document.fields().text(Prm(TParameter::MotorPower), ""), "12.5");
}

TEST_F(EstimatorWindowTest, LeavingANumberFieldClampsItToItsRangeWithABeep) {
    struct Case {
        int parameter;
        const char* typed;
        const char* shown;
        bool beep;
    };
    // Each case gives the text typed, the text shown after leaving and whether a beep is expected.
    // For parameter 1, 12 is kept, 30 comes down to 24, and an empty field goes up to 1. Parameter
    // 8 takes at least 0.2. A value in range gets the field's decimals (7 → 7.000) without a beep.
    // In parameter 12, 2,500,000 stops at 1,000,000, shown with a thousands separator.
    const Case cases[] = {
        {1, "12", "12", false},
        {1, "30", "24", true},
        {1, "", "1", true},
        {8, "-5", "0.2", true},
        {4, "7", "7.000", false},
        {92, "300", "250.0", true},
        {12, "2500000", "1,000,000", true},
    };
    StartSingle(ApplicationFan);
    for (const Case& c : cases) {
        // Beeps are counted per case, so the count starts from 0 each time.
        beeps = 0;
        QLineEdit* edit = Parameter(c.parameter);
        Type(edit, c.typed);
        EXPECT_EQ(edit->text(), c.shown) << c.parameter << ": " << c.typed;
        EXPECT_EQ(beeps > 0, c.beep) << c.parameter << ": " << c.typed;
    }
}

TEST_F(EstimatorWindowTest, TheIncentiveLimitFollowsItsUnit) {
    StartSingle(ApplicationFan);
    QLineEdit* incentive = Parameter(Prm(TParameter::MotorPowerRebate));
    // Per unit of motor power, the incentive stops at 250.
    Type(incentive, "300");
    EXPECT_EQ(incentive->text(), "250.0");
    Choose("cboStp3_EditSyst_UtilMotrPowrRebt_Unit", 1); // per system
    // Per system, 300 is within range and is kept.
    Type(incentive, "300");
    EXPECT_EQ(incentive->text(), "300.0");
    beeps = 0;
    // Going back to the per-HP unit checks the stored 300 again: it is cut to 250 with one beep.
    Choose("cboStp3_EditSyst_UtilMotrPowrRebt_Unit", 0); // back to per HP: checked again
    EXPECT_EQ(incentive->text(), "250.0");
    EXPECT_EQ(beeps, 1);
}

TEST_F(EstimatorWindowTest, AKilowattProjectTakesAtMostTheKilowattsOf5000Horsepower) {
    // The kilowatt setting lives on the project analysis. It is set before the window starts and
    // set back at the end of the test.
    app.Document.engine().ProjectAnalysis.SetPower_Kw_Selected(true);
    StartSingle(ApplicationFan);
    EXPECT_EQ(Text("Power_Label_01"), "kW");
    Type(Parameter(Prm(TParameter::MotorPower)), "5000");
    // The limit is 5000 HP converted to kW and shown with one decimal, so a typed 5000 kW is cut
    // to it.
    EXPECT_EQ(Parameter(Prm(TParameter::MotorPower))->text(),
              QString::fromStdString(FloatToText(0, 1, false, HpToKw(5000, bcmZelwood))));
    app.Document.engine().ProjectAnalysis.SetPower_Kw_Selected(false);
}

TEST_F(EstimatorWindowTest, NumbersAreReadInTheUsersLocaleAndANonNumberIsRefused) {
    // A decimal comma, with the dot as thousands separator, for the whole test.
    SeparatorGuard german(",", ".");
    StartSingle(ApplicationFan);
    Click("Continue");
    QLineEdit* rate = Parameter(Prm(TParameter::Rate));
    // Either separator is read as the decimal one: 0,3 and 0.3 both show as 0,300.
    for (const char* typed : {"0,3", "0.3"}) {
        Type(rate, typed);
        EXPECT_EQ(rate->text(), "0,300") << typed;
    }
    beeps = 0;
    const float before = app.Document.Utility().Rate;
    Type(rate, "1,2,5");
    EXPECT_EQ(rate->text(), "1,2,5"); // kept as typed, not made into another number
    // The field is marked refused and beeps once. Continue then stays on Step 2, and the
    // document's rate keeps its earlier value.
    EXPECT_TRUE(static_cast<ParameterEdit*>(rate)->IsRefused());
    EXPECT_EQ(beeps, 1);
    Click("Continue");
    EXPECT_EQ(window->CurrentStep(), EstimatorWindow::Step2);
    EXPECT_FLOAT_EQ(app.Document.Utility().Rate, before);
    // A readable number clears the refusal, and Continue takes it into the document.
    Type(rate, "0,25");
    EXPECT_FALSE(static_cast<ParameterEdit*>(rate)->IsRefused());
    Click("Continue");
    EXPECT_EQ(window->CurrentStep(), EstimatorWindow::Step3);
    EXPECT_NEAR(app.Document.Utility().Rate, 0.25, 1e-6);
}

// A field whose text is no number never reaches the project, however the
// window is left: closing asks, and a save writes the last number it held.
TEST_F(EstimatorWindowTest, ClosingWithAFieldThatIsNoNumberAsksAndSavesTheLastNumber) {
    StartSingle(ApplicationFan);
    Click("Continue");
    QLineEdit* rate = Parameter(Prm(TParameter::Rate));
    Type(rate, "0.25");
    Type(rate, "1.2.3");
    ASSERT_TRUE(static_cast<ParameterEdit*>(rate)->IsRefused());

    // Answering No keeps the window open; the message names the field and its text.
    messages.Answer = MessageAnswer::No;
    window->close();
    QApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_NE(LastMessage().find("Cost per kWh holds"), std::string::npos) << LastMessage();
    EXPECT_NE(LastMessage().find("\"1.2.3\", which is not a number"), std::string::npos);

    // Yes closes the window. The rate keeps 0.25, the last number the field held, and the save
    // writes it with three decimals as URT=0.250.
    messages.Answer = MessageAnswer::Yes;
    window->close();
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_NEAR(app.Document.Utility().Rate, 0.25, 1e-6);
    std::ifstream saved(SavedFile("closed.PRWProj"), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(saved), {}};
    EXPECT_NE(text.find("\r\nURT=0.250\r\n"), std::string::npos);
}

TEST_F(EstimatorWindowTest, EscUndoesTheFieldBeingTypedAndOnlyThenCloses) {
    StartSingle(ApplicationFan);
    QLineEdit* name = Field("ProjectName");
    // Type leaves the field, so "Boiler house" is the committed text that Esc goes back to.
    Type(name, "Boiler house");
    name->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(name, " annex");
    // Esc undoes only what was typed since the field got the focus; the document keeps the
    // committed name.
    QTest::keyClick(name, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(name->text(), "Boiler house");
    EXPECT_EQ(app.Document.Customer().ProjectName, "Boiler house");

    // The comma operator clicks Continue first, then fetches Step 2's rate field.
    QLineEdit* rate = (Click("Continue"), Parameter(Prm(TParameter::Rate)));
    const QString shown = rate->text();
    rate->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(rate, "9");
    QTest::keyClick(rate, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(rate->text(), shown);
    EXPECT_TRUE(window->isVisible());

    QTest::keyClick(rate, Qt::Key_Escape); // nothing typed: Esc closes
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(EstimatorWindowTest, CtrlSSavesWhatTheWindowShowsFromInsideIt) {
    StartSingle(ApplicationFan);
    Click("Continue");
    int saves = 0;
    float rateWhenSaved = 0;
    // SaveProject is replaced to count calls and to record the rate the document held when the
    // save ran.
    window->SaveProject = [&] {
        ++saves;
        rateWhenSaved = app.Document.Utility().Rate;
    };
    QLineEdit* rate = Parameter(Prm(TParameter::Rate));
    rate->setFocus();
    rate->selectAll();
    QTest::keyClicks(rate, "0.3"); // typed, not yet left
    // Ctrl+S inside the field stores its text before saving, so the save sees 0.3 though the field
    // was never left; the window stays open.
    QTest::keyClick(rate, Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(saves, 1);
    EXPECT_NEAR(rateWhenSaved, 0.3, 1e-6);
    EXPECT_TRUE(window->isVisible());
}

// The keyboard reaches every step and every field without the mouse.
TEST_F(EstimatorWindowTest, KeysDriveTheWindowWhereverTheFocusIs) {
    StartMulti();
    QString topic;
    // F1 goes through ShowHelpTopic with the current step's topic.
    window->ShowHelpTopic = [&](const QString& Topic) { topic = Topic; };
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_EQ(topic, "Step_3");

    // Ctrl+PgUp/PgDn change steps, from inside a field as well.
    QTest::keyClick(window.get(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(window->CurrentStep(), EstimatorWindow::Step2);
    QLineEdit* rate = Parameter(Prm(TParameter::Rate));
    rate->setFocus();
    QTest::keyClick(rate, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(window->CurrentStep(), EstimatorWindow::Step3);

    // Alt+C is Continue; the calculator has a key of its own.
    EXPECT_EQ(Find<QPushButton>("Continue")->text(), "&Continue");
    EXPECT_EQ(Find<QPushButton>("CalculatorButton")->text(), "Ca&lculator");

    // Add System offers a numbered name in a field that has the focus.
    AddSystem("Alpha", ApplicationFan, "10");
    Click("AddSystem");
    QLineEdit* name = Field("SystemIndentification");
    // With one system defined, the offered name is "System 2". It is selected whole, so typing
    // replaces it.
    EXPECT_EQ(name->text(), "System 2");
    EXPECT_TRUE(name->hasFocus());
    EXPECT_EQ(name->selectedText(), "System 2");

    // Enter in a field leaves it for the next one, its number checked.
    QLineEdit* power = Parameter(Prm(TParameter::MotorPower));
    power->setFocus();
    power->selectAll();
    QTest::keyClicks(power, "99999");
    // Return moves the focus on; that leaves the field and clamps 99999 into the motor power's
    // range.
    QTest::keyClick(power, Qt::Key_Return);
    EXPECT_FALSE(power->hasFocus());
    EXPECT_NE(power->text(), "99999"); // taken back into its range on leaving
}

// A typed incentive is not lost to the limit of the unit chosen after it.
TEST_F(EstimatorWindowTest, TheIncentiveKeepsItsNumberWhenTheUnitChosenHoldsIt) {
    StartSingle(ApplicationFan);
    Click("Continue");
    Click("Continue");
    QLineEdit* incentive = Parameter(Prm(TParameter::MotorPowerRebate));
    QComboBox* unit = window->Editor()->IncentiveUnit();
    ASSERT_EQ(unit->currentIndex(), 0); // per unit of motor power: at most 250
    Type(incentive, "1000");
    // Under the default unit, the typed 1000 is cut to 250 at once.
    EXPECT_EQ(incentive->text().toDouble(), 250.0);
    messages.Messages.clear();
    unit->setCurrentIndex(1); // per system
    QApplication::processEvents();
    // The switch to per system brings back the typed 1000 without a message. Commas are removed
    // before reading because 1000 is shown with a thousands separator.
    EXPECT_DOUBLE_EQ(incentive->text().remove(QLatin1Char(',')).toDouble(), 1000.0);
    EXPECT_TRUE(messages.Messages.empty());

    unit->setCurrentIndex(0); // back: 1000 is too much, and the user is told
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(incentive->text().toDouble(), 250.0);
    ASSERT_EQ(messages.Messages.size(), 1u);
    // Exactly one message tells the user what the incentive is now.
    EXPECT_NE(LastMessage().find("is now"), std::string::npos) << LastMessage();
}

TEST_F(EstimatorWindowTest, KeyFiltersAndPastedText) {
    StartSingle(ApplicationFan);
    QLineEdit* name = Field("ProjectName");
    name->setFocus();
    QTest::keyClicks(name, "a=b[c]");
    // '=', '[' and ']' are refused as keys in the name.
    EXPECT_EQ(name->text(), "abc");
    QLineEdit* zip = Field("ZipFor");
    zip->setFocus();
    QTest::keyClicks(zip, "SW1A 1AA!");
    EXPECT_EQ(zip->text(), "SW1A 1AA"); // postal codes of every kind, nothing else
    QLineEdit* power = Parameter(Prm(TParameter::MotorPower));
    power->setFocus();
    power->clear();
    QTest::keyClicks(power, "4x5");
    // The power field takes digits only, so the x is dropped.
    EXPECT_EQ(power->text(), "45");
    // Pasted text gets past the keys; the delimiters of the file never get in.
    QApplication::clipboard()->setText("Plant [ZIP]=1");
    name->clear();
    name->paste();
    // Pasted text keeps its letters and spaces; only the brackets and the = are removed, and the
    // document takes the name at once.
    EXPECT_EQ(name->text(), "Plant ZIP1");
    EXPECT_EQ(app.Document.Customer().ProjectName, "Plant ZIP1"); // the document too, at once
    QApplication::clipboard()->setText("12#34-5678");
    zip->clear();
    zip->paste();
    // In the postal code, the # is removed and the hyphen kept.
    EXPECT_EQ(zip->text(), "1234-5678");
    QLineEdit* area = Field("AreaCodeFor");
    area->setFocus();
    // Parentheses are accepted in the area code.
    QTest::keyClicks(area, "(0)20");
    EXPECT_EQ(area->text(), "(0)20");
    // Whatever reached a field another way is cleaned when the step is left.
    Field("TelFor")->setText("[555]");
    // Leaving the step cleans the telephone to 555 in the document.
    Click("Continue");
    EXPECT_EQ(app.Document.Customer().Telephone, "555");
    EXPECT_EQ(app.Document.Customer().ProjectName, "Plant ZIP1");
}

TEST_F(EstimatorWindowTest, WhatTheUserTypesMarksTheProject) {
    struct Case {
        int step;
        const char* field;
        const char* text;
    };
    // One field of Step 1 and two of Step 2 (A104 is a rate). Typing into any of them must set
    // both the project's and the window's modified marks.
    const Case cases[] = {
        {EstimatorWindow::Step1, "ProjectName", "Plant"},
        {EstimatorWindow::Step2, "UtilityName", "City Power"},
        {EstimatorWindow::Step2, "A104", "0.2"}, // a rate belongs to the project
    };
    StartMulti();
    for (const Case& c : cases) {
        PickTab(c.step);
        // The flag is cleared before each field, so each case shows its own change.
        app.Document.state().ProjectModified = false;
        Type(Field(c.field), c.text);
        EXPECT_TRUE(app.Document.state().ProjectModified) << c.field;
        EXPECT_TRUE(window->isWindowModified()) << c.field;
    }
}

// ---- navigation ----

TEST_F(EstimatorWindowTest, WhereTheButtonsLead) {
    // In a pump project, Step 3 offers the pump flow controls, with Throttling Valve chosen, and
    // hides the fan's.
    NewProject(ApplicationPump);
    Show();
    EXPECT_TRUE(window->IntroShown());
    Click("BitBtn22");
    EXPECT_FALSE(window->IntroShown());
    EXPECT_EQ(Pages()->tabText(0), "Step 1. Customer Information");
    EXPECT_EQ(Pages()->tabText(2), "Step 3. Define System");
    EXPECT_FALSE(Find<QComboBox>("PumpFlowControl")->isHidden());
    EXPECT_TRUE(Find<QComboBox>("FanFlowControl")->isHidden());
    EXPECT_EQ(Find<QComboBox>("PumpFlowControl")->currentText(), "Throttling Valve");

    std::vector<QString> topics;
    // Help requests are recorded rather than shown.
    window->ShowHelpTopic = [&](const QString& topic) { topics.push_back(topic); };
    Click("Continue");
    Click("HelpButton");
    EXPECT_EQ(topics.back(), "Step_2");
    Click("Continue");
    Click("Continue");
    EXPECT_EQ(window->CurrentStep(), EstimatorWindow::Step4);
    Click("BitBtn12");
    EXPECT_TRUE(window->SystemCalculationShown());
    Click("GoBack"); // back to the overview, still Step 4
    EXPECT_FALSE(window->SystemCalculationShown());
    EXPECT_EQ(window->CurrentStep(), EstimatorWindow::Step4);
    // Continue on Step 4 reaches Step 5, the last step, where Close takes the place of Continue.
    Click("Continue");
    EXPECT_FALSE(Find<QPushButton>("Continue")->isVisible());
    EXPECT_TRUE(Find<QPushButton>("CloseButton")->isVisible());
    PickTab(EstimatorWindow::Step4);
    Click("PaybackGraph");
    EXPECT_EQ(window->mainView(), EstimatorWindow::MainView::SystemGraphs);
    // PaybackGraph opens the system graphs on their second tab.
    EXPECT_EQ(Find<QTabWidget>("GraphControl")->currentIndex(), 1);
    Click("GraphGoBack");
    EXPECT_EQ(window->mainView(), EstimatorWindow::MainView::StepPages);
    // With Step1 = 0 and Step4 = 3, the loop clicks GoBack three times, from Step 4 down to Step
    // 1.
    for (int step = EstimatorWindow::Step4; step > EstimatorWindow::Step1; --step)
        Click("GoBack");
    Click("GoBack"); // "&Go Back" on Step 1 closes the window
    EXPECT_FALSE(window->isVisible());
}

// A number as a result label shows it ("68,674 kWh", "$ 7,376"), in the
// label's own unit; thousands separators of the English locale.
double LabelNumber(const QString& Text) {
    // Keeps only digits, points and minus signs, dropping thousands commas, currency signs and
    // unit words: "$ 7,376" reads as 7376.
    QString digits;
    for (QChar c : Text)
        if (c.isDigit() || c == u'.' || c == u'-')
            digits += c;
    bool ok = false;
    const double value = digits.toDouble(&ok);
    EXPECT_TRUE(ok) << Text.toStdString();
    return value;
}

TEST_F(EstimatorWindowTest, AnExampleShowsTheEngineResultsOfTheChosenSystemInLabelsAndCharts) {
    // English separators, so the labels' commas are thousands separators that LabelNumber can
    // drop.
    SeparatorGuard english(".", ",");
    const std::string file = exampleProject("Riverside central plant.PRWProj");
    ASSERT_TRUE(Open(file));
    Show();
    PickTab(EstimatorWindow::Step4);
    QComboBox* defined = Find<QComboBox>("cboDefinedSystems");
    // The chooser's items carry the system number as data; the item for system 3 is looked up
    // rather than assumed to be index 2.
    const int item = defined->findData(3);
    ASSERT_GE(item, 0);
    Choose("cboDefinedSystems", item);
    Click("BitBtn12");
    ASSERT_TRUE(window->SystemCalculationShown());

    const CliEvaluation cli = EvaluateWithCli(file);
    // The example has ten systems, one CSV row each. Row 2 holds system 3: its number is in the
    // first column, its name in the second and its flow type in the fourth.
    ASSERT_EQ(cli.Rows.size(), 10u) << cli.Error;
    const std::size_t row = 2; // system 3
    ASSERT_EQ(cli.Rows[row].value(0), "3");
    EXPECT_EQ(Text("SystemIdLabel"), cli.Rows[row].value(1));
    EXPECT_EQ(Text("FlowType"), cli.Rows[row].value(3));
    // Labels round to whole kWh and currency units; over the ton threshold
    // CO2 shows in short tons with two decimals.
    const struct {
        const char* Label;
        const char* Column;
        double PerLabelUnit; // column units in one label unit
        double Tolerance;    // in label units
    } figures[] = {
        {"Tot_Kw_Saved", "saved_energy_kwh_per_year", 1, 0.5},
        {"Tot_Kw_System", "vfd_energy_kwh_per_year", 1, 0.5},
        {"Tot_Present_Kw", "present_energy_kwh_per_year", 1, 0.5},
        {"Tot_Multi", "saved_cost_per_year", 1, 0.5},
        {"Tot_Co2_Saved", "co2_saved_per_year", ShortTonLbs, 0.005},
    };
    // CO2 is compared after dividing the column by ShortTonLbs: the column is in pounds and the
    // label in short tons. The labels in whole units must agree within half a unit.
    for (const auto& figure : figures)
        EXPECT_NEAR(LabelNumber(Text(figure.Label)),
                    cli.Value(row, figure.Column) / figure.PerLabelUnit, figure.Tolerance)
            << figure.Label << ": " << Text(figure.Label).toStdString();
    EXPECT_TRUE(Text("Tot_Co2_Saved").endsWith(QLatin1String("Ton(s)")));

    // The graph button opens the energy savings of that system.
    Click("AnnualSavingsGraph_SystCalc");
    auto* graphs = Find<SystemGraphPanel>("GraphPanel");
    ASSERT_TRUE(graphs->isVisible());
    EXPECT_EQ(graphs->CurrentGraph(), SystemGraphPanel::EnergySavings);
    const BarChartData& savings = graphs->BarPage(SystemGraphPanel::EnergySavings)->Chart()->Data();
    ASSERT_FALSE(savings.Series.empty());
    double total = 0;
    // Bars hold values divided by the chart's Divisor. Multiplying back gives kWh, whose sum over
    // the bars must equal the year's saved energy.
    for (const ChartBar& bar : savings.Series[0].Bars)
        total += bar.Value * savings.Divisor;
    EXPECT_NEAR(total, cli.Value(row, "saved_energy_kwh_per_year"), 0.5);
    // The payback chart's title carries the system's name.
    EXPECT_NE(
        graphs->PaybackPage()->Chart()->Data().Title.find(cli.Rows[row].value(1).toStdString()),
        std::string::npos);
    Click("GraphGoBack");
    EXPECT_TRUE(Pages()->isVisible());
}

TEST_F(EstimatorWindowTest, TheSystemsTableOpensASystemAndTheResultTablesCopy) {
    ASSERT_TRUE(Open(exampleProject("Riverside central plant.PRWProj")));
    Show();
    PickTab(EstimatorWindow::Step4);
    auto* table = Find<ProjectSystemsTable>("ProjectSystemsTable");
    ASSERT_TRUE(table->isVisible());
    ASSERT_EQ(table->View()->model()->rowCount(), 10);
    // A double-click (or Enter) on a row opens that system in the editor.
    int row = 0;
    // The rows are searched for system 5 rather than assuming its row; the ASSERT stops the search
    // after ten rows.
    while (table->SystemAt(row) != 5)
        ASSERT_LT(++row, 10);
    // activated is emitted as a double-click or Enter would emit it.
    emit table->View()->activated(table->View()->model()->index(row, 0));
    QApplication::processEvents();
    ASSERT_TRUE(window->EditorShown());
    EXPECT_EQ(window->CurrentStep(), EstimatorWindow::Step3);
    EXPECT_EQ(Field("SystemIndentification")->text(), "Chilled water pump CHWP-1");

    // "Copy Table" of the payback analysis copies the shown system's rows.
    PickTab(EstimatorWindow::Step4);
    Click("BitBtn12");
    QAction* copy = Find<QWidget>("grpStp4_SystCalc_PaybAnly")->findChild<QAction*>("CopyTable");
    ASSERT_NE(copy, nullptr);
    // The clipboard is cleared first, so only this copy can match.
    QGuiApplication::clipboard()->clear();
    copy->trigger();
    const QString copied = QGuiApplication::clipboard()->text();
    // The copy must equal PaybackTableTsv of the current results and hold at least six tabs.
    EXPECT_EQ(copied.toStdString(), PaybackTableTsv(app.Document.results()));
    EXPECT_GE(copied.count(QLatin1Char('\t')), 6);
}

// The life-cycle columns of the systems table show what "pennarow-cli evaluate
// --format json" gives in each system's "Finance", to the digits shown, and
// the program's words where a figure does not exist: over one year the
// systems that need longer have no discounted payback.
TEST_F(EstimatorWindowTest, TheSystemsTableShowsTheFinanceOfTheCli) {
    // LCY=1 gives every system a one-year life.
    const QString file = ExampleWithLifeCycle("one year.PRWProj", "LCY=1\r\n");
    ASSERT_FALSE(file.isEmpty());
    QProcess cli;
    cli.start(QStringLiteral(PENNAROW_CLI), {QStringLiteral("evaluate"), file,
                                             QStringLiteral("--format"), QStringLiteral("json")});
    ASSERT_TRUE(cli.waitForFinished(30000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    const QJsonArray systems =
        QJsonDocument::fromJson(cli.readAllStandardOutput()).object().value("systems").toArray();
    ASSERT_EQ(systems.size(), 10);

    ASSERT_TRUE(Open(file.toStdString()));
    Show();
    PickTab(EstimatorWindow::Step4);
    auto* table = Find<ProjectSystemsTable>("ProjectSystemsTable");
    const QAbstractItemModel& rows = *table->View()->model();
    ASSERT_EQ(rows.rowCount(), 10);
    // The internal rate of return is a fraction in the JSON and a percentage in the table, hence
    // the scale of 100. "none" gives the text shown where the JSON has null.
    const struct {
        int column;
        const char* key;
        double scale;     // of the JSON number to the one shown
        double tolerance; // half the last digit shown
        const char* none;
    } columns[] = {
        {ProjectTableModel::NpvColumn, "NetPresentValue", 1, 0.5, nullptr},
        {ProjectTableModel::IrrColumn, "InternalRateOfReturn", 100, 0.05, "none"},
        {ProjectTableModel::DiscountedPaybackColumn, "DiscountedPaybackYears", 1, 0.05,
         "not within 1 years"},
        {ProjectTableModel::SirColumn, "SavingsToInvestmentRatio", 1, 0.005, "none"},
    };
    int withoutDiscountedPayback = 0;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const int system = table->SystemAt(row);
        const QJsonObject finance = systems.at(system - 1).toObject().value("Finance").toObject();
        ASSERT_EQ(finance.value("LifeYears").toInt(), 1);
        for (const auto& c : columns) {
            SCOPED_TRACE(std::string(c.key) + " of system " + std::to_string(system));
            const QModelIndex cell = rows.index(row, c.column);
            const QJsonValue expected = finance.value(QLatin1String(c.key));
            // A missing figure shows its text and has no sort value. Those in the discounted
            // payback column are counted, the bool adding 1, for the check at the end.
            if (expected.isNull()) {
                ASSERT_NE(c.none, nullptr);
                EXPECT_EQ(cell.data().toString(), QLatin1String(c.none));
                EXPECT_FALSE(cell.data(ProjectTableModel::SortRole).isValid());
                withoutDiscountedPayback += c.column == ProjectTableModel::DiscountedPaybackColumn;
                continue;
            }
            // Thousands commas and the " %" and " years" units are stripped before the shown text
            // is read as a number.
            QString shown = cell.data().toString();
            shown.remove(QLatin1Char(','))
                .remove(QStringLiteral(" %"))
                .remove(QStringLiteral(" years"));
            bool number = false;
            EXPECT_NEAR(shown.toDouble(&number), expected.toDouble() * c.scale, c.tolerance)
                << cell.data().toString().toStdString();
            EXPECT_TRUE(number) << cell.data().toString().toStdString();
            // The sort role carries the unrounded JSON value, compared with a relative tolerance
            // of 1e-9.
            EXPECT_NEAR(cell.data(ProjectTableModel::SortRole).toDouble(), expected.toDouble(),
                        1e-9 * std::max(1.0, std::abs(expected.toDouble())));
        }
    }
    // AHU-2 supply fan (1.6 years over 15) and exhaust fan EF-3 (1.9).
    EXPECT_GE(withoutDiscountedPayback, 2);
}

TEST_F(EstimatorWindowTest, GraphViewsCanBeReplacedByTheCharts) {
    // SetGraphPanels is given plain widgets, with a six-tab GraphControl, before the project
    // starts; the window must show them and pick their tabs.
    auto* systemGraphs = new QWidget;
    auto* tabs = new QTabWidget(systemGraphs);
    tabs->setObjectName("GraphControl");
    for (int i = 0; i < 6; ++i)
        tabs->addTab(new QWidget, QString::number(i));
    auto* projectGraph = new QWidget;
    window->SetGraphPanels(systemGraphs, tabs, projectGraph);
    StartMulti();
    AddSystem("A", ApplicationFan, "20");
    PickTab(EstimatorWindow::Step4);
    // Co2Savings2 on Step 4 shows the system graphs on tab 5, the last.
    Click("Co2Savings2");
    EXPECT_TRUE(systemGraphs->isVisible());
    EXPECT_EQ(tabs->currentIndex(), 5);
    // ShowWizardPages returns to the step pages between the two graph views.
    window->ShowWizardPages();
    Click("BitBtn14");
    EXPECT_TRUE(projectGraph->isVisible());
    window->ShowWizardPages();
    EXPECT_TRUE(Pages()->isVisible());
}

TEST_F(EstimatorWindowTest, TheTreeShowsTheTabsOfTheSelectedNode) {
    StartMulti();
    AddSystem("F1", ApplicationFan, "20");
    AddSystem("F2", ApplicationFan, "30.5", "3");
    AddSystem("P1", ApplicationPump, "15");
    QTabWidget* tabs = window->Overview()->Tabs();
    // Collects the texts of the tabs the overview shows at that moment.
    const auto visibleTabs = [tabs] {
        QStringList shown;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i))
                shown << tabs->tabText(i);
        return shown;
    };
    SelectNode(Tree()->ProjectIndex());
    EXPECT_EQ(visibleTabs(), QStringList{"Navigation"});
    // Selecting the project node leaves no system selected (-1).
    EXPECT_EQ(app.Document.SelectedSystem(), -1);
    SelectNode(Category(0));
    EXPECT_EQ(visibleTabs(), QStringList{"Fan Systems"});
    // Every identical system counts, with its power.
    EXPECT_EQ(Text("lblApplTypeAggr_NumbOfSyst_Valu"), "4");
    // Fans F1 (one unit) and F2 (three units) make 4 systems; their power is 20 + 3 × 30.5 = 111.5
    // HP.
    EXPECT_EQ(Text("lblApplTypeAggr_TotlPowr_Valu"), "111.5 HP");
    SelectNode(Category(1));
    EXPECT_EQ(visibleTabs(), QStringList{"Pump Systems"});
    SelectNode(Tree()->SystemIndex(2));
    // A system node shows the two system tabs and opens on the main data; system 2 is F2.
    EXPECT_EQ(visibleTabs(), (QStringList{"Main System Data", "Duty Cycle Data"}));
    EXPECT_EQ(tabs->currentIndex(), ProjectOverview::MainSystemData);
    EXPECT_EQ(app.Document.SelectedSystem(), 2);
    EXPECT_EQ(shownSystems.back(), 2);
    tabs->setCurrentIndex(ProjectOverview::DutyCycleData);
    SelectNode(Tree()->SystemIndex(1));
    EXPECT_EQ(tabs->currentIndex(), ProjectOverview::DutyCycleData); // stays on the chart

    // Step 4's chooser lists the systems in tree order and selects through the tree.
    QComboBox* defined = Find<QComboBox>("cboDefinedSystems");
    ASSERT_EQ(defined->count(), 3);
    EXPECT_EQ(defined->itemText(2), "P1");
    Choose("cboDefinedSystems", 2);
    // Item 2 is P1, so the selection goes through the tree to system 3.
    EXPECT_EQ(app.Document.SelectedSystem(), 3);

    // The project node follows the project name when the name is left.
    PickTab(EstimatorWindow::Step1);
    Type(Field("ProjectName"), "Plant");
    EXPECT_EQ(Tree()->ProjectIndex().data().toString(), "Plant");
}

TEST_F(EstimatorWindowTest, RemovingTheLastSystemBringsThePlaceholderBack) {
    StartMulti();
    AddSystem("only", ApplicationFan, "20");
    // The labels are filled with a marker so the test can see them reset.
    for (QLabel* label : window->ResultLabels())
        label->setText("filled");
    SelectNode(Tree()->SystemIndex(1));
    messages.Answer = MessageAnswer::Yes;
    Click("RemoveSystem");
    EXPECT_EQ(Category(0).data().toString(), "No Systems Defined");
    EXPECT_EQ(Text("SystemCounterLabel"), "0");
    // Every result label goes back to N/A once no system is left.
    for (QLabel* label : window->ResultLabels())
        EXPECT_EQ(label->text(), "N/A") << label->objectName().toStdString();
    // EditSystem with no system asks whether to add one; answering No leaves the editor closed.
    messages.Answer = MessageAnswer::No;
    Click("EditSystem");
    EXPECT_EQ(LastMessage(), SystemMessages::AskAddSystem);
    EXPECT_FALSE(window->EditorShown());
}

TEST_F(EstimatorWindowTest, TabOrderFollowsEachStepsFields) {
    struct Case {
        int step;
        const char* first;
        QStringList order;
    };
    const Case cases[] = {
        {EstimatorWindow::Step1,
         "ProjectName",
         {"ProjectName", "ContactFor", "TitleFor", "CompanyFor", "AddressFor", "CityFor",
          "StateFor", "ZipFor", "CountryFor", "AreaCodeFor", "TelFor", "FaxFor", "EmailFor",
          "ClearInfo"}},
        {EstimatorWindow::Step2,
         "UtilityName",
         {"UtilityName", "A104", "A105", "A107", "KvaKw", "A106", "A113", "UtilityRestore"}},
        {EstimatorWindow::Step3,
         "SystemIndentification",
         {"SystemIndentification", "AppType", "FanFlowControl", "A112", "A114", "A115", "A108",
          "A110", "YearSelect1", "YearSelect2", "A101", "A102"}},
        {EstimatorWindow::Step4,
         "CfpButton",
         {"CfpButton", "BitBtn13", "BitBtn12", "DutyCycleGraph", "PaybackGraph", "PowerRequired",
          "AnnualEnergy", "AnnualSavingsGraph", "Co2Savings2", "HelpButton", "CalculatorButton",
          "GoBack", "Continue", "ExportExcelStep4"}},
        {EstimatorWindow::Step5,
         "PreviewReport",
         {"PreviewReport",
          "PrintReport",
          "ExportButton",
          "ExportSelection",
          "EmailButton",
          "BitBtn15",
          "SaveButton",
          "EditReportButton",
          "Page_R1",
          "Page_R2",
          "Page_R2b",
          "Page_R2c",
          "G1",
          "G2",
          "G3",
          "G4",
          "G5",
          "G6",
          "HelpButton",
          "CalculatorButton",
          "GoBack",
          "CloseButton",
          "ExportExcelStep5"}},
    };
    StartSingle(ApplicationFan);
    // Steps along the focus chain past widgets that Tab doesn't reach: those without TabFocus,
    // hidden ones and disabled ones.
    const auto next = [](QWidget* widget) {
        do
            widget = widget->nextInFocusChain();
        while (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisible() ||
               !widget->isEnabled());
        return widget;
    };
    for (const Case& c : cases) {
        // The cases are in step order, so Continue only ever moves forward from where the last
        // case stopped.
        while (window->CurrentStep() < c.step)
            Click("Continue");
        QStringList order;
        QWidget* widget = Find<QWidget>(c.first);
        // Records as many widgets as the case lists, starting at its first field.
        for (qsizetype i = 0; i < c.order.size(); ++i) {
            order << widget->objectName();
            widget = next(widget);
        }
        EXPECT_EQ(order, c.order) << "step " << c.step + 1;
    }
}

TEST_F(EstimatorWindowTest, TheWindowFitsASmallLaptopScreen) {
    StartSingle(ApplicationFan);
    const QSize least = window->minimumSizeHint();
    EXPECT_LE(least.width(), 1366);
    // 768 − 40 − 30 leaves at most 698 pixels of height.
    EXPECT_LE(least.height(), 768 - 40 - 30); // a task bar and the title bar
    // The window must take a size below its smallest target, 1000x600, exactly.
    window->resize(1000, 600);
    QApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(1000, 600));
}

// Every step of a full example at the smallest size the window is made for and
// on a common laptop screen: every text readable, nothing to scroll sideways.
TEST_F(EstimatorWindowTest, EveryStepIsReadableFrom1024x700Up) {
    ASSERT_TRUE(Open(exampleProject("Riverside central plant.PRWProj")));
    Show();
    if (window->IntroShown())
        Click("BitBtn22");
    // The views are shown in this order, and each relies on the one before. The category and
    // system views assume Step 3 is showing. Step 4 cancels the editor the view before it opened.
    // Step 5 leaves the calculation the view before it opened.
    const struct {
        const char* name;
        std::function<void()> show;
    } views[] = {
        {"Step 1", [&] { PickTab(EstimatorWindow::Step1); }},
        {"Step 2", [&] { PickTab(EstimatorWindow::Step2); }},
        {"Step 3 project node",
         [&] {
             PickTab(EstimatorWindow::Step3);
             SelectNode(Tree()->ProjectIndex());
         }},
        {"Step 3 category", [&] { SelectNode(Category(0)); }},
        {"Step 3 main system data", [&] { SelectNode(Tree()->SystemIndex(3)); }},
        {"Step 3 duty cycle data",
         [&] {
             window->Overview()->Tabs()->setCurrentIndex(ProjectOverview::DutyCycleData);
             QApplication::processEvents();
         }},
        {"Step 3 editor",
         [&] {
             window->Overview()->Tabs()->setCurrentIndex(ProjectOverview::MainSystemData);
             Click("EditSystem");
         }},
        {"Step 4",
         [&] {
             Click("BitBtn11"); // the editor's Cancel
             PickTab(EstimatorWindow::Step4);
         }},
        {"Step 4 system calculation", [&] { Click("BitBtn12"); }},
        {"Step 5",
         [&] {
             Click("GoBack"); // back to the Step 4 overview
             PickTab(EstimatorWindow::Step5);
         }},
    };
    // The smallest, what a 1024x700 screen leaves the window beside a panel and
    // its frame, a laptop's screen, the window's own size.
    for (const QSize size :
         {QSize(1024, 700), QSize(1008, 652), QSize(1366, 768), QSize(1240, 700)}) {
        window->resize(size);
        QApplication::processEvents();
        // The window must take each size exactly.
        ASSERT_EQ(window->size(), size);
        for (const auto& view : views) {
            view.show();
            // What the user sees once the layouts have settled: a change of
            // texts reaches the columns holding them a layout at a time.
            for (int round = 0; round < 6; ++round)
                QApplication::processEvents();
            // The faults are joined into one string and compared with the empty string, so a
            // failure prints them all.
            EXPECT_EQ(layout_faults::Find(window.get()).join(QLatin1Char('\n')).toStdString(), "")
                << view.name << " at " << size.width() << "x" << size.height();
        }
    }
}

// With static head in a pump the systems table gains two columns, fifteen in
// all: at the smallest size its long texts take two lines rather than pushing
// the last columns out of sight; on a laptop's screen its rows keep one line.
TEST_F(EstimatorWindowTest, TheSystemsTableWithStaticHeadFitsFrom1024x700Up) {
    QFile example(QString::fromStdString(exampleProject("Riverside central plant.PRWProj")));
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    QByteArray text = example.readAll();
    // The pump's item is found by its name line; SSH=30.0 goes before the first MHR= after it,
    // inside that pump's system item.
    const qsizetype pump = text.indexOf("APP=Chilled water pump CHWP-1\r\n");
    ASSERT_GE(pump, 0);
    text.insert(text.indexOf("MHR=", pump), "SSH=30.0\r\n");
    const QString file = folder.filePath(QStringLiteral("static head.PRWProj"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
    out.close();
    ASSERT_TRUE(Open(file.toStdString()));
    Show();
    if (window->IntroShown())
        Click("BitBtn22");
    PickTab(EstimatorWindow::Step4);
    auto* table = Find<ProjectSystemsTable>("ProjectSystemsTable");
    // With static head, the model has all ColumnCount columns.
    ASSERT_EQ(table->model().columnCount(), ProjectTableModel::ColumnCount);
    // 1024x700 is checked again after 1366x768, so rows that went to one line at the larger size
    // must go back to two.
    const struct {
        QSize size;
        bool oneLine;
    } cases[] = {{QSize(1024, 700), false}, {QSize(1366, 768), true}, {QSize(1024, 700), false}};
    for (const auto& c : cases) {
        window->resize(c.size);
        for (int round = 0; round < 6; ++round)
            QApplication::processEvents();
        ASSERT_EQ(window->size(), c.size);
        const std::string at =
            std::to_string(c.size.width()) + "x" + std::to_string(c.size.height());
        EXPECT_EQ(layout_faults::Find(window.get()).join(QLatin1Char('\n')).toStdString(), "")
            << at;
        const QHeaderView* rows = table->View()->verticalHeader();
        int oneLineRows = 0;
        // A row counts as one line when its height is the header's default section size.
        for (int row = 0; row < rows->count(); ++row)
            oneLineRows += rows->sectionSize(row) == rows->defaultSectionSize() ? 1 : 0;
        if (c.oneLine)
            EXPECT_EQ(oneLineRows, rows->count()) << at;
        else
            EXPECT_EQ(oneLineRows, 0) << at;
    }
}

TEST_F(EstimatorWindowTest, ReportLayoutChoicesAreKept) {
    StartSingle(ApplicationFan);
    // A one-page report (Page_R1) disables all six chart choices G1 to G6; Page_R2 enables them
    // again.
    Find<QRadioButton>("Page_R1")->click();
    for (int i = 1; i <= 6; ++i)
        EXPECT_FALSE(Find<QCheckBox>(QStringLiteral("G%1").arg(i).toLatin1())->isEnabled());
    Find<QRadioButton>("Page_R2")->click();
    EXPECT_TRUE(Find<QCheckBox>("G1")->isEnabled());
    Find<QCheckBox>("G3")->setChecked(false);
    // One of the two sections stays chosen.
    Find<QCheckBox>("Page_R2b")->click();
    Find<QCheckBox>("Page_R2c")->click();
    EXPECT_EQ(LastMessage(), "At least one report section has to be selected.");
    EXPECT_TRUE(Find<QCheckBox>("Page_R2b")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("Page_R2c")->isChecked());
    // The report side gets the same choices, with the export chooser's format.
    Find<QComboBox>("ExportSelection")->setCurrentIndex(2);
    const ReportChoices shown = window->CurrentReportChoices();
    EXPECT_EQ(shown.Format, ReportFormat::Html);
    // Charts is indexed from 0, so Charts[2] is G3, unchecked above.
    EXPECT_FALSE(shown.Layout.Charts[2]);
    EXPECT_TRUE(shown.Layout.SystemData);
    EXPECT_FALSE(shown.Layout.ChartPages);
    Find<QCheckBox>("IntroScreen")->setChecked(false);
    // Closing writes the layout and the intro choice to the preferences, which are read back
    // below.
    window->reject();
    const ReportLayoutChoices saved = LoadReportLayout(app.Preferences.store());
    EXPECT_FALSE(saved.Charts[2]);
    EXPECT_TRUE(saved.SystemData);
    EXPECT_FALSE(saved.ChartPages);
    EXPECT_FALSE(app.Document.state().ShowIntroScreen);
    EXPECT_FALSE(app.Preferences.store().ReadBoolean("PROGRAM", "L2", true));
}

TEST_F(EstimatorWindowTest, ShiftAndCalculatorWriteTheAnalysisLog) {
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    // The analysis log goes under XDG_STATE_HOME, pointed at the test folder so the file can be
    // read from there; the old value is put back at the end.
    qputenv("XDG_STATE_HOME", folder.path().toLocal8Bit());
    int calculators = 0;
    // Calculator requests are counted, not shown.
    window->ShowCalculator = [&] { ++calculators; };
    StartSingle(ApplicationFan);
    Click("CalculatorButton");
    EXPECT_EQ(calculators, 1);
    // A Shift-click doesn't open the calculator; it runs one calculation with the analysis log on.
    QTest::mouseClick(Find<QPushButton>("CalculatorButton"), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(calculators, 1);
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QFile log(folder.filePath(QStringLiteral("pennarow/ZelEnergy_%1.log").arg(program)));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.startsWith("---sta---"));
    EXPECT_EQ(text.count("---sta---"), 2);                // the system, then the project
    EXPECT_FALSE(app.Document.results().analysisLogging); // only for that one run
    qputenv("XDG_STATE_HOME", saved);
}

// ---- faults of the first design, built soundly ----

TEST_F(EstimatorWindowTest, AStepChangeKeepsWhatTheEditorDoesNotShow) {
    const std::string file = folder.filePath("pump.PRWProj").toStdString();
    {
        std::ofstream out(file, std::ios::binary);
        // A pump item whose flow control code 1 is not in the pump list. It also has FLA, voltage
        // and bypass keys (MFL, MVL, BYR) that the editor doesn't show.
        out << "[PROJECT-TYPE]\r\n0\r\n[SYSTEM ITEM START]\r\nAPP=Feed pump\r\nATP=1\r\nFLW=1\r\n"
               "MFL=12.5\r\nMVL=2\r\nBYR=1\r\nMHP=15\r\n[SYSTEM ITEM END]\r\n\r\n";
    }
    ASSERT_TRUE(Open(file));
    Show();
    // The pump's method is one the pump list does not offer: it is named, not replaced.
    QComboBox* pump = Find<QComboBox>("PumpFlowControl");
    // No item is selected; the placeholder names the method.
    EXPECT_EQ(pump->currentIndex(), -1);
    EXPECT_EQ(pump->placeholderText(), "Outlet Damper");
    Click("Continue");
    Click("Continue");
    // Three Continues pass Step 3 and store the editor into the system. The keys read from the
    // file must survive, and nothing may mark the project modified.
    Click("Continue");
    const TZelEnergySystemAnalysis& s = System(1);
    EXPECT_EQ(s.Flow_Control(), 1);
    EXPECT_FLOAT_EQ(s.Fla(), 12.5f);
    EXPECT_EQ(s.Voltage(), 2);
    EXPECT_EQ(s.Bypass_Required(), 1);
    EXPECT_FALSE(app.Document.state().ProjectModified);
}

TEST_F(EstimatorWindowTest, LeavingStep3WithAnUnfinishedSystemAsks) {
    struct Case {
        MessageAnswer answer;
        int systems;
        int step;
        bool editorShown;
    };
    // One case per answer to the question about the pending system. Cancel stays in the editor on
    // Step 3, No drops the system and goes on, and Yes adds it and goes on.
    const Case cases[] = {
        {MessageAnswer::Cancel, 0, EstimatorWindow::Step3, true},
        {MessageAnswer::No, 0, EstimatorWindow::Step4, false},
        {MessageAnswer::Yes, 1, EstimatorWindow::Step4, false},
    };
    for (const Case& c : cases) {
        // CloseForHandOff closes the previous case's window without questions, so StartMulti
        // begins afresh.
        window->CloseForHandOff();
        StartMulti();
        Click("AddSystem");
        Type(Field("SystemIndentification"), "unfinished");
        messages.Messages.clear();
        messages.Answer = c.answer;
        // Picking Step 4 while a named system is not yet added raises AskAddPending first.
        PickTab(EstimatorWindow::Step4);
        ASSERT_FALSE(messages.Messages.empty());
        EXPECT_EQ(messages.Messages[0].Text, SystemMessages::AskAddPending);
        EXPECT_EQ(app.Document.engine().ProjectAnalysis.SystemCount(), c.systems);
        EXPECT_EQ(window->CurrentStep(), c.step);
        EXPECT_EQ(window->EditorShown(), c.editorShown);
    }
}

TEST_F(EstimatorWindowTest, AHandOffClosesTheWindowWithoutTheDutyCycleVeto) {
    StartSingle(ApplicationFan);
    Click("Continue");
    Click("Continue");
    // 50 leaves the duty-cycle total off 100%, so an ordinary close is refused.
    Type(Parameter(16), "50");
    messages.Messages.clear();
    window->reject();
    EXPECT_TRUE(window->isVisible()); // refused: the duty cycle is wrong
    messages.Messages.clear();
    // A hand-off closes the window anyway and asks nothing.
    window->CloseForHandOff();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(messages.Messages.empty());
    // Shown again on the next project, the window starts clean.
    NewProject(ApplicationFan);
    Show();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->CurrentStep(), EstimatorWindow::Step1);
    EXPECT_EQ(Text("TotalDutyCycle"), "100%");
}

TEST_F(EstimatorWindowTest, AHandedOverProjectOpensInTheWindowItClosed) {
    // The poll fires inside the window's own modal loop: it closes the window
    // and shows it again on the new project.
    bool shownAgain = false;
    int showings = 0;
    // finished fires once each time a modal showing closes; here that happens twice.
    QObject::connect(window.get(), &QDialog::finished, [&] { ++showings; });
    // singleShot(0) runs inside the event loop of the ShowModal below. The inner ShowModal starts
    // a second loop, in which the next timer checks that the pump project shows its intro and then
    // closes it.
    QTimer::singleShot(0, [&] {
        window->CloseForHandOff();
        NewProject(ApplicationPump);
        window->ShowModal();
        QTimer::singleShot(0, [&] {
            shownAgain = window->isVisible() && window->IntroShown();
            window->CloseForHandOff();
        });
    });
    NewProject(ApplicationFan);
    window->ShowModal();
    // ShowModal returns only after both showings have ended.
    EXPECT_TRUE(shownAgain);
    EXPECT_EQ(showings, 2);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(EstimatorWindowTest, AfterAStepChangeTheResultsAreTheSelectedSystems) {
    StartMulti();
    for (const char* name : {"A", "B", "C"})
        AddSystem(name, ApplicationFan, "20");
    SelectNode(Tree()->SystemIndex(2));
    // Cleared so that only the showing caused by Continue counts; it must be of system 2, the one
    // selected.
    shownSystems.clear();
    Click("Continue");
    ASSERT_FALSE(shownSystems.empty());
    EXPECT_EQ(shownSystems.back(), 2);
    // Every system was calculated with the project's data.
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(System(i).FlowControl_OperatingPowerPerYear(3) > 0) << i;
}

TEST_F(EstimatorWindowTest, UnnamedSystemsAreRetitledAfterARemoval) {
    StartMulti();
    for (int i = 0; i < 3; ++i)
        AddSystem("", ApplicationFan, "20");
    // Systems without names get a title with their number in three digits; after the first is
    // removed, the others are titled 001 and 002 again.
    EXPECT_EQ(Tree()->SystemTitles(),
              (QStringList{"<No Name>: 001", "<No Name>: 002", "<No Name>: 003"}));
    SelectNode(Tree()->SystemIndex(1));
    messages.Answer = MessageAnswer::Yes;
    Click("RemoveSystem");
    EXPECT_EQ(Tree()->SystemTitles(), (QStringList{"<No Name>: 001", "<No Name>: 002"}));
}

TEST_F(EstimatorWindowTest, ClosingStoresTheEditorSoASaveGetsIt) {
    StartSingle(ApplicationFan);
    Click("Continue");
    Click("Continue");
    Type(Parameter(Prm(TParameter::MotorPower)), "75");
    app.Document.state().ProjectModified = false;
    // Closing stores the editor into system 1 (75 HP) and marks the project modified.
    window->reject();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FLOAT_EQ(System(1).Mtr_Hp(), 75.0f);
    EXPECT_TRUE(app.Document.state().ProjectModified);
    // "Active Project" shows it again as it was left.
    app.Document.state().OpenExistingProject = true;
    Show();
    // Shown again, the field holds the stored value with one decimal.
    EXPECT_EQ(Parameter(Prm(TParameter::MotorPower))->text(), "75.0");
}

TEST_F(EstimatorWindowTest, EditingFromStep4ReturnsThere) {
    StartMulti();
    AddSystem("A", ApplicationFan, "20");
    AddSystem("B", ApplicationPump, "30");
    PickTab(EstimatorWindow::Step4);
    Choose("cboDefinedSystems", 0);
    Click("BitBtn13"); // "&Edit/View System"
    ASSERT_TRUE(window->EditorShown());
    EXPECT_EQ(window->CurrentStep(), EstimatorWindow::Step3);
    EXPECT_EQ(Field("SystemIndentification")->text(), "A");
    // Opened from Step 4, the editor shows its update buttons.
    EXPECT_TRUE(Find<QWidget>("pnlUpdateSystemButtons")->isVisible());
    Click("BitBtn11"); // "&Cancel"
    EXPECT_EQ(window->CurrentStep(), EstimatorWindow::Step4);
    EXPECT_FALSE(window->EditorShown());
    // After returning to Step 4, the total reads "100 %".
    EXPECT_EQ(Text("TotalDutyCycle"), "100 %");
    // Updating moves a system whose type changed to the end of the other category.
    PickTab(EstimatorWindow::Step3);
    SelectNode(Tree()->SystemIndex(1));
    Click("EditSystem");
    Choose("AppType", 1);
    Click("bibUpdateSystem");
    // A, turned into a pump, moves after B, and the fan category is left empty.
    EXPECT_EQ(Tree()->SystemTitles(), (QStringList{"B", "A"}));
    EXPECT_EQ(Tree()->Model()->rowCount(Category(0)), 0);
}

// ---- static head and minimum speed ------------------------------------------------------

// The orange of the minimum-speed curve, allowing for antialiasing.
int OrangePixels(const QImage& Image) {
    int count = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x) {
            const QColor c = Image.pixelColor(x, y);
            // Orange here means red over 170, green between 90 and 150 and blue under 40, so the
            // curve's antialiased edges still count.
            if (c.red() > 170 && c.green() > 90 && c.green() < 150 && c.blue() < 40)
                ++count;
        }
    return count;
}

TEST_F(EstimatorWindowTest, TheSystemCurveGroupCarriesStaticHeadAndMinimumSpeed) {
    const std::string file = folder.filePath("pump.PRWProj").toStdString();
    {
        std::ofstream out(file, std::ios::binary);
        // A pump with a static head share of 55.5% (SSH) and a minimum speed of 30% (MSP), which
        // the test reads back from the curve group.
        out << "[PROJECT-TYPE]\r\n0\r\n[SYSTEM ITEM START]\r\nAPP=Lift pump\r\nATP=1\r\n"
               "SSH=55.5\r\nMSP=30\r\nMHP=15\r\nMEF=93\r\nHPD=24\r\nDPW=7\r\nWPY=52\r\n"
               "[SYSTEM ITEM END]\r\n\r\n";
    }
    ASSERT_TRUE(Open(file));
    Show();
    SystemCurveGroup* curve = window->Editor()->SystemCurve();
    EXPECT_DOUBLE_EQ(curve->SharePercent(), 55.5);
    EXPECT_EQ(curve->MinimumSpeedPercent(), 30);
    // At this share the group shows its warning and draws the orange minimum-speed curve, more
    // than 20 pixels of it.
    EXPECT_FALSE(curve->Warning()->isHidden());
    EXPECT_EQ(curve->Warning()->text(), "most of the head is static: savings from speed control "
                                        "are much smaller than the cube law suggests");
    EXPECT_GT(OrangePixels(curve->Chart()->grab().toImage()), 20);

    // What the user sets reaches the system; nothing else changes.
    curve->ShareEdit()->setValue(20);
    // A share of 20 hides the warning, and a minimum speed of 0 removes the curve.
    curve->MinimumSpeedEdit()->setValue(0);
    EXPECT_TRUE(curve->Warning()->isHidden());
    EXPECT_EQ(OrangePixels(curve->Chart()->grab().toImage()), 0);
    Click("Continue");
    Click("Continue");
    // Leaving Step 3 stores both values; the motor power read from the file is unchanged.
    Click("Continue");
    EXPECT_FLOAT_EQ(System(1).Flow_StaticHeadShare(), 20);
    EXPECT_EQ(System(1).Flow_MinimumSpeed(), 0);
    EXPECT_FLOAT_EQ(System(1).Mtr_Hp(), 15);

    // The system calculation shows the second estimate beside the cube law's.
    Click("BitBtn12");
    auto* group = window->findChild<StaticHeadResultsGroup*>(QStringLiteral("grpStaticHead"));
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->isHidden());
    // The group's first cell names both settings. Row 1 holds the cube-law estimate in column 1
    // and the static-head one in column 2, each in whole kWh/year.
    EXPECT_EQ(group->CellText(0, 0), "Static head 20.0 %, minimum speed 0 %");
    const TZelEnergySystemAnalysis& s = System(1);
    EXPECT_EQ(group->CellText(1, 2).toStdString(),
              FloatToText(0, 0, false, s.StaticHead_OperatingPowerPerYearTotal()) + " kWh/year");
    EXPECT_EQ(group->CellText(1, 1).toStdString(),
              FloatToText(0, 0, false, s.FlowControl_OperatingPowerPerYearTotal(1)) + " kWh/year");
    // The static-head estimate of the drive's yearly energy is the larger of the two.
    EXPECT_GT(s.StaticHead_OperatingPowerPerYearTotal(),
              s.FlowControl_OperatingPowerPerYearTotal(1));
}

TEST_F(EstimatorWindowTest, WithoutStaticHeadNothingOfItIsShown) {
    ASSERT_TRUE(Open(exampleProject("Riverside central plant.PRWProj")));
    Show();
    Click("Continue");
    Click("Continue");
    Click("Continue");
    Click("BitBtn12");
    // No system of the example has static head, so every static-head group stays hidden and the
    // project table keeps 14 columns.
    for (auto* group : window->findChildren<StaticHeadResultsGroup*>())
        EXPECT_TRUE(group->isHidden());
    const ProjectTable table = BuildProjectTable(app);
    EXPECT_FALSE(table.StaticHead);
    EXPECT_EQ(table.Headers().size(), 14u);
    EXPECT_EQ(ProjectTableTsv(table).find("Static Head"), std::string::npos);

    // Giving system 2 a 40% share adds the static-head columns, with payback with static head
    // last. Each row's saved cost comes from its own system's engine.
    System(2).SetFlow_StaticHeadShare(40);
    const ProjectTable withHead = BuildProjectTable(app);
    ASSERT_TRUE(withHead.StaticHead);
    EXPECT_EQ(withHead.Headers().back(), "Payback with Static Head (years)");
    for (const ProjectTableRow& row : withHead.Rows)
        EXPECT_EQ(row.StaticHeadSavedCost,
                  System(row.SystemIndex).StaticHead_SavedCostPerYearTotal());
}

} // namespace

namespace {

// The life-cycle inputs of an opened project show on Step 2; changing one
// stores it, marks the project modified and changes the figures shown beside
// the project's payback, which are the engine's.
TEST_F(EstimatorWindowTest, TheLifeCycleInputsDriveTheFinanceShownOnStep4) {
    // LCY=20 and LCD=7.50 are put into each of the example's ten systems; escalation keeps its
    // default of 0.
    const QString file = ExampleWithLifeCycle("plant.PRWProj", "LCY=20\r\nLCD=7.50\r\n");
    ASSERT_FALSE(file.isEmpty());
    ASSERT_TRUE(Open(file.toStdString()));
    Show();
    PickTab(EstimatorWindow::Step2);
    auto* years = Find<QSpinBox>("LifeCycleYears");
    EXPECT_EQ(years->value(), 20);
    EXPECT_DOUBLE_EQ(Find<QDoubleSpinBox>("LifeCycleDiscountRate")->value(), 7.5);
    EXPECT_DOUBLE_EQ(Find<QDoubleSpinBox>("LifeCycleEscalation")->value(), 0.0);
    // Opening a file that carries these values does not mark the project modified.
    EXPECT_FALSE(app.Document.state().ProjectModified);

    PickTab(EstimatorWindow::Step4);
    // The expected NPV text, computed from the engine for the current inputs each time it is
    // called.
    const auto shown = [&] {
        return LifeCycleMoneyText(
            app, ProjectLifeCycle(app.Document.engine().ProjectAnalysis, app.Document.LifeCycle())
                     .NetPresentValue);
    };
    const QString before = Text("LifeCycleNpvProj");
    EXPECT_EQ(before, shown());
    // A change of escalation is stored at once. It keeps the life years, marks the project
    // modified and changes the NPV shown.
    Find<QDoubleSpinBox>("LifeCycleEscalation")->setValue(3.0);
    EXPECT_EQ(app.Document.LifeCycle().EscalationPercent, 3.0);
    EXPECT_EQ(app.Document.LifeCycle().LifeYears, 20);
    EXPECT_TRUE(app.Document.state().ProjectModified);
    EXPECT_NE(Text("LifeCycleNpvProj"), before);
    EXPECT_EQ(Text("LifeCycleNpvProj"), shown());
    // The project's cash-flow chart beside its payback follows at once: 20
    // years of the engine's discounted cash flows, now with the escalation.
    const ResultCashFlowChart& chart =
        *Find<ProjectGraphPanel>("GraphPanel2")->CashFlowPage()->Chart();
    const std::vector<double> expected = DiscountedCumulativeCashFlow(
        ProjectLifeCycle(app.Document.engine().ProjectAnalysis, app.Document.LifeCycle()));
    // 21 points: year 0 plus the 20 years of life.
    ASSERT_EQ(chart.Line()->count(), 21);
    for (int year = 0; year <= 20; ++year)
        EXPECT_NEAR(chart.Line()->at(year).y(), expected[static_cast<std::size_t>(year)], 1e-6)
            << year;

    // The saved file carries the three inputs.
    const std::string saved = SavedFile("saved.PRWProj");
    QFile written(QString::fromStdString(saved));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    // Each input appears once per system, ten times in all, with the percentages written to two
    // decimals.
    EXPECT_EQ(text.count("LCY=20\r\n"), 10);
    EXPECT_EQ(text.count("LCD=7.50\r\n"), 10);
    EXPECT_EQ(text.count("LCE=3.00\r\n"), 10);
}

} // namespace
