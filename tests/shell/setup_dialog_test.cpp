/*
 * Drives the setup dialog through simulated clicks and keys, then checks what reaches the
 * preferences store, the document's fields and state, and the analysis engine. The fixture builds
 * the dialog before the preferences are loaded, so the loaded setup values show in the dialog's
 * own line edits. Its helpers find children by object name, click buttons near their left edge,
 * and type into a field and leave it with Tab, which is when the dialog filters, clamps and beeps.
 * A test first shows the dialog on a page when it needs focus or visibility. It then reads results
 * back through Stored, the document's fields or the engine.
 */
#include "engine/text_routines.h"
#include "shell/curve_plot.h"
#include "shell/main_window.h"
#include "shell/setup_dialog.h"
#include "tests/support/test_app.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Absolute slack for comparing curve points and engine efficiencies with the decimal values typed.
// It is far below the last decimal any field shows (four for DE50, one for VfdE100).
constexpr double kTolerance = 1e-6;

// The dialog on a fresh settings store, as the program starts: loaded once
// (loadAllPreferences) after the dialog took over the setup fields.
class SetupDialogTest : public ::testing::Test, protected TestApp {
protected:
    // The preferences are read once the dialog exists.
    SetupDialogTest()
        : TestApp(TestPreferences::NotLoaded), dialog(std::make_unique<SetupDialog>(app)) {
        // The hook only counts here, so a test can assert how often a field refused or clamped
        // input: typing 1.5 into DE50 counts one beep.
        dialog->Beep = [this] { ++beeps; };
        // By now the dialog's edits hold the setup parameters, so the loaded values are what they
        // show, e.g. DE50 reads 0.1767 straight after construction.
        app.Preferences.setup().loadAllPreferences();
    }

    // A missing child is recorded as a non-fatal failure naming it, but nullptr is still returned.
    // Tests that must stop there add their own ASSERT_NE.
    template <typename Widget = QWidget> Widget* Find(const char* name) {
        auto* widget = dialog->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* Edit(const char* name) { return Find<QLineEdit>(name); }
    // On the button's left, where check boxes and radio buttons take a click.
    void Click(const char* name) {
        auto* button = Find<QAbstractButton>(name);
        // The point is 8 px from the left and half the height. Push buttons such as OK take the
        // same point.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    std::string Stored(const char* section, const char* value) {
        // The "<absent>" fallback tells a key never written apart from one written empty, e.g.
        // CancelStoresNothing expects "<absent>" and the custom title test expects "".
        return app.Preferences.store().ReadString(section, value, "<absent>");
    }

    // Shows the dialog as the File menu does, on a page, and makes it active
    // so that fields take the focus.
    void Show(const char* page = "Preferences") {
        dialog->SelectPage(QString::fromLatin1(page));
        dialog->show();
        dialog->activateWindow();
        // An ASSERT inside a void helper only returns from the helper, so the calling test goes on
        // after a failed activation.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    // Types into a field as the user does and leaves it with Tab.
    void TypeAndLeave(const char* name, const QString& keys) {
        QLineEdit* edit = Edit(name);
        edit->setFocus();
        edit->selectAll();
        // Select-all and Delete empty the field first, so the typed keys replace the old text
        // instead of being inserted into it.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, keys);
        // Tab moves the focus away, which is when the dialog reads, clamps and applies the field.
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    void OpenProject() {
        // Sets the document flags directly instead of opening a file. ProjectModified starts false
        // so a test can see the dialog set it.
        app.Document.state().ProjectActive = true;
        app.Document.state().ProjectSettingsActive = true;
        app.Document.state().ProjectModified = false;
    }

    // Held by pointer so a test can destroy the dialog part-way (NumberFields does) and check what
    // the core's fields keep afterwards.
    std::unique_ptr<SetupDialog> dialog;
    int beeps = 0;
};

TEST_F(SetupDialogTest, PagesInOrderAndNoWrapAround) {
    Show();
    auto* pages = Find<QTabWidget>("PageControl1");
    QStringList captions;
    for (int i = 0; i < pages->count(); ++i)
        captions << pages->tabText(i);
    EXPECT_EQ(captions, QStringList({"Preferences", "Efficiency Setup", "Custom Efficiency",
                                     "Carbon Footprint", "Report Layout"}));

    // GoBack on the first page stays on index 0.
    Click("GoBack");
    EXPECT_EQ(pages->currentIndex(), 0);
    // Six clicks on five pages would wrap to the first page if paging wrapped. The last page is
    // expected instead.
    for (int i = 0; i < 6; ++i)
        Click("NextPage");
    EXPECT_EQ(pages->tabText(pages->currentIndex()), "Report Layout");
    Click("GoBack");
    EXPECT_EQ(pages->tabText(pages->currentIndex()), "Carbon Footprint");
}

TEST_F(SetupDialogTest, ControlsCarryTheirCaptionsHintsAndLengths) {
    struct Case {
        const char* name;
        const char* caption;
        const char* hint;
    };
    const Case buttons[] = {
        {"L1", "Welcome message", ""},
        {"L2", "Project introduction screen",
         "Show project introduction screen when a new project is started"},
        {"L3", "Display payback values per year cumulative", ""},
        {"L4", "Automatic power unit selection kW / MW", ""},
        {"Kw", "kW", ""},
        {"Hp", "HP", ""},
        {"Metric", "Metric Units (cm, m, kg, ton, Pa)", ""},
        {"English", "Imperial / English Units (inch, ft, lb, ton, in.wg)", ""},
        {"Cur001", "\u20AC, Euro", ""},
        {"Cur002", "$, Dollar", ""},
        {"Cur003", "\u00A3, Pound Sterling", ""},
        {"Cur004", "User defined currency:", ""},
        {"Cfp01", "Coal", ""},
        {"Cfp02", "Natural Gas", ""},
        {"Cfp03", "Oil", ""},
        {"Cfp04", "User Defined", ""},
        {"EfficiencyReset", "&Reset", "Reset efficiency values to default."},
        {"CustomReset", "&Reset", "Reset custom efficiency values to default."},
        {"CarbonReset", "&Reset", "Reset carbon footprint values to default."},
        {"NextPage", "&Next Page", ""},
        {"GoBack", "&Go Back", ""},
        {"Cancel", "&Cancel", ""},
        {"OK", "&OK", ""},
    };
    for (const Case& c : buttons) {
        SCOPED_TRACE(c.name);
        // Captions and tooltips are checked before the dialog is shown; an "&" marks the mnemonic
        // letter.
        auto* button = Find<QAbstractButton>(c.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.hint));
    }
    Show();
    // L1 exists with its caption but stays hidden once the dialog is shown, while L2 shows.
    EXPECT_FALSE(Find("L1")->isVisible());
    EXPECT_TRUE(Find("L2")->isVisible());

    const std::pair<const char*, int> lengths[] = {
        {"CurrCustom", 3}, {"CustomTitle1", 25}, {"CustomTitle2", 25}, {"CfpDes", 12}};
    for (const auto& [name, length] : lengths)
        EXPECT_EQ(Edit(name)->maxLength(), length) << name;
    // The report texts are several lines, limited where the typing happens.
    auto* company = Find<QPlainTextEdit>("CompanyInfo");
    company->setFocus();
    // After 240 characters further keys are refused, even at the start of the text, so "XY" leaves
    // it unchanged. The setup controls hold the text as typed, without OK.
    QTest::keyClicks(company, QString(240, u'a'));
    company->moveCursor(QTextCursor::Start);
    QTest::keyClicks(company, QStringLiteral("XY"));
    EXPECT_EQ(company->toPlainText(), QString(240, u'a'));
    EXPECT_EQ(app.Preferences.setup().Controls.CompanyInfo, std::string(240, 'a'));
}

// Every number field of the setup belongs to its parameter; the core writes
// into the dialog's fields and they go back to memory with the dialog.
TEST_F(SetupDialogTest, NumberFieldsAreTheRegistrysSetupFields) {
    // The defaults as loaded: DE50 shows four decimals and VfdE100 one.
    EXPECT_EQ(Edit("DE50")->text(), "0.1767");
    EXPECT_EQ(Edit("VfdE100")->text(), "97.0");
    // Pairs of parameter number and dialog field name. Parameter 47 is DE50, as the checks after
    // the reset use it.
    std::vector<std::pair<int, const char*>> fields = {
        {11, "VfdE100"}, {38, "CfpLbs"}, {39, "CfpLbs1"}, {40, "CfpLbs2"},
        {41, "CfpLbs3"}, {42, "DE100"},  {51, "DE10"},    {56, "IvE60"},
        {62, "VaE100"},  {76, "C1E60"},  {91, "C2E10"}};
    for (const auto& [parameter, name] : fields) {
        SCOPED_TRACE(name);
        QLineEdit* edit = Edit(name);
        ASSERT_NE(edit, nullptr);
        // The core writes 0.5 for the parameter, and the edit shows it formatted the way
        // FloatToText does with the registry's decimal count for that parameter.
        app.Document.fields().showValue(parameter, 0.5F);
        EXPECT_EQ(edit->text().toStdString(),
                  FloatToText(0, app.Document.registry().PrmDecimals(parameter), false, 0.5));
    }

    Edit("DE50")->setText(QStringLiteral("0.3333"));
    // Destroying the dialog hands the fields back to memory. The text typed into DE50 survives as
    // parameter 47's text, and a later write of 0.25 is still formatted to "0.2500".
    dialog.reset();
    EXPECT_EQ(app.Document.fields().text(47, ""), "0.3333");
    EXPECT_TRUE(app.Document.fields().isInMemory(47));
    app.Document.fields().showValue(47, 0.25F); // a dangling field would crash here
    EXPECT_EQ(app.Document.fields().text(47, ""), "0.2500");
}

// The dialog hands every setup parameter a field of its own, named after it.
TEST_F(SetupDialogTest, EverySetupParameterIsBoundToTheDialogsFieldOfItsName) {
    for (int n = 1; n <= ParameterCount; ++n) {
        if (formOfParameter(n) != ParameterForm::Setup)
            continue;
        SCOPED_TRACE(parameterFieldName(n));
        // Before any write, no setup parameter is held in memory, because each is bound to a
        // dialog edit.
        EXPECT_FALSE(app.Document.fields().isInMemory(n));
        QLineEdit* edit = Edit(parameterFieldName(n).c_str());
        ASSERT_NE(edit, nullptr);
        // Text set through the core's field for parameter n must appear in the dialog edit named
        // after n.
        app.Document.fields().field(n)->setText("0.125");
        EXPECT_EQ(edit->text(), QStringLiteral("0.125"));
    }
    // The estimator's parameters stay where they are.
    EXPECT_TRUE(app.Document.fields().isInMemory(Prm(TParameter::Rate)));
}

TEST_F(SetupDialogTest, LeavingAFieldFiltersClampsBeepsAndRedrawsItsCurve) {
    struct Case {
        const char* field;
        QString typed;
        QString shown;
        int beeps;
    };
    // The minus sign and letters never reach the field.
    const std::vector<Case> cases = {
        {"DE50", QStringLiteral("1.5"), QStringLiteral("1.0000"), 1},
        {"DE50", QStringLiteral("-0x.5"), QStringLiteral("0.5000"), 0},
        {"VfdE100", QStringLiteral("120"), QStringLiteral("100.0"), 1},
        {"VfdE100", QStringLiteral("7"), QStringLiteral("50.0"), 1},
        {"CfpLbs1", QStringLiteral("3"), QStringLiteral("2.000"), 1},
        {"C2E10", QStringLiteral(""), QStringLiteral("1.0000"), 0}, // unreadable: the default
    };
    Show("Efficiency Setup");
    // Each case starts from zero beeps and an unmodified project, so each leave must beep its own
    // count and mark the project modified by itself. E.g. VfdE100 typed 7 is raised to 50.0 with
    // one beep, and 120 is lowered to 100.0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        beeps = 0;
        app.Document.state().ProjectModified = false;
        TypeAndLeave(c.field, c.typed);
        EXPECT_EQ(Edit(c.field)->text(), c.shown);
        EXPECT_EQ(beeps, c.beeps);
        EXPECT_TRUE(app.Document.state().ProjectModified);
    }

    TypeAndLeave("DE50", QStringLiteral("0.9"));
    // Curve points run from 100 % flow down in steps of 10 %, so index 5 is 50 % (DE50) and index
    // 4 is 60 %.
    const CurvePlot::Points damper = Find<CurvePlot>("DamperPlot")->PointValues();
    EXPECT_NEAR(damper[5], 0.9, kTolerance);    // 50 % flow
    EXPECT_NEAR(damper[4], 0.2789, kTolerance); // 60 %, untouched
    TypeAndLeave("VfdE100", QStringLiteral("90"));
    // One value typed into VfdE100 sets every point of the drive curve to 90.
    for (double value : Find<CurvePlot>("VfdPlot")->PointValues())
        EXPECT_NEAR(value, 90.0, kTolerance);
}

TEST_F(SetupDialogTest, OkWithAProjectOpenAppliesToTheProjectAndStoresOnlyPreferences) {
    OpenProject();
    const std::string storedCurrency = Stored("PROGRAM", "CS");
    Show();
    // With a project open, the currency and power-unit choices go to the project's state on OK.
    Click("Cur001");
    Click("L4");
    Click("OK");

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(app.Document.state().CurrencyMode, 0);
    EXPECT_EQ(app.Document.state().CurrencySymbol, "\u20AC");
    EXPECT_TRUE(app.Document.state().ProjectModified);
    EXPECT_TRUE(app.Document.state().AutoPowerUnits);
    // The currency key is not written to the store, while L4 is stored as "1". So with a project
    // open only the preferences part reaches the store.
    EXPECT_EQ(Stored("PROGRAM", "CS"), storedCurrency);
    EXPECT_EQ(Stored("PROGRAM", "L4"), "1");
}

TEST_F(SetupDialogTest, OkStoresTheDriveEfficiencyUnderEveryPoint) {
    Show("Efficiency Setup");
    // 96 typed into the 100 % field alone.
    TypeAndLeave("VfdE100", QStringLiteral("96"));
    Click("OK");
    // Ten keys, VFDE100 down to VFDE10, each must hold the one typed value.
    for (int flow = 100; flow >= 10; flow -= 10) {
        const std::string name = "VFDE" + std::to_string(flow);
        EXPECT_EQ(Stored("EFF", name.c_str()), "96.0") << name;
    }
    EXPECT_NEAR(app.Document.engine().ProjectAnalysis.Efficiency(3, 1, 10), 96.0, kTolerance);
}

// Enter presses OK from within a field: the field is validated first.
TEST_F(SetupDialogTest, EnterInAFieldValidatesItBeforeSaving) {
    Show("Efficiency Setup");
    QLineEdit* edit = Edit("DE50");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("7"));
    // Return presses OK while DE50 still holds 7, so the field is clamped to 1.0000 with one beep
    // before saving. The store then holds the clamped value, never 7.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(Stored("EFF", "DE50"), "1.0000");
}

TEST_F(SetupDialogTest, CancelStoresNothing) {
    Show();
    // L2 and Cur003 are changed and then cancelled.
    Click("L2");
    Click("Cur003");
    Click("Cancel");
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(Stored("PROGRAM", "L2"), "<absent>");
    // CurrencyMode stays at 1, the value it had before the dialog opened, and L2 is never written.
    EXPECT_EQ(app.Document.state().CurrencyMode, 1);
}

TEST_F(SetupDialogTest, AStoredMinusOneReloadsAsTheDefault) {
    // A stored "-1" stands for "not set". On reload DE50 takes its default 0.1767, the damper
    // curve follows, and the default is written back to the store. The key IVE30 fills the field
    // named IvE30.
    app.Preferences.store().WriteString("EFF", "DE50", "-1");
    app.Preferences.store().WriteString("EFF", "IVE30", "0.5");
    app.Preferences.setup().Load_Opt(); // the File menu's load
    Show("Efficiency Setup");
    EXPECT_EQ(Edit("DE50")->text(), "0.1767");
    EXPECT_EQ(Edit("IvE30")->text(), "0.5000");
    EXPECT_NEAR(Find<CurvePlot>("DamperPlot")->PointValues()[5], 0.1767, kTolerance);
    EXPECT_EQ(Stored("EFF", "DE50"), "0.1767");
}

// The factor fields convert between pounds and kilograms once per change of
// unit, starting from pounds: a program started in metric units converts
// nothing on the first change to English.
TEST_F(SetupDialogTest, MetricAndEnglishConvertTheFactorFieldsOnce) {
    // DS true starts the program in metric units, so the Metric button is checked after reloading.
    app.Preferences.store().WriteBoolean("PROGRAM", "DS", true);
    app.Preferences.setup().loadAllPreferences();
    Show("Preferences");
    EXPECT_TRUE(Find<QRadioButton>("Metric")->isChecked());
    auto* caption = Find<QLabel>("CfpUnit01");
    EXPECT_EQ(caption->text(), "kg of CO2 produced per kWh");

    struct Step {
        const char* button;
        bool factorsInKg;
        const char* coal;
        const char* caption;
    };
    // Coal 0.705 lbs becomes 0.320 kg (0.705 × 0.4536 ≈ 0.3198). The first English click converts
    // nothing, a second Metric click converts nothing, and only a real change of unit converts.
    const Step steps[] = {
        {"English", false, "0.705", "lbs of CO2 produced per kWh"},
        {"Metric", true, "0.320", "kg of CO2 produced per kWh"},
        {"Metric", true, "0.320", "kg of CO2 produced per kWh"},
        {"English", false, "0.705", "lbs of CO2 produced per kWh"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button);
        Click(step.button);
        EXPECT_EQ(app.Preferences.setup().FactorsInKg, step.factorsInKg);
        EXPECT_EQ(Edit("CfpLbs1")->text(), step.coal);
        EXPECT_EQ(caption->text(), step.caption);
    }
}

TEST_F(SetupDialogTest, AnEmptyCustomTitleNamesTheCurveByItsNumber) {
    Show("Custom Efficiency");
    QLineEdit* title = Edit("CustomTitle1");
    EXPECT_EQ(title->text(), "Custom 1");
    title->setFocus();
    title->selectAll();
    // The curve name follows the title as it is typed, before the field is left.
    QTest::keyClicks(title, QStringLiteral("Bypass"));
    EXPECT_EQ(app.Preferences.setup().GetEfficiencyName(vetCustom1, 1), "Bypass");
    // An emptied title falls back to "Custom 1", named by the curve's number.
    title->clear();
    EXPECT_EQ(app.Preferences.setup().GetEfficiencyName(vetCustom1, 1), "Custom 1");
    Click("OK");
    // The fallback is only a display name: OK stores and applies the empty title.
    EXPECT_EQ(Stored("EFF", "CUSTOM1TITLE"), "");
    EXPECT_EQ(app.Document.state().Custom1Title, "");
}

TEST_F(SetupDialogTest, ProjectNoteAndRedHeadingsOnlyWithAProjectOpen) {
    const QStringList headings = {"Carbon Emissions", "Custom Control 1",
                                  "Custom Control 2", "Outlet Damper",
                                  "Inlet Vane",       "Throttling Valve",
                                  "VFD / Inverter",   "Currency",
                                  "Power Units",      "Measurement / Weight / Pressure Units"};
    auto* note = Find<QLabel>("ProjectNote");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), "Active Project Settings");
    // The note's text colour is the red that the headings are compared with.
    const QColor red = note->palette().color(QPalette::WindowText);
    // The state turns on, off and on again, so the red must both go and come back.
    for (bool project : {true, false, true}) {
        SCOPED_TRACE(project);
        app.Document.state().ProjectSettingsActive = project;
        Show();
        EXPECT_EQ(note->isVisible(), project);
        for (const QString& text : headings) {
            QLabel* heading = nullptr;
            // Headings are found by their exact text among all labels of the dialog; if several
            // match, the last one found is checked.
            for (QLabel* label : dialog->findChildren<QLabel*>())
                if (label->text() == text)
                    heading = label;
            ASSERT_NE(heading, nullptr) << text.toStdString();
            EXPECT_EQ(heading->palette().color(QPalette::WindowText) == red, project)
                << text.toStdString();
        }
        // Hidden so the next Show reads the changed project state afresh.
        dialog->hide();
    }
}

TEST_F(SetupDialogTest, ResetButtons) {
    Show("Efficiency Setup");
    TypeAndLeave("DE50", QStringLiteral("0.5"));
    TypeAndLeave("VfdE100", QStringLiteral("90"));
    // The reset puts the defaults into the fields and the damper curve at once, without leaving a
    // field.
    Click("EfficiencyReset");
    EXPECT_EQ(Edit("DE50")->text(), "0.1767");
    EXPECT_EQ(Edit("VfdE100")->text(), "97.0");
    EXPECT_NEAR(Find<CurvePlot>("DamperPlot")->PointValues()[5], 0.1767, kTolerance);
    // At once, and Cancel keeps it.
    Click("Cancel");
    // After the reset and Cancel, the engine holds the default damper and drive values.
    EXPECT_NEAR(app.Document.engine().ProjectAnalysis.Efficiency(1, 4, 6), 0.1767, kTolerance);
    EXPECT_NEAR(app.Document.engine().ProjectAnalysis.Efficiency(2, 1, 1), 97.0, kTolerance);

    Show("Custom Efficiency");
    TypeAndLeave("C1E50", QStringLiteral("0.5"));
    Edit("CustomTitle2")->setText(QStringLiteral("Bypass"));
    Click("CustomReset");
    EXPECT_EQ(Edit("C1E50")->text(), "1.0000");
    EXPECT_EQ(Edit("CustomTitle2")->text(), "Custom 2");
    EXPECT_NEAR(Find<CurvePlot>("Custom1Plot")->PointValues()[5], 1.0, kTolerance);

    // The factors show their defaults; the engine takes them on OK only.
    Show("Carbon Footprint");
    TypeAndLeave("CfpLbs1", QStringLiteral("1.5"));
    Click("OK");
    Show("Carbon Footprint");
    // The carbon reset shows the defaults in the fields but leaves the engine at the 1.5 confirmed
    // before.
    Click("CarbonReset");
    EXPECT_EQ(Edit("CfpLbs1")->text(), "0.705");
    EXPECT_EQ(Edit("CfpLbs")->text(), "1.000");
    // Still the confirmed 1.5: the reset has not reached the engine yet.
    EXPECT_NEAR(app.Document.engine().ProjectAnalysis.Cfp_Lbs1(), 1.5, kTolerance);
    Click("OK");
    EXPECT_NEAR(app.Document.engine().ProjectAnalysis.Cfp_Lbs1(), 0.705, kTolerance);
}

// The File menu reloads the store and opens "Preferences"; the estimator opens
// its page on what the core holds, without reloading.
TEST_F(SetupDialogTest, FileMenuReloadsTheStoreTheEstimatorDoesNot) {
    QtFileDialogs fileDialogs;
    MainWindow window(app, fileDialogs);
    window.ShowProgramSetup = [this] { dialog->ShowPage(QStringLiteral("Preferences")); };
    QString page;
    bool poundChecked = false;
    QString coal;
    const auto seeAndCancel = [&] {
        // Queued with zero delay, it runs once the modal dialog's event loop starts. It reads what
        // the dialog shows and rejects it, which ends that loop.
        QTimer::singleShot(0, dialog.get(), [&] {
            auto* pages = Find<QTabWidget>("PageControl1");
            page = pages->tabText(pages->currentIndex());
            poundChecked = Find<QRadioButton>("Cur003")->isChecked();
            coal = Edit("CfpLbs1")->text();
            dialog->reject();
        });
    };

    // Left on another page, so the File menu must be seen to select "Preferences" itself.
    dialog->SelectPage(QStringLiteral("Report Layout"));
    app.Preferences.store().WriteString("PROGRAM", "CS", "2");
    app.Preferences.store().WriteString("CARBONFP", "CBFPCONV1", "1.2");
    seeAndCancel();
    // The action runs ShowProgramSetup, which reloads the store: CS 2 checks Cur003 and CBFPCONV1
    // shows as 1.200.
    window.findChild<QAction*>(QStringLiteral("ProgramSetup"))->trigger();
    EXPECT_EQ(page, "Preferences");
    EXPECT_TRUE(poundChecked);
    EXPECT_EQ(coal, "1.200");

    app.Preferences.store().WriteString("PROGRAM", "CS", "0");
    app.Preferences.store().WriteString("CARBONFP", "CBFPCONV1", "0.8");
    // The store now says 0 and 0.8, but the estimator's path must not read it.
    app.Preferences.setup().Controls.Carbon = 2; // as a loaded project's settings leave it
    seeAndCancel();
    // ShowPage returns the dialog's result only after the queued reject, so it runs the dialog
    // modally. Pound and 1.200 remain from the earlier load, and Carbon 2 checks Cfp03.
    EXPECT_EQ(dialog->ShowPage(QStringLiteral("Carbon Footprint")), QDialog::Rejected);
    EXPECT_EQ(page, "Carbon Footprint");
    EXPECT_TRUE(poundChecked);
    EXPECT_EQ(coal, "1.200");
    EXPECT_TRUE(Find<QRadioButton>("Cfp03")->isChecked());
}

} // namespace

namespace {

// "Cancel" puts back what the dialog showed when it opened: the fields, the
// curves in force (a reset button changes them at once), the controls and the
// project's modified flag; a later "OK" applies nothing of the cancelled edits.
TEST_F(SetupDialogTest, CancelRestoresEverythingTheDialogChanged) {
    // With a project open, Cancel has project state to restore as well.
    OpenProject();
    // A project curve that differs from the defaults, so the reset changes it.
    Show("Efficiency Setup");
    TypeAndLeave("DE50", QStringLiteral("0.5"));
    Click("OK");
    ASSERT_NEAR(app.Document.engine().ProjectAnalysis.Efficiency(1, FcOutletDamper, 6), 0.5,
                kTolerance);
    // Cleared so the check after Cancel proves the cancelled edits left no modified mark.
    app.Document.state().ProjectModified = false;
    const double inletVane50 =
        app.Document.engine().ProjectAnalysis.Efficiency(1, FcFirstMethod, 6);
    const QString shown = Edit("IvE50")->text();

    Show("Efficiency Setup");
    TypeAndLeave("IvE50", QStringLiteral("0.9"));
    ASSERT_EQ(Edit("IvE50")->text(), QStringLiteral("0.9000"));
    // The reset changes the engine's curves at once, so Cancel has more than the fields to put
    // back; DE50 no longer shows 0.5000.
    Click("EfficiencyReset");
    ASSERT_NE(Edit("DE50")->text(), QStringLiteral("0.5000"));
    Show("Preferences");
    Click("Kw");
    // Cancel must restore the fields, the engine's curves, the Kw choice and the modified flag as
    // they were at opening.
    Click("Cancel");
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(app.Document.state().ProjectModified);
    EXPECT_EQ(Edit("IvE50")->text(), shown);
    EXPECT_EQ(Edit("DE50")->text(), QStringLiteral("0.5000"));
    EXPECT_NEAR(app.Document.engine().ProjectAnalysis.Efficiency(1, FcFirstMethod, 6), inletVane50,
                kTolerance);
    EXPECT_NEAR(app.Document.engine().ProjectAnalysis.Efficiency(1, FcOutletDamper, 6), 0.5,
                kTolerance);
    EXPECT_FALSE(app.Preferences.setup().Controls.Kw);

    // Reopened and confirmed: nothing of the cancelled edits arrives.
    Show("Efficiency Setup");
    // Reopened, the field shows the pre-cancel text. A following OK then applies that text, not
    // the cancelled 0.9, and kW stays unselected.
    EXPECT_EQ(Edit("IvE50")->text(), shown);
    Click("OK");
    EXPECT_NEAR(app.Document.engine().ProjectAnalysis.Efficiency(1, FcFirstMethod, 6), inletVane50,
                kTolerance);
    EXPECT_FALSE(app.Document.engine().ProjectAnalysis.Power_Kw_Selected());
}

// A text that is no number is marked and keeps the dialog open; it is never
// read as another number.
TEST_F(SetupDialogTest, AFieldWithoutANumberIsMarkedAndHoldsTheDialog) {
    Show("Carbon Footprint");
    Edit("CfpLbs1")->setFocus();
    // setText puts in text that the key filter would never let through.
    Edit("CfpLbs1")->setText(QStringLiteral("1,2,3")); // pasted, past the key filter
    QTest::keyClick(Edit("CfpLbs1"), Qt::Key_Tab);
    EXPECT_EQ(Edit("CfpLbs1")->text(), QStringLiteral("1,2,3"));
    // The field keeps its text and is marked through the "refused" property, with one beep,
    // instead of being read as some other number.
    EXPECT_TRUE(Edit("CfpLbs1")->property("refused").toBool());
    EXPECT_EQ(beeps, 1);
    // OK is held back while a field is refused.
    Click("OK");
    EXPECT_TRUE(dialog->isVisible());
    // A valid number clears the mark, so the next OK closes the dialog and the engine takes 0.8.
    TypeAndLeave("CfpLbs1", QStringLiteral("0.8"));
    EXPECT_FALSE(Edit("CfpLbs1")->property("refused").toBool());
    Click("OK");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_NEAR(app.Document.engine().ProjectAnalysis.Cfp_Lbs1(), 0.8, kTolerance);
}

} // namespace
