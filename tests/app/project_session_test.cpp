/*
 * Exercises ProjectSession and the free helpers OpenProjectData and CalculateSingleSystem against
 * a TestApp that owns the document and a message sink. Each test reads or writes project files,
 * then checks the document state, the engine's system count and whether anything reached the sink.
 * Open, StartNew, SaveTo and Close all work on the one document, so a test that reuses the session
 * closes it before it opens or starts another project. The hand-off queue is checked apart from
 * the open project: taking a queued name leaves the document as it was.
 */
#include "app/project_session.h"
#include "tests/support/example_projects.h"
#include "tests/support/test_app.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

// Base classes are built before members, so session is constructed on the app that TestApp already
// holds, and the tests can reach app and messages directly.
class ProjectSessionTest : public ::testing::Test, protected TestApp {
protected:
    ProjectSession session{app};
};

TEST_F(ProjectSessionTest, OpeningAProjectMakesItActiveWithItsSettings) {
    const std::string file = exampleProject("Riverside central plant.PRWProj");
    ASSERT_TRUE(OpenProjectData(app, file));
    EXPECT_TRUE(app.Document.state().ProjectActive);
    EXPECT_TRUE(app.Document.state().ProjectSettingsActive);
    EXPECT_TRUE(app.Document.state().OpenExistingProject);
    EXPECT_FALSE(app.Document.state().ProjectModified);
    EXPECT_EQ(app.Document.state().ProjectFileName, file);
    // The example plant holds ten systems, and SystemOrder is indexed from 1, so index 10 is the
    // slot of the last of them.
    EXPECT_EQ(app.Document.engine().ProjectAnalysis.SystemCount(), 10);
    EXPECT_EQ(app.Document.state().SystemOrder[10], 10);
    // A successful open sends nothing to the sink; only the failing open in the next test produces
    // a message.
    EXPECT_TRUE(messages.Messages.empty());
}

TEST_F(ProjectSessionTest, MissingFileIsRefusedWithAMessage) {
    // OpenProjectData reports the missing file itself, as exactly one error message, and returns
    // false without leaving a project active.
    EXPECT_FALSE(OpenProjectData(app, PathOf("nothing here.PRWProj")));
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0].Text, "File does not exist.");
    EXPECT_EQ(messages.Messages[0].Icon, MessageIcon::Error);
    EXPECT_FALSE(app.Document.state().ProjectActive);
}

TEST_F(ProjectSessionTest, SingleSystemProjectKeepsOnlyItsFirstSystem) {
    const std::string file = PathOf("three.PRWProj");
    {
        // Binary mode keeps each CR LF pair as written. The file has project type 0 and three
        // system sections, with MHP values 10, 11 and 12.
        std::ofstream out(file, std::ios::binary);
        out << "[PROJECT-TYPE]\r\n0\r\n";
        for (int i = 0; i < 3; ++i)
            out << "[SYSTEM ITEM START]\r\nMHP=" << 10 + i << "\r\n[SYSTEM ITEM END]\r\n\r\n";
    }
    ASSERT_TRUE(OpenProjectData(app, file));
    // Type 0 is read as a single-system project, so only the first section, MHP=10, is kept and
    // the count stays at 1.
    EXPECT_EQ(app.Document.state().ProjectType, TProjectType::SingleSystem);
    EXPECT_EQ(app.Document.engine().ProjectAnalysis.SystemCount(), 1);
    EXPECT_FLOAT_EQ(app.Document.engine().ProjectAnalysis.SystemAnalysis(1)->Mtr_Hp(), 10.0f);
}

TEST_F(ProjectSessionTest, CalculationBringsTheProjectsUtilityValuesIntoTheSystem) {
    ASSERT_TRUE(OpenProjectData(app, exampleProject("Riverside central plant.PRWProj")));
    // The user changes Step 2: a new rate and a yearly incentive.
    TUtilityValues utility = app.Document.Utility();
    utility.Rate = 0.2f;
    utility.IncentiveYearly = true;
    utility.DemandUnit = TDemandUnit::Kva;
    app.Document.SetUtility(utility);
    // CalculateSingleSystem brings the project's utility values into system 3 as it calculates it:
    // the rate arrives as 0.2 and the Kva demand unit as 1, while the demand charge and rebate are
    // the file's.
    ASSERT_TRUE(CalculateSingleSystem(app, 3));
    const TZelEnergySystemAnalysis& system =
        *app.Document.engine().ProjectAnalysis.SystemAnalysis(3);
    EXPECT_FLOAT_EQ(system.Utility_Rate(), 0.2f);
    EXPECT_FLOAT_EQ(system.Demand_Charge(), 11.5f);
    EXPECT_EQ(system.demandUnit(), 1);
    EXPECT_EQ(app.Document.engine().ProjectAnalysis.Utility_IncentiveRebateInterval(), 0);
    EXPECT_FLOAT_EQ(app.Document.engine().ProjectAnalysis.Utility_Rebate(), 2500.0f);
    // System 2 is calculated only when its turn comes.
    EXPECT_NEAR(app.Document.engine().ProjectAnalysis.SystemAnalysis(2)->Utility_Rate(), 0.092,
                1e-6);
    // Index 11 lies past the ten systems, so the calculation is refused.
    EXPECT_FALSE(CalculateSingleSystem(app, 11));
}

TEST_F(ProjectSessionTest, NewProjectsStartEmptyOfTheirType) {
    struct Case {
        NewProjectChoice choice;
        std::int32_t application;
    };
    const Case cases[] = {
        {{TProjectType::SingleSystem, 0}, 0},
        {{TProjectType::SingleSystem, 1}, 1},
        {{TProjectType::MultiSystem, 1}, -1}, // a plant has no single application
    };
    for (const Case& c : cases) {
        // Opening the full plant before each case shows that StartNew really empties ten systems
        // and clears the file name, not merely starts from an already empty document.
        ASSERT_TRUE(session.Open(exampleProject("Riverside central plant.PRWProj")).Succeeded());
        session.Close();
        session.StartNew(c.choice);
        EXPECT_TRUE(session.IsActive());
        EXPECT_FALSE(session.IsModified());
        EXPECT_EQ(session.FileName(), "");
        EXPECT_EQ(app.Document.state().ProjectType, c.choice.Type);
        EXPECT_TRUE(app.Document.state().NewProjectPending);
        EXPECT_EQ(app.Document.state().NewProjectApplicationType, c.application);
        EXPECT_TRUE(app.Document.state().ProjectSettingsActive);
        EXPECT_EQ(app.Document.engine().ProjectAnalysis.SystemCount(), 0);
        EXPECT_EQ(session.ProjectName(), "");
    }
}

// A save that cannot be written changes nothing: the project stays modified,
// keeps its file name and the recent files stay as they were.
TEST_F(ProjectSessionTest, SavesRefusedOrFailedChangeNothing) {
    // With no project active, SaveTo refuses with NoProjectActiveText instead of writing anything.
    const SessionResult none = session.SaveTo(PathOf("none.PRWProj"), "1/1/26", true);
    EXPECT_EQ(none.What, SessionResult::Outcome::Refused);
    EXPECT_EQ(none.Message, NoProjectActiveText);

    session.StartNew({TProjectType::MultiSystem, -1});
    // A multi-system project without systems is refused as well, with a question icon, because
    // there is nothing to write.
    const SessionResult empty = session.SaveTo(PathOf("empty.PRWProj"), "1/1/26", true);
    EXPECT_EQ(empty.What, SessionResult::Outcome::Refused);
    EXPECT_EQ(empty.Message, NoSystemsText);
    EXPECT_EQ(empty.Icon, MessageIcon::Question);

    session.Close();
    ASSERT_TRUE(session.Open(exampleProject("Riverside central plant.PRWProj")).Succeeded());
    session.MarkModified();
    // The folder does not exist, so the write itself fails and SaveTo reports Failed rather than
    // Refused.
    const std::string unwritable = PathOf("no such folder/plant.PRWProj");
    const SessionResult failed = session.SaveTo(unwritable, "1/1/26", true);
    EXPECT_EQ(failed.What, SessionResult::Outcome::Failed);
    EXPECT_FALSE(failed.Message.empty());
    EXPECT_TRUE(session.IsModified());
    EXPECT_EQ(session.FileName(), exampleProject("Riverside central plant.PRWProj"));
    // RecentFiles is read from index 1; the failed save leaves that entry empty, while the good
    // save below puts the new name there.
    EXPECT_EQ(app.Document.state().RecentFiles[1], "");
    EXPECT_TRUE(messages.Messages.empty()); // the caller shows the message

    const std::string copy = PathOf("copy.PRWProj");
    // A good save clears the modified flag, adopts the new name as the session's file name and
    // records it as the most recent file.
    ASSERT_TRUE(session.SaveTo(copy, "1/1/26", true).Succeeded());
    EXPECT_FALSE(session.IsModified());
    EXPECT_EQ(session.FileName(), copy);
    EXPECT_EQ(app.Document.state().RecentFiles[1], copy);
}

TEST_F(ProjectSessionTest, TheSaveQuestionIsDueOnlyForAModifiedProject) {
    // No project needs no question, and neither does an unchanged new one; only MarkModified makes
    // it due, and Close clears it together with the active and settings flags.
    EXPECT_FALSE(session.NeedsSaveQuestion());
    session.StartNew({});
    EXPECT_FALSE(session.NeedsSaveQuestion());
    session.MarkModified();
    EXPECT_TRUE(session.NeedsSaveQuestion());
    session.Close();
    EXPECT_FALSE(session.NeedsSaveQuestion());
    EXPECT_FALSE(session.IsActive());
    EXPECT_FALSE(app.Document.state().ProjectSettingsActive);
}

TEST_F(ProjectSessionTest, RefusedFileLeavesNoProjectAndTheReason) {
    const std::string file = PathOf("bad.PRWProj");
    {
        std::ofstream out(file, std::ios::binary);
        out << "[SYSTEM ITEM START]\r\nMHP=100000\r\n[SYSTEM ITEM END]\r\n";
    }
    // Unlike OpenProjectData, Open hands the reason back in its result and leaves the sink empty,
    // so the caller decides how to show it.
    const SessionResult result = session.Open(file);
    EXPECT_EQ(result.What, SessionResult::Outcome::Refused);
    EXPECT_EQ(result.Message, "Motor: Power Error: Line 2.");
    EXPECT_FALSE(session.IsActive());
    EXPECT_TRUE(messages.Messages.empty());
    EXPECT_EQ(session.Open(PathOf("missing.PRWProj")).Message, FileMissingText);
}

TEST_F(ProjectSessionTest, ProgramFileNamesGetTheProgramsExtension) {
    struct Case {
        const char* chosen;
        const char* name;
        bool changed;
    };
    // changed is true only where another extension was replaced; a missing extension is appended
    // and a differently cased one corrected without counting as a change, and a dot inside the
    // stem is left alone.
    const Case cases[] = {
        {"/p/plant.txt", "/p/plant.PRWProj", true},
        {"/p/plant", "/p/plant.PRWProj", false},
        {"/p/plant.prwproj", "/p/plant.PRWProj", false},
        {"/p/my.plant.PRWProj", "/p/my.plant.PRWProj", false},
    };
    for (const Case& c : cases) {
        // changed starts as the opposite of the expected value, so each case proves that
        // ProjectFileNameFor writes the flag.
        bool changed = !c.changed;
        EXPECT_EQ(ProjectSession::ProjectFileNameFor(c.chosen, changed), c.name) << c.chosen;
        EXPECT_EQ(changed, c.changed) << c.chosen;
    }
}

// Files handed over by later starts are taken once each, in the order they
// came; a name that is no file is handed on too, for the caller to say why it
// cannot be opened.
TEST_F(ProjectSessionTest, HandOffIsTakenOnce) {
    ASSERT_TRUE(session.Open(exampleProject("Riverside central plant.PRWProj")).Succeeded());
    session.MarkModified();
    const std::string file = exampleProject("Warehouse make-up air unit.PRWProj");
    session.QueueHandOff(file);
    EXPECT_EQ(session.TakeHandOff(), file);
    EXPECT_EQ(session.TakeHandOff(), std::nullopt);
    // Taking it does not touch the open project: the caller asks to save first.
    EXPECT_TRUE(session.IsModified());
    EXPECT_EQ(app.Document.engine().ProjectAnalysis.SystemCount(), 10);
    session.QueueHandOff(PathOf("missing.PRWProj"));
    EXPECT_EQ(session.TakeHandOff(), PathOf("missing.PRWProj"));
    // An empty name is not queued at all, so nothing is there to take.
    session.QueueHandOff("");
    EXPECT_EQ(session.TakeHandOff(), std::nullopt);

    const std::string other = exampleProject("Riverside central plant.PRWProj");
    // The empty name in the middle is skipped and the repeated file is queued again, so three
    // names come out in arrival order and the queue is empty afterwards.
    for (const std::string& name : {file, std::string(), other, file})
        session.QueueHandOff(name);
    EXPECT_EQ(session.TakeHandOff(), file);
    EXPECT_EQ(session.TakeHandOff(), other);
    EXPECT_EQ(session.TakeHandOff(), file);
    EXPECT_FALSE(session.HasHandOff());
}

} // namespace
