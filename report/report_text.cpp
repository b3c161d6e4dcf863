#include "report/report_text.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QTextLayout>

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
};

LaidOut Layout(const QFont& Font, QPaintDevice* Device, QString Text, double WrapWidth,
               Qt::Alignment Align) {
    Text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(Text, Font, Device);
    QTextOption option;
    option.setWrapMode(WrapWidth > 0 ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    // Lines follow each other as QPainter::drawText spaces them: the font's
    // leading between two lines.
    const double leading = std::max(0.0, QFontMetricsF(Font, Device).leading());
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
        if (line.lineNumber() == 0)
            out.Ascent = line.ascent();
        QString words = Text.mid(line.textStart(), line.textLength());
        while (!words.isEmpty() && words.back().isSpace())
            words.chop(1);
        out.Lines.append({words, QPointF(x, y + line.ascent())});
        y += line.height();
    }
    layout.endLayout();
    out.Runs = layout.glyphRuns();
    return out;
}

// The texts laid out on devices of one resolution.
class Cache {
public:
    const LaidOut& Find(const QFont& Font, int FontId, QPaintDevice* Device, const QString& Text,
                        double WrapWidth, Qt::Alignment Align) {
        const int dpi = Device != nullptr ? Device->logicalDpiY() : 0;
        if (dpi != m_dpi || m_texts.size() > kMostRemembered) {
            m_texts.clear();
            m_dpi = dpi;
        }
        QString key;
        key.reserve(Text.size() + 8);
        key += QChar(static_cast<char16_t>(FontId));
        key += QChar(static_cast<char16_t>(Align.toInt()));
        key += QString::number(qRound(WrapWidth * 16));
        key += QLatin1Char('\x1f');
        key += Text;
        auto it = m_texts.find(key);
        if (it == m_texts.end())
            it = m_texts.insert(key, Layout(Font, Device, Text, WrapWidth, Align));
        return it.value();
    }

private:
    static constexpr qsizetype kMostRemembered = 50000;
    int m_dpi = -1;
    QHash<QString, LaidOut> m_texts;
};

} // namespace

bool ReportText::WritesTexts(const QPainter& Painter) {
    const QPaintEngine* engine = Painter.paintEngine();
    return engine != nullptr &&
           (engine->type() == QPaintEngine::SVG || engine->type() == MetafileEngineType);
}

void ReportText::Draw(QPainter& Painter, const QFont& Font, int FontId, const QPointF& Baseline,
                      const QString& Text, double WrapWidth, Qt::Alignment Align) {
    if (Text.isEmpty())
        return;
    thread_local Cache cache;
    const LaidOut& text = cache.Find(Font, FontId, Painter.device(), Text, WrapWidth, Align);
    const QPointF topLeft(Baseline.x(), Baseline.y() - text.Ascent);
    if (WritesTexts(Painter)) {
        Painter.setFont(Font);
        for (const auto& [line, at] : text.Lines)
            Painter.drawText(topLeft + at, line);
        return;
    }
    for (const QGlyphRun& run : text.Runs)
        Painter.drawGlyphRun(topLeft, run);
}
