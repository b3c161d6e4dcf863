// The report's charts painted with QPainter straight from the chart data the
// results run prepares: title, axes with their labelled ticks, grid, bars or the
// payback line, value labels and the legend, laid out for the place they fill.
// On a PDF they stay vectors; on a picture they are drawn once at its own
// resolution. No widget is involved, so the command-line tool draws them too.
#pragma once

#include "report/report_page.h"

#include <QPainter>
#include <QRectF>

namespace ReportChartPainter {

// Paints Chart into Place, a rectangle in the device pixels of Painter's device;
// texts keep their point sizes on every device. Nothing is painted for an
// empty chart.
void Paint(QPainter& Painter, const QRectF& Place, const ReportChartData& Chart);

// The chart's title as Paint writes it at its top; empty for an empty chart.
QString Title(const ReportChartData& Chart);

// The texts of the value labels as Paint writes them, in drawing order (for the
// tests, which cannot read a picture).
QStringList ValueLabels(const ReportChartData& Chart);

} // namespace ReportChartPainter
