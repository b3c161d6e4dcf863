#include "report/report_output.h"
#include "report/report_renderer.h"
#include "tests/report/report_fixture.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <algorithm>
#include <memory>

namespace {

constexpr int kRecords = 2;

// Two systems, every section on but only four charts: summary, then per system a
// data page and two chart pages (7 pages).
ReportOptions FourCharts() {
    ReportOptions o;
    o.Charts = {true, false, true, true, false, true};
    return o;
}

class ReportOutputTest : public ::testing::Test {
protected:
    ReportOutputTest() : fixture(kRecords) { FillTypical(fixture); }

    ReportWriteResult Write(ReportFormat Format, const QString& Name,
                            const ReportProgress& Progress = {}) {
        ReportBuilder builder(fixture.Sources(), FourCharts(), QStringLiteral("6/5/2025"));
        pageCount = builder.PageCount();
        return WriteReport(builder, Format, folder.filePath(Name), Progress);
    }
    // Writes the report to Name and reads the file back; empty when not written.
    QByteArray WriteAndRead(ReportFormat Format, const QString& Name) {
        const ReportWriteResult r = Write(Format, Name);
        EXPECT_EQ(r.Outcome, ReportWriteResult::Written) << r.Error.toStdString();
        QFile file(folder.filePath(Name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Every page of the report as the builder makes it.
    std::vector<ReportPage> Pages() {
        ReportBuilder builder(fixture.Sources(), FourCharts(), QStringLiteral("6/5/2025"));
        QString error;
        return builder.BuildAll(error);
    }
    QStringList Files() const {
        return QDir(folder.path())
            .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir folder;
    FixtureReport fixture;
    int pageCount = 0;
};

// The text of every cell of a page, whitespace removed (extractors break lines and
// spaces their own way).
QStringList CompactTexts(const ReportPage& Page) {
    QStringList texts;
    for (const ReportBand& band : Page.Bands)
        for (const ReportBlock& block : band.Blocks) {
            texts << block.Heading << block.Text;
            for (const ReportTable& t : block.Tables) {
                texts << t.Caption;
                for (const auto& row : t.Rows)
                    for (const ReportCell& c : row)
                        texts << c.Text;
            }
        }
    texts << ReportFooter::PageText(Page.Number, Page.Count);
    QStringList compact;
    for (QString t : texts) {
        t.remove(QRegularExpression(QStringLiteral("\\s")));
        if (!t.isEmpty())
            compact << t;
    }
    return compact;
}

// The words of the cell whose compact text is Compacted, when it has several.
QStringList CompactWords(const ReportPage& Page, const QString& Compacted);

QString Compact(QString Text) {
    return Text.remove(QRegularExpression(QStringLiteral("\\s")));
}

QStringList CompactWords(const ReportPage& Page, const QString& Compacted) {
    for (const ReportBand& band : Page.Bands)
        for (const ReportBlock& block : band.Blocks)
            for (const ReportTable& t : block.Tables)
                for (const auto& row : t.Rows)
                    for (const ReportCell& c : row)
                        if (Compact(c.Text) == Compacted && c.Text.contains(QLatin1Char(' ')))
                            return c.Text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return {};
}

TEST_F(ReportOutputTest, PdfTextMatchesThePagesPageByPage) {
    const ReportWriteResult r = Write(ReportFormat::Pdf, QStringLiteral("Riverside.pdf"));
    ASSERT_EQ(r.Outcome, ReportWriteResult::Written) << r.Error.toStdString();
    const std::vector<ReportPage> pages = Pages();
    ASSERT_EQ(pages.size(), 7u);
    for (const ReportPage& page : pages) {
        QProcess extract;
        extract.start(QStringLiteral("pdftotext"),
                      {QStringLiteral("-f"), QString::number(page.Number), QStringLiteral("-l"),
                       QString::number(page.Number),
                       folder.filePath(QStringLiteral("Riverside.pdf")), QStringLiteral("-")});
        ASSERT_TRUE(extract.waitForFinished(30000)) << "pdftotext (poppler-utils) is needed";
        ASSERT_EQ(extract.exitCode(), 0);
        const QString extracted = QString::fromUtf8(extract.readAllStandardOutput());
        const QString text = Compact(extracted);
        // Headings wrapped in neighbouring columns come out interleaved: those are
        // found word by word.
        for (const QString& t : CompactTexts(page)) {
            const QStringList words = CompactWords(page, t);
            const bool found =
                text.contains(t) ||
                (!words.isEmpty() && std::all_of(words.begin(), words.end(), [&](const QString& w) {
                    return extracted.contains(w);
                }));
            EXPECT_TRUE(found) << "page " << page.Number << ": " << t.toStdString();
        }
        // The charts are vectors with their text, each of its own system.
        if (page.Kind == ReportPageKind::Charts1) {
            EXPECT_TRUE(text.contains(QStringLiteral("Chart1ofsystem%1").arg(page.Record)));
        }
    }
    EXPECT_EQ(Files(), QStringList{QStringLiteral("Riverside.pdf")});
}

// A reader for the RTF the report writes: the groups must balance, and the text
// outside pictures comes back with the table rows counted.
struct RtfText {
    bool Balanced = false;
    QString Text;
    int Rows = 0;
    int Pictures = 0;
};

RtfText ReadRtf(const QByteArray& Rtf) {
    RtfText out;
    int depth = 0;
    int pictDepth = -1;
    for (qsizetype i = 0; i < Rtf.size(); ++i) {
        const char c = Rtf[i];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (depth == pictDepth)
                pictDepth = -1;
            if (--depth < 0)
                return out;
        } else if (c == '\\') {
            qsizetype j = i + 1;
            if (j < Rtf.size() && !QChar::isLetter(static_cast<uchar>(Rtf[j]))) {
                if (pictDepth < 0)
                    out.Text += QLatin1Char(Rtf[j]);
                i = j;
                continue;
            }
            while (j < Rtf.size() && QChar::isLetter(static_cast<uchar>(Rtf[j])))
                ++j;
            const QByteArray word = Rtf.mid(i + 1, j - i - 1);
            qsizetype k = j;
            while (k < Rtf.size() && (Rtf[k] == '-' || QChar::isDigit(static_cast<uchar>(Rtf[k]))))
                ++k;
            if (word == "pict") {
                pictDepth = depth;
                ++out.Pictures;
            } else if (word == "row") {
                ++out.Rows;
            } else if (word == "cell" || word == "par" || word == "line" || word == "tab") {
                out.Text += QLatin1Char(' ');
            } else if (word == "u") {
                out.Text += QChar(static_cast<char16_t>(Rtf.mid(j, k - j).toShort()));
                ++k; // the replacement character
            }
            i = (k < Rtf.size() && Rtf[k] == ' ') ? k : k - 1;
        } else if (pictDepth < 0 && c != '\n' && c != '\r') {
            out.Text += QLatin1Char(c);
        }
    }
    out.Balanced = depth == 0;
    return out;
}

TEST_F(ReportOutputTest, RtfKeepsEveryTableRowAndText) {
    fixture.Set(QStringLiteral("PROJECT_NAME_FIELD"), QStringLiteral("Zürich {Nord} \\ Süd"));
    const QByteArray bytes = WriteAndRead(ReportFormat::Rtf, QStringLiteral("Riverside.rtf"));
    EXPECT_TRUE(bytes.startsWith("{\\rtf1"));
    const RtfText rtf = ReadRtf(bytes);
    EXPECT_TRUE(rtf.Balanced);
    int rows = 0;
    int pictures = 0;
    const QString text = Compact(rtf.Text);
    for (const ReportPage& page : Pages()) {
        for (const QString& t : CompactTexts(page))
            EXPECT_TRUE(text.contains(t)) << t.toStdString();
        for (const ReportBand& band : page.Bands)
            for (const ReportBlock& b : band.Blocks) {
                pictures += b.HasPicture ? 1 : 0;
                for (const ReportTable& t : b.Tables)
                    rows += static_cast<int>(t.Rows.size());
            }
    }
    EXPECT_EQ(rtf.Rows, rows);
    EXPECT_EQ(rtf.Pictures, pictures);
}

TEST_F(ReportOutputTest, HtmlShowsThePagesWithTheirChartsBesideIt) {
    fixture.Set(QStringLiteral("PROJECT_NAME_FIELD"), QStringLiteral("<Plant & Co>"));
    const QString html =
        QString::fromUtf8(WriteAndRead(ReportFormat::Html, QStringLiteral("Riverside.html")));
    QTextDocument document;
    document.setHtml(html);
    const QString text = Compact(document.toPlainText());
    for (const ReportPage& page : Pages())
        for (const QString& t : CompactTexts(page))
            EXPECT_TRUE(text.contains(t)) << t.toStdString();
    // Every picture named by the page is there and decodes.
    const QRegularExpression src(QStringLiteral("src=\"([^\"]+)\""));
    int pictures = 0;
    for (auto it = src.globalMatch(html); it.hasNext(); ++pictures) {
        const QString path = folder.filePath(it.next().captured(1));
        EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
    }
    // The summary's payback and cash flow, and each record's charts.
    EXPECT_EQ(pictures, 2 + kRecords * 4);
    EXPECT_EQ(Files(),
              (QStringList{QStringLiteral("Riverside.html"), QStringLiteral("Riverside_files")}));
}

TEST_F(ReportOutputTest, PicturesAreOneFilePerPageAtThePageSize) {
    const int width = qRound(215.9 / 25.4 * ReportPictureDpi);
    const int height = qRound(279.4 / 25.4 * ReportPictureDpi);
    const struct {
        ReportFormat Format;
        const char* Name;
        const char* First;
        const char* Last;
    } cases[] = {
        {ReportFormat::Gif, "Plant.gif", "Plant_1.gif", "Plant_7.gif"},
        {ReportFormat::Bmp, "Plant.bmp", "Plant_1.bmp", "Plant_7.bmp"},
        {ReportFormat::Jpeg, "Plant.jpg", "Plant_1.jpg", "Plant_7.jpg"},
        {ReportFormat::Tiff, "Plant.tif", "Plant_1.tif", "Plant_7.tif"},
    };
    for (const auto& c : cases) {
        const ReportWriteResult r = Write(c.Format, QLatin1String(c.Name));
        ASSERT_EQ(r.Outcome, ReportWriteResult::Written) << c.Name << r.Error.toStdString();
        ASSERT_EQ(r.Files.size(), pageCount) << c.Name;
        EXPECT_EQ(QFileInfo(r.Files.first()).fileName(), QLatin1String(c.First));
        EXPECT_EQ(QFileInfo(r.Files.last()).fileName(), QLatin1String(c.Last));
        for (const QString& f : r.Files) {
            QImageReader reader(f);
            const QImage image = reader.read();
            ASSERT_FALSE(image.isNull()) << f.toStdString() << reader.errorString().toStdString();
            EXPECT_EQ(image.size(), QSize(width, height)) << f.toStdString();
        }
        // Page 1's text is dark ink on white, not an empty page.
        const QImage first(r.Files.first());
        int dark = 0;
        for (int y = 0; y < first.height(); y += 3)
            for (int x = 0; x < first.width(); x += 3)
                dark += qGray(first.pixel(x, y)) < 100 ? 1 : 0;
        EXPECT_GT(dark, 500) << c.Name;
    }
}

// The box of every pixel darker than light grey, as shares of the page.
QRectF InkShare(const QImage& Page) {
    QRect box;
    for (int y = 0; y < Page.height(); ++y)
        for (int x = 0; x < Page.width(); ++x)
            if (qGray(Page.pixel(x, y)) < 160)
                box |= QRect(x, y, 1, 1);
    return QRectF(box.x() / double(Page.width()), box.y() / double(Page.height()),
                  box.width() / double(Page.width()), box.height() / double(Page.height()));
}

// A page picture shows its chart at the size the printed page gives it, not
// larger and running off its place.
TEST_F(ReportOutputTest, PicturePagesShowTheChartsAtThePrintedSize) {
    ReportOptions one;
    one.EstimationPageOnly = true;
    ReportBuilder builder(fixture.Sources(), one, QStringLiteral("6/5/2025"));
    ASSERT_EQ(builder.PageCount(), 1);
    const QString name = folder.filePath(QStringLiteral("Page.bmp"));
    ASSERT_EQ(WriteReport(builder, ReportFormat::Bmp, name).Outcome, ReportWriteResult::Written);
    ReportPage page;
    QString error;
    ASSERT_TRUE(builder.BuildPage(0, page, error));
    QImage printed(816, 1056, QImage::Format_RGB32); // Letter at 96 pixels per inch
    printed.setDotsPerMeterX(3780);
    printed.setDotsPerMeterY(3780);
    printed.fill(Qt::white);
    {
        QPainter painter(&printed);
        ReportRenderer::Paint(painter, page);
    }
    const QImage picture(name);
    // Below the summary tables: the project's payback chart.
    const auto lowerHalf = [](const QImage& Page) {
        return InkShare(
            Page.copy(0, Page.height() * 45 / 100, Page.width(), Page.height() * 29 / 100));
    };
    const QRectF a = lowerHalf(picture);
    const QRectF b = lowerHalf(printed);
    EXPECT_NEAR(a.left(), b.left(), 0.01);
    EXPECT_NEAR(a.top(), b.top(), 0.01);
    EXPECT_NEAR(a.width(), b.width(), 0.01);
    EXPECT_NEAR(a.height(), b.height(), 0.01);
}

TEST_F(ReportOutputTest, ACancelledOrFailedReportLeavesNoFile) {
    for (const ReportFormatInfo& f : ReportFormats()) {
        const QString name = QStringLiteral("Cancelled.") + QLatin1String(f.Extension);
        const ReportWriteResult r = Write(f.Format, name, [](int done, int) { return done < 3; });
        EXPECT_EQ(r.Outcome, ReportWriteResult::Cancelled) << f.Extension;
        EXPECT_TRUE(Files().isEmpty()) << f.Extension << Files().join(' ').toStdString();
    }
    // A system that cannot be loaded half way keeps an older report of the name intact.
    QFile older(folder.filePath(QStringLiteral("Older.pdf")));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older report");
    older.close();
    fixture.FailingRecords.insert(2);
    const ReportWriteResult r = Write(ReportFormat::Pdf, QStringLiteral("Older.pdf"));
    EXPECT_EQ(r.Outcome, ReportWriteResult::Failed);
    EXPECT_EQ(r.Error, QStringLiteral("System 2 cannot be loaded."));
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("older report"));
    EXPECT_EQ(Files(), QStringList{QStringLiteral("Older.pdf")});
}

TEST_F(ReportOutputTest, ReportFilesGetTheUsersUsualPermissions) {
#ifdef Q_OS_UNIX
    const mode_t saved = ::umask(022);
    for (const auto& [format, name] :
         {std::pair{ReportFormat::Gif, "P.gif"}, std::pair{ReportFormat::Html, "P.html"},
          std::pair{ReportFormat::Pdf, "P.pdf"}}) {
        const ReportWriteResult r = Write(format, QLatin1String(name));
        ASSERT_EQ(r.Outcome, ReportWriteResult::Written) << name;
        for (const QString& f : r.Files)
            EXPECT_TRUE(QFileInfo(f).permissions() & QFileDevice::ReadOther) << f.toStdString();
    }
    ::umask(saved);
#endif
}

TEST_F(ReportOutputTest, AFolderThatCannotBeWrittenIsReported) {
    ReportBuilder builder(fixture.Sources(), FourCharts(), QString());
    const QString target = folder.filePath(QStringLiteral("missing/Report.pdf"));
    const ReportWriteResult r = WriteReport(builder, ReportFormat::Pdf, target);
    EXPECT_EQ(r.Outcome, ReportWriteResult::Failed);
    EXPECT_TRUE(r.Error.startsWith(QStringLiteral("The report could not be written to ")))
        << r.Error.toStdString();
}

TEST_F(ReportOutputTest, LongTextsStillFitAboveTheFooter) {
    fixture.Set(QStringLiteral("COMPANY_INFO_FIELD"),
                QString(240, QLatin1Char('W')).replace(QRegularExpression("(.{12})"), "\\1 "));
    fixture.Set(QStringLiteral("CUSTOMER_INFO_FIELD"),
                QStringLiteral("A long contact name for a customer\nPurchasing and Plant "
                               "Engineering Director\nRiverside Municipal Water and Power "
                               "Works\n1200 North Industrial Parkway, Building 7\nSpringfield, "
                               "IL 62701"));
    QPdfWriter device(folder.filePath(QStringLiteral("measure.pdf")));
    device.setResolution(96);
    for (const ReportPage& page : Pages())
        EXPECT_LT(ReportRenderer::ContentBottomMm(page, device), ReportRenderer::FooterTopMm())
            << "page " << page.Number;
}

TEST(ReportFormats, NamesExtensionsAndResolution) {
    ASSERT_EQ(ReportFormats().size(), 7u);
    EXPECT_STREQ(ReportFormatOf(ReportFormat::Pdf).ChooserText, "PDF File (Adobe Acrobat Reader)");
    EXPECT_STREQ(ReportFormatOf(ReportFormat::Tiff).ChooserText, "TIF (Graphics Program)");
    EXPECT_STREQ(ReportFormatOf(ReportFormat::Pdf).Filter, "Adobe PDF Files (*.pdf)");
    EXPECT_EQ(ReportFormatFromName(QStringLiteral("/x/North Wing.PDF")), ReportFormat::Pdf);
    EXPECT_EQ(ReportFormatFromName(QStringLiteral("a.jpeg")), ReportFormat::Jpeg);
    EXPECT_EQ(ReportFormatFromName(QStringLiteral("a.htm")), ReportFormat::Html);
    EXPECT_EQ(ReportFormatFromName(QStringLiteral("a.docx")), std::nullopt);
    EXPECT_EQ(ReportFormatFromName(QStringLiteral("noextension")), std::nullopt);
    EXPECT_EQ(PdfInputResolution(144), 96);
    EXPECT_EQ(PdfInputResolution(120), 120);
    EXPECT_EQ(PdfInputResolution(96), 96);
    EXPECT_EQ(ReportPictureFileNames(QStringLiteral("/t/R.gif"), 1), QStringList{"/t/R.gif"});
    EXPECT_EQ(ReportPictureFileNames(QStringLiteral("/t/R.gif"), 1001)[8],
              QStringLiteral("/t/R_0009.gif"));
    EXPECT_EQ(ReportHtmlPictureFolder(QStringLiteral("/t/North Wing.html")),
              QStringLiteral("/t/North Wing_files"));
}

} // namespace
