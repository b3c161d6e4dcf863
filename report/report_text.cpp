#include "report/report_text.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// What a text looks like once laid out: its glyphs placed from the top-left
// corner, and the first line's ascent to put it on its baseline.
struct LaidOut {
    QList<QGlyphRun> Runs;
    double Ascent = 0;
    // Each line's text and the left end of its baseline, for the devices that
    // write texts as texts.
    QList<std::pair<QString, QPointF>> Lines;
    // The advance of a text on one line, as QFontMetricsF::horizontalAdvance
    // measures it: the sum of its glyphs' advances, blanks at its ends included.
    double Width = 0;
};

LaidOut Layout(const QFont& Font, QPaintDevice* Device, QString Text, double WrapWidth,
               Qt::Alignment Align, double Leading) {
    Text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(Text, Font, Device);
    QTextOption option;
    option.setWrapMode(WrapWidth > 0 ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    // Lines follow each other as QPainter::drawText spaces them: the font's
    // leading between two lines.
    const double leading = std::max(0.0, Leading);
    double y = -leading;
    LaidOut out;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(WrapWidth > 0 ? WrapWidth : 1e6);
        y += leading;
        double x = 0;
        if (WrapWidth > 0 && (Align & Qt::AlignRight))
            x = WrapWidth - line.naturalTextWidth();
        else if (WrapWidth > 0 && (Align & Qt::AlignHCenter))
            x = (WrapWidth - line.naturalTextWidth()) / 2;
        line.setPosition(QPointF(x, y));
        if (line.lineNumber() == 0) {
            out.Ascent = line.ascent();
            out.Width = line.horizontalAdvance();
        }
        QString words = Text.mid(line.textStart(), line.textLength());
        while (!words.isEmpty() && words.back().isSpace())
            words.chop(1);
        out.Lines.append({words, QPointF(x, y + line.ascent())});
        y += line.height();
    }
    layout.endLayout();
    // Line by line: the layout's own list merges the lines' runs by font
    // through a table, which a one-line text does not need.
    for (int i = 0; i < layout.lineCount(); ++i)
        out.Runs += layout.lineAt(i).glyphRuns();
    return out;
}

// The texts laid out on devices of one resolution.
class Cache {
public:
    const LaidOut& Find(const QFont& Font, int FontId, QPaintDevice* Device, const QString& Text,
                        double WrapWidth, Qt::Alignment Align) {
        const int dpi = Device != nullptr ? Device->logicalDpiY() : 0;
        if (dpi != m_dpi || m_texts.size() > kMostRemembered) {
            m_last = nullptr;
            m_texts.clear();
            m_leading.clear();
            m_dpi = dpi;
        }
        Key key{Text, FontId, Align.toInt(), qRound(WrapWidth * 16)};
        // A text is mostly measured and then drawn at once.
        if (m_last != nullptr && key == m_lastKey)
            return *m_last;
        auto it = m_texts.find(key);
        if (it == m_texts.end()) {
            auto leading = m_leading.constFind(FontId);
            if (leading == m_leading.cend())
                leading = m_leading.insert(FontId, QFontMetricsF(Font, Device).leading());
            it = m_texts.insert(key, Layout(Font, Device, Text, WrapWidth, Align, *leading));
        }
        m_last = &it.value(); // the table's values move only when it grows
        m_lastKey = std::move(key);
        return *m_last;
    }

private:
    static constexpr qsizetype kMostRemembered = 50000;
    struct Key {
        QString Text;
        int FontId;
        unsigned Align;
        int Wrap; // sixteenths of a pixel
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& K, size_t Seed) {
        return qHashMulti(Seed, K.Text, K.FontId, K.Align, K.Wrap);
    }

    int m_dpi = -1;
    QHash<Key, LaidOut> m_texts;
    QHash<int, double> m_leading; // by font id
    Key m_lastKey;
    const LaidOut* m_last = nullptr;
};

thread_local Cache t_cache;

thread_local ReportText::Gathering* t_gathering = nullptr;

// A PDF page places each glyph by the step from the one before, written as a
// decimal number of nine digits unless it is whole. Glyph places are kept in
// 64ths of a pixel (truncated), so drawn in units of a 64th of a pixel with a
// font 64 times the size they are the same places written in three or four
// digits: a third fewer bytes of page to write and to compress.
constexpr double kPdfUnitsPerPixel = 64;
const QTransform kFromPdfUnits =
    QTransform::fromScale(1 / kPdfUnitsPerPixel, 1 / kPdfUnitsPerPixel);

// The fonts of a report's texts at kPdfUnitsPerPixel times their size.
QRawFont InPdfUnits(const QRawFont& Font) {
    thread_local QList<std::pair<QRawFont, QRawFont>> scaled;
    for (const auto& [font, large] : scaled)
        if (font == Font)
            return large;
    QRawFont large = Font;
    large.setPixelSize(Font.pixelSize() * kPdfUnitsPerPixel);
    scaled.append({Font, large});
    return large;
}

// Sets Run's font and Places to PDF units; leaves them as they are when the
// font cannot be had at that size.
void InPdfUnits(QGlyphRun& Run, QList<QPointF>& Places) {
    const QRawFont large = InPdfUnits(Run.rawFont());
    if (!large.isValid())
        return;
    Run.setRawFont(large);
    for (QPointF& at : Places)
        at =
            QPointF(std::trunc(at.x() * kPdfUnitsPerPixel), std::trunc(at.y() * kPdfUnitsPerPixel));
}

// Draws Text in Colour, or in the pen's colour when Colour is null.
void DrawInColour(QPainter& Painter, const QColor* Colour, const QFont& Font, int FontId,
                  const QPointF& Baseline, const QString& Text, double WrapWidth,
                  Qt::Alignment Align) {
    if (Text.isEmpty())
        return;
    const LaidOut& text = t_cache.Find(Font, FontId, Painter.device(), Text, WrapWidth, Align);
    const QPointF topLeft(Baseline.x(), Baseline.y() - text.Ascent);
    if (t_gathering != nullptr && !ReportText::WritesTexts(Painter) &&
        t_gathering->Take(Painter, text.Runs, topLeft,
                          Colour != nullptr ? *Colour : Painter.pen().color()))
        return;
    if (Colour != nullptr &&
        (Painter.pen().color() != *Colour || Painter.pen().style() != Qt::SolidLine))
        Painter.setPen(*Colour);
    if (ReportText::WritesTexts(Painter)) {
        Painter.setFont(Font);
        for (const auto& [line, at] : text.Lines)
            Painter.drawText(topLeft + at, line);
        return;
    }
    for (const QGlyphRun& run : text.Runs)
        Painter.drawGlyphRun(topLeft, run);
}

} // namespace

ReportText::Gathering::Gathering(QPainter& Painter)
    : m_painter(Painter), m_transform(Painter.worldTransform()), m_outer(t_gathering),
      m_active(Painter.isActive() && !WritesTexts(Painter)) {
    t_gathering = this;
}

ReportText::Gathering::~Gathering() {
    t_gathering = m_outer;
    if (m_groups.isEmpty())
        return;
    m_painter.save();
    m_painter.setClipping(false);
    const QPaintEngine* engine = m_painter.paintEngine();
    const bool pdf = engine != nullptr && engine->type() == QPaintEngine::Pdf;
    for (Group& g : m_groups) {
        QGlyphRun run;
        run.setRawFont(g.Font);
        if (pdf)
            InPdfUnits(run, g.Places);
        run.setGlyphIndexes(g.Glyphs);
        run.setPositions(g.Places);
        // The painter writes a change of transform into the page even when it
        // is the same one.
        const QTransform transform =
            run.rawFont() == g.Font ? g.Transform : kFromPdfUnits * g.Transform;
        if (m_painter.worldTransform() != transform)
            m_painter.setWorldTransform(transform);
        m_painter.setPen(g.Colour);
        m_painter.drawGlyphRun(QPointF(0, 0), run);
    }
    m_painter.restore();
}

bool ReportText::Gathering::Take(const QPainter& Painter, const QList<QGlyphRun>& Runs,
                                 const QPointF& TopLeft, const QColor& Colour) {
    if (!m_active || &Painter != &m_painter || Painter.hasClipping() || Painter.opacity() < 1)
        return false;
    // Texts drawn under the page's transform keep their places as they are;
    // a turned text (a chart's upright label) joins the texts turned alike,
    // its places carried to their turned axes.
    const QTransform& world = Painter.worldTransform();
    QTransform transform = m_transform;
    QTransform toGroup;
    const bool turned = world != m_transform;
    if (turned) {
        if (!world.isAffine() || !world.isInvertible())
            return false;
        transform = QTransform(world.m11(), world.m12(), world.m21(), world.m22(), 0, 0);
        toGroup = world * transform.inverted();
    }
    for (const QGlyphRun& run : Runs) {
        if (run.overline() || run.underline() || run.strikeOut())
            return false;
    }
    for (const QGlyphRun& run : Runs) {
        const QRawFont font = run.rawFont();
        auto group = std::find_if(m_groups.begin(), m_groups.end(), [&](const Group& g) {
            return g.Colour == Colour && g.Font == font && g.Transform == transform;
        });
        if (group == m_groups.end())
            group = m_groups.insert(m_groups.end(), Group{font, Colour, transform, {}, {}});
        group->Glyphs.append(run.glyphIndexes());
        const QList<QPointF> places = run.positions();
        const qsizetype first = group->Places.size();
        group->Places.resize(first + places.size());
        QPointF* to = group->Places.data() + first;
        for (const QPointF& at : places)
            *to++ = turned ? toGroup.map(TopLeft + at) : TopLeft + at;
    }
    return true;
}

double ReportText::Width(const QFont& Font, int FontId, QPaintDevice* Device, const QString& Text) {
    if (Text.isEmpty())
        return 0;
    // Lines broken at '\n' are measured as QFontMetricsF measures them.
    if (Text.contains(QLatin1Char('\n')))
        return QFontMetricsF(Font, Device).horizontalAdvance(Text);
    return t_cache.Find(Font, FontId, Device, Text, 0, Qt::AlignLeft).Width;
}

bool ReportText::WritesTexts(const QPainter& Painter) {
    const QPaintEngine* engine = Painter.paintEngine();
    return engine != nullptr &&
           (engine->type() == QPaintEngine::SVG || engine->type() == MetafileEngineType);
}

void ReportText::Draw(QPainter& Painter, const QFont& Font, int FontId, const QPointF& Baseline,
                      const QString& Text, double WrapWidth, Qt::Alignment Align) {
    DrawInColour(Painter, nullptr, Font, FontId, Baseline, Text, WrapWidth, Align);
}

void ReportText::Draw(QPainter& Painter, const QColor& Colour, const QFont& Font, int FontId,
                      const QPointF& Baseline, const QString& Text, double WrapWidth,
                      Qt::Alignment Align) {
    DrawInColour(Painter, &Colour, Font, FontId, Baseline, Text, WrapWidth, Align);
}
