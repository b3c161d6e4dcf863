#include "report/report_renderer.h"
#include "report/report_text.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

QFont TextFont(double PointSize, bool Bold) {
    QFont font(ReportRenderer::FontFamily());
    font.setPointSizeF(PointSize);
    font.setBold(Bold);
    return font;
}

QImage WhitePage() {
    QImage image(400, 300, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780); // 96 pixels per inch
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    return image;
}

// Texts in two fonts and colours over a fill, one wrapped, one turned upright
// under a moved painter and one cut by a clip, as a report page and its charts
// draw them.
void PaintTexts(QPainter& P) {
    const QFont normal = TextFont(8.5, false);
    const QFont bold = TextFont(10.5, true);
    P.fillRect(QRectF(10, 10, 200, 20), QColor(0xe6, 0xec, 0xf4));
    P.setPen(QColor(0x1f, 0x3a, 0x60));
    ReportText::Draw(P, bold, 1, QPointF(12, 25), QStringLiteral("Annual Energy Savings"));
    P.setPen(QColor(0x1a, 0x1a, 0x1a));
    ReportText::Draw(P, normal, 0, QPointF(12, 50), QStringLiteral("Cost per kWh: $ 0.100"));
    ReportText::Draw(P, bold, 1, QPointF(200, 50), QStringLiteral("1,234.5 kWh"));
    ReportText::Draw(
        P, normal, 0, QPointF(12, 70),
        QStringLiteral("DISCLAIMER: Software to be used for estimation purposes only."), 150,
        Qt::AlignRight);
    P.save();
    P.translate(330, 250);
    P.rotate(-90);
    ReportText::Draw(P, bold, 1, QPointF(0, 0), QStringLiteral("Power (kW)"));
    P.restore();
    // Turned alike at other places, and the other way.
    for (const double x : {250.0, 280.5, 311.3}) {
        P.save();
        P.translate(x, 150.7);
        P.rotate(-90);
        ReportText::Draw(P, normal, 0, QPointF(0, 3.2), QStringLiteral("11,803"));
        P.restore();
    }
    P.save();
    P.translate(380, 20);
    P.rotate(90);
    ReportText::Draw(P, normal, 0, QPointF(0, 0), QStringLiteral("Flow (%)"));
    P.restore();
    P.save();
    P.setClipRect(QRectF(12, 200, 40, 30));
    ReportText::Draw(P, normal, 0, QPointF(12, 220), QStringLiteral("cut at the clip's edge"));
    P.restore();
    ReportText::Draw(P, normal, 0, QPointF(12, 260), QStringLiteral("last"));
    // A colour of its own, whatever the pen: the gathered text keeps it.
    P.setPen(QColor(0xc0, 0x10, 0x10));
    ReportText::Draw(P, QColor(0x10, 0x60, 0x20), bold, 1, QPointF(200, 260),
                     QStringLiteral("in its own colour"));
}

bool HasColour(const QImage& Image, const QColor& Colour) {
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (Image.pixelColor(x, y) == Colour)
                return true;
    return false;
}

// Gathered texts are the same pixels as texts drawn one by one: the same
// glyphs in the same places and colours, the turned and the clipped ones too.
TEST(ReportText, GatheredTextsLookAsIfDrawnOneByOne) {
    QImage oneByOne = WhitePage();
    {
        QPainter p(&oneByOne);
        PaintTexts(p);
    }
    QImage gathered = WhitePage();
    {
        QPainter p(&gathered);
        ReportText::Gathering texts(p);
        PaintTexts(p);
    }
    ASSERT_NE(oneByOne, WhitePage());
    EXPECT_EQ(gathered, oneByOne);
    EXPECT_TRUE(HasColour(gathered, QColor(0x10, 0x60, 0x20)));
}

// A word of a PDF page and its box in points, as pdftotext finds it.
struct PdfWord {
    QString Text;
    double Box[4] = {};
    bool operator<(const PdfWord& O) const {
        return std::tie(Text, Box[0], Box[1]) < std::tie(O.Text, O.Box[0], O.Box[1]);
    }
};

std::vector<PdfWord> PdfWords(const QString& FileName) {
    QProcess extract;
    extract.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), FileName, QStringLiteral("-")});
    if (!extract.waitForFinished(30000) || extract.exitCode() != 0)
        return {};
    static const QRegularExpression word(
        QStringLiteral("xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" "
                       "yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    for (auto m = word.globalMatch(QString::fromUtf8(extract.readAllStandardOutput()));
         m.hasNext();) {
        const QRegularExpressionMatch w = m.next();
        PdfWord found{w.captured(5)};
        for (int i = 0; i < 4; ++i)
            found.Box[i] = w.captured(i + 1).toDouble();
        words.push_back(found);
    }
    std::sort(words.begin(), words.end());
    return words;
}

QString WritePdf(const QTemporaryDir& Folder, const QString& Name, bool Gathered) {
    const QString file = Folder.filePath(Name);
    QPdfWriter writer(file);
    writer.setResolution(96);
    QPainter p(&writer);
    if (Gathered) {
        ReportText::Gathering texts(p);
        PaintTexts(p);
    } else {
        PaintTexts(p);
    }
    return file;
}

// A PDF page gets the gathered texts in a unit and font size of its own, and
// the turned ones on turned axes: every word stands where it stands when the
// texts are drawn one by one, to a 64th of a pixel.
TEST(ReportText, GatheredTextsStandInTheirPlacesOnAPdfPage) {
    QTemporaryDir folder;
    const std::vector<PdfWord> oneByOne =
        PdfWords(WritePdf(folder, QStringLiteral("one.pdf"), false));
    ASSERT_GT(oneByOne.size(), 20u) << "pdftotext (poppler-utils) is needed";
    const std::vector<PdfWord> gathered =
        PdfWords(WritePdf(folder, QStringLiteral("gathered.pdf"), true));
    ASSERT_EQ(gathered.size(), oneByOne.size());
    const double tolerance = 72.0 / 96 / 64; // points
    for (std::size_t w = 0; w < gathered.size(); ++w) {
        EXPECT_EQ(gathered[w].Text, oneByOne[w].Text);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(gathered[w].Box[i], oneByOne[w].Box[i], tolerance)
                << oneByOne[w].Text.toStdString();
    }
}

// The width of a text comes from the layout it is drawn with and equals what
// the font's metrics measure, blanks at its ends and lines broken at '\n'
// included, so the report's alignment is the same as when measured apart.
TEST(ReportText, WidthIsTheFontMetricsAdvance) {
    QImage page = WhitePage();
    const QString texts[] = {QStringLiteral("Page 3 of 1001 "),
                             QStringLiteral("  leading blanks"),
                             QStringLiteral("$ 269,491"),
                             QStringLiteral("CO\u2082 Emissions (t/year)"),
                             QStringLiteral("AV Wa To office"),
                             QStringLiteral("two\nlines"),
                             QStringLiteral(" "),
                             QString()};
    int id = 0;
    for (double size : {6.5, 8.5, 18.0})
        for (bool bold : {false, true}) {
            const QFont font = TextFont(size, bold);
            const QFontMetricsF metrics(font, &page);
            for (const QString& t : texts)
                EXPECT_EQ(ReportText::Width(font, id, &page, t), metrics.horizontalAdvance(t))
                    << size << (bold ? " bold " : " ") << t.toStdString();
            ++id;
        }
}

// Report-like texts: captions, numbers, pages and kerned pairs ("AV", "Wa",
// "To", "r.", "y,"), in an order of their own for each seed.
QStringList ReportLikeTexts(int Count, unsigned Seed) {
    const QString forms[] = {QStringLiteral("$ %1"),
                             QStringLiteral("%1 kWh"),
                             QStringLiteral("Page %2 of 1001 "),
                             QStringLiteral("System %2"),
                             QStringLiteral("%1 Ton(s)"),
                             QStringLiteral("(%1 %)"),
                             QStringLiteral("-%1"),
                             QStringLiteral("AV Wa To %2 Yr. y,%1"),
                             QStringLiteral("%2/%2 :%1"),
                             QStringLiteral("Annual Energy Usage: System %2")};
    QStringList texts;
    unsigned state = Seed;
    const auto next = [&state] { return state = state * 1103515245u + 12345u; };
    for (int i = 0; i < Count; ++i) {
        const QString number =
            QLocale(QLocale::English).toString((next() % 10000000) / 100.0, 'f', 2);
        QString text = forms[next() % std::size(forms)];
        texts.append(text.replace(QStringLiteral("%1"), number)
                         .replace(QStringLiteral("%2"), QString::number(next() % 1000)));
    }
    return texts;
}

// A one-line text put together from the pairs its font taught stands glyph
// for glyph where shaping puts it, kerned pairs included, in every report
// font and on the screen's and the PDF's resolution; a font that substitutes
// glyphs (joins "ffi" into one) is always shaped.
TEST(ReportText, TextsPutTogetherFromLearntPairsStandWhereShapingPutsThem) {
    QTemporaryDir folder;
    QPdfWriter pdf(folder.filePath(QStringLiteral("p.pdf")));
    pdf.setResolution(1200);
    QImage screen = WhitePage();
    const QStringList taught = ReportLikeTexts(400, 1);
    const QStringList asked = ReportLikeTexts(400, 2);
    for (QPaintDevice* device :
         {static_cast<QPaintDevice*>(&screen), static_cast<QPaintDevice*>(&pdf)}) {
        int id = 100;
        for (double size : {6.5, 8.5, 10.5, 18.0})
            for (bool bold : {false, true}) {
                const QFont font = TextFont(size, bold);
                for (const QString& t : taught)
                    ReportText::Width(font, id, device, t);
                int putTogether = 0;
                for (const QString& t : asked) {
                    const ReportText::Placed drawn = ReportText::Place(font, id, device, t, false);
                    const ReportText::Placed shaped = ReportText::Place(font, id, device, t, true);
                    putTogether += drawn.PutTogether ? 1 : 0;
                    const std::string what =
                        std::to_string(size) + (bold ? " bold: " : ": ") + t.toStdString();
                    EXPECT_EQ(drawn.Glyphs, shaped.Glyphs) << what;
                    EXPECT_EQ(drawn.Places, shaped.Places) << what;
                    EXPECT_EQ(drawn.Fonts, shaped.Fonts) << what;
                    EXPECT_EQ(drawn.Ascent, shaped.Ascent) << what;
                    EXPECT_EQ(drawn.Width, shaped.Width) << what;
                }
                // Most are put together once the pairs are known.
                EXPECT_GT(putTogether, asked.size() / 2) << size << (bold ? " bold" : "");
                ++id;
            }
    }

    QFont joining(QStringLiteral("DejaVu Sans"));
    joining.setPointSizeF(10);
    if (QFontInfo(joining).family() != QStringLiteral("DejaVu Sans"))
        GTEST_SKIP() << "DejaVu Sans (a font with ligatures) is not installed";
    // Its numbers too ("12 12" after "12 34" and "34 12"): the font is not
    // one whose pairs tell all.
    for (const char* t : {"office", "fit", "fluff 12", "12 34", "34 12", "12 12"}) {
        const QString text = QString::fromLatin1(t);
        const ReportText::Placed drawn = ReportText::Place(joining, 200, &pdf, text, false);
        EXPECT_FALSE(drawn.PutTogether) << t;
        EXPECT_EQ(drawn.Glyphs, ReportText::Place(joining, 200, &pdf, text, true).Glyphs) << t;
    }
}

} // namespace
