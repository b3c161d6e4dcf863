// Paints report pages with QPainter: one routine for the preview, the printer,
// the PDF and the page pictures, so they all show the same report. The painter
// works in the device's pixels with the page's top-left corner at the origin.
#pragma once

#include "report/report_page.h"

#include <QPaintDevice>
#include <QPainter>

namespace ReportRenderer {

// The report's font family; metric-compatible with the face the layout was made for.
QString FontFamily();

// Paints Page on a device DotsPerInch pixels per inch (the device's logical DPI).
void Paint(QPainter& Painter, const ReportPage& Page);

// How far down the page the bands reach, in mm from the top edge, as Paint
// lays them out on Device; a page fits when this stays above the footer.
double ContentBottomMm(const ReportPage& Page, QPaintDevice& Device);

// The top of the footer in mm from the top edge.
double FooterTopMm();

} // namespace ReportRenderer
