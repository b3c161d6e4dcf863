// The report's texts laid out once and drawn many times: a plant report writes
// the same captions, labels and footer on a thousand pages, and laying out a
// text (shaping it into glyphs) costs more than drawing it.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPaintEngine>
#include <QPainter>
#include <QString>

namespace ReportText {

// Draws Text in Font with its first baseline at Baseline: on one line when
// WrapWidth is 0, else wrapped into WrapWidth pixels and aligned in them as
// Align asks (lines of a text are broken at '\n' too). The pen gives the colour.
// FontId names Font among the caller's fonts, each with an id of its own.
void Draw(QPainter& Painter, const QFont& Font, int FontId, const QPointF& Baseline,
          const QString& Text, double WrapWidth = 0, Qt::Alignment Align = Qt::AlignLeft);

// True when Painter writes to a vector file that keeps texts as texts (an SVG
// picture or a metafile): Draw hands those the string, not its glyphs, so the
// file stays small and its reader sets the text in its own copy of the font.
bool WritesTexts(const QPainter& Painter);

// The paint engine type of the report's metafile pictures.
inline constexpr QPaintEngine::Type MetafileEngineType = QPaintEngine::User;

// The ids of the chart painter's fonts start here, after the page's text styles.
inline constexpr int ChartFontIds = 16;

} // namespace ReportText
