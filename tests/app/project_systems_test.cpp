/*
 * Drives ProjectSystems, which stands between the system editor and the project document: it adds,
 * updates, moves and removes systems, keeps the category tree and the saved SystemOrder in step,
 * writes editor fields into records and the registry, and checks duty-cycle tables. The fixture
 * starts an active, empty multi-system project whose fields show the registry, so Type puts text
 * exactly where WriteRecord, CommitFields and CommitWizardData read it. Several tests count the
 * engine's InitializeCount to prove that a store calculates each changed system once, and compare
 * the stored results with a fresh InitializeAll. The duty-cycle table, address block and analysis
 * log folder helpers are tested without the fixture.
 */
#include "app/project_systems.h"

#include "app/project_session.h"
#include "tests/engine/separator_guard.h"
#include "tests/support/example_projects.h"
#include "tests/support/test_app.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

class ProjectSystemsTest : public ::testing::Test, protected TestApp {
protected:
    // The document must already be an active multi-system project with zero systems when Rebuild
    // runs, so the tree starts empty; the fields are shown first so they mirror the registry from
    // the start.
    ProjectSystemsTest() : systems(app) {
        app.Document.state().ProjectType = TProjectType::MultiSystem;
        app.Document.state().ProjectActive = true;
        app.Document.engine().ProjectAnalysis.SetSystemCount(0);
        ShowAllFields();
        systems.Rebuild();
    }

    // The editor's fields show what the registry holds, as the window does.
    void ShowAllFields() {
        // Parameters are numbered from 1 to ParameterCount inclusive, so every field is covered.
        for (int n = 1; n <= ParameterCount; ++n)
            app.Document.fields().showCurrent(n);
    }
    // Only the field's text changes; nothing reaches a record or the registry until a write or
    // commit reads the fields.
    void Type(int parameter, const std::string& text) {
        app.Document.fields().field(parameter)->setText(text);
    }
    // Returns the index that Add gives, or 0 when it refuses. The motor power and the unit count,
    // field 15, are typed into the fields, and the rest comes from the editor values.
    int AddSystem(int type, const std::string& name, float hp = 20, int units = 1,
                  int flowControl = FlowControlAcrossTheLine) {
        SystemEditorValues editor;
        editor.ApplicationType = type;
        editor.Description = name;
        editor.FanFlowControl = flowControl;
        editor.PumpFlowControl = flowControl;
        Type(Prm(TParameter::MotorPower), std::to_string(hp));
        Type(15, std::to_string(units));
        return systems.Add(editor);
    }
    TZelEnergySystemAnalysis& System(int index) {
        return *app.Document.engine().ProjectAnalysis.SystemAnalysis(index);
    }
    std::vector<int> Order() const { return systems.Order(); }
    // Reads SystemOrder at positions 1 to SystemCount, the order a saved file would list, whereas
    // Order comes from the tree.
    std::vector<int> SavedOrder() const {
        std::vector<int> order;
        for (int i = 1; i <= app.Document.engine().ProjectAnalysis.SystemCount(); ++i)
            order.push_back(app.Document.state().SystemOrder[static_cast<std::size_t>(i)]);
        return order;
    }

    ProjectSystems systems;
};

TEST_F(ProjectSystemsTest, SystemsJoinTheEndOfTheirCategoryAndTheFileOrderFollowsTheTree) {
    EXPECT_EQ(AddSystem(ApplicationFan, "F1"), 1);
    EXPECT_EQ(AddSystem(ApplicationPump, "P1"), 2);
    EXPECT_EQ(AddSystem(ApplicationFan, "F2"), 3);
    // Fans come before pumps in the tree, so F2, system 3, goes after F1 and ahead of P1, giving
    // 1, 3, 2; the saved order follows the tree, and the last system added becomes current.
    EXPECT_EQ(Order(), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(SavedOrder(), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(systems.CurrentSystem(), 3);
    EXPECT_TRUE(app.Document.state().ProjectModified);

    // A fan that becomes a pump moves to the end of the pumps.
    SystemEditorValues editor;
    // LoadRecord fills the editor from system 1, so only the application type differs when Update
    // writes it back.
    systems.LoadRecord(1, editor);
    editor.ApplicationType = ApplicationPump;
    systems.Update(1, editor);
    EXPECT_EQ(Order(), (std::vector<int>{3, 2, 1}));
}

TEST_F(ProjectSystemsTest, DragAndDropStaysInsideItsCategory) {
    for (const char* name : {"F1", "F2", "F3"})
        AddSystem(ApplicationFan, name);
    AddSystem(ApplicationPump, "P1");
    // Cleared so that the check after the loop shows the moves themselves set the flag.
    app.Document.state().ProjectModified = false;

    struct Case {
        int dragged;
        int target;
        bool moved;
        std::vector<int> order;
    };
    // A move up lands before its target and a move down after it; a move across categories or onto
    // the dragged system itself is refused and the order stays 1, 2, 3, 4.
    const Case cases[] = {
        {3, 1, true, {3, 1, 2, 4}},  // the last fan onto the first: before it
        {1, 3, true, {2, 3, 1, 4}},  // the first onto the last: after it, the end of the fans
        {1, 2, true, {2, 1, 3, 4}},  // downwards lands after the target
        {1, 4, false, {1, 2, 3, 4}}, // a fan onto a pump
        {2, 2, false, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        // Each case starts again from index order 1 to 4 and a rebuilt tree, so no case builds on
        // the one before.
        SetSystemOrderByIndex(app.Document.state(), 4);
        systems.Rebuild();
        EXPECT_EQ(systems.Move(c.dragged, c.target), c.moved) << c.dragged << "->" << c.target;
        EXPECT_EQ(Order(), c.order) << c.dragged << "->" << c.target;
        EXPECT_EQ(SavedOrder(), c.order);
    }
    // A reorder is a change of the file, and survives the window being shown again.
    EXPECT_TRUE(app.Document.state().ProjectModified);
    // The move is written into SavedOrder, so the Rebuild after it reads the moved order back
    // instead of index order.
    systems.Move(3, 1);
    systems.Rebuild();
    EXPECT_EQ(Order(), (std::vector<int>{3, 1, 2, 4}));
}

// The tree and every other view of the systems follow the document: each
// change of the order and of the selection is announced once, with the system.
TEST_F(ProjectSystemsTest, TheDocumentAnnouncesEveryChangeOfItsSystems) {
    std::vector<std::string> heard;
    // note makes one slot per signal that records its tag with the system index, so the whole run
    // can be compared as one sequence of strings.
    const auto note = [&heard](const char* what) {
        return [&heard, what](int index) { heard.push_back(what + std::to_string(index)); };
    };
    ProjectDocument& document = app.Document;
    QObject::connect(&document, &ProjectDocument::systemAdded, note("added "));
    QObject::connect(&document, &ProjectDocument::systemRemoved, note("removed "));
    QObject::connect(&document, &ProjectDocument::systemMoved, note("moved "));
    QObject::connect(&document, &ProjectDocument::systemEdited, note("edited "));
    QObject::connect(&document, &ProjectDocument::selectedSystemChanged, note("selected "));
    QObject::connect(&document, &ProjectDocument::systemsReset,
                     [&heard] { heard.push_back("reset"); });

    AddSystem(ApplicationFan, "F1");
    AddSystem(ApplicationFan, "F2");
    systems.Move(2, 1);
    SystemEditorValues editor;
    systems.LoadRecord(1, editor);
    systems.Update(1, editor); // nothing changed: nothing to announce
    editor.Description = "F1 renamed";
    systems.Update(1, editor);
    messages.Answer = MessageAnswer::Yes;
    systems.SetCurrentSystem(2);
    systems.RemoveCurrent();
    systems.Rebuild();
    // Each Add selects the new system before announcing it; the reorder is announced for the moved
    // system, the removal selects system 1 afterwards, and Rebuild announces only a reset.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"selected 1", "added 1", "selected 2", "added 2", "moved 2",
                                        "edited 1", "removed 2", "selected 1", "reset"}));
    EXPECT_EQ(document.SystemOrder(), (std::vector<int>{1}));
    EXPECT_EQ(document.SelectedSystem(), 1);
}

TEST_F(ProjectSystemsTest, ASystemWithoutCategoryStaysInTheFileOrder) {
    AddSystem(ApplicationPump, "P");
    AddSystem(ApplicationFan, "F");
    // A cooling tower read from a file has no node, but it is written once.
    app.Document.engine().ProjectAnalysis.SetSystemCount(3);
    System(3).SetApplication_Type(ApplicationCoolingTower);
    SetSystemOrderByIndex(app.Document.state(), 3);
    systems.Rebuild();
    EXPECT_EQ(Order(), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(SavedOrder(), (std::vector<int>{2, 1, 3}));
    EXPECT_TRUE(systems.CategorySystems(CategoryFan) == std::vector<int>{2});
}

TEST_F(ProjectSystemsTest, AStaleOrderFallsBackToIndexOrder) {
    for (const char* name : {"A", "B", "C"})
        AddSystem(ApplicationFan, name);
    app.Document.state().SystemOrder[2] = 1; // 1, 1, 3: not every system once
    // Rebuild does not trust an order that repeats or misses a system and falls back to index
    // order, so no system is lost or shown twice.
    systems.Rebuild();
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3}));
}

TEST_F(ProjectSystemsTest, RemovingASystemClosesTheGapAndRetitlesUnnamedSystems) {
    AddSystem(ApplicationFan, "first");
    AddSystem(ApplicationFan, "second", 30);
    AddSystem(ApplicationFan, "", 40);
    AddSystem(ApplicationPump, "fourth", 50);
    // An unnamed system's title carries its index padded to three digits.
    EXPECT_EQ(GetSystemTitle(app.Document.engine().ProjectAnalysis, 3), "<No Name>: 003");
    app.Document.state().ProjectModified = false;
    systems.SetCurrentSystem(2);
    // Answering No to the confirmation cancels the removal and keeps all four systems.
    messages.Answer = MessageAnswer::No;
    EXPECT_FALSE(systems.RemoveCurrent());
    EXPECT_EQ(systems.SystemCount(), 4);

    messages.Answer = MessageAnswer::Yes;
    int shown = 0;
    systems.ShowSystemResults = [&](int index) { shown = index; };
    ASSERT_TRUE(systems.RemoveCurrent());
    // The question names the system being removed, after two CR separators.
    EXPECT_EQ(messages.Messages.back().Text, "Remove System?\r\rsecond"); // names the system
    EXPECT_EQ(systems.SystemCount(), 3);
    // The systems after the removed one move down a slot each: the unnamed 40 hp fan is now system
    // 2 and the pump system 3.
    EXPECT_EQ(System(2).Application_Description(), "");
    EXPECT_FLOAT_EQ(System(2).Mtr_Hp(), 40.0f);
    EXPECT_EQ(System(3).Application_Description(), "fourth");
    // The unnamed system is system 2 now, and its title says so.
    EXPECT_EQ(GetSystemTitle(app.Document.engine().ProjectAnalysis, 2), "<No Name>: 002");
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(SavedOrder(), (std::vector<int>{1, 2, 3}));
    // The freed slot holds a new default system.
    EXPECT_FLOAT_EQ(System(4).Mtr_Hp(), 0.0f);
    EXPECT_EQ(System(4).Systems(), 1);
    // The selection stays on slot 2, which now holds the next system, and its results are shown
    // through ShowSystemResults.
    EXPECT_EQ(systems.CurrentSystem(), 2);
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(app.Document.state().ProjectModified);
}

TEST_F(ProjectSystemsTest, RemovingNeedsASystemAndASelection) {
    messages.Answer = MessageAnswer::Yes;
    EXPECT_FALSE(systems.RemoveCurrent());
    // With no systems at all, removal is refused with this message even though the answer is Yes.
    EXPECT_EQ(messages.Messages.back().Text, "No systems have been defined.");
    AddSystem(ApplicationFan, "F");
    // -1 is no selection, so removal is refused with a request to pick a system, and the count
    // stays 1.
    systems.SetCurrentSystem(-1);
    EXPECT_FALSE(systems.RemoveCurrent());
    EXPECT_EQ(messages.Messages.back().Text,
              "Please select a system by clicking on the \"System Name\".");
    EXPECT_EQ(systems.SystemCount(), 1);
}

TEST_F(ProjectSystemsTest, TheTwoHundredFiftyFirstSystemIsRefused) {
    for (int i = 0; i < MaxProjectSystems; ++i)
        ASSERT_EQ(AddSystem(i % 2, ""), i + 1);
    EXPECT_TRUE(messages.Messages.empty());
    // One past the limit returns 0, shows one message and leaves count and order at the limit.
    EXPECT_EQ(AddSystem(ApplicationFan, "one too many"), 0);
    EXPECT_EQ(messages.Messages.back().Text, "Maximum number of systems reached.");
    EXPECT_EQ(systems.SystemCount(), MaxProjectSystems);
    EXPECT_EQ(static_cast<int>(Order().size()), MaxProjectSystems);
}

TEST_F(ProjectSystemsTest, AFailedAddLeavesNoSystemBehind) {
    AddSystem(ApplicationFan, "kept");
    // The editor has no type and the free slot holds a cooling tower from an
    // earlier project: such a system has no place in the tree.
    System(2).SetApplication_Type(ApplicationCoolingTower);
    SystemEditorValues editor;
    // -1 means no application type was chosen in the editor.
    editor.ApplicationType = -1;
    // The failed Add returns 0 and takes back the system it began, so the count, the selection and
    // the order stay as they were.
    EXPECT_EQ(systems.Add(editor), 0);
    EXPECT_EQ(systems.SystemCount(), 1);
    EXPECT_EQ(systems.CurrentSystem(), 1);
    EXPECT_EQ(Order(), (std::vector<int>{1}));
}

TEST_F(ProjectSystemsTest, WritingBackKeepsWhatTheEditorDoesNotShow) {
    AddSystem(ApplicationPump, "pump");
    TZelEnergySystemAnalysis& pump = System(1);
    // These values are set straight on the record, some of them ones the editor never offers,
    // together with file values kept as the text the file held.
    pump.SetFla(12.5f);
    pump.SetVoltage(2);
    pump.SetBypass_Required(1);
    pump.SetFlow_Control(1); // a value the pump chooser does not offer
    pump.SetFlow_IsAcrossTheLine(false);
    pump.SetHead(35.5f);
    const TKeptFileValues kept{"0.85", "3", "1.5"}; // as a file held them
    pump.SetKeptFileValues(kept);
    app.Document.state().ProjectModified = false;

    SystemEditorValues editor;
    systems.LoadRecord(1, editor);
    ShowAllFields();
    EXPECT_EQ(editor.PumpFlowControl, 1);
    // WriteRecord returns whether it changed anything; loaded from this record and with the fields
    // showing the registry, it changes nothing, so the modified flag stays clear and each hidden
    // value survives.
    EXPECT_FALSE(systems.WriteRecord(1, editor));
    EXPECT_FALSE(app.Document.state().ProjectModified);
    EXPECT_FLOAT_EQ(pump.Fla(), 12.5f);
    EXPECT_EQ(pump.Voltage(), 2);
    EXPECT_EQ(pump.Bypass_Required(), 1);
    EXPECT_EQ(pump.Flow_Control(), 1);
    EXPECT_FLOAT_EQ(pump.Head(), 35.5f);
    EXPECT_EQ(pump.KeptFileValues(), kept);

    // Nothing chosen for a pump that was a pump keeps its method.
    editor.PumpFlowControl = -1;
    EXPECT_FALSE(systems.WriteRecord(1, editor));
    EXPECT_EQ(pump.Flow_Control(), 1);
    // A changed field is written and marks the project.
    Type(Prm(TParameter::MotorPower), "75");
    EXPECT_TRUE(systems.WriteRecord(1, editor));
    EXPECT_FLOAT_EQ(pump.Mtr_Hp(), 75.0f);
    EXPECT_TRUE(app.Document.state().ProjectModified);
    EXPECT_EQ(pump.KeptFileValues(), kept);
}

TEST_F(ProjectSystemsTest, WholeNumberFieldsRoundHalfToEven) {
    AddSystem(ApplicationFan, "F");
    SystemEditorValues editor;
    systems.LoadRecord(1, editor);
    ShowAllFields();
    const std::pair<const char*, int> cases[] = {{"2.5", 2}, {"3.5", 4}, {"2.4", 2}, {"2.6", 3}};
    for (const auto& [text, hours] : cases) {
        // Field 1 holds the hours per day, a whole number, so 2.5 gives 2 and 3.5 gives 4, while
        // 2.4 and 2.6 round as usual to 2 and 3.
        Type(1, text);
        systems.WriteRecord(1, editor);
        EXPECT_EQ(System(1).Hours_PerDay(), hours) << text;
    }
}

TEST_F(ProjectSystemsTest, AFieldThatIsNoNumberKeepsItsParameter) {
    AddSystem(ApplicationFan, "F", 20);
    Type(Prm(TParameter::MotorPower), "2x0");
    // CommitFields returns the parameters whose text is no number; the registry keeps the earlier
    // 20 for the motor power.
    const std::vector<int> refused = systems.CommitFields();
    EXPECT_EQ(refused, (std::vector<int>{Prm(TParameter::MotorPower)}));
    EXPECT_FLOAT_EQ(app.Document.registry().PrmValue(Prm(TParameter::MotorPower)), 20.0f);
}

TEST_F(ProjectSystemsTest, AnEditReachesTheProjectOnceAndATextThatIsNoNumberNever) {
    AddSystem(ApplicationFan, "F1", 20);
    AddSystem(ApplicationFan, "F2", 30);
    // Starting unmodified lets the first real edit be counted as exactly one change of the flag.
    app.Document.SetModified(false);
    int modifiedSignals = 0;
    std::vector<int> edited;
    QObject::connect(&app.Document, &ProjectDocument::modifiedChanged,
                     [&modifiedSignals](bool) { ++modifiedSignals; });
    QObject::connect(&app.Document, &ProjectDocument::systemEdited,
                     [&edited](int index) { edited.push_back(index); });
    const TZelEnergyProjectAnalysis& project = app.Document.engine().ProjectAnalysis;

    SystemEditorValues editor;
    systems.LoadRecord(1, editor);
    ShowAllFields();
    Type(Prm(TParameter::MotorPower), "25");
    // InitializeCount counts the calculations, so the difference across one Update is the number
    // of systems it calculated.
    std::int64_t before = project.InitializeCount();
    systems.Update(1, editor);
    EXPECT_FLOAT_EQ(System(1).Mtr_Hp(), 25.0f);
    EXPECT_TRUE(app.Document.IsModified());
    EXPECT_EQ(modifiedSignals, 1);
    EXPECT_EQ(edited, (std::vector<int>{1}));
    // One calculation of the edited system, and the other left alone.
    EXPECT_EQ(project.InitializeCount() - before, 1);
    EXPECT_FLOAT_EQ(System(2).Mtr_Hp(), 30.0f);

    // A field that holds no number: the record keeps its number, and the
    // system is not edited at all.
    for (const char* text : {"2.5.0", "25 hp", "abc"}) {
        Type(Prm(TParameter::MotorPower), text);
        before = project.InitializeCount();
        systems.Update(1, editor);
        EXPECT_FLOAT_EQ(System(1).Mtr_Hp(), 25.0f) << text;
        EXPECT_EQ(edited, (std::vector<int>{1})) << text;
        // Text that is no number still leads to one calculation of the system, but to no
        // systemEdited signal and no change of the record or the registry.
        EXPECT_EQ(project.InitializeCount() - before, 1) << text;
        EXPECT_FLOAT_EQ(app.Document.registry().PrmValue(Prm(TParameter::MotorPower)), 25.0f)
            << text;
    }
    // Only the first edit turned the flag on, so one signal in total.
    EXPECT_EQ(modifiedSignals, 1);
}

TEST_F(ProjectSystemsTest, TheSingleSystemOfAProjectIsStoredAndCalculatedOncePerStep) {
    app.Document.state().ProjectType = TProjectType::SingleSystem;
    SystemEditorValues editor;
    editor.ApplicationType = ApplicationPump;
    editor.Description = "Pump";
    Type(Prm(TParameter::MotorPower), "40");
    // In a single-system project, CommitWizardData creates system 1 from the editor when there is
    // none and gives it the first place in the order.
    systems.CommitWizardData(editor);
    ASSERT_EQ(app.Document.SystemCount(), 1);
    EXPECT_EQ(app.Document.SystemOrder(), (std::vector<int>{1}));
    EXPECT_EQ(System(1).Application_Type(), ApplicationPump);
    std::vector<int> edited;
    QObject::connect(&app.Document, &ProjectDocument::systemEdited,
                     [&edited](int index) { edited.push_back(index); });
    const TZelEnergyProjectAnalysis& project = app.Document.engine().ProjectAnalysis;

    // Each step change stores the editor into the system and calculates it once.
    const struct {
        const char* text;
        float stored;
        std::vector<int> edited;
    } steps[] = {
        {"45", 45.0f, {1}},    {"45", 45.0f, {1}}, // nothing changed: nothing announced
        {"4O", 45.0f, {1}},                        // no number: the system keeps its motor
        {"", 45.0f, {1}}, // nor does an empty field (leaving it writes a 0 first)
        {"50", 50.0f, {1, 1}},
    };
    // Every step calculates the system once, even when nothing changed; only a real change adds
    // another 1 to edited.
    for (const auto& step : steps) {
        Type(Prm(TParameter::MotorPower), step.text);
        const std::int64_t before = project.InitializeCount();
        systems.CommitWizardData(editor);
        EXPECT_FLOAT_EQ(System(1).Mtr_Hp(), step.stored) << step.text;
        EXPECT_EQ(edited, step.edited) << step.text;
        EXPECT_EQ(project.InitializeCount() - before, 1) << step.text;
    }
}

// A new application or flow-control method changes two values of the record
// at once, each of which calls for the system's curves, and the calculation
// after the store hands them over as well: every way of storing a record
// initialises each system it changes once, and what is shown then is what a
// system initialised afresh gives.
TEST_F(ProjectSystemsTest, EveryStoreInitialisesEachSystemItChangesOnce) {
    TZelEnergyProjectAnalysis& project = app.Document.engine().ProjectAnalysis;
    // edit builds a store that loads the system into a fresh editor, lets change alter the editor
    // or the fields, and writes it back through Update.
    const auto edit = [this](int index, const std::function<void(SystemEditorValues&)>& change) {
        return [this, index, change] {
            SystemEditorValues editor;
            systems.LoadRecord(index, editor);
            ShowAllFields();
            change(editor);
            systems.Update(index, editor);
        };
    };
    // add builds a store that adds a system with the given type and the same flow control for fan
    // and pump.
    const auto add = [this](int type, int flowControl) {
        return [this, type, flowControl] {
            SystemEditorValues editor;
            editor.ApplicationType = type;
            editor.FanFlowControl = flowControl;
            editor.PumpFlowControl = flowControl;
            editor.Description = "new";
            systems.Add(editor);
        };
    };
    struct Case {
        const char* name;
        std::function<void()> store;
        int initialised; // the systems the store changes
    };
    const Case cases[] = {
        {"a motor power",
         edit(1, [this](SystemEditorValues&) { Type(Prm(TParameter::MotorPower), "25"); }), 1},
        {"a fan that becomes a pump",
         edit(1, [](SystemEditorValues& e) { e.ApplicationType = ApplicationPump; }), 1},
        {"a pump that becomes a fan",
         edit(2,
              [](SystemEditorValues& e) {
                  e.ApplicationType = ApplicationFan;
                  e.FanFlowControl = 1;
              }),
         1},
        {"another flow-control method",
         edit(1, [](SystemEditorValues& e) { e.FanFlowControl = 0; }), 1},
        {"an added pump", add(ApplicationPump, FlowControlAcrossTheLine), 1},
        {"an added fan with an outlet damper", add(ApplicationFan, 1), 1},
        // The first system leaves: the pump and the second fan move up a slot
        // each, into a slot that held the other type.
        {"a removed system",
         [this] {
             messages.Answer = MessageAnswer::Yes;
             systems.SetCurrentSystem(1);
             systems.RemoveCurrent();
         },
         2},
        {"the system of a single-system project that becomes a pump",
         [this] {
             app.Document.state().ProjectType = TProjectType::SingleSystem;
             SystemEditorValues editor;
             editor.ApplicationType = ApplicationPump;
             systems.CommitWizardData(editor);
         },
         1},
        // The file's ten systems fill slots that held this project's systems,
        // and the file brings its own curves and settings.
        {"a project opened",
         [this] {
             ProjectSession session(app);
             session.Close();
             ASSERT_TRUE(
                 session.Open(exampleProject("Riverside central plant.PRWProj")).Succeeded());
         },
         10},
    };
    // Each case rebuilds the same three systems from an empty project, so the count taken before
    // the store measures only the store under test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.Document.state().ProjectType = TProjectType::MultiSystem;
        project.SetSystemCount(0);
        systems.Rebuild();
        // An outlet damper, a throttling valve and an inlet vane: the valve's
        // curve equals the damper's, the vane's does not.
        AddSystem(ApplicationFan, "F1", 20, 1, 1);
        AddSystem(ApplicationPump, "P1", 30, 1, 0);
        AddSystem(ApplicationFan, "F2", 40, 1, 0);
        // -1 marks results never shown, and only then is the comparison with the project total
        // skipped.
        double shown = -1;
        systems.ShowSystemResults = [&project, &shown](int) {
            shown = project.FlowControl_OperatingPowerPerYearTotal(3);
        };

        const std::int64_t before = project.InitializeCount();
        c.store();
        EXPECT_EQ(project.InitializeCount() - before, c.initialised);

        // The per-system results and the project total are kept, then InitializeAll calculates
        // every system again from scratch; equal values show the store left no outdated curve
        // behind.
        std::vector<double> stored;
        for (int i = 1; i <= project.SystemCount(); ++i)
            stored.push_back(project.SystemAnalysis(i)->FlowControl_OperatingPowerPerYear(3));
        const double total = project.FlowControl_OperatingPowerPerYearTotal(3);
        bool ok = false;
        project.InitializeAll(ok);
        ASSERT_TRUE(ok);
        for (int i = 1; i <= project.SystemCount(); ++i)
            EXPECT_DOUBLE_EQ(stored[static_cast<std::size_t>(i - 1)],
                             project.SystemAnalysis(i)->FlowControl_OperatingPowerPerYear(3))
                << "system " << i;
        EXPECT_DOUBLE_EQ(total, project.FlowControl_OperatingPowerPerYearTotal(3));
        if (shown >= 0) {
            EXPECT_DOUBLE_EQ(shown, total);
        }
        // Cleared so that no callback still refers to this iteration's shown once the iteration
        // ends.
        systems.ShowSystemResults = nullptr;
    }
}

TEST_F(ProjectSystemsTest, ADecimalPointTypedUnderADecimalCommaIsReadAsMeant) {
    // The guard switches the separators to a decimal comma for this test only, yet a typed point
    // is still read as the decimal point.
    SeparatorGuard separators(",", ".");
    Type(Prm(TParameter::Rate), "0.3");
    systems.CommitFields();
    // The project holds the number, not the field's text.
    EXPECT_NEAR(app.Document.Utility().Rate, 0.3, 1e-6);
}

TEST_F(ProjectSystemsTest, CommitBringsTheUtilityIntoEverySystemAndCalculatesTheCurrentLast) {
    for (const char* name : {"A", "B", "C"})
        AddSystem(ApplicationFan, name);
    TUtilityValues utility = app.Document.Utility();
    // The square brackets are removed on the way into each system, as the expected name shows.
    utility.Name = "Northern Power [ZIP]";
    app.Document.SetUtility(utility);
    Type(Prm(TParameter::Rate), "0.250");
    systems.SetCurrentSystem(2);
    std::vector<int> shown;
    systems.ShowSystemResults = [&](int index) { shown.push_back(index); };
    // An empty editor: the commit copies the utility and the typed rate of 0.250 into every
    // system, initialises all three, and shows results once.
    systems.CommitWizardData(SystemEditorValues{});
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(System(i).Utility_Name(), "Northern Power ZIP") << i;
        EXPECT_NEAR(System(i).Utility_Rate(), 0.25, 1e-6) << i;
        EXPECT_TRUE(System(i).ClassState() == Initialized);
    }
    // The results shown are the selected system's.
    EXPECT_EQ(shown, (std::vector<int>{2}));
}

TEST_F(ProjectSystemsTest, ASingleSystemProjectStoresTheEditorInSystemOne) {
    app.Document.state().ProjectType = TProjectType::SingleSystem;
    TCustomerValues customer;
    customer.ProjectName = "Plant [ZIP]";
    // The asterisk is removed, so the zip becomes 1234, and the brackets are removed from the
    // project name in the same way.
    customer.Zip = "12*34";
    app.Document.SetCustomer(customer);
    SystemEditorValues editor;
    editor.ApplicationType = ApplicationPump;
    editor.PumpFlowControl = 0;
    Type(Prm(TParameter::MotorPower), "15");
    systems.CommitWizardData(editor);
    EXPECT_EQ(systems.SystemCount(), 1);
    EXPECT_EQ(System(1).Application_Type(), ApplicationPump);
    EXPECT_FLOAT_EQ(System(1).Mtr_Hp(), 15.0f);
    EXPECT_EQ(app.Document.state().SystemOrder[1], 1);
    // What was pasted past the key filters cannot forge a file section.
    EXPECT_EQ(app.Document.Customer().ProjectName, "Plant ZIP");
    EXPECT_EQ(app.Document.Customer().Zip, "1234");
}

TEST_F(ProjectSystemsTest, AggregatesCountEveryIdenticalSystem) {
    AddSystem(ApplicationFan, "small", 20, 1);
    // Units multiply the power: fans give 1 + 3 = 4 units and 20 + 3 × 30.5 = 111.5, the pump 2 ×
    // 7.5 = 15.
    AddSystem(ApplicationFan, "large", 30.5f, 3);
    AddSystem(ApplicationPump, "pump", 7.5f, 2);
    const CategoryAggregate fans = systems.Aggregate(CategoryFan);
    EXPECT_EQ(fans.Units, 4);
    EXPECT_NEAR(fans.Power, 20 + 3 * 30.5, 1e-4);
    const CategoryAggregate pumps = systems.Aggregate(CategoryPump);
    EXPECT_EQ(pumps.Units, 2);
    EXPECT_NEAR(pumps.Power, 15, 1e-4);
}

TEST_F(ProjectSystemsTest, DutyCycleMessages) {
    // All false: no flow point uses the alternate rate.
    std::array<bool, FlowPointCount> alternate{};
    // The fan defaults total 100 with distinct flows, so the check passes and shows nothing.
    systems.RestoreDutyCycleDefaults(ApplicationFan);
    EXPECT_TRUE(systems.ValidateDutyCycle(alternate, false).Valid());
    EXPECT_TRUE(messages.Messages.empty());

    Type(16, "0"); // 99 %
    // The check reports the total of 99 and shows one error message with that total.
    DutyCycleCheck check = systems.ValidateDutyCycle(alternate, false);
    EXPECT_EQ(check.Total, 99);
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0].Text, "Total Duty Cycle Percentages should equal "
                                         "100%.\rPercentages entered currently equal: 99%");
    EXPECT_EQ(messages.Messages[0].Icon, MessageIcon::Error);

    app.Document.state().SuppressDutyCycleMessage = true; // a handed-over file is opening
    EXPECT_FALSE(systems.ValidateDutyCycle(alternate, false).Valid());
    EXPECT_EQ(messages.Messages.size(), 1u);
    app.Document.state().SuppressDutyCycleMessage = false;

    Type(27, "100"); // duplicate of point 1: only the duplicate message
    messages.Messages.clear();
    check = systems.ValidateDutyCycle(alternate, false);
    EXPECT_TRUE(check.Duplicate);
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0].Text, "Duplicate Flow Percentage entered.\rPlease re-enter "
                                         "Flow Percentages or click Restore button.");
    messages.Messages.clear();
    // With true as the second argument the duplicate is still reported but no message is shown.
    EXPECT_TRUE(systems.ValidateDutyCycle(alternate, true).Duplicate);
    EXPECT_TRUE(messages.Messages.empty());
}

TEST(CheckDutyCycleTable, DuplicatesNeedTheSameRate) {
    struct Case {
        std::array<int, 10> flows;
        std::array<bool, 10> alternate;
        bool duplicate;
    };
    // Equal flows count as a duplicate only at the same rate: 90 twice with one alternate passes,
    // 90 twice without does; zero flows are skipped, and 100 at points 1 and 10, both alternate,
    // collide.
    const Case cases[] = {
        {{100, 90, 90, 70, 60, 50, 40, 30, 20, 10}, {false, false, true}, false},
        {{100, 90, 90, 70, 60, 50, 40, 30, 20, 10}, {}, true},
        {{100, 90, 0, 0, 0, 50, 40, 30, 20, 10}, {}, false}, // zero flows never collide
        {{100, 90, 80, 70, 60, 50, 40, 30, 20, 100},
         {true, false, false, false, false, false, false, false, false, true},
         true},
    };
    // The times add up to 100, so every case reports a total of 100.
    const std::array<int, 10> times{1, 2, 9, 17, 24, 17, 13, 11, 6, 0};
    for (const Case& c : cases) {
        const DutyCycleCheck check = CheckDutyCycleTable(c.flows, times, c.alternate);
        EXPECT_EQ(check.Duplicate, c.duplicate);
        EXPECT_EQ(check.Total, 100);
    }
}

TEST(CustomerAddressBlock, LinesOnlyForFilledFields) {
    TCustomerValues f;
    // Empty fields give an empty block; each filled field adds a line, and the last line joins
    // city, state and zip as "City, State Zip".
    EXPECT_EQ(CustomerAddressBlock(f), "");
    f.Contact = "Ann Lee";
    f.Company = "Acme";
    f.City = "Springfield";
    f.State = "IL";
    f.Zip = "62701";
    EXPECT_EQ(CustomerAddressBlock(f), "Ann Lee\nAcme\nSpringfield, IL 62701");
    f.City.clear(); // the last line needs its city
    EXPECT_EQ(CustomerAddressBlock(f), "Ann Lee\nAcme");
}

TEST_F(ProjectSystemsTest, AnalysisLogAppendsTheSystemThenTheProjectOnEveryRun) {
    AddSystem(ApplicationFan, "logged");
    // The results display of each run writes the log while logging is on.
    systems.ShowSystemResults = [this](int index) {
        app.Document.results().showSystemResults(index);
    };
    // The log goes into the fixture's folder, and logging must be on before the runs.
    app.Document.results().analysisLogFileName = folder.filePath("analysis.log").toStdString();
    app.Document.results().analysisLogging = true;
    // Two runs against the same file show that the log is appended to, not replaced: each run adds
    // a system dump and then a project dump.
    ASSERT_TRUE(systems.Calculate(1));
    ASSERT_TRUE(systems.Calculate(1));
    std::ifstream in(app.Document.results().analysisLogFileName);
    std::stringstream text;
    text << in.rdbuf();
    const std::string log = text.str();
    // System, project, system, project: each dump opens with the same marker.
    int dumps = 0;
    for (std::size_t at = log.find("---sta---"); at != std::string::npos;
         at = log.find("---sta---", at + 1))
        ++dumps;
    EXPECT_EQ(dumps, 4);
    // Values are written with ten decimal places.
    EXPECT_NE(log.find("Mtr_Hp: 20.0000000000"), std::string::npos);
}

TEST(AnalysisLogFolder, FollowsTheRulesOfEachSystem) {
    struct Case {
        FolderRules rules;
        std::map<std::string, std::string> environment;
        std::string folder;
    };
    // Under XDG rules an absolute XDG_STATE_HOME wins, otherwise HOME plus .local/state; Windows
    // rules take LOCALAPPDATA, then USERPROFILE plus AppData\Local; without the variables its own
    // rules use, the folder is empty.
    const Case cases[] = {
        {FolderRules::Xdg,
         {{"XDG_STATE_HOME", "/srv/state"}, {"HOME", "/home/ann"}},
         "/srv/state/pennarow"},
        {FolderRules::Xdg, {{"HOME", "/home/ann"}}, "/home/ann/.local/state/pennarow"},
        // Relative or empty: not a state folder.
        {FolderRules::Xdg,
         {{"XDG_STATE_HOME", "state"}, {"HOME", "/home/ann"}},
         "/home/ann/.local/state/pennarow"},
        {FolderRules::Xdg,
         {{"XDG_STATE_HOME", ""}, {"HOME", "/home/ann"}},
         "/home/ann/.local/state/pennarow"},
        {FolderRules::Xdg, {{"LOCALAPPDATA", "C:\\Users\\ann\\AppData\\Local"}}, ""},
        {FolderRules::Windows,
         {{"LOCALAPPDATA", "C:\\Users\\ann\\AppData\\Local"},
          {"USERPROFILE", "D:\\ann"},
          {"HOME", "/home/ann"}},
         "C:\\Users\\ann\\AppData\\Local\\Pennarow"},
        {FolderRules::Windows, {{"USERPROFILE", "D:\\ann"}}, "D:\\ann\\AppData\\Local\\Pennarow"},
        {FolderRules::Windows, {{"XDG_STATE_HOME", "/srv/state"}, {"HOME", "/home/ann"}}, ""},
    };
    for (const Case& c : cases) {
        // Looks each name up in the case's map and gives an empty string for a name that is not
        // set.
        const auto environment = [&c](const char* name) {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? std::string() : found->second;
        };
        EXPECT_EQ(AnalysisLogFolder(c.rules, environment), c.folder)
            << (c.rules == FolderRules::Windows ? "Windows " : "XDG ") << c.environment.size();
    }
}

TEST(AnalysisLogFileName, InTheUsersStateFolder) {
    QTemporaryDir folder;
    // The variable's old value is kept and put back at the end, because the process environment
    // outlives this test.
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", folder.path().toLocal8Bit());
    // The folder comes from XDG_STATE_HOME and is created, and the file name is built from the
    // program's base name.
    const std::string name = AnalysisLogFileName("/usr/bin/pennarow");
    EXPECT_EQ(name, folder.filePath("pennarow/ZelEnergy_pennarow.log").toStdString());
    EXPECT_TRUE(QFileInfo(folder.filePath("pennarow")).isDir());
    qputenv("XDG_STATE_HOME", saved);
}

} // namespace
