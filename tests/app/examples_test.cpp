// The example projects shipped with the program open, calculate and survive a
// save unchanged.
#include "app/app_context.h"
#include "tests/support/example_projects.h"
#include "tests/support/test_app.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// The file is read in binary, so line endings are compared byte for byte. A file that cannot be
// opened reads as an empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program as it opens a file: preferences loaded from a fresh store, the
// file checked and loaded with the project's settings active, the customer
// data taken over by the estimator.
class ExamplesTest : public ::testing::Test, protected TestApp {
protected:
    // Both references point into the document of the app that TestApp provides, so they see
    // whatever Open loads.
    ExamplesTest() : engine(app.Document.engine()), state(app.Document.state()) {}

    bool Open(const std::string& file) {
        TProjectFileContext context = app.FileContext();
        // The project's settings are made active before reading, as the program does when it opens
        // a file.
        state.ProjectSettingsActive = true;
        // The file is loaded only after the check pass succeeds. A failure in either pass leaves
        // Loaded and the system order untouched.
        if (!ReadProjectFile(context, file, TReadMode::Check) ||
            !ReadProjectFile(context, file, TReadMode::Load))
            return false;
        app.Document.Loaded();
        // The system order is set by index over every system the loaded analysis holds.
        SetSystemOrderByIndex(state, engine.ProjectAnalysis.SystemCount());
        return true;
    }
    EngineState& engine;
    TApplicationState& state;
};

TEST_F(ExamplesTest, SavingAnOpenedProjectGivesBackTheSameBytes) {
    for (const char* name :
         {"Riverside central plant.PRWProj", "Warehouse make-up air unit.PRWProj"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Open(exampleProject(name)));
        TProjectFileContext context = app.FileContext();
        // The opened project is written to a fresh path in the test folder and then compared with
        // the shipped example.
        ASSERT_TRUE(WriteProjectFile(context, PathOf("saved.PRWProj"), "12/12/2026"));
        EXPECT_EQ(ReadBytes(PathOf("saved.PRWProj")), ReadBytes(exampleProject(name)));
        // Neither the open nor the save may have raised a message.
        EXPECT_TRUE(messages.Messages.empty());
    }
}

TEST_F(ExamplesTest, CentralPlantHasTenSystemsThatSave) {
    ASSERT_TRUE(Open(exampleProject("Riverside central plant.PRWProj")));
    TZelEnergyProjectAnalysis& project = engine.ProjectAnalysis;
    EXPECT_EQ(state.ProjectType, TProjectType::MultiSystem);
    // Each of the ten systems is checked below, numbered 1 to 10.
    ASSERT_EQ(project.SystemCount(), 10);
    EXPECT_EQ(app.Document.Utility().Name, "Central Illinois Power");
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        const TZelEnergySystemAnalysis& s = *project.SystemAnalysis(i);
        EXPECT_EQ(s.AnalysisState(), Initialized);
        EXPECT_TRUE(std::isfinite(s.FlowControl_SavedOperatingPowerPerYear(3)));
    }
    // Every system with a flow control method saves energy with a drive.
    EXPECT_GT(project.SystemAnalysis(1)->FlowControl_SavedOperatingPowerPerYear(3), 0);
    // System 4 runs across the line, and both the stored method and the query say so.
    EXPECT_EQ(project.SystemAnalysis(4)->Flow_Control(), FlowControlAcrossTheLine);
    EXPECT_TRUE(project.SystemAnalysis(4)->Flow_IsAcrossTheLine());
}

TEST_F(ExamplesTest, OlderKindPumpBecomesASingleSystemProject) {
    // The older file kind holds one system, so opening it gives a single-system project.
    ASSERT_TRUE(Open(exampleProject("Lakeshore boiler feed pump (older kind).PRW")));
    TZelEnergyProjectAnalysis& project = engine.ProjectAnalysis;
    ASSERT_EQ(project.SystemCount(), 1);
    EXPECT_EQ(state.ProjectType, TProjectType::SingleSystem);
    EXPECT_EQ(app.Document.Customer().Contact, "Pat Lindqvist");
    EXPECT_EQ(app.Document.Customer().ProjectName, "Boiler house feed water pump");
    const TZelEnergySystemAnalysis& pump = *project.SystemAnalysis(1);
    EXPECT_EQ(pump.Application_Type(), ApplicationPump);
    EXPECT_NEAR(pump.Mtr_Hp(), 40, 1e-4);
    EXPECT_NEAR(pump.Mtr_Eff(), 93.6, 1e-4);       // the numbered block holds percent
    EXPECT_NEAR(pump.Utility_Rate(), 0.087, 1e-6); // hundredths of the currency
    EXPECT_EQ(pump.Weeks_PerYear(), 50);
    EXPECT_EQ(pump.Flow_Time(3), 25);
    EXPECT_NEAR(pump.Drive_Sell_Price(), 5600, 1e-3);
}

} // namespace
