// The report's texts laid out once and drawn many times: a plant report writes
// the same captions, labels and footer on a thousand pages, and laying out a
// text (shaping it into glyphs) costs more than drawing it.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QString>

namespace ReportText {

// Draws Text in Font with its first baseline at Baseline: on one line when
// WrapWidth is 0, else wrapped into WrapWidth pixels and aligned in them as
// Align asks (lines of a text are broken at '\n' too). The pen gives the colour.
// FontId names Font among the caller's fonts, each with an id of its own.
void Draw(QPainter& Painter, const QFont& Font, int FontId, const QPointF& Baseline,
          const QString& Text, double WrapWidth = 0, Qt::Alignment Align = Qt::AlignLeft);

// Draw in Colour. The painter's pen is set to it only for a text drawn at
// once: a gathered text keeps its colour with it, and a PDF page records each
// change of pen. The pen is left as it was or a solid pen of Colour.
void Draw(QPainter& Painter, const QColor& Colour, const QFont& Font, int FontId,
          const QPointF& Baseline, const QString& Text, double WrapWidth = 0,
          Qt::Alignment Align = Qt::AlignLeft);

// The width of Text on one line in Font on Device, as
// QFontMetricsF::horizontalAdvance gives it, taken from the layout Draw uses:
// a text measured and then drawn is shaped once.
double Width(const QFont& Font, int FontId, QPaintDevice* Device, const QString& Text);

// A one-line Text's glyphs, their places from its top-left corner, its ascent
// and width as Draw takes them (which may be put together from the texts of
// its font laid out before), or Shaped anew: tests compare the two.
struct Placed {
    QList<quint32> Glyphs;
    QList<QPointF> Places;
    QList<QRawFont> Fonts; // one for each run of glyphs
    double Ascent = 0;
    double Width = 0;
    bool PutTogether = false; // from the steps learnt, not shaped
};
Placed Place(const QFont& Font, int FontId, QPaintDevice* Device, const QString& Text, bool Shaped);

// Gathers the glyphs drawn on Painter while it lives, by font and colour, and
// draws each gathering with one call when it ends. A PDF page records every
// drawing call as a text object of its own with its colour and font set anew,
// which a thousand-page report pays for in writing and in compressing; the
// glyphs and their places stay exactly as they were.
// The gathered texts are painted over whatever else is drawn meanwhile: a
// report page never covers a text. Texts drawn under a clip are drawn at
// once; texts under a turned painter (a chart's upright labels) are gathered
// with those turned alike.
class Gathering {
public:
    explicit Gathering(QPainter& Painter);
    ~Gathering();
    Gathering(const Gathering&) = delete;
    Gathering& operator=(const Gathering&) = delete;

    // Takes Runs placed from TopLeft in Colour, or answers false when they
    // are to be drawn now (Lined: a run has a line over, under or through it).
    bool Take(const QPainter& Painter, const QList<QGlyphRun>& Runs, bool Lined,
              const QPointF& TopLeft, const QColor& Colour);

private:
    struct Group {
        QRawFont Font;
        QColor Colour;
        QTransform Transform; // the painter's, without its move for a turned text
        QList<quint32> Glyphs;
        QList<QPointF> Places;
    };
    QPainter& m_painter;
    QTransform m_transform;
    Gathering* m_outer;
    bool m_active;
    QList<Group> m_groups;
    qsizetype m_lastGroup = 0; // the group that took the last text
};

// True when Painter writes to a vector file that keeps texts as texts (an SVG
// picture or a metafile): Draw hands those the string, not its glyphs, so the
// file stays small and its reader sets the text in its own copy of the font.
bool WritesTexts(const QPainter& Painter);

// The paint engine type of the report's metafile pictures.
inline constexpr QPaintEngine::Type MetafileEngineType = QPaintEngine::User;

// The ids of the chart painter's fonts start here, after the page's text styles.
inline constexpr int ChartFontIds = 16;

} // namespace ReportText
