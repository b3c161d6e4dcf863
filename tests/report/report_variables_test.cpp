#include "report/report_variables.h"

#include "app/project_session.h"
#include "app/project_systems.h"
#include "app/result_fields.h"
#include "app/result_tables.h"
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
    ReportVariablesTest() : variables(app, [this] { return app.Document.results().Results(); }) {
        app.Document.engine().ProjectAnalysis.SetSystemCount(1);
        system = app.Document.engine().ProjectAnalysis.SystemAnalysis(1);
        system->SetHours_PerDay(24);
        system->SetDays_PerWeek(7);
        system->SetWeeks_PerYear(52);
        system->SetHoursSelect(0);
        system->SetFlow_Percent(1, 100);
        system->SetFlow_Time(1, 50);
        system->SetPeak_Select(1, true);
        system->SetFlow_Percent(10, 10);
        system->SetFlow_Time(10, 5);
        variables.SetSystem(1);
        Run();
    }
    // The system calculated and its results read, as the report's move to it does.
    void Run() {
        TZelEnergyProjectAnalysisSettings settings;
        settings.SystemIndex = 1;
        bool ok = false;
        app.Document.engine().ProjectAnalysis.Initialize(ok, settings);
        ASSERT_TRUE(ok);
        ASSERT_TRUE(app.Document.results().ShowSystemResults(1));
    }
    QString V(const char* name) const { return variables.Value(QLatin1String(name)); }
    QString Screen(int field) const {
        return QString::fromStdString(app.Document.results().Text(field));
    }

    ReportVariables variables;
    TZelEnergySystemAnalysis* system = nullptr;
};

// A result reads in the report exactly as its label on screen.
TEST_F(ReportVariablesTest, ResultsReadAsTheirLabelsOnScreen) {
    system->SetMtr_Hp(7.5f);
    system->SetUtility_Rate(0.092f);
    system->SetUtility_MotorPowerRebate(25);
    system->SetUtility_MotorPowerRebateInterval(RebateYearly);
    system->SetDrive_Sell_Price(3000);
    Run();
    const std::pair<const char*, int> cases[] = {
        {"Application_Field01", rfSystemType},
        {"System_ID02", rfSystemType},
        {"Application_Name6", rfSystemIdLabel},
        {"System_ID03", rfFlowType},
        {"CO2LABEL", rfCo2LabelMain},
        {"WEIGHTLABEL", rfWeightLabelMain},
        {"Field_MotrPowr", rfMotrPowr},
        {"Field_UtilMotrPowrRebt", rfUtilMotrPowrRebt},
        {"Field_Savings01", rfOpr_Hours},
        {"Field_Savings03", rfKw_System},
        {"Field_SavingsTotalTotal", rfTot_Kw_Saved},
        {"Field_EstimationTotal02", rfTot_Demand_Saved},
        {"Field_SimplePaybackTime", rfPaybackLabel02},
        {"Field_Total_CFP02", rfTot_Co2_System},
        {"Field_TotalPaybackY104", rfTot_Energy_Saved_Year1},
        {"Field_TotalPaybackY304", rfTot_Energy_Saved_Year2 + 1},
        {"Field_TotalPaybackY203", rfTot_Util_Rebate_Year2},
        {"Field_TotalPaybackYT03", rfTot_Util_Rebate_5Years},
        {"Field_TotalPaybackTotal05", rfNet_Cash_Flow_Year1 + 4},
        {"Field_TotalPaybackTTotal01", rfNet_Cash_Flow_Total_5Year},
        {"Field_SavdUtilDmndChrg_Yer2", rfSavdUtilDmndChrg_Yer2},
        {"Field_SavdUtilDmndChrg_Totl", rfSavdUtilDmndChrg_Totl},
        {"Field_UtilRate", rfUtilRate},
        {"fmvPge1_UtilAltrRate_Valu", rfUtilAltrRate},
        {"SUMMARY_PAGE_ENERGY_SAVED_PER_YEAR_LABEL", rfTot_Energy_Saved3},
        {"SUMMARY_PAGE_TOTAL_PROJECT_COST_LABEL", rfExpnTotl_FlowCtrl_5YearSum_Proj},
        {"fmvSummary_TotalProjectRebates", rfTot_Util_Rebate3},
        {"PaybPerYear_ExpnTotl_FlowCtrl_5YearSum", rfExpnTotl_FlowCtrl_5YearSum},
    };
    for (const auto& [name, field] : cases) {
        EXPECT_EQ(V(name), Screen(field)) << name;
        EXPECT_NE(V(name), QStringLiteral("N/A")) << name;
    }
    EXPECT_EQ(V("Field_MotrPowr"), QStringLiteral("7.5 HP"));
    EXPECT_EQ(V("Field_UtilRate"), QStringLiteral("$ 0.092"));
}

// Every name the report knows that shows a result names a field with a label.
TEST_F(ReportVariablesTest, EveryResultVariableShowsAFieldWithALabel) {
    for (const char* name : {"Field_Savings02", "Field_TotalPaybackY503", "Field_FlowMiniHead",
                             "SUMMARY_PAGE_SIMPLE_PAYBACK_LABEL", "System_ID01"}) {
        ReportVariable variable;
        ASSERT_TRUE(ReportVariables::Lookup(QLatin1String(name), variable)) << name;
        EXPECT_FALSE(ResultFields::LabelNames(variable.Index).empty()) << name;
    }
}

// Before any results run, and after the results were cleared, a result reads
// "N/A" as its label does, and the record values are empty.
TEST_F(ReportVariablesTest, WithoutResultsTheyReadAsTheClearedLabels) {
    app.Document.results().ClearResultFields();
    EXPECT_EQ(V("Field_Savings03"), QStringLiteral("N/A"));
    EXPECT_EQ(V("Field_Savings03"), Screen(rfKw_System));
    EXPECT_TRUE(V("Field_Rate100").isEmpty());
    EXPECT_TRUE(V("Field_LifeCycleNpv").isEmpty());
    EXPECT_EQ(V("Label_PresentSystem"), QStringLiteral("Present System:"));
}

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

TEST_F(ReportVariablesTest, DutyCycleRowsByPosition) {
    EXPECT_EQ(V("Field_Rate100"), QStringLiteral("A"));
    EXPECT_EQ(V("Field_Rate10"), QStringLiteral("B"));
    EXPECT_EQ(V("Field_Flow100"), QStringLiteral("100 %"));
    EXPECT_EQ(V("Field_TimeFlow100"), QStringLiteral("50 %"));
    EXPECT_EQ(V("Field_Flow10"), QStringLiteral("10 %"));
    // The hours column uses the 8760-hour year of a plant that never stops.
    EXPECT_EQ(V("Field_TimeHFlow100"), QStringLiteral("4,380"));
    EXPECT_EQ(V("Field_TimeHFlow10"), QStringLiteral("438"));
}

TEST_F(ReportVariablesTest, HoursOfOperationInBothModes) {
    EXPECT_EQ(V("Field_Operation01"), QStringLiteral("24 Hours"));
    EXPECT_EQ(V("Field_Operation02"), QStringLiteral("7 Days"));
    EXPECT_EQ(V("Field_Operation03"), QStringLiteral("52 Weeks"));
    EXPECT_EQ(V("Field_OPR_LABEL2"), QStringLiteral("Days per Week:"));
    EXPECT_EQ(V("Field_OPR_LABEL3"), QStringLiteral("Weeks per Year:"));
    EXPECT_EQ(V("Field_TotalHours"), QStringLiteral("8,760 Hours/Year"));
    EXPECT_EQ(V("Field_TOTHOURS_LABEL"), QStringLiteral("Total Hours:"));

    system->SetHours_PerDay(16);
    system->SetDays_PerWeek(5);
    system->SetWeeks_PerYear(50);
    Run();
    EXPECT_EQ(V("Field_TotalHours"), QStringLiteral("4,000 Hours/Year"));

    system->SetHoursSelect(1);
    system->SetHours_PerYear(6000);
    Run();
    EXPECT_EQ(V("Field_Operation01"), QStringLiteral("6,000 Hours"));
    EXPECT_EQ(V("Field_Operation02"), QStringLiteral(" "));
    EXPECT_EQ(V("Field_OPR_LABEL3"), QStringLiteral(" "));
    EXPECT_EQ(V("Field_TotalHours"), QStringLiteral("6,000 Hours"));
    EXPECT_EQ(V("Field_TimeHFlow100"), QStringLiteral("3,000"));
}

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
    EXPECT_EQ(V("Field_TotalPaybackY203"), Screen(rfTot_Util_Rebate_Year2));
    EXPECT_EQ(V("Field_TotalPaybackY503"), Screen(rfTot_Util_Rebate_Year2 + 3));
    EXPECT_EQ(V("Field_FlowMiniHead"), Screen(rfFlowMiniHead));
    EXPECT_FALSE(V("Field_TotalPaybackY503").isEmpty());
    EXPECT_EQ(V("Label_FlowMiniHead"), QStringLiteral("Minimum Head:"));
}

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
    for (const auto& r : rebates) {
        values.Utility.ProjectRebate = r.Rebate;
        app.Document.Replace(values);
        app.Document.engine().ProjectAnalysis.SetUtility_IncentiveRebateInterval(r.Interval);
        EXPECT_EQ(V("fmvPge1_UtilInctRebt_Value").toStdString(), r.Text);
    }

    app.Document.state().ShowCustomerInfo = false;
    EXPECT_TRUE(V("CUSTOMER_INFO_FIELD").isEmpty());
    EXPECT_TRUE(V("TO_Field").isEmpty());
}

TEST_F(ReportVariablesTest, NoSystemLoadedAnswersEmptyRecordValues) {
    variables.SetSystem(7);
    EXPECT_TRUE(V("Field_Rate100").isEmpty());
    EXPECT_TRUE(V("Field_TotalHours").isEmpty());
    EXPECT_EQ(V("Field_MotrPowr"), Screen(rfMotrPowr));
}

// One change of a system's motor power on its way to the screen, the Step 4
// table and the report: the calculation initialises the system once, and the
// results, the table and each report page only read. The report itself
// calculates every system once before its summary page.
TEST(ResultsOfAChange, EachSystemIsInitialisedOncePerChangeAndPerReport) {
    TestApp run;
    AppContext& app = run.app;
    ASSERT_TRUE(OpenProjectData(app, exampleProject("Riverside central plant.PRWProj")));
    TZelEnergyProjectAnalysis& project = app.Document.engine().ProjectAnalysis;
    const int count = project.SystemCount();
    ASSERT_GE(count, 2);
    ProjectSystems systems(app);
    systems.ShowSystemResults = [&app](int index) {
        app.Document.results().ShowSystemResults(index);
    };
    for (int i = 1; i <= count; ++i)
        ASSERT_TRUE(CalculateSingleSystem(app, i));

    std::int64_t before = project.InitializeCount();
    project.SystemAnalysis(2)->SetMtr_Hp(30);
    ASSERT_TRUE(systems.Calculate(2));
    const ProjectTable table = BuildProjectTable(app);
    EXPECT_EQ(project.InitializeCount() - before, 1);
    EXPECT_EQ(static_cast<int>(table.Rows.size()), count);
    ASSERT_NE(app.Document.results().Results(), nullptr);
    EXPECT_EQ(app.Document.results().Results()->System.Index, 2);
    EXPECT_EQ(app.Document.results().Text(rfMotrPowr), "30 HP");

    before = project.InitializeCount();
    ReportProjectSource source(app, BindReportToResults(app));
    QString error;
    for (int record = 1; record <= source.RecordCount(); ++record) {
        ASSERT_TRUE(source.MoveTo(record, error)) << error.toStdString();
        // Each page reads its own system's results, as the screen shows them.
        EXPECT_EQ(app.Document.results().Results()->System.Index, source.SystemIndex());
        EXPECT_EQ(source.Sources().Variables.Value(QStringLiteral("Field_MotrPowr")).toStdString(),
                  app.Document.results().Text(rfMotrPowr));
    }
    EXPECT_EQ(project.InitializeCount() - before, count);
}

} // namespace
