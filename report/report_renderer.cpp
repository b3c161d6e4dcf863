/*
 * Lays out and paints one report page. Bands stack down from the top margin, and each band is as
 * tall as its tallest block. A block holds an optional heading and then a picture, tables or a
 * text, and the footer sits at a fixed place below the bands. All lengths are worked in
 * millimetres and turned into device pixels only when drawn, through a per-thread Metrics that
 * also keeps the fonts, their metrics and the heights of wrapped texts. ContentBottomMm and Paint
 * walk the bands with the same height functions, so a page judged to fit is drawn exactly as it
 * was measured.
 */
#include "report/report_renderer.h"

#include "report/report_chart_painter.h"
#include "report/report_text.h"

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace ReportGeometry;

// All lengths here are millimetres. A cell's text gets its column width less 2 × kCellPadX, and a
// framed block's content gets its width less 2 × kFramePad.
constexpr double kCellPadX = 0.8; // mm
constexpr double kCellPadY = 0.35;
constexpr double kFramePad = 1.8;
constexpr double kCaptionGap = 1.6; // above a table's caption
constexpr double kHeadingGap = 1.0; // below a block's heading
const QColor kText(0x1a, 0x1a, 0x1a);
const QColor kAccent(0x1f, 0x3a, 0x60);
const QColor kHeadingFill(0xe6, 0xec, 0xf4);
const QColor kFrame(0x7a, 0x86, 0x96);
const QColor kRule(0xb0, 0xb8, 0xc4);

// Fonts and metrics are indexed by casting a ReportTextStyle to an integer, so this count and the
// five cases of StyleFont must cover every style value from 0 upward.
constexpr int kStyleCount = 5;

QFont StyleFont(ReportTextStyle S) {
    QFont f(ReportRenderer::FontFamily());
    switch (S) {
    case ReportTextStyle::Title:
        f.setPointSizeF(18);
        f.setBold(true);
        break;
    case ReportTextStyle::Heading:
        f.setPointSizeF(10.5);
        f.setBold(true);
        break;
    case ReportTextStyle::Bold:
        f.setPointSizeF(8.5);
        f.setBold(true);
        break;
    case ReportTextStyle::Small:
        f.setPointSizeF(7.5);
        break;
    case ReportTextStyle::Normal:
        f.setPointSizeF(8.5);
        break;
    }
    return f;
}

// Millimetres to device pixels, and the fonts with their metrics on devices of
// one resolution, kept from page to page: a thousand-page report measures the
// same captions on every page.
struct Metrics {
    // Px is pixels per millimetre: at 96 dpi it is 96 / 25.4 ≈ 3.78, so X(10) ≈ 37.8 px. Only the
    // horizontal DPI is used; MetricsFor rebuilds whenever the two axes differ.
    explicit Metrics(QPaintDevice& D) : Dpi(D.logicalDpiX()), Px(D.logicalDpiX() / 25.4) {
        for (int i = 0; i < kStyleCount; ++i) {
            Fonts[static_cast<std::size_t>(i)] = StyleFont(static_cast<ReportTextStyle>(i));
            FontMetrics[static_cast<std::size_t>(i)].emplace(Fonts[static_cast<std::size_t>(i)],
                                                             &D);
        }
    }

    double X(double Mm) const { return Mm * Px; }
    double Mm(double Pixels) const { return Pixels / Px; }
    const QFont& Font(ReportTextStyle S) const { return Fonts[static_cast<std::size_t>(S)]; }
    const QFontMetricsF& Measure(ReportTextStyle S) const {
        return *FontMetrics[static_cast<std::size_t>(S)];
    }

    // The width of one line of Text, from the layout it is drawn with.
    double Advance(const QString& Text, ReportTextStyle S) const {
        // The style's integer serves as ReportText's font id, so layouts are cached per style.
        return ReportText::Width(Font(S), static_cast<int>(S), Device, Text);
    }

    // Whether Text stands on one line within WidthMm.
    bool OneLine(const QString& Text, ReportTextStyle S, double WidthMm) const {
        // A newline always makes the text multi-line, whatever its width.
        return !Text.contains(QLatin1Char('\n')) && Advance(Text, S) <= X(WidthMm);
    }

    // Height in mm of Text wrapped into WidthMm.
    double TextHeight(const QString& Text, ReportTextStyle S, double WidthMm) const {
        const QFontMetricsF& fm = Measure(S);
        // Empty and one-line texts take a single font line height and are never cached.
        if (Text.isEmpty() || OneLine(Text, S, WidthMm))
            return Mm(fm.height());
        // Wrapped texts (notes, the disclaimer) come back page after page.
        const WrappedKey key{Text, static_cast<int>(S), qRound(WidthMm * 1024)};
        if (const auto known = Wrapped.constFind(key); known != Wrapped.cend())
            return known.value();
        // The 1e6 px height leaves the box unbounded, so only the wrapped lines set its height.
        const QRectF r =
            fm.boundingRect(QRectF(0, 0, X(WidthMm), 1e6), Qt::TextWordWrap | Qt::AlignLeft, Text);
        // A wrapped text is never shorter than one line.
        const double height = Mm(std::max(r.height(), fm.height()));
        // Past 10000 entries, heights are still computed but no longer stored.
        if (Wrapped.size() < kMostWrapped)
            Wrapped.insert(key, height);
        return height;
    }

    int Dpi;
    double Px;
    std::array<QFont, kStyleCount> Fonts;
    // The metrics are optional only so they can be emplaced in the constructor, because
    // QFontMetricsF has no default constructor.
    std::array<std::optional<QFontMetricsF>, kStyleCount> FontMetrics;
    // The device painted on now.
    QPaintDevice* Device = nullptr;

    // Heights of wrapped texts by text, style and width.
    struct WrappedKey {
        QString Text;
        int Style;
        int Width; // 1024ths of a millimetre
        bool operator==(const WrappedKey&) const = default;
        friend size_t qHash(const WrappedKey& K, size_t Seed) {
            return qHashMulti(Seed, K.Text, K.Style, K.Width);
        }
    };
    static constexpr qsizetype kMostWrapped = 10000;
    mutable QHash<WrappedKey, double> Wrapped;
};

// Keeps one Metrics per thread and reuses it while the DPI stays the same. The Device pointer is
// reset on every call so that Advance measures on the device in hand, and the returned reference
// is replaced by the next call that sees a different DPI.
const Metrics& MetricsFor(QPaintDevice& D) {
    thread_local std::unique_ptr<Metrics> last;
    if (!last || last->Dpi != D.logicalDpiX() || D.logicalDpiX() != D.logicalDpiY())
        last = std::make_unique<Metrics>(D);
    last->Device = &D;
    return *last;
}

// A table wider than its block is narrowed column by column to fit.
double ColumnWidth(const ReportTable& T, int Column, int Cells, double BlockWidth) {
    // In a multi-column table, a row of one cell spans the block. Otherwise widths scale down only
    // when they overflow: columns 40, 30, 30 in an 80 mm block give column 0 a width of 40 × 80 /
    // 100 = 32. A column past the list gets 0.
    if (Cells == 1 && T.ColumnsMm.size() > 1)
        return BlockWidth; // a lone cell spans the row
    if (Column >= T.ColumnsMm.size())
        return 0;
    double total = 0;
    for (double w : T.ColumnsMm)
        total += w;
    const double w = T.ColumnsMm[Column];
    return total > BlockWidth && total > 0 ? w * BlockWidth / total : w;
}

double RowHeight(const Metrics& M, const ReportTable& T, const QList<ReportCell>& Row,
                 double BlockWidth) {
    double h = 0;
    for (int c = 0; c < Row.size(); ++c) {
        // The text width is held to at least 1 mm, so a squeezed column never measures with a zero
        // or negative width.
        const double w = std::max(1.0, ColumnWidth(T, c, static_cast<int>(Row.size()), BlockWidth) -
                                           2 * kCellPadX);
        h = std::max(h, M.TextHeight(Row[c].Text, Row[c].Style, w));
    }
    // The row is as tall as its tallest cell, plus the padding above and below.
    return h + 2 * kCellPadY;
}

double CaptionHeight(const Metrics& M, const QString& Caption, double Width) {
    // Leaves 0.6 mm beneath the caption, the same amount DrawTable advances by.
    return M.TextHeight(Caption, ReportTextStyle::Heading, Width) + 0.6;
}

double TableHeight(const Metrics& M, const ReportTable& T, double Width, bool First) {
    double h = 0;
    // The caption gap is skipped for the first table, matching DrawTable, so the measured height
    // and the drawn height agree.
    if (!T.Caption.isEmpty())
        h += (First ? 0 : kCaptionGap) + CaptionHeight(M, T.Caption, Width);
    for (const auto& row : T.Rows)
        h += RowHeight(M, T, row, Width);
    return h;
}

double InnerWidth(const ReportBlock& B) {
    // A width of 0 or less means the block runs from LeftMm to the right edge of the content.
    const double w = B.WidthMm > 0 ? B.WidthMm : ContentWidthMm - B.LeftMm;
    return B.Framed ? w - 2 * kFramePad : w;
}

double BlockHeight(const Metrics& M, const ReportBlock& B) {
    const double w = InnerWidth(B);
    double h = 0;
    if (!B.Heading.isEmpty())
        h += M.TextHeight(B.Heading, ReportTextStyle::Heading, w) + kHeadingGap + 0.8;
    if (B.IsPicture) {
        h += B.PictureHeightMm;
    } else if (!B.Tables.isEmpty()) {
        // The first table drops its caption gap only when there is no heading above it.
        bool first = B.Heading.isEmpty();
        for (const ReportTable& t : B.Tables) {
            h += TableHeight(M, t, w, first);
            first = false;
        }
    } else if (!B.Text.isEmpty()) {
        h += M.TextHeight(B.Text, B.TextStyle, w);
    }
    // The frame pad is counted once at the top and once at the bottom.
    return B.Framed ? h + 2 * kFramePad : h;
}

void DrawText(QPainter& P, const Metrics& M, const QRectF& MmRect, const QString& Text,
              ReportTextStyle S, Qt::Alignment Align, const QColor& Colour = kText) {
    if (Text.isEmpty())
        return;
    const QRectF r(M.X(MmRect.x()), M.X(MmRect.y()), M.X(MmRect.width()), M.X(MmRect.height()));
    const double baseline = r.top() + M.Measure(S).ascent();
    // Most cells: one line placed by hand.
    const double width = Text.contains(QLatin1Char('\n')) ? -1 : M.Advance(Text, S);
    if (width >= 0 && width <= r.width()) {
        // A one-line text is placed by hand: right-aligned at r.right() − width, centred at centre
        // − width / 2, otherwise at the left.
        const double x = Align & Qt::AlignRight     ? r.right() - width
                         : Align & Qt::AlignHCenter ? r.center().x() - width / 2
                                                    : r.left();
        ReportText::Draw(P, Colour, M.Font(S), static_cast<int>(S), QPointF(x, baseline), Text);
        return;
    }
    // Text that is too wide or has several lines is wrapped to the rectangle's width, keeping its
    // alignment.
    ReportText::Draw(P, Colour, M.Font(S), static_cast<int>(S), QPointF(r.left(), baseline), Text,
                     r.width(), Align);
}

void HLine(QPainter& P, const Metrics& M, double X1, double X2, double Y, const QColor& Colour,
           double WidthMm) {
    P.setPen(QPen(Colour, M.X(WidthMm)));
    P.drawLine(QPointF(M.X(X1), M.X(Y)), QPointF(M.X(X2), M.X(Y)));
}

// Returns the y just below the last row, which the next table starts from. The rule is drawn under
// the last header row, so HeaderRows = 2 puts it after row index 1.
double DrawTable(QPainter& P, const Metrics& M, const ReportTable& T, double X, double Y,
                 double Width, bool First) {
    if (!T.Caption.isEmpty()) {
        if (!First)
            Y += kCaptionGap;
        const double h = CaptionHeight(M, T.Caption, Width);
        DrawText(P, M, QRectF(X, Y, Width, h), T.Caption, ReportTextStyle::Heading, Qt::AlignLeft,
                 kAccent);
        Y += h;
    }
    for (int r = 0; r < T.Rows.size(); ++r) {
        const auto& row = T.Rows[r];
        const double h = RowHeight(M, T, row, Width);
        double x = X;
        for (int c = 0; c < row.size(); ++c) {
            const double w = ColumnWidth(T, c, static_cast<int>(row.size()), Width);
            DrawText(P, M, QRectF(x + kCellPadX, Y + kCellPadY, w - 2 * kCellPadX, h), row[c].Text,
                     row[c].Style, row[c].Align);
            x += w;
        }
        Y += h;
        if (T.HeaderRows > 0 && r == T.HeaderRows - 1)
            HLine(P, M, X, X + Width, Y, kRule, 0.25);
    }
    return Y;
}

void DrawPicture(QPainter& P, const Metrics& M, const ReportBlock& B, const QRectF& MmRect) {
    // The picture's height is counted by BlockHeight even when there is nothing to paint, so the
    // place is left empty.
    if (!B.HasPicture)
        return;
    ReportChartPainter::Paint(
        P, QRectF(M.X(MmRect.x()), M.X(MmRect.y()), M.X(MmRect.width()), M.X(MmRect.height())),
        B.ChartData);
}

// Framed blocks of one band share the band's height, so their frames line up.
void DrawBlock(QPainter& P, const Metrics& M, const ReportBlock& B, double Y, double Height,
               double BandHeight) {
    const double outerX = MarginMm + B.LeftMm;
    const double outerW = B.WidthMm > 0 ? B.WidthMm : ContentWidthMm - B.LeftMm;
    // Framed blocks take the band's height, so their frames line up; unframed blocks keep their
    // own height for the text rectangle.
    const double height = B.Framed ? BandHeight : Height;
    double x = outerX;
    double y = Y;
    if (B.Framed) {
        x += kFramePad;
        y += kFramePad;
    }
    const double w = InnerWidth(B);
    if (!B.Heading.isEmpty()) {
        const double h = M.TextHeight(B.Heading, ReportTextStyle::Heading, w) + 0.8;
        // In a framed block the heading strip spans the full outer width from the frame's top
        // edge, grown by kFramePad to cover the pad above the heading.
        const double fillX = B.Framed ? outerX : x;
        const double fillW = B.Framed ? outerW : w;
        const double fillY = B.Framed ? Y : y;
        P.fillRect(QRectF(M.X(fillX), M.X(fillY), M.X(fillW), M.X(h + (B.Framed ? kFramePad : 0))),
                   kHeadingFill);
        DrawText(P, M, QRectF(x, y + 0.4, w, h), B.Heading, ReportTextStyle::Heading, Qt::AlignLeft,
                 kAccent);
        y += h + kHeadingGap;
    }
    if (B.IsPicture) {
        DrawPicture(P, M, B, QRectF(x, y, w, B.PictureHeightMm));
    } else if (!B.Tables.isEmpty()) {
        bool first = B.Heading.isEmpty();
        for (const ReportTable& t : B.Tables) {
            y = DrawTable(P, M, t, x, y, w, first);
            first = false;
        }
    } else {
        // An empty text draws nothing, because DrawText returns early.
        DrawText(P, M, QRectF(x, y, w, height), B.Text, B.TextStyle, Qt::AlignLeft);
    }
    if (B.Framed) {
        // The frame is drawn after the content, so it lies over any fill.
        P.setPen(QPen(kFrame, M.X(0.3)));
        P.setBrush(Qt::NoBrush);
        P.drawRect(QRectF(M.X(outerX), M.X(Y), M.X(outerW), M.X(height)));
    }
}

void DrawFooter(QPainter& P, const Metrics& M, const ReportPage& Page) {
    const double top = ReportRenderer::FooterTopMm();
    HLine(P, M, MarginMm, MarginMm + ContentWidthMm, top, kFrame, 0.3);
    // "P" always fits on one line within 50 mm, so this is the height of one Bold line.
    const double line = M.TextHeight(QStringLiteral("P"), ReportTextStyle::Bold, 50);
    DrawText(P, M, QRectF(MarginMm, top + 1, ContentWidthMm / 2, line),
             QLatin1String(ReportFooter::ProductLine), ReportTextStyle::Bold, Qt::AlignLeft);
    DrawText(P, M, QRectF(MarginMm + ContentWidthMm / 2, top + 1, ContentWidthMm / 2, line),
             ReportFooter::PageText(Page.Number, Page.Count), ReportTextStyle::Normal,
             Qt::AlignRight);
    // The disclaimer starts one product line plus 1.5 mm below the footer top and wraps across the
    // full content width.
    DrawText(P, M, QRectF(MarginMm, top + 1.5 + line, ContentWidthMm, FooterHeightMm - line),
             QLatin1String(ReportFooter::Disclaimer), ReportTextStyle::Small, Qt::AlignLeft);
}

} // namespace

QString ReportRenderer::FontFamily() {
    return QStringLiteral("Liberation Sans");
}

double ReportRenderer::FooterTopMm() {
    return PageHeightMm - MarginMm - FooterHeightMm;
}

// Walks the bands exactly as Paint does, without drawing: each band adds its gap before it and
// then its tallest block.
double ReportRenderer::ContentBottomMm(const ReportPage& Page, QPaintDevice& Device) {
    const Metrics& m = MetricsFor(Device);
    double y = MarginMm;
    for (const ReportBand& band : Page.Bands) {
        y += band.GapBeforeMm;
        double h = 0;
        for (const ReportBlock& b : band.Blocks)
            h = std::max(h, BlockHeight(m, b));
        y += h;
    }
    return y;
}

void ReportRenderer::Paint(QPainter& Painter, const ReportPage& Page) {
    const Metrics& m = MetricsFor(*Painter.device());
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setRenderHint(QPainter::TextAntialiasing);
    {
        // The page's texts are drawn together, over its lines and fills.
        ReportText::Gathering texts(Painter);
        double y = MarginMm;
        for (const ReportBand& band : Page.Bands) {
            y += band.GapBeforeMm;
            std::vector<double> heights;
            heights.reserve(static_cast<std::size_t>(band.Blocks.size()));
            for (const ReportBlock& b : band.Blocks)
                heights.push_back(BlockHeight(m, b));
            // An empty band has a height of 0, so only its gap moves y.
            const double h =
                heights.empty() ? 0 : *std::max_element(heights.begin(), heights.end());
            for (int i = 0; i < band.Blocks.size(); ++i)
                DrawBlock(Painter, m, band.Blocks[i], y, heights[static_cast<std::size_t>(i)], h);
            y += h;
        }
        DrawFooter(Painter, m, Page);
    }
    Painter.restore();
}
