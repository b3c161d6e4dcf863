// The workbook and the roll-up as a reader sees them: pennarow-cli writes
// them, unzip takes the workbook apart, and the sheets' XML must hold the
// numbers evaluate prints, as numbers, with the live formulas beside them.
#include "tests/support/example_projects.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

// Both paths come from outside this file, from the PENNAROW_CLI macro and from examplesFolder() in
// the support header. kCentralPlant is the example project that several tests share.
const QString kCli = QStringLiteral(PENNAROW_CLI);
const QString kExamples = QString::fromStdString(examplesFolder());
const QString kCentralPlant = kExamples + "/Riverside central plant.PRWProj";

struct ProcessRun {
    int ExitCode = -1;
    QByteArray Out, Err;
};

// Runs any program, not only the CLI, and waits up to 120 seconds. ExitCode stays -1 on a timeout,
// a crash or a program that cannot start, and SetUp relies on this to detect a missing unzip.
ProcessRun Start(const QString& Program, const QStringList& Arguments) {
    QProcess process;
    process.start(Program, Arguments);
    ProcessRun run;
    if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit)
        run.ExitCode = process.exitCode();
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    return run;
}

// Runs evaluate with JSON output. On failure the EXPECT records it and the test goes on with
// whatever object the output parses to, which may be empty.
QJsonObject Evaluate(const QString& File) {
    const ProcessRun run = Start(kCli, {"evaluate", File, "--format", "json"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    return QJsonDocument::fromJson(run.Out).object();
}

// One part of the zip archive, through unzip.
QByteArray Part(const QString& Archive, const QString& Name) {
    // unzip -p writes the named member of the archive to stdout, and that becomes the returned
    // bytes. A missing member gives a non-zero exit, and the failure message names the part.
    const ProcessRun run = Start("unzip", {"-p", Archive, Name});
    EXPECT_EQ(run.ExitCode, 0) << Name.toStdString() << ": " << run.Err.toStdString();
    return run.Out;
}

// IsText comes from the cell's t="s" attribute. When it is set, Value holds the resolved shared
// string rather than its index.
struct CellValue {
    QString Value;   // the number, or the text for a shared string
    QString Formula; // without the "="
    bool IsText = false;
    // A missing cell, or a cell with a formula but no cached <v>, is not a number. Number() gives
    // 0 for text that does not parse.
    bool IsNumber() const { return !IsText && !Value.isEmpty(); }
    double Number() const { return Value.toDouble(); }
};

// The cells of a sheet by reference ("B3"), shared strings resolved.
class Sheet {
public:
    // The shared strings are read first, so the index in a text cell's <v> can be turned into its
    // text while the sheet is parsed.
    Sheet(const QString& Archive, int Number) {
        QStringList strings;
        QXmlStreamReader shared(Part(Archive, "xl/sharedStrings.xml"));
        // Entry n of the list is the n-th <t> element of the file, in document order.
        while (!shared.atEnd())
            if (shared.readNext() == QXmlStreamReader::StartElement && shared.name() == u"t")
                strings << shared.readElementText();
        const QByteArray xml = Part(Archive, QString("xl/worksheets/sheet%1.xml").arg(Number));
        // Frozen panes are found by a plain text search of the sheet XML, without parsing the pane
        // element.
        Frozen = xml.contains("state=\"frozen\"");
        QXmlStreamReader reader(xml);
        // The <f> and <v> elements come inside their <c> element, so ref and text keep the current
        // cell while its children are read.
        QString ref;
        bool text = false;
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (reader.name() == u"c") {
                ref = reader.attributes().value("r").toString();
                text = reader.attributes().value("t") == u"s";
                m_cells[ref].IsText = text;
            } else if (reader.name() == u"f") {
                m_cells[ref].Formula = reader.readElementText();
            } else if (reader.name() == u"v") {
                const QString v = reader.readElementText();
                // QList::value gives an empty string for an index out of range, so a bad index
                // yields empty text rather than a crash.
                m_cells[ref].Value = text ? strings.value(v.toInt()) : v;
            }
        }
    }
    // Returns a copy of the cell. A reference with no cell gives a default CellValue with an empty
    // Value and Formula, so it fails IsNumber instead of throwing.
    CellValue operator[](const QString& Ref) const {
        const auto found = m_cells.find(Ref);
        return found == m_cells.end() ? CellValue{} : found->second;
    }
    bool Frozen = false;

private:
    std::map<QString, CellValue> m_cells;
};

// ASSERT_TRUE inside a void helper returns from the helper only, so a non-number cell skips its
// comparison while the test continues. The tolerance is relative above 1 and absolute below it:
// for 2500 it is 2.5e-11, and for 0.05 it is 1e-14.
void ExpectNumber(const Sheet& S, const QString& Ref, double Expected) {
    const CellValue c = S[Ref];
    ASSERT_TRUE(c.IsNumber()) << Ref.toStdString() << " holds '" << c.Value.toStdString() << "'";
    // libxlsxwriter writes 16 significant digits.
    EXPECT_NEAR(c.Number(), Expected, 1e-14 * std::max(1.0, std::fabs(Expected)))
        << Ref.toStdString();
}

class WorkbookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Start returns -1 when unzip cannot be run, and then every test in the fixture is skipped
        // instead of failing.
        if (Start("unzip", {"-v"}).ExitCode != 0)
            GTEST_SKIP() << "unzip is not installed";
    }
    QString Path(const QString& Name) const { return m_folder.filePath(Name); }
    QTemporaryDir m_folder;
};

// Sheets are numbered from 1 in the order checked below, so 2 is Systems, 3 is Duty cycles and 5
// is Cash flow.
TEST_F(WorkbookTest, TheProjectWorkbookHoldsEvaluatesNumbersAndLiveFormulas) {
    const QString book = Path("plant.xlsx");
    const ProcessRun run = Start(kCli, {"export", kCentralPlant, "--output", book});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QJsonObject json = Evaluate(kCentralPlant);

    const QByteArray workbook = Part(book, "xl/workbook.xml");
    int at = 0;
    // Each name must be found beyond the previous name's position. A missing name gives -1 and
    // fails, as does a name out of order.
    for (const char* name : {"Project", "Systems", "Duty cycles", "Payback", "Cash flow"}) {
        const int found = static_cast<int>(workbook.indexOf("name=\"" + QByteArray(name) + "\""));
        EXPECT_GT(found, at) << name; // present, in this order
        at = found;
    }
    for (const char* chart :
         {"xl/charts/chart1.xml", "xl/charts/chart2.xml", "xl/charts/chart3.xml"})
        EXPECT_FALSE(Part(book, chart).isEmpty()) << chart;

    // Systems: one row per system in tree order, the project's totals below.
    const Sheet systems(book, 2);
    EXPECT_TRUE(systems.Frozen);
    const QJsonArray list = json["systems"].toArray();
    // Ten systems fill rows 2 to 11 under the header row, and row 12 holds the project's totals.
    ASSERT_EQ(list.size(), 10);
    for (int i = 0; i < list.size(); ++i) {
        const QJsonObject s = list[i].toObject();
        const QString row = QString::number(i + 2);
        EXPECT_EQ(systems["A" + row].Value, s["Application_Description"].toString());
        ExpectNumber(systems, "D" + row, s["Systems"].toDouble());
        ExpectNumber(systems, "N" + row, s["Finance"]["NetPresentValue"].toDouble());
        ExpectNumber(systems, "O" + row, s["Finance"]["InternalRateOfReturn"].toDouble());
        // Each of these arrays is read at index 2, as the project totals below are too.
        ExpectNumber(systems, "M" + row, s["FlowControl_PaybackTime"][2].toDouble());
    }
    const QJsonObject project = json["project"].toObject();
    // A system's finance is one unit's, the project's that of all units.
    EXPECT_TRUE(systems["N1"].Value.contains("one unit")) << systems["N1"].Value.toStdString();
    EXPECT_EQ(systems["A12"].Value, "Project (all systems)");
    ExpectNumber(systems, "I12",
                 project["FlowControl_SavedOperatingPowerPerYearTotal"][2].toDouble());
    ExpectNumber(systems, "J12", project["FlowControl_SavedCostPerYearTotal"][2].toDouble());
    ExpectNumber(systems, "N12", project["Finance"]["NetPresentValue"].toDouble());

    // Cash flow: the computed figures beside formulas a spreadsheet recomputes.
    const Sheet cash(book, 5);
    const QJsonObject finance = project["Finance"].toObject();
    const QJsonArray flows = finance["CashFlow"].toArray();
    // Sixteen flows fill B2 to B17. The H3 formula adds B2 undiscounted to the NPV of B3:B17,
    // because a spreadsheet's NPV discounts its first value by one period, and G2 holds the 0.05
    // rate.
    ASSERT_EQ(flows.size(), 16);
    for (int t = 0; t < flows.size(); ++t)
        ExpectNumber(cash, "B" + QString::number(t + 2), flows[t].toDouble());
    ExpectNumber(cash, "G2", 0.05);
    ExpectNumber(cash, "G3", finance["NetPresentValue"].toDouble());
    EXPECT_EQ(cash["H3"].Formula, "B2+NPV($G$2,B3:B17)");
    ExpectNumber(cash, "H3", finance["NetPresentValue"].toDouble());
    // IRR over all sixteen flows must match evaluate's figure, and the cached value beside the
    // formula is checked as well.
    EXPECT_EQ(cash["H4"].Formula, "IRR(B2:B17)");
    ExpectNumber(cash, "H4", finance["InternalRateOfReturn"].toDouble());
    ExpectNumber(cash, "G5", finance["DiscountedPaybackYears"].toDouble());

    // Duty cycles: ten rows per system.
    const Sheet duty(book, 3);
    // Ten rows per system from row 2 put the tenth system in rows 92 to 101. A101 carries its
    // description, and row 102 is past the last system.
    EXPECT_EQ(duty["A101"].Value, list[9]["Application_Description"].toString());
    EXPECT_TRUE(duty["A102"].Value.isEmpty());
    // C2 is the first system's first duty-cycle entry, element [0][0] of FlowPercent_FlowPercent.
    ExpectNumber(duty, "C2", list[0]["FlowPercent_FlowPercent"][0][0].toDouble());
}

// The static-head figures join the Systems sheet when a system has static
// head, equal to evaluate's; a project without it keeps the sheet as it was.
TEST_F(WorkbookTest, StaticHeadColumnsOnlyWhenASystemHasStaticHead) {
    // Copies an example project into the temporary folder, inserting SSH=30.0 and MSP=60 as lines
    // before the line that starts FTC=.
    QFile source(kExamples + "/Warehouse make-up air unit.PRWProj");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray content = source.readAll();
    content.insert(content.indexOf("\r\nFTC="), "\r\nSSH=30.0\r\nMSP=60");
    const QString head = Path("head.PRWProj");
    QFile file(head);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    const QString book = Path("head.xlsx");
    ASSERT_EQ(Start(kCli, {"export", head, "--output", book}).ExitCode, 0);
    // Evaluate runs on the modified copy, and its StaticHead object is what the sheet's new
    // columns must match.
    const QJsonObject system = Evaluate(head)["systems"][0]["StaticHead"].toObject();
    const Sheet systems(book, 2);
    // Column S appears with static head, and row 2 shows the two inserted values, 30 and 60, in S
    // and T.
    EXPECT_EQ(systems["S1"].Value, "Static head (%)");
    ExpectNumber(systems, "S2", 30.0);
    ExpectNumber(systems, "T2", 60.0);
    ExpectNumber(systems, "U2", system["OperatingPowerPerYearTotal"].toDouble());
    // W2 is the saved cost per year scaled by the system's unit count, Systems. U2 and X2 are
    // compared as evaluate gives them.
    ExpectNumber(systems, "W2",
                 system["SavedCostPerYear"].toDouble() *
                     Evaluate(head)["systems"][0]["Systems"].toDouble());
    ExpectNumber(systems, "X2", system["PaybackTime"].toDouble());

    const QString plain = Path("plain.xlsx");
    ASSERT_EQ(Start(kCli, {"export", kCentralPlant, "--output", plain}).ExitCode, 0);
    // The unmodified project has no static head, so S1 stays empty.
    EXPECT_TRUE(Sheet(plain, 2)["S1"].Value.isEmpty());
}

// The workbook replaces a file only when complete, and never a folder or a
// read-only file; nothing of ours stays behind.
TEST_F(WorkbookTest, ExportWritesSafely) {
    // An empty book.xlsx already exists, so the export must replace an existing file.
    const QString book = Path("book.xlsx");
    QFile(book).open(QIODevice::WriteOnly);
    ASSERT_EQ(Start(kCli, {"export", kCentralPlant, "--output", book}).ExitCode, 0);
    EXPECT_TRUE(Part(book, "xl/workbook.xml").contains("Cash flow"));

    // Using the temporary folder itself as the output gives exit 1 and an error calling it a
    // folder.
    const ProcessRun folder = Start(kCli, {"export", kCentralPlant, "--output", m_folder.path()});
    EXPECT_EQ(folder.ExitCode, 1);
    EXPECT_TRUE(folder.Err.contains("is a folder")) << folder.Err.toStdString();

    const QString readOnly = Path("kept.xlsx");
    {
        QFile file(readOnly);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    // The file is readable by its owner only, so the export must refuse it and leave 'keep' as its
    // content.
    QFile(readOnly).setPermissions(QFile::ReadOwner);
    const ProcessRun refused = Start(kCli, {"export", kCentralPlant, "--output", readOnly});
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_TRUE(refused.Err.contains("read-only; the workbook was not written"))
        << refused.Err.toStdString();
    QFile kept(readOnly);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep");

    // A project that does not exist exits 2, and no x.xlsx is created.
    const ProcessRun bad =
        Start(kCli, {"export", Path("missing.PRWProj"), "--output", Path("x.xlsx")});
    EXPECT_EQ(bad.ExitCode, 2);
    EXPECT_FALSE(QFile::exists(Path("x.xlsx")));
    // Hidden files are listed too, so a temporary file left behind by any export above would show
    // up here. Only the two files this test made may remain.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"book.xlsx", "kept.xlsx"}));
}

// The examples and two files that cannot be read: every readable project has
// its row, the others their reason; the systems run from the shortest payback
// and the totals add up.
TEST_F(WorkbookTest, TheRollUpRanksEverySystemAndListsWhatCouldNotBeRead) {
    // Only the three examples are expected in the folder, and they go to rollup ahead of
    // bad.PRWProj and none.PRWProj, which sit at rows 4 and 5 of the CSV.
    QStringList files;
    for (const QString& name : QDir(kExamples).entryList(QDir::Files))
        files << kExamples + "/" + name;
    ASSERT_EQ(files.size(), 3);
    QFile bad(Path("bad.PRWProj"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("random words");
    bad.close();
    const QString csv = Path("all.csv");
    const ProcessRun run =
        Start(kCli, QStringList{"rollup"} + files +
                        QStringList{Path("bad.PRWProj"), Path("none.PRWProj"), "--output", csv});
    // The run exits 2 because two files could not be read, but the CSV is still written for the
    // rest.
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Err.contains("none.PRWProj: File does not exist.")) << run.Err.toStdString();
    QFile out(csv);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QList<QByteArray> sections = out.readAll().split('\n');
    // The first empty line ends the projects section: header at 0, the five files at 1 to 5 and
    // the total at 6 put it at 7.
    const int blank = static_cast<int>(sections.indexOf(QByteArray()));
    ASSERT_EQ(blank, 1 + 5 + 1); // header, five files, total
    // The unreadable file has empty figures after its name, and the missing file's row ends with
    // its reason.
    EXPECT_TRUE(sections[4].startsWith("bad.PRWProj,,"));
    EXPECT_TRUE(sections[5].endsWith(",File does not exist."));

    // These sums over evaluate's JSON for the readable files are compared with the total line and
    // the ranked list.
    double savedEnergy = 0;
    int systems = 0;
    double shortest = INFINITY;
    for (const QString& file : files) {
        const QJsonObject json = Evaluate(file);
        savedEnergy += json["project"]["FlowControl_SavedOperatingPowerPerYearTotal"][2].toDouble();
        for (const QJsonValue s : json["systems"].toArray()) {
            shortest = std::min(shortest, s["FlowControl_PaybackTime"][2].toDouble());
            ++systems;
        }
    }
    // Field 2 of the total line is the number of systems, and field 5 is the saved energy, allowed
    // a difference of 0.05.
    const QList<QByteArray> total = sections[6].split(',');
    EXPECT_EQ(total[0], "total");
    EXPECT_EQ(total[2].toInt(), systems);
    EXPECT_NEAR(total[5].toDouble(), savedEnergy, 0.05);

    // Every system once, shortest payback first; the last line is the total.
    const int first = blank + 2;
    // split leaves an empty entry after the final newline, so the total sits at size-2 and the
    // last system at size-3. The line at blank+1 is this section's header.
    const int last = static_cast<int>(sections.size()) - 3; // before total and the final newline
    EXPECT_EQ(last - first + 1, systems);
    double previous = -1;
    for (int i = first; i <= last; ++i) {
        // Field 8 holds the payback. Starting previous at -1 lets the first row pass, and each
        // later row must be no shorter.
        const double payback = sections[i].split(',')[8].toDouble();
        EXPECT_GE(payback, previous) << sections[i].toStdString();
        previous = payback;
    }
    EXPECT_TRUE(sections[last + 1].startsWith("total,"));

    const QString book = Path("all.xlsx");
    // Without the unreadable files the roll-up exits 0, and an .xlsx output gives a workbook
    // instead of a CSV.
    ASSERT_EQ(Start(kCli, QStringList{"rollup"} + files + QStringList{"--output", book}).ExitCode,
              0);
    const Sheet projects(book, 1);
    EXPECT_TRUE(projects["B3"].Value.startsWith("Riverside"));
    const Sheet ranked(book, 2);
    // The ranked sheet's first data row holds the shortest payback across all systems.
    ExpectNumber(ranked, "I2", shortest);
}

} // namespace
