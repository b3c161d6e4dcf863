// One page of the report as data: bands of blocks from the top of the page, each
// block a heading over a table, a text or a chart. The painter, the HTML
// and the RTF writers all read the same pages; none of them knows where a value
// came from. Lengths are millimetres.
#pragma once

#include "app/result_charts.h"
#include "report/report_options.h"

#include <QList>
#include <QString>

#include <variant>

enum class ReportTextStyle { Normal, Bold, Heading, Title, Small };

struct ReportCell {
    QString Text;
    ReportTextStyle Style = ReportTextStyle::Normal;
    Qt::Alignment Align = Qt::AlignLeft;
};

// Only the rows that are shown: a hidden row is never added, so it leaves no gap.
// A row of one cell in a table of more columns spans the whole width.
struct ReportTable {
    QString Caption; // group heading above the table
    QList<double> ColumnsMm;
    QList<QList<ReportCell>> Rows;
    int HeaderRows = 0; // leading rows drawn as column headings
};

// A chart as numbers and texts: every output paints it at the size of its place.
using ReportChartData =
    std::variant<std::monostate, BarChartData, PaybackChartData, CashFlowChartData>;

struct ReportBlock {
    QString Name;       // the template object it stands for ("FRAME1", "COMPANY_INFO_FIELD")
    double LeftMm = 0;  // from the left margin
    double WidthMm = 0; // 0: to the right margin
    QString Heading;
    bool Framed = false;
    QList<ReportTable> Tables; // stacked, each under its caption
    QString Text;              // lines of text, when there is no table
    ReportTextStyle TextStyle = ReportTextStyle::Normal;
    // A chart place: the chart, when there is one for this page's system.
    bool IsPicture = false;
    ReportChart Chart = ReportChart::SystemPayback;
    bool HasPicture = false;
    ReportChartData ChartData;
    double PictureHeightMm = 0;
};

// Blocks side by side; a band is as tall as its tallest block.
struct ReportBand {
    QList<ReportBlock> Blocks;
    double GapBeforeMm = 3;
};

struct ReportPage {
    ReportPageKind Kind = ReportPageKind::Summary;
    int Record = 1; // the system pass, 1.. in tree order
    int Number = 1;
    int Count = 1;
    QList<ReportBand> Bands;
};

// The page geometry: US Letter with 10 mm margins on every side.
namespace ReportGeometry {
inline constexpr double PageWidthMm = 215.9;
inline constexpr double PageHeightMm = 279.4;
inline constexpr double MarginMm = 10.0;
inline constexpr double ContentWidthMm = PageWidthMm - 2 * MarginMm;
inline constexpr double ContentHeightMm = PageHeightMm - 2 * MarginMm;
inline constexpr double FooterHeightMm = 17.0; // product line, page number, disclaimer
} // namespace ReportGeometry

// The texts at the foot of every page.
namespace ReportFooter {
inline constexpr const char* ProductLine = "Pennarow for VFDs";
inline constexpr const char* Disclaimer =
    "DISCLAIMER: Software to be used for estimation purposes only. The results of this "
    "estimation may not represent the actual installed system due to insufficient system data "
    "and / or limits of the estimating software.";
// "Page n of N " with its trailing blank.
QString PageText(int Number, int Count);
} // namespace ReportFooter
