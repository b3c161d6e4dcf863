#include "report/report_variables.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One system on a program without a window; result field n shows "F<n>".
class ReportVariablesTest : public ::testing::Test {
protected:
    ReportVariablesTest()
        : app(messages,
              std::make_unique<SettingsStore>(folder.filePath("store.ini").toStdString())),
          variables(app, [](int n) { return QStringLiteral("F%1").arg(n); }) {
        app.Setup.loadAllPreferences();
        app.Engine.ProjectAnalysis.SetSystemCount(1);
        system = app.Engine.ProjectAnalysis.SystemAnalysis(1);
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
    }
    QString V(const char* name) const { return variables.Value(QLatin1String(name)); }

    QTemporaryDir folder;
    RecordedMessages messages;
    AppContext app;
    ReportVariables variables;
    TZelEnergySystemAnalysis* system = nullptr;
};

TEST_F(ReportVariablesTest, ResultFieldsByTheirTemplateNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"Application_Field01", "F92"},
        {"System_ID02", "F92"},
        {"Application_Name6", "F91"},
        {"System_ID03", "F36"},
        {"CO2LABEL", "F3"},
        {"WEIGHTLABEL", "F99"},
        {"Field_MotrPowr", "F41"},
        {"Field_UtilMotrPowrRebt", "F97"},
        {"Field_Savings01", "F46"},
        {"Field_SavingsTotalTotal", "F31"},
        {"Field_EstimationTotal02", "F34"},
        {"Field_SimplePaybackTime", "F20"},
        {"Field_Total_CFP02", "F12"},
        {"Field_TotalPaybackY104", "F70"},
        {"Field_TotalPaybackYT03", "F84"},
        {"Field_TotalPaybackTotal05", "F68"},
        {"Field_TotalPaybackTTotal01", "F63"},
        {"Field_SavdUtilDmndChrg_Yer2", "F80"},
        {"Field_SavdUtilDmndChrg_Totl", "F76"},
        {"fmvPge1_UtilAltrRate_Valu", "F93"},
        {"SUMMARY_PAGE_ENERGY_SAVED_PER_YEAR_LABEL", "F71"},
        {"SUMMARY_PAGE_TOTAL_PROJECT_COST_LABEL", "F59"},
        {"fmvSummary_TotalProjectRebates", "F85"},
        {"PaybPerYear_ExpnTotl_FlowCtrl_5YearSum", "F57"},
    };
    for (const auto& [name, text] : cases)
        EXPECT_EQ(V(name), QLatin1String(text)) << name;
}

TEST_F(ReportVariablesTest, NamesIgnoreCaseAndUnknownNamesAreEmpty) {
    EXPECT_EQ(V("Field_OPR_LABEL1"), V("Field_Opr_Label1"));
    EXPECT_EQ(V("field_opr_label1"), QStringLiteral("F49"));
    EXPECT_EQ(V("co2label"), QStringLiteral("F3"));
    EXPECT_TRUE(V("Field_Nothing").isEmpty());
    EXPECT_TRUE(V("").isEmpty());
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
    EXPECT_EQ(V("Field_TotalHours"), QStringLiteral("4,000 Hours/Year"));

    system->SetHoursSelect(1);
    system->SetHours_PerYear(6000);
    EXPECT_EQ(V("Field_Operation01"), QStringLiteral("6,000 Hours"));
    EXPECT_EQ(V("Field_Operation02"), QStringLiteral(" "));
    EXPECT_EQ(V("Field_OPR_LABEL3"), QStringLiteral(" "));
    EXPECT_EQ(V("Field_TotalHours"), QStringLiteral("6,000 Hours"));
    EXPECT_EQ(V("Field_TimeHFlow100"), QStringLiteral("3,000"));
}

TEST_F(ReportVariablesTest, YearlyRebateCellsAndMinimumHeadOnlyWhereTheyApply) {
    system->SetUtility_MotorPowerRebateInterval(1); // one-time
    system->SetApplication_Type(0);                 // fan
    EXPECT_TRUE(V("Field_TotalPaybackY203").isEmpty());
    EXPECT_TRUE(V("Field_TotalPaybackY503").isEmpty());
    EXPECT_TRUE(V("Field_FlowMiniHead").isEmpty());
    EXPECT_TRUE(V("Label_FlowMiniHead").isEmpty());

    system->SetUtility_MotorPowerRebateInterval(0); // yearly
    system->SetApplication_Type(1);                 // pump
    EXPECT_EQ(V("Field_TotalPaybackY203"), QStringLiteral("F87"));
    EXPECT_EQ(V("Field_TotalPaybackY503"), QStringLiteral("F90"));
    EXPECT_EQ(V("Field_FlowMiniHead"), QStringLiteral("F7"));
    EXPECT_EQ(V("Label_FlowMiniHead"), QStringLiteral("Minimum Head:"));
}

TEST_F(ReportVariablesTest, PageOneObjectsFromTheProjectAndTheSetup) {
    app.Setup.Controls.CompanyInfo = "Quellmark Drives\nRiverside";
    app.Setup.Controls.PrBy = "J. Engineer";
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
    app.Engine.ProjectAnalysis.SetUtility_IncentiveRebateInterval(0);
    app.State.ShowCustomerInfo = true;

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
        app.Engine.ProjectAnalysis.SetUtility_IncentiveRebateInterval(r.Interval);
        EXPECT_EQ(V("fmvPge1_UtilInctRebt_Value").toStdString(), r.Text);
    }

    app.State.ShowCustomerInfo = false;
    EXPECT_TRUE(V("CUSTOMER_INFO_FIELD").isEmpty());
    EXPECT_TRUE(V("TO_Field").isEmpty());
}

TEST_F(ReportVariablesTest, NoSystemLoadedAnswersEmptyRecordValues) {
    variables.SetSystem(7);
    EXPECT_TRUE(V("Field_Rate100").isEmpty());
    EXPECT_TRUE(V("Field_TotalHours").isEmpty());
    EXPECT_EQ(V("Field_MotrPowr"), QStringLiteral("F41"));
}

} // namespace
