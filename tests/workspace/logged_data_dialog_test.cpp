// "Import logged data..." as a user drives it: the dialog on a small log, its
// choices and messages, and what "Use" puts into the system editor, which the
// editor's Cancel takes back and its Update stores and saves.
#include "tests/workspace/estimator_fixture.h"

#include "workspace/logged_data_dialog.h"
#include "workspace/project_overview.h"
#include "workspace/system_editor.h"
#include "workspace/systems_tree.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// A quarter of an hour each at 100, 90, 90 and 50 % speed, then a stop.
const QByteArray kSpeedLog = "\"Time stamp\";\"Speed (%)\";Note\r\n"
                             "01.03.2026 08:00;100,0;a\r\n"
                             "01.03.2026 08:15;90,0;b\r\n"
                             "01.03.2026 08:30;90,0;c\r\n"
                             "01.03.2026 08:45;50,0;d\r\n"
                             "01.03.2026 09:00;0;e\r\n";

// The app, window and folder and the Click, Type, Field, Find, Text and Parameter helpers used
// below come from EstimatorFixture, not from gtest.
class LoggedDataDialogTest : public ::testing::Test, public EstimatorFixture {
protected:
    // Every call overwrites the same trend.csv in the fixture's folder, and the import note
    // checked later names the log by this file name. The QFile closes when it goes out of scope,
    // so the log is complete on disk before its path is returned.
    QString WriteLog(const QByteArray& Content) {
        const QString path = folder.filePath(QStringLiteral("trend.csv"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Content);
        return path;
    }
    // The dialog reads without blocking, so this waits and handles events until IsReading turns
    // false. It answers false if reading is still going after ten seconds.
    static bool ReadFinished(LoggedDataDialog& Dialog) {
        return QTest::qWaitFor([&] { return !Dialog.IsReading(); }, 10000);
    }
    // Text of one cell of the dialog's result table, or an empty string for a cell without an
    // item. Row 0 is the 100 % flow point and each next row is 10 % less; column 1 holds that
    // point's share of running time.
    static QString Point(LoggedDataDialog& Dialog, int Row, int Column) {
        const QTableWidgetItem* item =
            Dialog.findChild<QTableWidget*>(QStringLiteral("LoggedDataPoints"))->item(Row, Column);
        return item != nullptr ? item->text() : QString();
    }
    // Builds a project through the wizard with one system named Supply fan, then selects it in the
    // overview tree. The assert stops a test that would otherwise edit a system that is not there.
    // processEvents lets the selection take effect before the test goes on.
    void StartMultiWithOneFan() {
        NewProject(-1);
        Show();
        Click("BitBtn22");
        Click("Continue");
        Click("Continue");
        Click("AddSystem");
        Type(Field("SystemIndentification"), "Supply fan");
        Click("bibAddSystem");
        ASSERT_EQ(app.Document.engine().ProjectAnalysis.SystemCount(), 1);
        window->Overview()->Tree()->setCurrentIndex(window->Overview()->Tree()->SystemIndex(1));
        QApplication::processEvents();
    }
    // The first system of the analysis, which the tests read back after Use, Cancel, Update and
    // Continue.
    TZelEnergySystemAnalysis& System() {
        return *app.Document.engine().ProjectAnalysis.SystemAnalysis(1);
    }
    // Opens the dialog from the editor's button and reads the log in it.
    LoggedDataDialog* ImportFromEditor(const QString& Log) {
        // This uses EXPECT rather than ASSERT because gtest's fatal asserts only compile in
        // functions returning void. Callers ASSERT on the nullptr this answers instead.
        Click("DutyCycleImport");
        auto* dialog = window->findChild<LoggedDataDialog*>();
        EXPECT_TRUE(dialog != nullptr && dialog->isVisible());
        if (dialog == nullptr)
            return nullptr;
        dialog->SetFile(Log);
        EXPECT_TRUE(ReadFinished(*dialog));
        return dialog;
    }
};

} // namespace

// The dialog runs on its own here, without the estimator window, so only its own controls and
// result are checked.
TEST_F(LoggedDataDialogTest, TheDialogFindsTheColumnsAndBinsAsTheUserChooses) {
    LoggedDataDialog dialog;
    dialog.show();
    dialog.SetFile(WriteLog(kSpeedLog));
    ASSERT_TRUE(ReadFinished(dialog));
    // The time and value columns and the date format are detected from the log. The preview lists
    // the five data rows; the header line is not one of them.
    EXPECT_EQ(dialog.TimeColumn()->currentText(), "Time stamp");
    EXPECT_EQ(dialog.ValueColumn()->currentText(), "Speed (%)");
    EXPECT_EQ(dialog.DateFormat()->currentText(), "D.M.YYYY HH:mm (1.3.2026 14:15) - found");
    EXPECT_EQ(dialog.findChild<QTableWidget*>(QStringLiteral("LoggedDataPreview"))->rowCount(), 5);

    // Taken as flow, the speeds are the flows: 25 % at 100, 50 % at 90, 25 % at 50.
    EXPECT_TRUE(dialog.HasResult());
    EXPECT_EQ(Point(dialog, 0, 1), "25");
    EXPECT_EQ(Point(dialog, 1, 1), "50");
    EXPECT_EQ(Point(dialog, 5, 1), "25");
    // One hour of 75 minutes logged: 7008 h a year.
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("LoggedDataHoursPerYear"))->text(),
              "Operating hours per year: 7008");

    // Frequency of 60 Hz at full speed: 100, 90, 90, 50 Hz are 100, 100, 100 and 80 %.
    dialog.Unit()->setCurrentIndex(2);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it itself to reach the dialog's handler.
    emit dialog.Unit()->activated(2);
    EXPECT_EQ(dialog.FullValue()->value(), 60);
    EXPECT_EQ(Point(dialog, 0, 1), "75");
    EXPECT_EQ(Point(dialog, 2, 1), "25");
    // A higher off threshold stops the 50 Hz quarter: 83 % is below 90 %.
    dialog.OffThreshold()->setValue(90);
    EXPECT_EQ(Point(dialog, 0, 1), "100");
    // With the 50 Hz quarter off, 45 running minutes remain of the 75 logged, all at 100 %: 45 /
    // 75 × 8760 = 5256 hours.
    EXPECT_EQ(dialog.Result().hoursPerYear, 5256);

    // Power needs the power at full flow before it can be used.
    dialog.Unit()->setCurrentIndex(3);
    emit dialog.Unit()->activated(3);
    EXPECT_FALSE(dialog.UseButton()->isEnabled());
    EXPECT_EQ(dialog.Status()->text(), "Enter the electrical power at full flow.");
    dialog.FullValue()->setValue(100);
    EXPECT_TRUE(dialog.UseButton()->isEnabled());

    // A date format that reads none of the rows says so and offers nothing.
    dialog.DateFormat()->setCurrentIndex(0);
    emit dialog.DateFormat()->activated(0);
    // Choosing another date format starts a new read, so the test waits again before checking.
    ASSERT_TRUE(ReadFinished(dialog));
    EXPECT_FALSE(dialog.UseButton()->isEnabled());
    // Rows are counted from 1 with the header, so row 2 is the first data row, and the chosen
    // format already fails on it.
    EXPECT_TRUE(dialog.Status()->text().startsWith("Row 2: Column 'Time stamp' holds no time"))
        << dialog.Status()->text().toStdString();
}

TEST_F(LoggedDataDialogTest, AFileThatCannotBeReadIsToldAndOffersNothing) {
    LoggedDataDialog dialog;
    dialog.SetFile(WriteLog("Time,Flow\n2026-03-01 00:00,50\n2026-03-01 00:01,\"50\n"));
    ASSERT_TRUE(ReadFinished(dialog));
    EXPECT_FALSE(dialog.UseButton()->isEnabled());
    // The header is row 1, so the quote opened in the third line is reported as row 3.
    EXPECT_EQ(dialog.Status()->text(), "Row 3: A quoted field that starts here is not closed.");
    // missing.csv is never written, so opening it fails, and HasResult stays false after both
    // failures.
    dialog.SetFile(folder.filePath(QStringLiteral("missing.csv")));
    EXPECT_TRUE(dialog.Status()->text().startsWith("The file cannot be opened"));
    EXPECT_FALSE(dialog.HasResult());
}

TEST_F(LoggedDataDialogTest, UseFillsTheEditorAndCancelRestoresTheSystem) {
    StartMultiWithOneFan();
    const QString log = WriteLog(kSpeedLog);
    // Snapshot of the flow points and the hours choice before editing, so the Cancel below can be
    // checked against it. The arrays hold ten points, so FlowPointCount must not exceed ten.
    std::array<int, 10> flows{};
    std::array<int, 10> times{};
    for (int p = 1; p <= FlowPointCount; ++p) {
        flows[static_cast<std::size_t>(p - 1)] = System().Flow_Percent(p);
        times[static_cast<std::size_t>(p - 1)] = System().Flow_Time(p);
    }
    const int hoursSelect = System().HoursSelect();

    Click("EditSystem");
    ASSERT_TRUE(window->EditorShown());
    // Checked first so the test can see Use clear it.
    QCheckBox* alternate = Find<QCheckBox>("Peak50");
    alternate->setChecked(true);
    LoggedDataDialog* dialog = ImportFromEditor(log);
    ASSERT_TRUE(dialog != nullptr);
    // processEvents lets pending events run before the editor's fields are read.
    QTest::mouseClick(dialog->UseButton(), Qt::LeftButton);
    QApplication::processEvents();

    // Running time per flow point as the editor shows it: 25 at 100 %, 50 at 90 %, 25 at 50 %,
    // none elsewhere. For point p, Parameter(25 + p) holds its flow and Parameter(15 + p) its
    // time.
    const std::array<const char*, 10> importedTimes = {"25", "50", "0", "0", "0",
                                                       "25", "0",  "0", "0", "0"};
    for (int p = 1; p <= FlowPointCount; ++p) {
        EXPECT_EQ(Parameter(25 + p)->text(), QString::number(110 - 10 * p)) << p;
        EXPECT_EQ(Parameter(15 + p)->text(), importedTimes[static_cast<std::size_t>(p - 1)]) << p;
    }
    // Use clears the alternate option and switches the hours to the logged 7008 a year. The
    // imported times add up to 100 %.
    EXPECT_FALSE(alternate->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("YearSelect2")->isChecked());
    EXPECT_EQ(Parameter(37)->text(), "7008");
    EXPECT_EQ(Text("TotalDutyCycle"), "100%");
    QLabel* note = Find<QLabel>("lblStp3_EditSyst_LoggedData");
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().startsWith("Logged data trend.csv, column Speed (%) as flow"));

    // Cancel: the system is as it was, and editing it again shows it so.
    Click("BitBtn11");
    for (int p = 1; p <= FlowPointCount; ++p) {
        EXPECT_EQ(System().Flow_Percent(p), flows[static_cast<std::size_t>(p - 1)]);
        EXPECT_EQ(System().Flow_Time(p), times[static_cast<std::size_t>(p - 1)]);
    }
    EXPECT_EQ(System().HoursSelect(), hoursSelect);
    EXPECT_TRUE(System().LoggedData_Summary().empty());
    // Reopening the editor shows the stored time of point 1 again, not the imported 25, and no
    // note.
    Click("EditSystem");
    EXPECT_EQ(Parameter(16)->text(), QString::number(times[0]));
    EXPECT_FALSE(Find<QLabel>("lblStp3_EditSyst_LoggedData")->isVisible());

    // Update stores all of it, and the project file keeps the note.
    dialog = ImportFromEditor(log);
    ASSERT_TRUE(dialog != nullptr);
    QTest::mouseClick(dialog->UseButton(), Qt::LeftButton);
    QApplication::processEvents();
    Click("bibUpdateSystem");
    EXPECT_EQ(System().Flow_Time(1), 25);
    EXPECT_EQ(System().Flow_Time(2), 50);
    EXPECT_EQ(System().HoursSelect(), 1);
    EXPECT_EQ(System().Hours_PerYear(), 7008);
    const std::string summary = System().LoggedData_Summary();
    EXPECT_FALSE(summary.empty());

    // Saves the project and checks that the summary appears as its own DLG line between CRLF line
    // ends. It then reopens the file to see the summary read back unchanged; CloseForHandOff
    // closes the window before Open loads the file again.
    const std::string file = folder.filePath("plant.PRWProj").toStdString();
    TProjectFileContext context = app.FileContext();
    ASSERT_TRUE(WriteProjectFile(context, file, "01/02/2025"));
    QFile saved(QString::fromStdString(file));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains(QByteArray("\r\nDLG=") + summary.c_str() + "\r\n"));
    saved.close();
    window->CloseForHandOff();
    ASSERT_TRUE(Open(file));
    EXPECT_EQ(System().LoggedData_Summary(), summary);
}

// In a single-system project the editor is a wizard step. Use only fills the fields, and the
// system takes them when Continue leaves the step.
TEST_F(LoggedDataDialogTest, ASingleSystemTakesTheImportOnTheNextStepAndRestoreDropsTheNote) {
    NewProject(ApplicationPump);
    Show();
    Click("BitBtn22");
    Click("Continue");
    Click("Continue");
    LoggedDataDialog* dialog = ImportFromEditor(WriteLog(kSpeedLog));
    ASSERT_TRUE(dialog != nullptr);
    QTest::mouseClick(dialog->UseButton(), Qt::LeftButton);
    QApplication::processEvents();
    Click("Continue");
    EXPECT_EQ(System().Flow_Time(1), 25);
    EXPECT_EQ(System().Hours_PerYear(), 7008);
    EXPECT_FALSE(System().LoggedData_Summary().empty());

    // Back on step 3, Restore drops the import's note at once. The next Continue stores the system
    // without the summary and with the application's default time for point 1.
    Find<QTabWidget>("PageControl1")->setCurrentIndex(EstimatorWindow::Step3);
    QApplication::processEvents();
    Click("DutyCycleRestore");
    EXPECT_FALSE(Find<QLabel>("lblStp3_EditSyst_LoggedData")->isVisible());
    Click("Continue");
    EXPECT_TRUE(System().LoggedData_Summary().empty());
    EXPECT_EQ(System().Flow_Time(1), DefaultFlowTime(ApplicationPump + 1, 1));
}
