#include "report/report_chart_painter.h"

#include "engine/text_routines.h"
#include "report/report_renderer.h"
#include "report/report_text.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

namespace {

// Point sizes of the chart texts: the window's chart look, scaled to a printed page.
constexpr double kTitlePt = 10;
constexpr double kSubtitlePt = 8;
constexpr double kAxisTitlePt = 8;
constexpr double kTickLabelPt = 7;
constexpr double kValueLabelPt = 6.5;
constexpr double kLegendPt = 7.5;

// Lengths in millimetres.
constexpr double kPad = 1.5;
constexpr double kGap = 0.8;
constexpr double kTick = 1.0;
constexpr double kGridWidth = 0.15;
constexpr double kAxisWidth = 0.25;
constexpr double kZeroLineWidth = 0.45;
constexpr double kPaybackLineWidth = 1.1;
constexpr double kPaybackMarker = 2.0;
constexpr double kLegendSwatch = 2.2;

const QColor kTextColour(0x20, 0x20, 0x20);
const QColor kGridColour(0xDD, 0xDD, 0xDD);
const QColor kAxisColour(0x90, 0x90, 0x90);

QColor Rgb(std::uint32_t rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

QString Text(const std::string& S) {
    return QString::fromStdString(S);
}

QFont ChartFont(double PointSize, bool Bold = false) {
    QFont font(ReportRenderer::FontFamily());
    font.setPointSizeF(PointSize);
    font.setBold(Bold);
    return font;
}

// A font with its metrics; a text's width comes from the layout it is drawn
// with, so a tick label or title measured and then drawn is shaped once.
class Measured {
public:
    Measured(const QFont& TextFont, int FontId, QPaintDevice* PaintDevice)
        : Font(TextFont), Id(ReportText::ChartFontIds + FontId), Device(PaintDevice),
          m_metrics(TextFont, PaintDevice) {}
    double Width(const QString& Text) const { return ReportText::Width(Font, Id, Device, Text); }
    double height() const { return m_metrics.height(); }
    double ascent() const { return m_metrics.ascent(); }
    double descent() const { return m_metrics.descent(); }

    QFont Font;
    int Id;
    // The device painted on now.
    QPaintDevice* Device;

private:
    QFontMetricsF m_metrics;
};

// The fonts, their metrics and the millimetre on a device of one resolution.
struct Device {
    explicit Device(QPaintDevice& D)
        : Dpi(D.logicalDpiX()), PxPerMm(D.logicalDpiX() / 25.4),
          Title(ChartFont(kTitlePt, true), 0, &D), Subtitle(ChartFont(kSubtitlePt), 1, &D),
          AxisTitle(ChartFont(kAxisTitlePt, true), 2, &D),
          TickLabel(ChartFont(kTickLabelPt), 3, &D),
          ValueLabel(ChartFont(kValueLabelPt, true), 4, &D), Legend(ChartFont(kLegendPt), 5, &D) {}

    double Mm(double Millimetres) const { return Millimetres * PxPerMm; }

    int Dpi;
    double PxPerMm;
    Measured Title, Subtitle, AxisTitle, TickLabel, ValueLabel, Legend;
};

// The device of the last resolution painted on: a report paints all its
// charts at one resolution.
const Device& DeviceFor(QPaintDevice& D) {
    thread_local std::unique_ptr<Device> last;
    if (!last || last->Dpi != D.logicalDpiX() || last->Dpi != D.logicalDpiY())
        last = std::make_unique<Device>(D);
    for (Measured* m : {&last->Title, &last->Subtitle, &last->AxisTitle, &last->TickLabel,
                        &last->ValueLabel, &last->Legend})
        m->Device = &D;
    return *last;
}

void Write(QPainter& P, const Measured& Font, const QPointF& Baseline, const QString& S,
           const QColor& Colour = kTextColour) {
    ReportText::Draw(P, Colour, Font.Font, Font.Id, Baseline, S);
}

// A line of text centred on X with its top at Top; returns its height.
double WriteCentred(QPainter& P, const Measured& M, double X, double Top, const QString& S) {
    if (S.isEmpty())
        return 0;
    Write(P, M, QPointF(X - M.Width(S) / 2, Top + M.ascent()), S);
    return M.height();
}

// The tick values of an axis, from its minimum by its step to its maximum.
std::vector<double> Ticks(const ChartAxis& Axis) {
    std::vector<double> ticks;
    if (Axis.Step <= 0 || Axis.Maximum <= Axis.Minimum)
        return ticks;
    // The last tick is the last one inside the axis (a flow axis may end at 105).
    const auto count =
        static_cast<long>(std::floor((Axis.Maximum - Axis.Minimum) / Axis.Step + 1e-9));
    for (long i = 0; i <= count; ++i)
        ticks.push_back(Axis.Minimum + static_cast<double>(i) * Axis.Step);
    return ticks;
}

// Where axis values land in the plot area.
struct Mapping {
    QRectF Plot;
    ChartAxis X, Y;
    double At(double V) const {
        return Plot.left() + (V - X.Minimum) / (X.Maximum - X.Minimum) * Plot.width();
    }
    double Height(double V) const {
        return Plot.bottom() - (V - Y.Minimum) / (Y.Maximum - Y.Minimum) * Plot.height();
    }
};

// The frame of a chart: titles on top, the value axis's title and labels on
// the left, the bottom axis's labels and title, and the room each needs. The
// plot area is what remains.
struct Frame {
    double Top = 0;
    double Bottom = 0;
    double Left = 0;
    double Right = 0;
};

double WidestLabel(const Device& D, const ChartAxis& Axis) {
    double widest = 0;
    for (double v : Ticks(Axis))
        widest = std::max(widest, D.TickLabel.Width(Text(AxisLabel(Axis, v))));
    return widest;
}

// Draws the titles and returns the frame left for the axes and the plot.
Frame Titles(QPainter& P, const Device& D, const QRectF& Place, const std::string& Title,
             const std::string& Subtitle) {
    Frame f{Place.top() + D.Mm(kPad), Place.bottom() - D.Mm(kPad), Place.left() + D.Mm(kPad),
            Place.right() - D.Mm(kPad)};
    const double centre = Place.center().x();
    f.Top += WriteCentred(P, D.Title, centre, f.Top, Text(Title));
    f.Top += WriteCentred(P, D.Subtitle, centre, f.Top, Text(Subtitle));
    f.Top += D.Mm(kGap);
    return f;
}

// Reserves the axes' room in F and returns the plot area.
QRectF PlotArea(const Device& D, Frame F, const ChartAxis& X, const ChartAxis& Y, double TopRoom,
                double BottomRoom) {
    F.Bottom -= D.AxisTitle.height() + D.TickLabel.height() + D.Mm(kTick + kGap) + BottomRoom;
    F.Left += D.AxisTitle.height() + D.Mm(kGap) + WidestLabel(D, Y) + D.Mm(kTick + kGap);
    // The last bottom label stands centred on the right edge.
    const std::vector<double> ticks = Ticks(X);
    if (!ticks.empty())
        F.Right -= D.TickLabel.Width(Text(AxisLabel(X, ticks.back()))) / 2 + D.Mm(kGap);
    F.Top += TopRoom;
    return QRectF(QPointF(F.Left, F.Top), QPointF(F.Right, std::max(F.Top + 1, F.Bottom)));
}

// Grid, axis lines, labelled ticks and axis titles around the plot area.
void Axes(QPainter& P, const Device& D, const Mapping& M, double BottomRoom) {
    const QRectF& plot = M.Plot;
    const std::vector<double> xTicks = Ticks(M.X);
    const std::vector<double> yTicks = Ticks(M.Y);
    // Lines that run side by side are drawn with one call, those that cross one
    // by one: a PDF page then records a line in a few bytes, and crossings look
    // as before.
    std::vector<QLineF> across;
    std::vector<QLineF> upright;
    auto gridAndTicks = [&](double XFrom, double XTo, double YFrom, double YTo) {
        across.clear();
        upright.clear();
        for (double v : xTicks)
            upright.emplace_back(M.At(v), YFrom, M.At(v), YTo);
        for (double v : yTicks)
            across.emplace_back(XFrom, M.Height(v), XTo, M.Height(v));
    };
    P.setBrush(Qt::NoBrush);
    P.setPen(QPen(kGridColour, D.Mm(kGridWidth)));
    gridAndTicks(plot.left(), plot.right(), plot.top(), plot.bottom());
    P.drawLines(upright.data(), static_cast<int>(upright.size()));
    P.drawLines(across.data(), static_cast<int>(across.size()));

    P.setPen(QPen(kAxisColour, D.Mm(kAxisWidth)));
    P.drawLine(plot.bottomLeft(), plot.bottomRight());
    P.drawLine(plot.topLeft(), plot.bottomLeft());
    gridAndTicks(plot.left() - D.Mm(kTick), plot.left(), plot.bottom(),
                 plot.bottom() + D.Mm(kTick));
    P.drawLines(upright.data(), static_cast<int>(upright.size()));
    P.drawLines(across.data(), static_cast<int>(across.size()));

    const double labelTop = plot.bottom() + BottomRoom + D.Mm(kTick);
    for (double v : xTicks)
        WriteCentred(P, D.TickLabel, M.At(v), labelTop, Text(AxisLabel(M.X, v)));
    const double labelRight = plot.left() - D.Mm(kTick + kGap / 2);
    for (double v : yTicks) {
        const QString label = Text(AxisLabel(M.Y, v));
        const double y = M.Height(v) - D.TickLabel.height() / 2 + D.TickLabel.ascent();
        Write(P, D.TickLabel, QPointF(labelRight - D.TickLabel.Width(label), y), label);
    }

    WriteCentred(P, D.AxisTitle, plot.center().x(),
                 labelTop + D.TickLabel.height() + D.Mm(kGap / 2), Text(M.X.Title));
    const QString yTitle = Text(M.Y.Title);
    if (!yTitle.isEmpty()) {
        const double width = D.AxisTitle.Width(yTitle);
        P.save();
        P.translate(labelRight - WidestLabel(D, M.Y) - D.Mm(kGap), plot.center().y());
        P.rotate(-90);
        Write(P, D.AxisTitle, QPointF(-width / 2, -D.AxisTitle.descent()), yTitle);
        P.restore();
    }
}

// ---- bar charts ----

struct BarLabel {
    QString Text;
    double X = 0;     // the bar's centre
    double Value = 0; // its height
};

std::vector<BarLabel> BarLabels(const BarChartData& C) {
    std::vector<BarLabel> labels;
    for (int i = 0; i < static_cast<int>(C.Series.size()); ++i)
        for (const ChartBar& bar : C.Series[static_cast<std::size_t>(i)].Bars)
            labels.push_back(
                {Text(BarValueText(C, bar.Value)), C.BarCentre(i, bar.FlowPercent), bar.Value});
    return labels;
}

void PaintBars(QPainter& P, const Device& D, const QRectF& Place, const BarChartData& C) {
    Frame frame = Titles(P, D, Place, C.Title, {});

    // The legend at the foot: a swatch and the series' title for each.
    if (C.ShowLegend && !C.Series.empty()) {
        const double swatch = D.Mm(kLegendSwatch);
        double width = 0;
        for (const ChartBarSeries& s : C.Series)
            width += swatch + D.Mm(kGap) + D.Legend.Width(Text(s.Title).trimmed()) + D.Mm(3);
        width -= D.Mm(3);
        const double top = frame.Bottom - D.Legend.height();
        double x = Place.center().x() - width / 2;
        for (const ChartBarSeries& s : C.Series) {
            const QString title = Text(s.Title).trimmed();
            P.fillRect(QRectF(x, top + (D.Legend.height() - swatch) / 2, swatch, swatch),
                       Rgb(s.Color));
            x += swatch + D.Mm(kGap);
            Write(P, D.Legend, QPointF(x, top + D.Legend.ascent()), title);
            x += D.Legend.Width(title) + D.Mm(3);
        }
        frame.Bottom = top - D.Mm(kGap);
    }

    // Value labels stand above their bars (below one under zero); where they
    // would run into each other they are turned upright.
    const std::vector<BarLabel> labels = BarLabels(C);
    double widest = 0;
    bool negative = false;
    std::vector<double> centres;
    for (const BarLabel& l : labels) {
        widest = std::max(widest, D.ValueLabel.Width(l.Text));
        negative = negative || l.Value < 0;
        centres.push_back(l.X);
    }
    std::sort(centres.begin(), centres.end());
    const double reserveEstimate = D.ValueLabel.height();
    const QRectF firstGuess =
        PlotArea(D, frame, C.Bottom, C.Left, reserveEstimate, negative ? reserveEstimate : 0);
    double closest = firstGuess.width();
    for (std::size_t i = 1; i < centres.size(); ++i)
        closest = std::min(closest, (centres[i] - centres[i - 1]) /
                                        (C.Bottom.Maximum - C.Bottom.Minimum) * firstGuess.width());
    const bool upright = widest + D.Mm(kGap / 2) > closest;
    const double extent = (upright ? widest : D.ValueLabel.height()) + D.Mm(kGap / 2);
    const double bottomRoom = negative ? extent : 0;
    const Mapping m{PlotArea(D, frame, C.Bottom, C.Left, labels.empty() ? 0 : extent, bottomRoom),
                    C.Bottom, C.Left};

    Axes(P, D, m, bottomRoom);

    P.save();
    P.setClipRect(m.Plot.adjusted(0, -1, 0, 1));
    P.setPen(Qt::NoPen);
    const double zero = m.Height(0);
    // Each bar is a fill of its own (a viewer draws a lone rectangle's edges
    // sharper than those of several in one fill); its series' colour is set once.
    for (int i = 0; i < static_cast<int>(C.Series.size()); ++i) {
        const ChartBarSeries& s = C.Series[static_cast<std::size_t>(i)];
        const double half = C.BarWidth(s) / 2;
        P.setBrush(Rgb(s.Color));
        for (const ChartBar& bar : s.Bars) {
            const double centre = C.BarCentre(i, bar.FlowPercent);
            P.drawRect(QRectF(QPointF(m.At(centre - half), std::min(zero, m.Height(bar.Value))),
                              QPointF(m.At(centre + half), std::max(zero, m.Height(bar.Value)))));
        }
    }
    P.restore();

    const double gap = D.Mm(kGap / 2);
    for (const BarLabel& l : labels) {
        const double x = m.At(l.X);
        const double end = m.Height(l.Value);
        const double width = D.ValueLabel.Width(l.Text);
        if (upright) {
            P.save();
            P.translate(x, l.Value < 0 ? end + gap : end - gap);
            P.rotate(-90);
            const double baseline = D.ValueLabel.ascent() / 2 - D.ValueLabel.descent() / 2;
            Write(P, D.ValueLabel, QPointF(l.Value < 0 ? -width : 0, baseline), l.Text);
            P.restore();
        } else {
            const double top = l.Value < 0 ? end + gap : end - gap - D.ValueLabel.height();
            Write(P, D.ValueLabel, QPointF(x - width / 2, top + D.ValueLabel.ascent()), l.Text);
        }
    }
}

// ---- payback ----

QString PaybackLabel(const PaybackChartData& C, double Value) {
    return Text(C.CurrencySymbol) + QLatin1Char(' ') + Text(FloatToText(0, 0, false, Value));
}

// A line of yearly values (year 0 at the left) with a square on each year,
// over the zero line, clipped to the plot and a marker's room around it; the
// clip stays set for what the caller draws next. Answers the line's points.
QPolygonF YearlyLine(QPainter& P, const Device& D, const Mapping& M, std::span<const double> Values,
                     double Square) {
    const double marker = D.Mm(kPaybackMarker);
    P.setClipRect(M.Plot.adjusted(-marker, -marker, marker, marker));
    P.setPen(QPen(Rgb(ChartZeroLineColor), D.Mm(kZeroLineWidth)));
    P.drawLine(QPointF(M.Plot.left(), M.Height(0)), QPointF(M.Plot.right(), M.Height(0)));
    QPolygonF line;
    for (std::size_t year = 0; year < Values.size(); ++year)
        line << QPointF(M.At(static_cast<double>(year)), M.Height(Values[year]));
    P.setPen(QPen(Rgb(ChartPaybackColor), D.Mm(kPaybackLineWidth), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    P.drawPolyline(line);
    P.setPen(QPen(Qt::white, D.Mm(kGridWidth)));
    P.setBrush(Rgb(ChartPaybackColor).darker(130));
    for (const QPointF& at : line)
        P.drawRect(QRectF(at.x() - Square / 2, at.y() - Square / 2, Square, Square));
    return line;
}

void PaintPayback(QPainter& P, const Device& D, const QRectF& Place, const PaybackChartData& C) {
    const Frame frame = Titles(P, D, Place, C.Title, C.Subtitle);
    const double room = D.ValueLabel.height() + D.Mm(kGap);
    // Room above the plot for the label of a value at the axis's top.
    const Mapping m{PlotArea(D, frame, C.Bottom, C.Left, room, 0), C.Bottom, C.Left};
    Axes(P, D, m, 0);

    P.save();
    const double marker = D.Mm(kPaybackMarker);
    const QPolygonF line = YearlyLine(P, D, m, C.Values, marker);
    P.restore();

    // Each label stands off the line: beside the first point on its right,
    // beside the others on their left, above a point the line rises to and
    // below one it falls to, so none is cut at the chart's edge or crossed.
    const double gap = D.Mm(kGap);
    for (std::size_t year = 0; year < C.Values.size(); ++year) {
        const QString label = PaybackLabel(C, C.Values[year]);
        const double width = D.ValueLabel.Width(label);
        const QPointF at = line[static_cast<int>(year)];
        const double x =
            year == 0 ? at.x() + marker / 2 + gap / 2 : at.x() - marker / 2 - gap / 2 - width;
        const bool below = year == 0 ? C.Values[0] < 0 : C.Values[year] < C.Values[year - 1];
        const double top = below ? at.y() + gap / 2 : at.y() - gap / 2 - D.ValueLabel.height();
        Write(P, D.ValueLabel, QPointF(x, top + D.ValueLabel.ascent()), label);
    }
}

// ---- discounted cash flow ----

// The line over the years of the life, the zero line, and the discounted
// payback as a green point on it, named under the inputs.
void PaintCashFlow(QPainter& P, const Device& D, const QRectF& Place, const CashFlowChartData& C) {
    Frame frame = Titles(P, D, Place, C.Title, C.Subtitle);
    frame.Top += WriteCentred(P, D.Subtitle, Place.center().x(), frame.Top - D.Mm(kGap),
                              Text(C.PaybackText));
    const Mapping m{PlotArea(D, frame, C.Bottom, C.Left, D.Mm(kGap), 0), C.Bottom, C.Left};
    Axes(P, D, m, 0);

    const double marker = D.Mm(kPaybackMarker);
    P.save();
    // Many years make small squares.
    YearlyLine(P, D, m, C.Values, C.Values.size() > 21 ? marker * 0.6 : marker);
    if (C.PaybackYears && *C.PaybackYears > 0) {
        P.setBrush(Rgb(ChartBreakEvenColor));
        P.drawEllipse(QPointF(m.At(*C.PaybackYears), m.Height(0)), marker * 0.75, marker * 0.75);
    }
    P.restore();
}

} // namespace

void ReportChartPainter::Paint(QPainter& Painter, const QRectF& Place,
                               const ReportChartData& Chart) {
    if (std::holds_alternative<std::monostate>(Chart) || Place.isEmpty() ||
        Painter.device() == nullptr)
        return;
    const Device& device = DeviceFor(*Painter.device());
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setRenderHint(QPainter::TextAntialiasing);
    if (const auto* bars = std::get_if<BarChartData>(&Chart))
        PaintBars(Painter, device, Place, *bars);
    else if (const auto* payback = std::get_if<PaybackChartData>(&Chart))
        PaintPayback(Painter, device, Place, *payback);
    else if (const auto* cashFlow = std::get_if<CashFlowChartData>(&Chart))
        PaintCashFlow(Painter, device, Place, *cashFlow);
    Painter.restore();
}

QString ReportChartPainter::Title(const ReportChartData& Chart) {
    if (const auto* bars = std::get_if<BarChartData>(&Chart))
        return Text(bars->Title);
    if (const auto* payback = std::get_if<PaybackChartData>(&Chart))
        return Text(payback->Title);
    if (const auto* cashFlow = std::get_if<CashFlowChartData>(&Chart))
        return Text(cashFlow->Title);
    return {};
}

QStringList ReportChartPainter::ValueLabels(const ReportChartData& Chart) {
    QStringList texts;
    if (const auto* bars = std::get_if<BarChartData>(&Chart)) {
        for (const BarLabel& l : BarLabels(*bars))
            texts << l.Text;
    } else if (const auto* payback = std::get_if<PaybackChartData>(&Chart)) {
        for (double v : payback->Values)
            texts << PaybackLabel(*payback, v);
    }
    return texts;
}
