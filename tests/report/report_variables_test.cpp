/*
 * Tests that report variable names read the same text as the screen's results, the duty-cycle
 * rows, the hours of operation, the captions and the page-one project fields, and that a report
 * initialises each system once. The fixture builds one system: 24 hours, 7 days, 52 weeks, and two
 * duty-cycle points, 100 % flow for 50 % of the time and 10 % flow for 5 %. It points the
 * variables at that system and runs it. A test changes the system through its setters, calls Run
 * again, then reads names through V.
 */
#include "report/report_variables.h"

#include "app/project_session.h"
#include "app/project_systems.h"
#include "app/result_tables.h"
#include "app/shown_results.h"
#include "report/report_binding.h"
#include "tests/support/example_projects.h"
#include "tests/support/test_app.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One system on a program without a window; the variables read the results
// of the program's own results run.
class ReportVariablesTest : public ::testing::Test, protected TestApp {
protected:
    // The variables get a function that returns the result set, not the set itself. A read after a
    // later Run or clear therefore sees the current results, and the cleared-results test relies
    // on this. `app` comes from the TestApp base, which is built before this member.
    ReportVariablesTest() : variables(app, [this] { return app.Document.results().resultSet(); }) {
        // Systems are numbered from 1, as SystemAnalysis(1) below shows.
        app.Document.engine().ProjectAnalysis.SetSystemCount(1);
        system = app.Document.engine().ProjectAnalysis.SystemAnalysis(1);
        system->SetHours_PerDay(24);
        system->SetDays_PerWeek(7);
        system->SetWeeks_PerYear(52);
        // Mode 0 counts hours per day, days and weeks. HoursOfOperationInBothModes switches to
        // mode 1, yearly hours.
        system->SetHoursSelect(0);
        // Points 1 and 10 are set and the rest stay unset. The report lists the set points by
        // position, so point 1 is row "A" and point 10 is row "B".
        system->SetFlow_Percent(1, 100);
        system->SetFlow_Time(1, 50);
        system->SetPeak_Select(1, true);
        system->SetFlow_Percent(10, 10);
        system->SetFlow_Time(10, 5);
        // The variables must know their system before they read record values such as the
        // duty-cycle rows.
        variables.SetSystem(1);
        Run();
    }
    // The system calculated and its results read, as the report's move to it does.
    void Run() {
        // Only system 1 is calculated.
        TZelEnergyProjectAnalysisSettings settings;
        settings.SystemIndex = 1;
        bool ok = false;
        // Initialize reports success through `ok`. A fatal assertion here returns from Run only,
        // not from the calling test.
        app.Document.engine().ProjectAnalysis.Initialize(ok, settings);
        ASSERT_TRUE(ok);
        // The variables read the shown results, so the calculation alone would leave them on the
        // previous run's text.
        ASSERT_TRUE(app.Document.results().showSystemResults(1));
    }
    // QLatin1String takes the name's bytes as Latin-1, so names are kept to ASCII.
    QString V(const char* name) const { return variables.Value(QLatin1String(name)); }
    // The screen text is a std::string, converted here so it compares directly with V.
    QString Screen(ResultItem item) const {
        return QString::fromStdString(app.Document.results().text(item));
    }

    ReportVariables variables;
    // Set in the constructor. Tests change inputs through it and then call Run.
    TZelEnergySystemAnalysis* system = nullptr;
};

// A result reads in the report exactly as its label on screen.
TEST_F(ReportVariablesTest, ResultsReadAsTheirLabelsOnScreen) {
    // Known inputs give known texts: 7.5 reads "7.5 HP" and 0.092 reads "$ 0.092". A yearly rebate
    // keeps the yearly rebate cells filled.
    system->SetMtr_Hp(7.5f);
    system->SetUtility_Rate(0.092f);
    system->SetUtility_MotorPowerRebate(25);
    system->SetUtility_MotorPowerRebateInterval(RebateYearly);
    system->SetDrive_Sell_Price(3000);
    Run();
    // Several names can show one item; Application_Field01 and System_ID02 both show the type.
    const std::pair<const char*, ResultItem> cases[] = {
        {"Application_Field01", ResultItem::Type},
        {"System_ID02", ResultItem::Type},
        {"Application_Name6", ResultItem::Title},
        {"System_ID03", ResultItem::FlowControl},
        {"CO2LABEL", ResultItem::Co2Sentence},
        {"WEIGHTLABEL", ResultItem::WeightUnits},
        {"Field_MotrPowr", ResultItem::MotorPower},
        {"Field_UtilMotrPowrRebt", ResultItem::MotorPowerRebate},
        {"Field_Savings01", ResultItem::OperatingHours},
        {"Field_Savings03", ResultItem::DriveEnergy},
        {"Field_SavingsTotalTotal", ResultItem::SavedEnergyTotal},
        {"Field_EstimationTotal02", ResultItem::SavedDemandChargeTotal},
        {"Field_SimplePaybackTime", ResultItem::PaybackYears},
        {"Field_Total_CFP02", ResultItem::DriveCo2Total},
        {"Field_TotalPaybackY104", ResultItem::SavedEnergyCostYear1},
        {"Field_TotalPaybackY304", ResultItem::SavedEnergyCostYear3},
        {"Field_TotalPaybackY203", ResultItem::UtilityRebateYear2},
        {"Field_TotalPaybackYT03", ResultItem::UtilityRebateFiveYears},
        {"Field_TotalPaybackTotal05", ResultItem::NetCashFlowYear5},
        {"Field_TotalPaybackTTotal01", ResultItem::NetCashFlowFiveYears},
        {"Field_SavdUtilDmndChrg_Yer2", ResultItem::SavedDemandChargeYear2},
        {"Field_SavdUtilDmndChrg_Totl", ResultItem::SavedDemandChargeFiveYears},
        {"Field_UtilRate", ResultItem::Rate},
        {"fmvPge1_UtilAltrRate_Valu", ResultItem::AlternateRate},
        {"SUMMARY_PAGE_ENERGY_SAVED_PER_YEAR_LABEL", ResultItem::ProjectSavedEnergyCost},
        {"SUMMARY_PAGE_TOTAL_PROJECT_COST_LABEL", ResultItem::ProjectExpenses},
        {"fmvSummary_TotalProjectRebates", ResultItem::ProjectUtilityRebate},
        {"PaybPerYear_ExpnTotl_FlowCtrl_5YearSum", ResultItem::ExpensesFiveYears},
    };
    for (const auto& [name, item] : cases) {
        EXPECT_EQ(V(name), Screen(item)) << name;
        // Without this check, equality could pass with both sides reading "N/A".
        EXPECT_NE(V(name), QStringLiteral("N/A")) << name;
    }
    EXPECT_EQ(V("Field_MotrPowr"), QStringLiteral("7.5 HP"));
    EXPECT_EQ(V("Field_UtilRate"), QStringLiteral("$ 0.092"));
}

// A name the report knows that shows a result names the result it shows.
TEST_F(ReportVariablesTest, EveryResultVariableNamesTheResultItShows) {
    // YearlyRebate is a kind of its own, so those cells can read empty for a one-time rebate while
    // still naming their result.
    const struct {
        const char* name;
        ReportVariableKind kind;
        ResultItem item;
    } cases[] = {
        {"Field_Savings02", ReportVariableKind::Result, ResultItem::PresentEnergy},
        {"Field_TotalPaybackY503", ReportVariableKind::YearlyRebate,
         ResultItem::UtilityRebateYear5},
        {"Field_TotalPaybackY304", ReportVariableKind::Result, ResultItem::SavedEnergyCostYear3},
        {"Field_SavdUtilDmndChrg_Yer4", ReportVariableKind::Result,
         ResultItem::SavedDemandChargeYear4},
        {"Field_TotalPaybackTotal01", ReportVariableKind::Result, ResultItem::NetCashFlowYear1},
        {"SUMMARY_PAGE_SIMPLE_PAYBACK_LABEL", ReportVariableKind::Result,
         ResultItem::ProjectPaybackYears},
        {"System_ID01", ReportVariableKind::Result, ResultItem::Title},
    };
    for (const auto& c : cases) {
        ReportVariable variable;
        // Lookup is static and needs no results. It fails only for a name the report does not
        // know.
        ASSERT_TRUE(ReportVariables::Lookup(QLatin1String(c.name), variable)) << c.name;
        EXPECT_EQ(variable.Kind, c.kind) << c.name;
        EXPECT_EQ(variable.Item, c.item) << c.name;
    }
    // Minimum head has a kind of its own because it reads empty for a fan (see
    // YearlyRebateCellsAndMinimumHeadOnlyWhereTheyApply).
    ReportVariable head;
    ASSERT_TRUE(ReportVariables::Lookup(QStringLiteral("Field_FlowMiniHead"), head));
    EXPECT_EQ(head.Kind, ReportVariableKind::MinimumHead);
}

// Before any results run, and after the results were cleared, a result reads
// "N/A" as its label does, and the record values are empty.
TEST_F(ReportVariablesTest, WithoutResultsTheyReadAsTheClearedLabels) {
    // After a clear, result variables follow the screen's "N/A". Record values read empty, and
    // captions keep their text.
    app.Document.results().clear();
    EXPECT_EQ(V("Field_Savings03"), QStringLiteral("N/A"));
    EXPECT_EQ(V("Field_Savings03"), Screen(ResultItem::DriveEnergy));
    EXPECT_TRUE(V("Field_Rate100").isEmpty());
    EXPECT_TRUE(V("Field_LifeCycleNpv").isEmpty());
    EXPECT_EQ(V("Label_PresentSystem"), QStringLiteral("Present System:"));
}

// Captions come from the template and the parameter titles, not from the run, so they need no
// particular results.
TEST_F(ReportVariablesTest, CaptionsFromTheTemplateAndTheParameterTitles) {
    const std::pair<const char*, const char*> cases[] = {
        {"Label_PresentSystem", "Present System:"},
        {"Label_DriveSystem", "VFD System:"},
        {"Label_NumbOfSyst", "# Systems:"},
        {"Label_UtilAltrRate", "Alternate Rate:"},
        {"Label_UtilRate", "Cost per kWh:"},
        {"Label_DrivPric", "Drive Cost:"},
        {"Label_MotrEffc", "Efficiency:"},
        {"Label_UtilMotrPowrRebt", "Utility Incentive:"},
        {"Label_DrivMotrEffc", "New Motor Eff.:"},
        {"Label_DrivData", "Variable Frequency Drive Data"},
    };
    for (const auto& [name, text] : cases)
        EXPECT_EQ(V(name), QString::fromUtf8(text)) << name;
}

// The rows take the fixture's points: 100 % flow for 50 % of the time, then 10 % for 5 %.
TEST_F(ReportVariablesTest, DutyCycleRowsByPosition) {
    EXPECT_EQ(V("Field_Rate100"), QStringLiteral("A"));
    EXPECT_EQ(V("Field_Rate10"), QStringLiteral("B"));
    EXPECT_EQ(V("Field_Flow100"), QStringLiteral("100 %"));
    EXPECT_EQ(V("Field_TimeFlow100"), QStringLiteral("50 %"));
    EXPECT_EQ(V("Field_Flow10"), QStringLiteral("10 %"));
    // The hours column uses the 8760-hour year of a plant that never stops.
    EXPECT_EQ(V("Field_TimeHFlow100"), QStringLiteral("4,380"));
    // 8,760 × 5 % = 438 hours.
    EXPECT_EQ(V("Field_TimeHFlow10"), QStringLiteral("438"));
}

// In the fixture's mode, 24 hours, 7 days and 52 weeks read as an 8,760-hour year, not 24 × 7 × 52
// = 8,736.
TEST_F(ReportVariablesTest, HoursOfOperationInBothModes) {
    EXPECT_EQ(V("Field_Operation01"), QStringLiteral("24 Hours"));
    EXPECT_EQ(V("Field_Operation02"), QStringLiteral("7 Days"));
    EXPECT_EQ(V("Field_Operation03"), QStringLiteral("52 Weeks"));
    EXPECT_EQ(V("Field_OPR_LABEL2"), QStringLiteral("Days per Week:"));
    EXPECT_EQ(V("Field_OPR_LABEL3"), QStringLiteral("Weeks per Year:"));
    EXPECT_EQ(V("Field_TotalHours"), QStringLiteral("8,760 Hours/Year"));
    EXPECT_EQ(V("Field_TOTHOURS_LABEL"), QStringLiteral("Total Hours:"));

    // 16 × 5 × 50 = 4,000 hours a year, as the next check expects.
    system->SetHours_PerDay(16);
    system->SetDays_PerWeek(5);
    system->SetWeeks_PerYear(50);
    Run();
    EXPECT_EQ(V("Field_TotalHours"), QStringLiteral("4,000 Hours/Year"));

    // In yearly mode, the day and week rows and their labels read a single blank. Each hours cell
    // takes the yearly figure: 6,000 × 50 % = 3,000.
    system->SetHoursSelect(1);
    system->SetHours_PerYear(6000);
    Run();
    EXPECT_EQ(V("Field_Operation01"), QStringLiteral("6,000 Hours"));
    EXPECT_EQ(V("Field_Operation02"), QStringLiteral(" "));
    EXPECT_EQ(V("Field_OPR_LABEL3"), QStringLiteral(" "));
    EXPECT_EQ(V("Field_TotalHours"), QStringLiteral("6,000 Hours"));
    EXPECT_EQ(V("Field_TimeHFlow100"), QStringLiteral("3,000"));
}

// Interval 1 is one-time and 0 is yearly. The yearly cells and the minimum head read empty unless
// the rebate is yearly and the system is a pump.
TEST_F(ReportVariablesTest, YearlyRebateCellsAndMinimumHeadOnlyWhereTheyApply) {
    system->SetUtility_MotorPowerRebateInterval(1); // one-time
    system->SetApplication_Type(0);                 // fan
    Run();
    EXPECT_TRUE(V("Field_TotalPaybackY203").isEmpty());
    EXPECT_TRUE(V("Field_TotalPaybackY503").isEmpty());
    EXPECT_TRUE(V("Field_FlowMiniHead").isEmpty());
    EXPECT_TRUE(V("Label_FlowMiniHead").isEmpty());

    system->SetUtility_MotorPowerRebateInterval(0); // yearly
    system->SetApplication_Type(1);                 // pump
    Run();
    EXPECT_EQ(V("Field_TotalPaybackY203"), Screen(ResultItem::UtilityRebateYear2));
    EXPECT_EQ(V("Field_TotalPaybackY503"), Screen(ResultItem::UtilityRebateYear5));
    EXPECT_EQ(V("Field_FlowMiniHead"), Screen(ResultItem::MinimumHead));
    // The equality checks above would also pass if both sides were empty.
    EXPECT_FALSE(V("Field_TotalPaybackY503").isEmpty());
    EXPECT_EQ(V("Label_FlowMiniHead"), QStringLiteral("Minimum Head:"));
}

// These objects come from the setup preferences and the project values, so they need no new Run.
TEST_F(ReportVariablesTest, PageOneObjectsFromTheProjectAndTheSetup) {
    app.Preferences.setup().Controls.CompanyInfo = "Quellmark Drives\nRiverside";
    app.Preferences.setup().Controls.PrBy = "J. Engineer";
    TProjectValues values;
    values.Customer.ProjectName = "Central Plant";
    values.Utility.Name = "River Power";
    values.Customer.Contact = "Ann Lee";
    values.Customer.Company = "Riverside Works";
    values.Customer.City = "Springfield";
    values.Customer.State = "IL";
    values.Customer.Zip = "62701";
    values.Utility.ProjectRebate = 250;
    app.Document.Replace(values);
    app.Document.engine().ProjectAnalysis.SetUtility_IncentiveRebateInterval(0);
    app.Document.state().ShowCustomerInfo = true;

    EXPECT_EQ(V("COMPANY_INFO_FIELD"), QStringLiteral("Quellmark Drives\nRiverside"));
    EXPECT_EQ(V("PREPBY_INFO_FIELD"), QStringLiteral("J. Engineer"));
    EXPECT_EQ(V("PROJECT_NAME_FIELD"), QStringLiteral("Central Plant"));
    EXPECT_EQ(V("SUMMARY_PAGE_UTILITY_LABEL"), QStringLiteral("River Power"));
    // Contact and company take a line each, and the last line joins "City, State Zip".
    EXPECT_EQ(V("CUSTOMER_INFO_FIELD"),
              QStringLiteral("Ann Lee\nRiverside Works\nSpringfield, IL 62701"));
    EXPECT_EQ(V("TO_Field"), QStringLiteral("To:"));
    // The rebate is money: whole units as the Step 3 summary shows them, its
    // decimal only when it has one.
    const struct {
        double Rebate;
        int Interval;
        const char* Text;
    } rebates[] = {
        {250, 0, "$ 250; Yearly"},
        {2500, 1, "$ 2,500; One-time"},
        {1250.5, 1, "$ 1,250.5; One-time"},
        {0, 1, "$ 0; One-time"},
    };
    // Each case replaces the values and the interval before reading. 2500 gets a thousands
    // separator, 1250.5 keeps its decimal, and 0 still reads "$ 0".
    for (const auto& r : rebates) {
        values.Utility.ProjectRebate = r.Rebate;
        app.Document.Replace(values);
        app.Document.engine().ProjectAnalysis.SetUtility_IncentiveRebateInterval(r.Interval);
        EXPECT_EQ(V("fmvPge1_UtilInctRebt_Value").toStdString(), r.Text);
    }

    // With customer info hidden, both the customer block and its "To:" caption read empty.
    app.Document.state().ShowCustomerInfo = false;
    EXPECT_TRUE(V("CUSTOMER_INFO_FIELD").isEmpty());
    EXPECT_TRUE(V("TO_Field").isEmpty());
}

// The project has only one system, so system 7 has no record and its record values read empty.
// Result variables still show the shown results of system 1.
TEST_F(ReportVariablesTest, NoSystemLoadedAnswersEmptyRecordValues) {
    variables.SetSystem(7);
    EXPECT_TRUE(V("Field_Rate100").isEmpty());
    EXPECT_TRUE(V("Field_TotalHours").isEmpty());
    EXPECT_EQ(V("Field_MotrPowr"), Screen(ResultItem::MotorPower));
}

// One change of a system's motor power on its way to the screen, the Step 4
// table and the report: the calculation initialises the system once, and the
// results, the table and each report page only read. The report itself
// calculates every system once before its summary page.
TEST(ResultsOfAChange, EachSystemIsInitialisedOncePerChangeAndPerReport) {
    // A TestApp of its own, so the fixture's one-system project plays no part; the example project
    // is opened instead.
    TestApp run;
    AppContext& app = run.app;
    ASSERT_TRUE(OpenProjectData(app, exampleProject("Riverside central plant.PRWProj")));
    TZelEnergyProjectAnalysis& project = app.Document.engine().ProjectAnalysis;
    const int count = project.SystemCount();
    // At least two systems are needed so that system 2 can be changed.
    ASSERT_GE(count, 2);
    ProjectSystems systems(app);
    // Calculate hands the index to this callback, which loads that system's results for the checks
    // of the shown result set below.
    systems.ShowSystemResults = [&app](int index) {
        app.Document.results().showSystemResults(index);
    };
    // Every system is calculated first, so the counts below measure only the change and the
    // report.
    for (int i = 1; i <= count; ++i)
        ASSERT_TRUE(CalculateSingleSystem(app, i));

    std::int64_t before = project.InitializeCount();
    project.SystemAnalysis(2)->SetMtr_Hp(30);
    ASSERT_TRUE(systems.Calculate(2));
    const ProjectTable table = BuildProjectTable(app);
    // Calculate initialises once. Building the table only reads, so it adds no initialisation.
    EXPECT_EQ(project.InitializeCount() - before, 1);
    EXPECT_EQ(static_cast<int>(table.Rows.size()), count);
    ASSERT_NE(app.Document.results().resultSet(), nullptr);
    EXPECT_EQ(app.Document.results().resultSet()->System.Index, 2);
    EXPECT_EQ(app.Document.results().text(ResultItem::MotorPower), "30 HP");

    before = project.InitializeCount();
    // Each MoveTo calculates its record's system and shows its results, which is why the shown
    // system follows SystemIndex.
    ReportProjectSource source(app, BindReportToResults(app));
    QString error;
    for (int record = 1; record <= source.RecordCount(); ++record) {
        ASSERT_TRUE(source.MoveTo(record, error)) << error.toStdString();
        // Each page reads its own system's results, as the screen shows them.
        EXPECT_EQ(app.Document.results().resultSet()->System.Index, source.SystemIndex());
        EXPECT_EQ(source.Sources().Variables.Value(QStringLiteral("Field_MotrPowr")).toStdString(),
                  app.Document.results().text(ResultItem::MotorPower));
    }
    // However many records the report has, the pages together initialise each system once, so the
    // difference equals the number of systems.
    EXPECT_EQ(project.InitializeCount() - before, count);
}

} // namespace
