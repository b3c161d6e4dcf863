#include "app/project_session.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

std::string Example(const std::string& name) {
    return std::string(PENNAROW_EXAMPLES_DIR) + "/" + name;
}

class ProjectSessionTest : public ::testing::Test {
protected:
    ProjectSessionTest()
        : app(messages, nullptr,
              std::make_unique<TCustomRegistry>(folder.filePath("store.ini").toStdString())) {
        app.Setup.Load_Opt2();
    }
    std::string PathOf(const char* name) { return folder.filePath(name).toStdString(); }

    QTemporaryDir folder;
    RecordedMessages messages;
    AppContext app;
};

TEST_F(ProjectSessionTest, OpeningAProjectMakesItActiveWithItsSettings) {
    const std::string file = Example("Riverside central plant.PRWProj");
    ASSERT_TRUE(OpenProjectData(app, file));
    EXPECT_TRUE(app.State.ProjectActive);
    EXPECT_TRUE(app.State.ProjectSettingsActive);
    EXPECT_TRUE(app.State.OpenExistingProject);
    EXPECT_FALSE(app.State.ProjectModified);
    EXPECT_EQ(app.State.ProjectFileName, file);
    EXPECT_EQ(app.Engine.ProjectAnalysis.SystemCount(), 10);
    EXPECT_EQ(app.State.SystemOrder[10], 10);
    EXPECT_TRUE(messages.Messages.empty());
}

TEST_F(ProjectSessionTest, MissingFileIsRefusedWithAMessage) {
    EXPECT_FALSE(OpenProjectData(app, PathOf("nothing here.PRWProj")));
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0].Text, "File does not exist.");
    EXPECT_EQ(messages.Messages[0].Icon, MessageIcon::Error);
    EXPECT_FALSE(app.State.ProjectActive);
}

TEST_F(ProjectSessionTest, SingleSystemProjectKeepsOnlyItsFirstSystem) {
    const std::string file = PathOf("three.PRWProj");
    {
        std::ofstream out(file, std::ios::binary);
        out << "[PROJECT-TYPE]\r\n0\r\n";
        for (int i = 0; i < 3; ++i)
            out << "[SYSTEM ITEM START]\r\nMHP=" << 10 + i << "\r\n[SYSTEM ITEM END]\r\n\r\n";
    }
    ASSERT_TRUE(OpenProjectData(app, file));
    EXPECT_EQ(app.State.ProjectType, 0);
    EXPECT_EQ(app.Engine.ProjectAnalysis.SystemCount(), 1);
    EXPECT_FLOAT_EQ(app.Engine.ProjectAnalysis.SystemAnalysis(1)->Mtr_Hp(), 10.0f);
}

TEST_F(ProjectSessionTest, CalculationBringsTheProjectsUtilityValuesIntoTheSystem) {
    ASSERT_TRUE(OpenProjectData(app, Example("Riverside central plant.PRWProj")));
    // The user changes Step 2: a new rate and a yearly incentive.
    app.Registry.ShowPrmValue(4, 0.2f);
    app.Workspace.IncentiveYearly = true;
    app.Workspace.KvaKw = 1;
    ASSERT_TRUE(CalculateSingleSystem(app, 3));
    const TZelEnergySystemAnalysis& system = *app.Engine.ProjectAnalysis.SystemAnalysis(3);
    EXPECT_FLOAT_EQ(system.Utility_Rate(), 0.2f);
    EXPECT_FLOAT_EQ(system.Demand_Charge(), 11.5f);
    EXPECT_EQ(system.Kw_Kva(), 1);
    EXPECT_EQ(app.Engine.ProjectAnalysis.Utility_IncentiveRebateInterval(), 0);
    EXPECT_FLOAT_EQ(app.Engine.ProjectAnalysis.Utility_Rebate(), 2500.0f);
    // System 2 is calculated only when its turn comes.
    EXPECT_NEAR(app.Engine.ProjectAnalysis.SystemAnalysis(2)->Utility_Rate(), 0.092, 1e-6);
    EXPECT_FALSE(CalculateSingleSystem(app, 11));
}

} // namespace
