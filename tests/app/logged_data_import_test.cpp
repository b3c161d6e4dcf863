// Importing a log without a window: the read on its worker thread with its
// progress, a stop and a read started over, the messages of a file that
// cannot be used, and the binning again as the choices change.
#include "app/logged_data_import.h"
#include "tests/support/test_files.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>

namespace {

// A quarter of an hour each at 100, 90, 90 and 50 % speed, then a stop; a
// second column holds a steady 40 %.
const QByteArray kSpeedLog = "\"Time stamp\";\"Speed (%)\";Steady\r\n"
                             "01.03.2026 08:00;100,0;40\r\n"
                             "01.03.2026 08:15;90,0;40\r\n"
                             "01.03.2026 08:30;90,0;40\r\n"
                             "01.03.2026 08:45;50,0;40\r\n"
                             "01.03.2026 09:00;0;40\r\n";

class LoggedDataImportTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& content) {
        return WriteTestFile(m_folder.filePath(name), content);
    }
    // A flow every minute for four and a half months: a read of several steps
    // that is still under way when the test stops it.
    QString writeLongLog() {
        QByteArray content = "Time,Flow\n";
        for (int minute = 0; minute < 200'000; ++minute)
            content += QStringLiteral("%1,%2\n")
                           .arg(1'772'323'200 + 60LL * minute)
                           .arg(40 + minute % 60)
                           .toLatin1();
        return write(QStringLiteral("long.csv"), content);
    }
    static bool waitForRead(const LoggedDataImport& import) {
        return QTest::qWaitFor([&] { return !import.isReading(); }, 20000);
    }
    // Opens the file and reads the columns and the date format found in it.
    static void openAndRead(LoggedDataImport& import, const QString& file) {
        ASSERT_TRUE(import.open(file)) << import.errorText().toStdString();
        import.read(import.timeColumn(), import.valueColumn(), import.dateFormat());
    }

    QTemporaryDir m_folder;
};

TEST_F(LoggedDataImportTest, AReadReportsProgressToTheEndOfTheFileThenBinsTheRows) {
    LoggedDataImport import;
    QSignalSpy started(&import, &LoggedDataImport::readingStarted);
    QSignalSpy progress(&import, &LoggedDataImport::readProgress);
    QSignalSpy finished(&import, &LoggedDataImport::readFinished);
    const QString file = writeLongLog();
    openAndRead(import, file);
    EXPECT_TRUE(import.isReading());
    EXPECT_EQ(started.count(), 1);
    ASSERT_TRUE(waitForRead(import));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(import.errorText().isEmpty()) << import.errorText().toStdString();

    // The file is read in several steps, each further on, the last at its end.
    const qint64 size = QFile(file).size();
    ASSERT_GT(progress.count(), 1);
    qint64 before = 0;
    for (const QList<QVariant>& step : progress) {
        EXPECT_GT(step[0].toLongLong(), before);
        EXPECT_EQ(step[1].toLongLong(), size);
        before = step[0].toLongLong();
    }
    EXPECT_EQ(before, size);

    // Unix seconds, 40 to 99 % flow: everything runs, a year of it.
    EXPECT_TRUE(import.hasResult());
    EXPECT_EQ(import.state().Read.Samples.size(), 200'000u);
    const LoggedDataResult result = import.result();
    EXPECT_EQ(result.hoursPerYear, 8760);
    EXPECT_EQ(std::accumulate(result.flowTime.begin(), result.flowTime.end(), 0), 100);
    EXPECT_EQ(result.flowTime[FlowPointCount - 1], 0); // nothing near 10 %
    EXPECT_EQ(result.summary.rfind("Logged data long.csv, column Flow as flow", 0), 0)
        << result.summary;
}

TEST_F(LoggedDataImportTest, AStoppedReadTakesNothingAndSaysHowToGoOn) {
    LoggedDataImport import;
    QSignalSpy progress(&import, &LoggedDataImport::readProgress);
    QSignalSpy stopped(&import, &LoggedDataImport::readingStopped);
    QSignalSpy finished(&import, &LoggedDataImport::readFinished);
    QSignalSpy failed(&import, &LoggedDataImport::failed);
    const QString file = writeLongLog();
    openAndRead(import, file);
    // Stopped at its first step, as the user's "Stop Reading" would.
    QObject::connect(&import, &LoggedDataImport::readProgress, &import,
                     &LoggedDataImport::cancelReading, Qt::SingleShotConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress.count() > 0; }, 20000));
    EXPECT_FALSE(import.isReading());
    // What the stopped worker sent last is dropped: its end, its progress.
    QTest::qWait(50);
    EXPECT_EQ(progress.count(), 1);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(stopped.count(), 1);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed[0][0].toString(), "Reading was stopped; choose the file again to read it.");
    EXPECT_FALSE(import.isRead());
    EXPECT_FALSE(import.hasResult());
    EXPECT_EQ(import.result().hoursPerYear, 0);

    // Read again, the file is taken whole.
    import.read(import.timeColumn(), import.valueColumn(), import.dateFormat());
    ASSERT_TRUE(waitForRead(import));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(import.hasResult());
    EXPECT_EQ(import.state().Read.Samples.size(), 200'000u);
}

TEST_F(LoggedDataImportTest, AReadStartedOverDropsWhatTheFormerReadStillSends) {
    LoggedDataImport import;
    QSignalSpy finished(&import, &LoggedDataImport::readFinished);
    QSignalSpy failed(&import, &LoggedDataImport::failed);
    openAndRead(import, write(QStringLiteral("trend.csv"), kSpeedLog));
    // The user picks the steady column before the first read is taken: that
    // read ends (or is stopped) and posts its rows, which must not count.
    import.read(0, 2, import.dateFormat());
    ASSERT_TRUE(waitForRead(import));
    QTest::qWait(50);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(failed.count(), 0);
    ASSERT_TRUE(import.hasResult());
    EXPECT_EQ(import.state().ValueColumn, 2);
    // A steady 40 % for the hour that ran.
    EXPECT_EQ(import.dutyCycle().FlowTime[6], 100);
    EXPECT_NEAR(import.dutyCycle().HoursOperating, 1.25, 1e-9);
}

TEST_F(LoggedDataImportTest, AFileThatCannotBeUsedIsToldAndOffersNothing) {
    struct Case {
        const char* name;
        QByteArray content;
        int valueColumn; // -1: the one found
        const char* message;
    };
    const Case cases[] = {
        {"open quote", "Time,Flow\n2026-03-01 00:00,50\n2026-03-01 00:01,\"50\n", -1,
         "Row 3: A quoted field that starts here is not closed."},
        {"one row", "Time,Flow\n2026-03-01 00:00,50\n", -1, "Fewer than two readable rows."},
        {"rows unreadable", "Time,Flow\n2026-03-01 00:00,50\n2026-03-01 00:01,x\n", -1,
         "Row 3: Fewer than two readable rows (the value 'x' in column 'Flow' cannot be read)."},
        {"one time", "Time,Flow\n2026-03-01 00:00,50\n2026-03-01 00:00,60\n", -1,
         "Every readable row has the same time; at least two times are needed."},
        {"time as value", "Time,Flow\n2026-03-01 00:00,50\n2026-03-01 00:01,60\n", 0,
         "Choose a value column other than the time column."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggedDataImport import;
        QSignalSpy failed(&import, &LoggedDataImport::failed);
        ASSERT_TRUE(import.open(write(QStringLiteral("log.csv"), c.content)));
        import.read(import.timeColumn(), c.valueColumn < 0 ? import.valueColumn() : c.valueColumn,
                    import.dateFormat());
        ASSERT_TRUE(waitForRead(import));
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed[0][0].toString(), c.message);
        EXPECT_EQ(import.errorText(), c.message);
        EXPECT_FALSE(import.isRead());
        EXPECT_FALSE(import.hasResult());
        EXPECT_TRUE(import.result().summary.empty());
    }

    // A file that cannot be opened, or holds nothing, is refused at once.
    LoggedDataImport import;
    EXPECT_FALSE(import.open(m_folder.filePath(QStringLiteral("missing.csv"))));
    EXPECT_TRUE(import.errorText().startsWith("The file cannot be opened"))
        << import.errorText().toStdString();
    EXPECT_FALSE(import.open(write(QStringLiteral("empty.csv"), "")));
    EXPECT_EQ(import.errorText(), "The file holds no rows.");
    EXPECT_TRUE(import.layout().ColumnNames.empty());
    // Nothing to read: no worker starts.
    import.read(0, 1, LoggedDateFormat::Iso);
    EXPECT_FALSE(import.isReading());
}

TEST_F(LoggedDataImportTest, ChangedChoicesBinTheRowsAgain) {
    LoggedDataImport import;
    // Chosen before the file is read, the unit holds for the read.
    import.setUnit(LoggedUnit::Speed);
    import.setStaticShare(0.5);
    QSignalSpy binned(&import, &LoggedDataImport::binned);
    QSignalSpy failed(&import, &LoggedDataImport::failed);
    openAndRead(import, write(QStringLiteral("trend.csv"), kSpeedLog));
    ASSERT_TRUE(waitForRead(import));
    EXPECT_EQ(binned.count(), 1);
    // Half the head static: 50 % speed lifts no water, the other 45 minutes run.
    EXPECT_NEAR(import.dutyCycle().HoursOperating, 0.75, 1e-9);
    EXPECT_EQ(import.dutyCycle().FlowTime[0], 33);
    EXPECT_NE(import.result().summary.find("as speed, static share 50 %"), std::string::npos)
        << import.result().summary;

    import.setStaticShare(0);
    EXPECT_EQ(binned.count(), 2);
    EXPECT_NEAR(import.dutyCycle().HoursOperating, 1, 1e-9);
    EXPECT_EQ(import.dutyCycle().FlowTime[5], 25);

    // Frequency brings its own full value: 60 Hz, every quarter at 83 % or more.
    import.setUnit(LoggedUnit::Frequency);
    EXPECT_TRUE(import.fullValueNeeded());
    EXPECT_EQ(import.binning().FullValue, DefaultFullFrequencyHz);
    EXPECT_EQ(import.dutyCycle().FlowTime[0], 75);
    import.setOffPercent(90);
    EXPECT_EQ(import.result().hoursPerYear, 5256);

    // Power refuses to bin without the power at full flow, and says so.
    import.setUnit(LoggedUnit::Power);
    EXPECT_EQ(import.binning().FullValue, 0);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed[0][0].toString(), "Enter the electrical power at full flow.");
    EXPECT_FALSE(import.hasResult());
    EXPECT_EQ(import.dutyCycle().FlowTime, LoggedDutyCycle().FlowTime);
    import.setFullValue(100);
    EXPECT_TRUE(import.hasResult());
    EXPECT_TRUE(import.errorText().isEmpty());
    EXPECT_EQ(binned.count(), 6);
}

TEST_F(LoggedDataImportTest, GoingAwayWhileReadingStopsTheWorker) {
    const QString file = writeLongLog();
    auto import = std::make_unique<LoggedDataImport>();
    openAndRead(*import, file);
    ASSERT_TRUE(import->isReading());
    QSignalSpy progress(import.get(), &LoggedDataImport::readProgress);
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress.count() > 0; }, 20000));
    import.reset();
    // What the worker posted before it was stopped goes with the object.
    QTest::qWait(50);

    auto early = std::make_unique<LoggedDataImport>();
    openAndRead(*early, file);
    early.reset(); // before the worker sent anything
    QTest::qWait(50);
}

} // namespace
