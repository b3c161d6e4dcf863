/*
 * Tests that ReportMetafile records what a QPainter draws in a form a metafile reader accepts.
 * Read walks the bytes as a sequence of typed, sized records, checks the header's signature, byte
 * count, record count and handle table, then replays pen, brush and font creation and selection,
 * so each polygon, polyline and text takes the colours and escapement in force when it was
 * written. The first test paints known shapes and texts through a transform and compares their
 * positions, colours and advances. The second paints report charts and checks that their texts are
 * present and that everything stays inside the frame.
 */
#include "report/report_chart_painter.h"
#include "report/report_metafile.h"
#include "tests/report/report_fixture.h"

#include <QPainter>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <type_traits>
#include <variant>

namespace {

// What a reader of the metafile finds in it.
struct Record {
    quint32 Type = 0;
    // Offsets into Body are therefore 8 less than offsets from the record's start.
    QByteArray Body; // after the type and size
};

struct Text {
    QString Characters;
    QPoint At;
    // A painter turned by -90 degrees yields 900 here.
    qint32 Escapement = 0; // of the font selected when it was written
    qint32 Advance = 0;    // the sum of its character advances
};

struct Shape {
    quint32 Type = 0;
    QPolygon Points;
    quint32 Brush = 0; // the selected objects' colours, or ~0 for a stock object
    quint32 Pen = 0;
};

struct Metafile {
    QString Error; // empty when the file reads as one
    QRect Frame;   // in hundredths of a millimetre
    QList<Text> Texts;
    QList<Shape> Shapes;
    // Counts of type 33 and type 34 records; both tests require them to be equal.
    int Saves = 0;
    int Restores = 0;
};

Metafile Failed(const QString& Why) {
    Metafile m;
    m.Error = Why;
    return m;
}

// All three read little-endian values at byte offset At of B.
quint32 U32(const QByteArray& B, qsizetype At) {
    return qFromLittleEndian<quint32>(B.constData() + At);
}
qint32 I32(const QByteArray& B, qsizetype At) {
    return qFromLittleEndian<qint32>(B.constData() + At);
}
qint16 I16(const QByteArray& B, qsizetype At) {
    return qFromLittleEndian<qint16>(B.constData() + At);
}

// Reads the records as a word processor walks them: sizes, the header's count
// of bytes, records and handles, objects created before they are selected.
Metafile Read(const QByteArray& Data) {
    Metafile m;
    std::vector<Record> records;
    for (qsizetype at = 0; at < Data.size();) {
        // Fewer than 8 bytes left cannot hold a record's type and size.
        if (Data.size() - at < 8)
            return Failed(QStringLiteral("a record is cut short"));
        const quint32 size = U32(Data, at + 4);
        // A size below 8, not a multiple of 4, or running past the data stops the read; e.g. a
        // 12-byte record at offset 100 of 108 bytes fails.
        if (size < 8 || size % 4 != 0 || at + size > Data.size())
            return Failed(QStringLiteral("a record's size is %1").arg(size));
        records.push_back({U32(Data, at), Data.mid(at + 8, size - 8)});
        at += size;
    }
    // The first record must be of type 1, the one whose body is read as the header, and the last
    // of type 14.
    if (records.empty() || records.front().Type != 1 || records.back().Type != 14)
        return Failed(QStringLiteral("no header or no end"));
    const QByteArray& header = records.front().Body;
    if (U32(header, 32) != 0x464D4520)
        return Failed(QStringLiteral("no signature"));
    // The header's byte count must equal the whole file's size.
    if (U32(header, 40) != static_cast<quint32>(Data.size()))
        return Failed(QStringLiteral("the header's size is not the file's"));
    if (U32(header, 44) != records.size())
        return Failed(QStringLiteral("the header's record count is wrong"));
    // Every created object's handle must be nonzero and below this count.
    const quint32 handles = qFromLittleEndian<quint16>(header.constData() + 48);
    m.Frame =
        QRect(QPoint(I32(header, 16), I32(header, 20)), QPoint(I32(header, 24), I32(header, 28)));

    std::map<quint32, quint32> pens; // handle: colour
    std::map<quint32, quint32> brushes;
    std::map<quint32, qint32> escapements;
    // ~0 stands for a stock object, or for none selected since the last restore.
    quint32 pen = ~0U;
    quint32 brush = ~0U;
    qint32 escapement = 0;
    for (const Record& r : records) {
        switch (r.Type) {
        case 38: // pen
        case 39: // brush
        case 82: // font
            // Handle 0 and handles at or above the header's count are refused.
            if (U32(r.Body, 0) == 0 || U32(r.Body, 0) >= handles)
                return Failed(QStringLiteral("handle %1 outside the table").arg(U32(r.Body, 0)));
            if (r.Type == 82)
                escapements[U32(r.Body, 0)] = I32(r.Body, 12);
            else if (r.Type == 38)
                pens[U32(r.Body, 0)] = U32(r.Body, 16);
            else
                brushes[U32(r.Body, 0)] = U32(r.Body, 8);
            break;
        case 37: { // select
            const quint32 h = U32(r.Body, 0);
            // A handle with the high bit set is a stock object: 0x80000008 resets the pen, any
            // other value resets the brush.
            if (h & 0x80000000U) {
                (h == 0x80000008U ? pen : brush) = ~0U;
            } else if (escapements.count(h) != 0) {
                escapement = escapements[h];
            } else if (pens.count(h) != 0) {
                pen = pens[h];
            } else if (brushes.count(h) != 0) {
                brush = brushes[h];
            } else {
                // Selecting a handle that no earlier record created fails the read.
                return Failed(QStringLiteral("handle %1 selected before it was made").arg(h));
            }
            break;
        }
        case 33:
            ++m.Saves;
            break;
        case 34:
            ++m.Restores;
            // A restore drops the selected pen and brush but keeps the escapement.
            pen = brush = ~0U;
            break;
        case 84: { // text
            Text t;
            t.At = QPoint(I32(r.Body, 28), I32(r.Body, 32));
            const quint32 chars = U32(r.Body, 36);
            // Both offsets are stored from the record's start, hence the 8 taken off to index
            // Body.
            const quint32 string = U32(r.Body, 40) - 8;
            const quint32 advances = U32(r.Body, 64) - 8;
            for (quint32 i = 0; i < chars; ++i) {
                t.Characters +=
                    QChar(qFromLittleEndian<quint16>(r.Body.constData() + string + 2 * i));
                // The per-character advances are summed into one width to compare with the font
                // metrics.
                t.Advance += I32(r.Body, advances + 4 * i);
            }
            t.Escapement = escapement;
            m.Texts.append(t);
            break;
        }
        case 86:   // polygon
        case 87: { // polyline
            // Each shape takes the brush and pen selected when it was written.
            Shape s{r.Type, {}, brush, pen};
            const quint32 count = U32(r.Body, 16);
            for (quint32 i = 0; i < count; ++i)
                s.Points << QPoint(I16(r.Body, 20 + 4 * i), I16(r.Body, 22 + 4 * i));
            m.Shapes.append(s);
            break;
        }
        default:
            break;
        }
    }
    return m;
}

constexpr double kMmPerInch = 25.4;

int Twips(double Mm) {
    return qRound(Mm / kMmPerInch * ReportMetafile::Dpi);
}

// Shapes land where the painter put them, through its transform, in the
// colours of its brush and pen; texts keep their characters and are turned
// with the painter.
TEST(ReportMetafile, RecordsShapesAndTextsWhereThePainterPutThem) {
    ReportMetafile picture(QSizeF(100, 50));
    EXPECT_EQ(picture.Size(), QSize(Twips(100), Twips(50)));
    EXPECT_EQ(picture.logicalDpiX(), ReportMetafile::Dpi);
    {
        QPainter p(&picture);
        p.translate(1000, 500);
        p.fillRect(QRectF(0, 0, 300, 200), QColor(0x11, 0x22, 0x33));
        p.setPen(QPen(QColor(0x44, 0x55, 0x66), 20));
        p.drawLine(QPointF(0, 0), QPointF(400, 100));
        p.setFont(QFont(QStringLiteral("Liberation Sans"), 10));
        p.drawText(QPointF(50, 60), QStringLiteral("Flow (%) \u00b1 Z\u00fcrich"));
        p.rotate(-90);
        p.drawText(QPointF(0, 0), QStringLiteral("Up"));
        p.setClipRect(QRectF(0, 0, 10, 10));
        p.setClipping(false);
    }
    const Metafile m = Read(picture.Data());
    ASSERT_TRUE(m.Error.isEmpty()) << m.Error.toStdString();
    // The frame is in hundredths of a millimetre, so 100 by 50 mm gives 10000 by 5000.
    EXPECT_EQ(m.Frame, QRect(QPoint(0, 0), QPoint(10000, 5000)));

    ASSERT_EQ(m.Shapes.size(), 2);
    EXPECT_EQ(m.Shapes[0].Type, 86u);
    // The translation moves the 300 × 200 rectangle from the origin to 1000..1300 by 500..700.
    EXPECT_EQ(m.Shapes[0].Points, QPolygon({{1000, 500}, {1300, 500}, {1300, 700}, {1000, 700}}));
    // Colours are stored with red in the low byte: 0x11, 0x22, 0x33 becomes 0x332211.
    EXPECT_EQ(m.Shapes[0].Brush, 0x332211u); // red in the low byte
    // fillRect leaves no pen selected, so the polygon reads ~0 for it.
    EXPECT_EQ(m.Shapes[0].Pen, ~0U);
    EXPECT_EQ(m.Shapes[1].Type, 87u);
    EXPECT_EQ(m.Shapes[1].Points, QPolygon({{1000, 500}, {1400, 600}}));
    EXPECT_EQ(m.Shapes[1].Pen, 0x665544u);

    ASSERT_EQ(m.Texts.size(), 2);
    EXPECT_EQ(m.Texts[0].Characters, QStringLiteral("Flow (%) \u00b1 Z\u00fcrich"));
    // The anchor (50, 60) plus the translation (1000, 500).
    EXPECT_EQ(m.Texts[0].At, QPoint(1050, 560));
    EXPECT_EQ(m.Texts[0].Escapement, 0);
    // As wide as this program measures it, so the reader keeps the layout.
    QFont font(QStringLiteral("Liberation Sans"), 10);
    EXPECT_NEAR(m.Texts[0].Advance,
                QFontMetricsF(font, &picture).horizontalAdvance(m.Texts[0].Characters), 3);
    EXPECT_EQ(m.Texts[1].Characters, QStringLiteral("Up"));
    EXPECT_EQ(m.Texts[1].At, QPoint(1000, 500));
    // After rotate(-90) the second text carries an escapement of 900.
    EXPECT_EQ(m.Texts[1].Escapement, 900);
    // Clipping on and off must add no shape, since exactly two are expected above.
    EXPECT_EQ(m.Saves, m.Restores);
}

// Every report chart as a metafile: the reader finds its title, axis titles
// and value labels as texts (the value axis's title turned upright), and
// nothing outside the picture's frame.
TEST(ReportMetafile, EveryChartKeepsItsTextsInsideItsFrame) {
    FixtureReport source(1);
    QString error;
    ASSERT_TRUE(source.MoveTo(1, error));
    for (ReportChart chart :
         {ReportChart::SystemPayback, ReportChart::DutyCycle, ReportChart::PowerRequired,
          ReportChart::EnergyUsage, ReportChart::Co2Emissions, ReportChart::EnergySavings,
          ReportChart::ProjectPayback}) {
        SCOPED_TRACE(static_cast<int>(chart));
        ReportChartData data;
        ASSERT_TRUE(source.ChartOf(chart, data));
        ReportMetafile picture(QSizeF(196, 108));
        {
            QPainter p(&picture);
            // The chart fills the whole picture, in the metafile's own device units.
            ReportChartPainter::Paint(p, QRectF(QPointF(0, 0), QSizeF(picture.Size())), data);
        }
        const Metafile m = Read(picture.Data());
        ASSERT_TRUE(m.Error.isEmpty()) << m.Error.toStdString();
        EXPECT_EQ(m.Saves, m.Restores);

        QStringList texts;
        for (const Text& t : m.Texts)
            texts << t.Characters;
        EXPECT_TRUE(texts.contains(ReportChartPainter::Title(data)));
        for (const QString& label : ReportChartPainter::ValueLabels(data))
            EXPECT_TRUE(texts.contains(label)) << label.toStdString();
        // Every chart alternative has a Left axis title; an empty variant yields an empty string.
        const std::string yTitle = std::visit(
            [](const auto& c) -> std::string {
                if constexpr (std::is_same_v<std::decay_t<decltype(c)>, std::monostate>)
                    return {};
                else
                    return c.Left.Title;
            },
            data);
        const auto upright = std::find_if(m.Texts.begin(), m.Texts.end(), [&](const Text& t) {
            return t.Characters == QString::fromStdString(yTitle);
        });
        ASSERT_NE(upright, m.Texts.end()) << yTitle;
        // The value axis's title must be written turned upright.
        EXPECT_EQ(upright->Escapement, 900);

        const QRect frame(QPoint(0, 0), picture.Size());
        for (const Shape& s : m.Shapes)
            EXPECT_TRUE(frame.contains(s.Points.boundingRect()));
        for (const Text& t : m.Texts)
            EXPECT_TRUE(frame.contains(t.At)) << t.Characters.toStdString();
    }
}

} // namespace
