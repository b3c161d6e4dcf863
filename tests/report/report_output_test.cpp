/*
 * Writes the report of a two-system fixture in each export format and reads the results back. PDF
 * is read through the poppler command-line tools, RTF through a small tokenizer, HTML through
 * QTextDocument, and pictures through QImage. The test class builds a fresh ReportBuilder for each
 * write and records its page count. Pages() builds the same pages in memory, so every file can be
 * compared against them text by text and chart by chart. Further tests pin what an export may
 * replace or remove on disk, how failures are worded, how a typed file name picks the format, and
 * how a long PDF is written in two halves.
 */
#include "report/export_target.h"
#include "report/report_chart_painter.h"
#include "report/report_output.h"
#include "report/report_renderer.h"
#include "tests/report/report_fixture.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <memory>

namespace {

constexpr int kRecords = 2;

// Two systems, every section on but only four charts: summary, then per system a
// data page and two chart pages (7 pages).
ReportOptions FourCharts() {
    // Boxes 0, 2, 3 and 5 are ticked. At two charts per chart page that gives two chart pages per
    // system, so 1 + 2 × 3 = 7 pages; with the summary's two charts there are 2 + 2 × 4 = 10 chart
    // pictures.
    ReportOptions o;
    o.Charts = {true, false, true, true, false, true};
    return o;
}

// Each test gets its own temporary folder and a fixture of kRecords systems filled by FillTypical.
// QTemporaryDir removes the folder when the test object is destroyed.
class ReportOutputTest : public ::testing::Test {
protected:
    ReportOutputTest() : fixture(kRecords) { FillTypical(fixture); }

    // A new builder is made from the fixture for each call, so values set with fixture.Set
    // beforehand reach the file. pageCount is refreshed for the tests that compare file counts.
    ReportWriteResult Write(ReportFormat Format, const QString& Name,
                            const ReportProgress& Progress = {}) {
        ReportBuilder builder(fixture.Sources(), FourCharts(), QStringLiteral("6/5/2025"));
        pageCount = builder.PageCount();
        return WriteReport(builder, Format, folder.filePath(Name), Progress);
    }
    // Writes the report to Name and reads the file back; empty when not written.
    QByteArray WriteAndRead(ReportFormat Format, const QString& Name) {
        // A write that does not end Written fails the expectation. The returned bytes are empty
        // when the file cannot be opened.
        const ReportWriteResult r = Write(Format, Name);
        EXPECT_EQ(r.Outcome, ReportWriteResult::Written) << r.Error.toStdString();
        QFile file(folder.filePath(Name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Every page of the report as the builder makes it.
    std::vector<ReportPage> Pages() {
        // Same options and same fixed text as Write, so these are the pages the files should hold.
        // BuildAll's error text is not examined.
        ReportBuilder builder(fixture.Sources(), FourCharts(), QStringLiteral("6/5/2025"));
        QString error;
        return builder.BuildAll(error);
    }
    // Hidden entries and folders are listed too, so a leftover temporary file or pictures folder
    // shows up in the tests that expect an exact list.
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
    // Unlike a plain cell walk, this also adds the footer's page text and strips all whitespace
    // from each text. Texts that end up empty are dropped.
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

// Returns the space-split words of the first table cell whose compacted text equals Compacted and
// that holds a space, or an empty list when there is none. For example, a cell "Total Savings"
// gives {"Total", "Savings"}.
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
        // Passing the same number to -f and -l extracts a single page, and "-" sends it to
        // standard output.
        QProcess extract;
        extract.start(QStringLiteral("pdftotext"),
                      {QStringLiteral("-f"), QString::number(page.Number), QStringLiteral("-l"),
                       QString::number(page.Number),
                       folder.filePath(QStringLiteral("Riverside.pdf")), QStringLiteral("-")});
        ASSERT_TRUE(extract.waitForFinished(30000)) << "pdftotext (poppler-utils) is needed";
        ASSERT_EQ(extract.exitCode(), 0);
        const QString extracted = QString::fromUtf8(extract.readAllStandardOutput());
        // The text is compacted, so line breaks and spacing chosen by the extractor do not matter.
        const QString text = Compact(extracted);
        // Headings wrapped in neighbouring columns come out interleaved: those are
        // found word by word.
        for (const QString& t : CompactTexts(page)) {
            const QStringList words = CompactWords(page, t);
            // A text counts as found when it appears whole in the compacted page. When its cell
            // has several words, it also counts if each word appears somewhere in the raw
            // extraction.
            const bool found =
                text.contains(t) ||
                (!words.isEmpty() && std::all_of(words.begin(), words.end(), [&](const QString& w) {
                    return extracted.contains(w);
                }));
            EXPECT_TRUE(found) << "page " << page.Number << ": " << t.toStdString();
        }
        // The charts are vectors with their text, each of its own system.
        if (page.Kind == ReportPageKind::Charts1) {
            // The compacted chart text on a system's first chart page must carry that page's
            // record number, so a chart cannot come from another system.
            EXPECT_TRUE(text.contains(QStringLiteral("Chart1ofsystem%1").arg(page.Record)));
        }
    }
    // Only the PDF remains; nothing temporary is left beside it.
    EXPECT_EQ(Files(), QStringList{QStringLiteral("Riverside.pdf")});
}

// A reader for the RTF the report writes: the groups must balance, and the text
// outside pictures comes back with the table rows counted.
struct RtfText {
    // False when a '}' closes more groups than were opened, or when groups are left open at the
    // end.
    bool Balanced = false;
    // Text outside picture groups. Control symbols are kept as their character, and \cell, \par,
    // \line and \tab read as spaces.
    QString Text;
    // Counts of \row control words.
    int Rows = 0;
    // Counts of \pict control words.
    int Pictures = 0;
};

// Walks the bytes once while tracking brace depth. A backslash starts either a control symbol,
// which is one non-letter such as \{ or \\, or a control word of letters with an optional signed
// number.
RtfText ReadRtf(const QByteArray& Rtf) {
    RtfText out;
    int depth = 0;
    // Depth of the group that holds the current \pict, or -1 outside one; the hex data in that
    // group is not text.
    int pictDepth = -1;
    for (qsizetype i = 0; i < Rtf.size(); ++i) {
        const char c = Rtf[i];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            // The picture ends when its own group closes.
            if (depth == pictDepth)
                pictDepth = -1;
            // A stray '}' makes the depth negative; returning at once leaves Balanced false.
            if (--depth < 0)
                return out;
        } else if (c == '\\') {
            qsizetype j = i + 1;
            // Control symbol: an escaped brace or backslash becomes literal text, so \{ adds '{'.
            // The loop then resumes after it.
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
            // k passes the optional parameter: digits with an optional minus sign.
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
            // A single space after a control word belongs to the word and is skipped. Otherwise i
            // stops before k, so the loop's ++i lands on the next character.
            i = (k < Rtf.size() && Rtf[k] == ' ') ? k : k - 1;
        } else if (pictDepth < 0 && c != '\n' && c != '\r') {
            out.Text += QLatin1Char(c);
        }
    }
    out.Balanced = depth == 0;
    return out;
}

TEST_F(ReportOutputTest, RtfKeepsEveryTableRowAndText) {
    // The name needs escaping: it holds braces and a backslash that would unbalance the groups if
    // written raw, plus non-ASCII letters.
    fixture.Set(QStringLiteral("PROJECT_NAME_FIELD"), QStringLiteral("Zürich {Nord} \\ Süd"));
    const QByteArray bytes = WriteAndRead(ReportFormat::Rtf, QStringLiteral("Riverside.rtf"));
    // An RTF document opens with the {\rtf1 group.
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
    // Table rows and pictures are summed over all pages, so every row must end in \row and every
    // picture must be a \pict group.
    EXPECT_EQ(rtf.Rows, rows);
    EXPECT_EQ(rtf.Pictures, pictures);
}

TEST_F(ReportOutputTest, HtmlShowsThePagesWithTheirChartsBesideIt) {
    // The angle brackets and the ampersand must be escaped for the page to parse back to this
    // text.
    fixture.Set(QStringLiteral("PROJECT_NAME_FIELD"), QStringLiteral("<Plant & Co>"));
    const QString html =
        QString::fromUtf8(WriteAndRead(ReportFormat::Html, QStringLiteral("Riverside.html")));
    QTextDocument document;
    // QTextDocument parses the HTML, so escaped entities are compared as the characters they stand
    // for.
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

// A chart's place and title, in the order the report shows its charts.
struct ChartPlace {
    double WidthMm = 0;
    double HeightMm = 0;
    QString Title;
};

// Collects every block with a picture, page by page in band and block order. A block with no width
// runs from its left offset to the content's right edge, so a 20 mm offset in a 190 mm content
// width would give 170 mm.
std::vector<ChartPlace> ChartPlaces(const std::vector<ReportPage>& Pages) {
    std::vector<ChartPlace> places;
    for (const ReportPage& page : Pages)
        for (const ReportBand& band : page.Bands)
            for (const ReportBlock& b : band.Blocks)
                if (b.HasPicture)
                    places.push_back(
                        {b.WidthMm > 0 ? b.WidthMm : ReportGeometry::ContentWidthMm - b.LeftMm,
                         b.PictureHeightMm, ReportChartPainter::Title(b.ChartData)});
    return places;
}

// The number after Word in an RTF group, or -1.
int RtfNumber(const QByteArray& Group, const QByteArray& Word) {
    // Matches a backslash, Word, then a signed number directly after it. For Word "picw" this
    // passes over "\picwgoal1440" and finds "\picw10000". Only the first match counts, and -1
    // means none.
    const QRegularExpression number(QStringLiteral("\\\\%1(-?\\d+)").arg(QLatin1String(Word)));
    const QRegularExpressionMatch m = number.match(QString::fromLatin1(Group));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The RTF's charts are enhanced metafiles that keep their texts, each sized to
// its place on the page (word processors show them at the goal size).
TEST_F(ReportOutputTest, RtfChartsAreMetafilesSizedToTheirPlaces) {
    const QByteArray rtf = WriteAndRead(ReportFormat::Rtf, QStringLiteral("Riverside.rtf"));
    const std::vector<ChartPlace> places = ChartPlaces(Pages());
    ASSERT_EQ(places.size(), 2u + kRecords * 4); // the summary: payback and cash flow
    // at moves forward through the file, so the nth \pict group is matched to the nth place in
    // page order.
    qsizetype at = 0;
    for (const ChartPlace& place : places) {
        SCOPED_TRACE(place.Title.toStdString());
        at = rtf.indexOf("{\\pict", at);
        ASSERT_GE(at, 0);
        // The group is taken up to its first '}', so the picture data must hold no nested group.
        const qsizetype end = rtf.indexOf('}', at);
        const QByteArray group = rtf.mid(at, end - at);
        at = end;
        // The control words stand before the first line break and the hex data after it.
        const qsizetype data = group.indexOf('\n');
        ASSERT_TRUE(group.left(data).contains("\\emfblip")) << group.left(data).toStdString();
        // Twips are 1/1440 inch, so 100 mm gives qRound(100 × 1440 / 25.4) = 5669.
        const auto twips = [](double Mm) { return qRound(Mm * 1440 / 25.4); };
        EXPECT_EQ(RtfNumber(group, "picwgoal"), twips(place.WidthMm));
        EXPECT_EQ(RtfNumber(group, "pichgoal"), twips(place.HeightMm));
        // \picw and \pich are in hundredths of a millimetre, the unit of an EMF frame, so 100 mm
        // is 10000.
        EXPECT_EQ(RtfNumber(group, "picw"), qRound(place.WidthMm * 100));
        EXPECT_EQ(RtfNumber(group, "pich"), qRound(place.HeightMm * 100));
        QByteArray hex = group.mid(data);
        // The hex data is spread over lines, so the breaks are removed before decoding.
        hex.replace('\n', "");
        const QByteArray emf = QByteArray::fromHex(hex);
        ASSERT_GT(emf.size(), 108);
        // The EMF header holds its " EMF" signature at byte offset 40.
        EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));
        const QString title = place.Title;
        // The title is searched for as its raw UTF-16 bytes, the form EMF text records store, so
        // finding it shows the title was kept as text.
        EXPECT_TRUE(emf.contains(
            QByteArray(reinterpret_cast<const char*>(title.utf16()), title.size() * 2)));
    }
}

// The HTML's charts are SVG pictures at the size of their places, numbered in
// the order the page shows them and described by their titles.
TEST_F(ReportOutputTest, HtmlChartsAreNumberedVectorsTitledAndSizedToTheirPlaces) {
    const QString html =
        QString::fromUtf8(WriteAndRead(ReportFormat::Html, QStringLiteral("Riverside.html")));
    const std::vector<ChartPlace> places = ChartPlaces(Pages());
    const QRegularExpression img(
        QStringLiteral("<img class=\"chart\" src=\"([^\"]+)\" alt=\"([^\"]*)\""));
    std::size_t n = 0;
    for (auto it = img.globalMatch(html); it.hasNext(); ++n) {
        const QRegularExpressionMatch m = it.next();
        ASSERT_LT(n, places.size());
        const ChartPlace& place = places[n];
        SCOPED_TRACE(place.Title.toStdString());
        EXPECT_EQ(
            m.captured(1),
            QStringLiteral("Riverside_files/chart%1.svg").arg(n + 1, 4, 10, QLatin1Char('0')));
        EXPECT_EQ(m.captured(2), place.Title.toHtmlEscaped());
        QFile svg(folder.filePath(m.captured(1)));
        ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(svg.readAll());
        const QRegularExpression size(
            QStringLiteral("<svg width=\"([0-9.]+)mm\" height=\"([0-9.]+)mm\""));
        const QRegularExpressionMatch mm = size.match(text);
        ASSERT_TRUE(mm.hasMatch());
        // Width and height are given in millimetres, and 0.3 mm of rounding is allowed.
        EXPECT_NEAR(mm.captured(1).toDouble(), place.WidthMm, 0.3);
        EXPECT_NEAR(mm.captured(2).toDouble(), place.HeightMm, 0.3);
        // Texts stay texts: the title is readable, not drawn as outlines.
        EXPECT_TRUE(text.contains(QStringLiteral(">%1</text>").arg(place.Title.toHtmlEscaped())));
    }
    // The counts must agree at the end, so no place lacks a picture.
    EXPECT_EQ(n, places.size());
}

TEST_F(ReportOutputTest, PicturesAreOneFilePerPageAtThePageSize) {
    // Letter size, 215.9 by 279.4 mm, at the pictures' resolution; at 96 dpi this would be 816 by
    // 1056 pixels.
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
        // One file per page: seven files, numbered from _1, with no bare name when there are
        // several pages.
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
        // Every third pixel is sampled in each direction. More than 500 samples darker than grey
        // 100 show that text was drawn.
        for (int y = 0; y < first.height(); y += 3)
            for (int x = 0; x < first.width(); x += 3)
                dark += qGray(first.pixel(x, y)) < 100 ? 1 : 0;
        EXPECT_GT(dark, 500) << c.Name;
    }
}

// The box of every pixel darker than light grey, as shares of the page.
QRectF InkShare(const QImage& Page) {
    // box starts null, and uniting a null QRect with a pixel gives that pixel, so the first dark
    // pixel sets the box. With no dark pixel all four shares are 0; paler grey below 160 is
    // ignored.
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
    // With the estimation page alone there is one page and one BMP file, named exactly as given.
    ReportOptions one;
    one.EstimationPageOnly = true;
    ReportBuilder builder(fixture.Sources(), one, QStringLiteral("6/5/2025"));
    ASSERT_EQ(builder.PageCount(), 1);
    const QString name = folder.filePath(QStringLiteral("Page.bmp"));
    ASSERT_EQ(WriteReport(builder, ReportFormat::Bmp, name).Outcome, ReportWriteResult::Written);
    ReportPage page;
    QString error;
    ASSERT_TRUE(builder.BuildPage(0, page, error));
    // 3780 dots per metre is 96 dpi (96 / 0.0254 ≈ 3780). The renderer paints the page here as on
    // a printed page at that resolution.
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
    // A hundredth of the band's width or height is allowed.
    EXPECT_NEAR(a.left(), b.left(), 0.01);
    EXPECT_NEAR(a.top(), b.top(), 0.01);
    EXPECT_NEAR(a.width(), b.width(), 0.01);
    EXPECT_NEAR(a.height(), b.height(), 0.01);
}

TEST_F(ReportOutputTest, ACancelledOrFailedReportLeavesNoFile) {
    for (const ReportFormatInfo& f : ReportFormats()) {
        const QString name = QStringLiteral("Cancelled.") + QLatin1String(f.Extension);
        // For every format in turn, progress returns false once three pages are done.
        const ReportWriteResult r = Write(f.Format, name, [](int done, int) { return done < 3; });
        EXPECT_EQ(r.Outcome, ReportWriteResult::Cancelled) << f.Extension;
        // Hidden files count too, so no temporary file may remain.
        EXPECT_TRUE(Files().isEmpty()) << f.Extension << Files().join(' ').toStdString();
    }
    // A system that cannot be loaded half way keeps an older report of the name intact.
    QFile older(folder.filePath(QStringLiteral("Older.pdf")));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older report");
    older.close();
    fixture.FailingRecords.insert(2);
    // System 2 fails after the summary and system 1's pages were already rendered. The existing
    // file must still keep its bytes, so the target may be replaced only after every page
    // succeeded.
    const ReportWriteResult r = Write(ReportFormat::Pdf, QStringLiteral("Older.pdf"));
    EXPECT_EQ(r.Outcome, ReportWriteResult::Failed);
    EXPECT_EQ(r.Error, QStringLiteral("System 2 cannot be loaded."));
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("older report"));
    EXPECT_EQ(Files(), QStringList{QStringLiteral("Older.pdf")});
}

TEST_F(ReportOutputTest, ReportFilesGetTheUsersUsualPermissions) {
#ifdef Q_OS_UNIX
    // With umask 022, new files may be read by others, and each written file must carry that read
    // bit. The old umask is restored after the loop.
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
    // The folder "missing" does not exist, so no file can be made in it.
    const QString target = folder.filePath(QStringLiteral("missing/Report.pdf"));
    const ReportWriteResult r = WriteReport(builder, ReportFormat::Pdf, target);
    EXPECT_EQ(r.Outcome, ReportWriteResult::Failed);
    EXPECT_TRUE(r.Error.startsWith(QStringLiteral("The report could not be written to ")))
        << r.Error.toStdString();
}

TEST_F(ReportOutputTest, LongTextsStillFitAboveTheFooter) {
    // 240 W's with a space after every twelve make twenty long unbreakable words for the company
    // block.
    fixture.Set(QStringLiteral("COMPANY_INFO_FIELD"),
                QString(240, QLatin1Char('W')).replace(QRegularExpression("(.{12})"), "\\1 "));
    fixture.Set(QStringLiteral("CUSTOMER_INFO_FIELD"),
                QStringLiteral("A long contact name for a customer\nPurchasing and Plant "
                               "Engineering Director\nRiverside Municipal Water and Power "
                               "Works\n1200 North Industrial Parkway, Building 7\nSpringfield, "
                               "IL 62701"));
    // The PDF writer serves as a measuring device at 96 dpi, and ContentBottomMm lays each page
    // out on it.
    QPdfWriter device(folder.filePath(QStringLiteral("measure.pdf")));
    device.setResolution(96);
    // On every page the content must end above the footer's top.
    for (const ReportPage& page : Pages())
        EXPECT_LT(ReportRenderer::ContentBottomMm(page, device), ReportRenderer::FooterTopMm())
            << "page " << page.Number;
}

// ---- what an export may replace, remove and say ----

#ifdef Q_OS_UNIX
bool IsFifo(const QString& Path) {
    // lstat does not follow a link, so a link to a FIFO is not itself reported as a FIFO.
    struct stat info {};
    return ::lstat(QFile::encodeName(Path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Returns an empty array when the file cannot be opened.
QByteArray ReadFile(const QString& Path) {
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A FIFO stands for every name that is not a regular file: a device is
// refused by the same test, and a test that wrote to one would, run as root,
// replace it.
TEST_F(ReportOutputTest, OnlyARegularFileOrAFreeNameIsReplaced) {
    // Two FIFOs, a folder and a link to a FIFO take names that an export would write.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("pipe.pdf")).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("pages_1.gif")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.rtf")));
    ASSERT_TRUE(QFile::link(folder.filePath("pipe.pdf"), folder.filePath("link.html")));
    const QStringList before = Files();
    const struct {
        ReportFormat Format;
        QString Target;
        QString Named; // in the message
        const char* Why;
    } cases[] = {
        {ReportFormat::Pdf, folder.filePath("pipe.pdf"), folder.filePath("pipe.pdf"),
         "is not a regular file"},
        {ReportFormat::Rtf, folder.filePath("folder.rtf"), folder.filePath("folder.rtf"),
         "is a folder"},
        {ReportFormat::Html, folder.filePath("link.html"), folder.filePath("link.html"),
         "is not a regular file"},
        {ReportFormat::Gif, folder.filePath("pages.gif"), folder.filePath("pages_1.gif"),
         "is not a regular file"},
    };
    for (const auto& c : cases) {
        ReportBuilder builder(fixture.Sources(), FourCharts(), QString());
        const ReportWriteResult r = WriteReport(builder, c.Format, c.Target);
        EXPECT_EQ(r.Outcome, ReportWriteResult::Failed) << c.Target.toStdString();
        EXPECT_EQ(r.Error, QStringLiteral("The report could not be written to %1: it %2.")
                               .arg(c.Named, QLatin1String(c.Why)))
            << r.Error.toStdString();
    }
    // After the failures every special entry is still what it was, and no entry was added or
    // removed.
    EXPECT_TRUE(IsFifo(folder.filePath("pipe.pdf")));
    EXPECT_TRUE(IsFifo(folder.filePath("pages_1.gif")));
    EXPECT_TRUE(QFileInfo(folder.filePath("folder.rtf")).isDir());
    EXPECT_EQ(Files(), before);
}

// The pictures' folder of an HTML report is replaced only when an earlier
// export made it and nothing else is in it; a link is never followed.
TEST_F(ReportOutputTest, HtmlPicturesReplaceOnlyAFolderOfTheExportsOwn) {
    // A second export to the same name replaces the pictures folder the first one made, leaving
    // the same files.
    ASSERT_EQ(Write(ReportFormat::Html, "R.html").Outcome, ReportWriteResult::Written);
    const QStringList pictures = QDir(folder.filePath("R_files")).entryList(QDir::Files);
    ASSERT_FALSE(pictures.isEmpty());
    const ReportWriteResult again = Write(ReportFormat::Html, "R.html");
    ASSERT_EQ(again.Outcome, ReportWriteResult::Written) << again.Error.toStdString();
    EXPECT_EQ(QDir(folder.filePath("R_files")).entryList(QDir::Files), pictures);
    EXPECT_EQ(Files(), (QStringList{"R.html", "R_files"}));

    // Not the export's own: a file of the user's in it, a folder of the
    // user's, a link to one.
    WriteTestFile(folder.filePath("R_files/notes.txt"), "notes");
    ASSERT_TRUE(QDir(folder.path()).mkpath("S_files"));
    WriteTestFile(folder.filePath("S_files/mine.png"), "mine");
    ASSERT_TRUE(QDir(folder.path()).mkpath("victim"));
    WriteTestFile(folder.filePath("victim/keep.txt"), "keep");
    ASSERT_TRUE(QFile::link(folder.filePath("victim"), folder.filePath("T_files")));
    WriteTestFile(folder.filePath("T.html"), "older T");
    const QByteArray olderR = ReadFile(folder.filePath("R.html"));
    const struct {
        const char* Name;
        const char* Folder;
        const char* What;
    } cases[] = {
        {"R.html", "R_files", "holds files this program did not write"},
        {"S.html", "S_files", "holds files this program did not write"},
        {"T.html", "T_files", "is a link"},
    };
    for (const auto& c : cases) {
        const ReportWriteResult r = Write(ReportFormat::Html, QLatin1String(c.Name));
        EXPECT_EQ(r.Outcome, ReportWriteResult::Failed) << c.Name;
        // Each message names the folder, says why it was not touched, and says that it was left as
        // it is.
        EXPECT_TRUE(r.Error.contains(folder.filePath(QLatin1String(c.Folder)) + QLatin1Char(' ') +
                                     QLatin1String(c.What) +
                                     QLatin1String("; it was left as it is.")))
            << r.Error.toStdString();
    }
    EXPECT_EQ(ReadFile(folder.filePath("R_files/notes.txt")), "notes");
    EXPECT_EQ(QDir(folder.filePath("R_files")).entryList(QDir::Files).size(), pictures.size() + 1);
    // A refused export writes no HTML either: R.html still holds the earlier export and T.html its
    // older text.
    EXPECT_EQ(ReadFile(folder.filePath("R.html")), olderR);
    EXPECT_EQ(ReadFile(folder.filePath("S_files/mine.png")), "mine");
    EXPECT_EQ(ReadFile(folder.filePath("victim/keep.txt")), "keep");
    EXPECT_TRUE(QFileInfo(folder.filePath("T_files")).isSymLink());
    EXPECT_EQ(ReadFile(folder.filePath("T.html")), "older T");
    EXPECT_EQ(Files(),
              (QStringList{"R.html", "R_files", "S_files", "T.html", "T_files", "victim"}));
}

// A name that percent-encodes to "%3A" and "%20" still links its pictures, and
// nothing of the page's own formatting is left in it.
TEST_F(ReportOutputTest, HtmlLinksTheFolderItWrote) {
    // The name has a space, a colon and a '%', which links percent-encode as %20, %3A and %25.
    const QString html =
        QString::fromUtf8(WriteAndRead(ReportFormat::Html, QStringLiteral("Plant A: 100%1.html")));
    const QRegularExpression src(QStringLiteral("src=\"([^\"]+)\""));
    int pictures = 0;
    for (auto it = src.globalMatch(html); it.hasNext(); ++pictures) {
        const QString link = it.next().captured(1);
        EXPECT_TRUE(link.startsWith(QStringLiteral("Plant%20A%3A%20100%251_files/")))
            << link.toStdString();
        // Decoding the link gives back the folder's real name, so the picture must be found there.
        const QString path = folder.filePath(QUrl::fromPercentEncoding(link.toUtf8()));
        EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
    }
    EXPECT_EQ(pictures, 2 + kRecords * 4);
    // The name holds "%1", and the last check finds no '%' followed by digits and "mm" anywhere in
    // the page.
    EXPECT_FALSE(html.contains(QRegularExpression(QStringLiteral("%\\d+mm")))) << "placeholder";
}

// Pages of the earlier export to the same name that the new one does not
// replace are removed; a page the user changed since, and files of the same
// pattern the export did not write, stay.
TEST_F(ReportOutputTest, APictureExportRemovesTheRestOfItsEarlierPages) {
    // The first export writes q_1.gif to q_7.gif.
    ASSERT_EQ(Write(ReportFormat::Gif, "q.gif").Files.size(), 7);
    // q_3.gif is changed after the export, and q_8.gif was never written by it.
    WriteTestFile(folder.filePath("q_3.gif"), "changed by the user");
    WriteTestFile(folder.filePath("q_8.gif"), "the user's own");
    ReportOptions one;
    one.EstimationPageOnly = true;
    ReportBuilder single(fixture.Sources(), one, QString());
    const QString target = folder.filePath("q.gif");
    // With one page the file takes the bare name. q_1, q_2 and q_4 to q_7 are removed.
    ASSERT_EQ(WriteReport(single, ReportFormat::Gif, target).Files, QStringList{target});
    QStringList visible = QDir(folder.path()).entryList(QDir::Files);
    EXPECT_EQ(visible, (QStringList{"q.gif", "q_3.gif", "q_8.gif"}));
    EXPECT_EQ(ReadFile(folder.filePath("q_3.gif")), "changed by the user");
    // And the other way: the one page of the last export gives way to seven.
    ASSERT_EQ(Write(ReportFormat::Gif, "q.gif").Files.size(), 7);
    visible = QDir(folder.path()).entryList(QDir::Files);
    EXPECT_FALSE(visible.contains("q.gif"));
    EXPECT_TRUE(visible.contains("q_8.gif"));
    EXPECT_EQ(visible.size(), 8);
    // Files() includes hidden entries, so a name beginning with ".report-" would be seen here.
    for (const QString& name : Files())
        EXPECT_FALSE(name.startsWith(".report-")) << name.toStdString();
}

// The cause of a failed write, as the system words it, for every format: past
// a file-size limit (a full disk fails the same way with its own words), and
// in a folder the user may not write to.
TEST_F(ReportOutputTest, EveryFailureNamesItsCause) {
    // RLIMIT_FSIZE caps the size of any file this process writes. Past it a write fails with
    // EFBIG, which the system words as "File too large".
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    for (const ReportFormatInfo& f : ReportFormats()) {
        rlimit small = saved;
        small.rlim_cur = 20000; // not a multiple of any buffer's size
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const ReportWriteResult r = Write(f.Format, QStringLiteral("Full.") + f.Extension);
        // The limit is restored right after the write and before any check, so the rest of the
        // test and gtest's own output are not limited.
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
        EXPECT_EQ(r.Outcome, ReportWriteResult::Failed) << f.Extension;
        EXPECT_TRUE(r.Error.startsWith(QStringLiteral("The report could not be written to ")))
            << r.Error.toStdString();
        EXPECT_TRUE(r.Error.contains(QLatin1String("File too large"))) << r.Error.toStdString();
        // A failed write leaves nothing behind, hidden files included.
        EXPECT_TRUE(Files().isEmpty()) << f.Extension << Files().join(' ').toStdString();
    }
}

TEST_F(ReportOutputTest, AFolderTheUserMayNotWriteToIsNamedAsTheCause) {
    // Root writes regardless of folder permissions, so the test cannot fail the way it should.
    if (::geteuid() == 0)
        GTEST_SKIP() << "a folder without write permission is writable for root";
    // With owner read and search only, the folder can be listed but no file can be created in it.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    for (const ReportFormat format : {ReportFormat::Html, ReportFormat::Jpeg, ReportFormat::Pdf}) {
        const ReportWriteResult r =
            Write(format, QStringLiteral("Locked.") + ReportFormatOf(format).Extension);
        EXPECT_EQ(r.Outcome, ReportWriteResult::Failed);
        EXPECT_TRUE(r.Error.contains(QLatin1String("Permission denied"))) << r.Error.toStdString();
    }
    // Write permission is given back so that QTemporaryDir can delete the folder.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
#endif

// Control characters in the project's texts reach neither format raw: they
// read as the command-line tool shows them.
TEST_F(ReportOutputTest, ControlCharactersAreShownEscaped) {
    // The explicit length keeps the bytes after the embedded NUL, which a plain C-string
    // constructor would cut off. The name holds ESC, a NUL and the UTF-8 form of U+009B.
    const QByteArray name("North\x1b[2J\0Wing\xc2\x9b", 17);
    fixture.Set(QStringLiteral("PROJECT_NAME_FIELD"), QString::fromUtf8(name));
    const QString shown = QStringLiteral("North\\x1B[2J\\x00Wing\\u009B");
    const QByteArray rtf = WriteAndRead(ReportFormat::Rtf, QStringLiteral("C.rtf"));
    const QByteArray html = WriteAndRead(ReportFormat::Html, QStringLiteral("C.html"));
    // Neither file may hold any of the raw bytes.
    for (const QByteArray* bytes : {&rtf, &html}) {
        EXPECT_FALSE(bytes->contains('\x1b'));
        EXPECT_FALSE(bytes->contains('\0'));
        EXPECT_FALSE(bytes->contains("\xc2\x9b"));
    }
    // Read back, both formats show the escaped text.
    EXPECT_TRUE(ReadRtf(rtf).Text.contains(shown));
    QTextDocument document;
    document.setHtml(QString::fromUtf8(html));
    EXPECT_TRUE(document.toPlainText().contains(shown));
}

TEST(ReportExportChoice, TheTypedExtensionWinsElseTheChoosersIsAdded) {
    // A known extension typed in any case picks the format and keeps the name; otherwise the
    // chooser's extension is appended. A bare trailing dot gets the extension without a second
    // dot, and a dot in a folder name or inside the name ("2.5 kW") is not taken as an extension.
    const struct {
        const char* Typed;
        ReportFormat Chooser;
        ReportFormat Format;
        const char* FileName;
    } cases[] = {
        {"/t/r.html", ReportFormat::Jpeg, ReportFormat::Html, "/t/r.html"},
        {"/t/r.HTM", ReportFormat::Pdf, ReportFormat::Html, "/t/r.HTM"},
        {"/t/r.jpeg", ReportFormat::Gif, ReportFormat::Jpeg, "/t/r.jpeg"},
        {"/t/r", ReportFormat::Tiff, ReportFormat::Tiff, "/t/r.tif"},
        {"/t/r.", ReportFormat::Pdf, ReportFormat::Pdf, "/t/r.pdf"},
        {"/t/Plant 2.5 kW", ReportFormat::Rtf, ReportFormat::Rtf, "/t/Plant 2.5 kW.rtf"},
        {"/t/r.docx", ReportFormat::Rtf, ReportFormat::Rtf, "/t/r.docx.rtf"},
        {"/t.v2/r", ReportFormat::Bmp, ReportFormat::Bmp, "/t.v2/r.bmp"},
    };
    for (const auto& c : cases) {
        const ReportExportChoice choice = ChooseReportExport(QLatin1String(c.Typed), c.Chooser);
        EXPECT_EQ(choice.Format, c.Format) << c.Typed;
        EXPECT_EQ(choice.FileName, QLatin1String(c.FileName)) << c.Typed;
    }
}

TEST(ReportFormats, NamesExtensionsAndResolution) {
    // Seven formats: PDF, RTF, HTML and four picture formats.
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
    // One page keeps the bare name. With 1001 pages, numbers have four digits and count from 1, so
    // index 8 is R_0009.gif.
    EXPECT_EQ(ReportPictureFileNames(QStringLiteral("/t/R.gif"), 1), QStringList{"/t/R.gif"});
    EXPECT_EQ(ReportPictureFileNames(QStringLiteral("/t/R.gif"), 1001)[8],
              QStringLiteral("/t/R_0009.gif"));
    EXPECT_EQ(ReportHtmlPictureFolder(QStringLiteral("/t/North Wing.html")),
              QStringLiteral("/t/North Wing_files"));
}

} // namespace

namespace {

// Runs pdftotext on the whole file, or on one page when Page is positive. Returns an empty string
// on a timeout, a failure or a missing tool.
QString PdfText(const QString& FileName, int Page = 0) {
    QProcess extract;
    QStringList arguments;
    if (Page > 0)
        arguments << QStringLiteral("-f") << QString::number(Page) << QStringLiteral("-l")
                  << QString::number(Page);
    extract.start(QStringLiteral("pdftotext"), arguments << FileName << QStringLiteral("-"));
    if (!extract.waitForFinished(30000) || extract.exitCode() != 0)
        return {};
    return QString::fromUtf8(extract.readAllStandardOutput());
}

// Reads the "Pages:" line printed by pdfinfo. Returns -1 when the tool fails or the line is
// missing.
int PdfPageCount(const QString& FileName) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {FileName});
    if (!info.waitForFinished(30000) || info.exitCode() != 0)
        return -1;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(QString::fromUtf8(info.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A long PDF is written in two halves on two threads and joined: the joined
// document reads page for page as the one written in one piece, its footers
// in order; a report cancelled or failing in either half leaves no file.
TEST(ReportOutputHalves, ALongPdfWrittenInTwoHalvesReadsAsOneWrittenWhole) {
    QTemporaryDir folder;
    // Five systems with the default options (all six charts ticked) give 1 + 5 × 4 = 21 pages.
    FixtureReport fixture(5);
    FillTypical(fixture);
    // Only PdfHalvesFrom changes between writes, and each call builds a new builder from the
    // fixture as it stands.
    const auto write = [&](const QString& Name, int HalvesFrom, const ReportProgress& Progress) {
        ReportBuilder builder(fixture.Sources(), ReportOptions(), QStringLiteral("6/5/2025"));
        ReportWriteOptions options;
        options.PdfHalvesFrom = HalvesFrom;
        return WriteReport(builder, ReportFormat::Pdf, folder.filePath(Name), Progress, options);
    };
    // whole.pdf is the reference that halves.pdf is compared against: page count, all the text,
    // then each page's footer.
    ASSERT_EQ(write(QStringLiteral("whole.pdf"), 1000, {}).Outcome, ReportWriteResult::Written);
    ASSERT_EQ(write(QStringLiteral("halves.pdf"), 2, {}).Outcome, ReportWriteResult::Written);
    const QString whole = folder.filePath(QStringLiteral("whole.pdf"));
    const QString halves = folder.filePath(QStringLiteral("halves.pdf"));
    const int pages = PdfPageCount(whole);
    ASSERT_GT(pages, 10) << "pdfinfo (poppler-utils) is needed";
    EXPECT_EQ(PdfPageCount(halves), pages);
    EXPECT_EQ(PdfText(halves), PdfText(whole));
    // PageText ends with a space that extraction may drop, so it is trimmed.
    for (int page = 1; page <= pages; ++page)
        EXPECT_TRUE(PdfText(halves, page).contains(ReportFooter::PageText(page, pages).trimmed()))
            << page;

    // Stopped while the second half is painted, or by a failing record in the
    // first or the second half.
    const auto stopAt = [](int Page) { return [Page](int Done, int) { return Done < Page; }; };
    // stopAt cancels once Page pages are done; pages − 2 falls while the second half is painted.
    EXPECT_EQ(write(QStringLiteral("cancelled.pdf"), 2, stopAt(pages - 2)).Outcome,
              ReportWriteResult::Cancelled);
    // Records 1 and 5 are the first and last systems, one in each half.
    for (int record : {1, 5}) {
        fixture.FailingRecords = {record};
        EXPECT_EQ(write(QStringLiteral("failed.pdf"), 2, {}).Outcome, ReportWriteResult::Failed)
            << record;
    }
    // Cancelled and failed writes leave no file, so only the two complete reports remain.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("halves.pdf"), QStringLiteral("whole.pdf")}));
}

} // namespace
