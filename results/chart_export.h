// Charts out of the window: onto any painter (a printer page, the report, an
// SVG file) as vectors, into PNG pictures and onto the clipboard.
#pragma once

#include "app/result_charts.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QChart;
class QPainter;
class QPrinter;
class QWidget;

// The size charts are laid out at for pictures and pages: text sizes stay
// those of the window while the whole scales to the target.
inline constexpr QSizeF ChartPictureSize(960, 600);

// Lays the chart out at Layout size and paints it into Target. The chart keeps
// its own size on screen afterwards.
void RenderChart(QChart& Chart, QPainter& Painter, const QRectF& Target,
                 const QSizeF& Layout = ChartPictureSize);

// A picture of the chart at Layout size times Scale (2 for a sharp copy).
QImage ChartImage(QChart& Chart, const QSizeF& Layout = ChartPictureSize, qreal Scale = 2);

// False when the file cannot be written.
bool SaveChartPng(QChart& Chart, const QString& FileName);
bool SaveChartSvg(QChart& Chart, const QString& FileName, const QString& Title);

// The chart on the clipboard as a picture and as SVG.
void CopyChart(QChart& Chart);

// Asks for the printer and prints the chart on one landscape page; nothing
// when the user cancels.
void PrintChart(QChart& Chart, QWidget* Parent);
// Prints the chart on one landscape page of Printer, filling the page.
void PrintChartOn(QChart& Chart, QPrinter& Printer);
// The same for charts that stand side by side: one landscape page, the
// charts left to right, each as wide as its share.
void PrintCharts(const QList<QChart*>& Charts, QWidget* Parent);
void PrintChartsOn(const QList<QChart*>& Charts, QPrinter& Printer);
