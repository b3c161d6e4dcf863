/*
 * Records QPainter drawing as enhanced metafile bytes. ReportMetafile is the paint device: it
 * reports its size in twips, at 1440 units per inch, and hands QPainter a ReportMetafileEngine.
 * The engine turns lines, shapes, paths and text items into records appended to one buffer. Pens,
 * brushes and fonts are created once per distinct key and selected only when they change, and a
 * clip lives in a saved drawing-context state that is restored before the next clip. The header is
 * built only in end(), because it carries the total size, the record count and the handle count,
 * so Data() stays empty until the painter has ended.
 */
#include "report/report_metafile.h"

#include "report/report_text.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintEngine>
#include <QPainterPath>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

constexpr double kMmPerInch = 25.4;

// Record types of the enhanced metafile format.
enum : quint32 {
    EmrHeader = 1,
    EmrEof = 14,
    EmrSetBkMode = 18,
    EmrSetTextAlign = 22,
    EmrSetTextColor = 24,
    EmrIntersectClipRect = 30,
    EmrSaveDc = 33,
    EmrRestoreDc = 34,
    EmrSelectObject = 37,
    EmrCreatePen = 38,
    EmrCreateBrushIndirect = 39,
    EmrExtCreateFontIndirectW = 82,
    EmrExtTextOutW = 84,
    EmrPolygon16 = 86,
    EmrPolyline16 = 87,
};

constexpr quint32 kTransparent = 1;         // background mode: text cells are not filled
constexpr quint32 kTextOnBaseline = 24;     // TA_BASELINE | TA_LEFT | TA_NOUPDATECP
constexpr quint32 kNullBrush = 0x80000005U; // stock objects
constexpr quint32 kNullPen = 0x80000008U;
constexpr quint32 kSolid = 0; // PS_SOLID, BS_SOLID
constexpr quint32 kCompatibleGraphics = 1;
constexpr quint8 kDefaultCharset = 1;
constexpr quint8 kVariablePitchSwiss = 0x22; // VARIABLE_PITCH | FF_SWISS: a sans-serif stand-in
constexpr int kFaceNameChars = 32;

// The reference device the picture's units are measured on: ten inches
// square at the picture's resolution, so one unit is exactly one twip.
constexpr int kReferenceInches = 10;

// Little-endian record bytes.
class Bytes {
public:
    // Each writer goes through qToLittleEndian, so the bytes come out little-endian on any host;
    // U8 needs no swap.
    void U32(quint32 V) { Put(qToLittleEndian(V)); }
    void I32(qint32 V) { Put(qToLittleEndian(V)); }
    void I16(qint16 V) { Put(qToLittleEndian(V)); }
    void U16(quint16 V) { Put(qToLittleEndian(V)); }
    void U8(quint8 V) { m_data.append(static_cast<char>(V)); }
    // Writes left, top, right, bottom; QRect's right() and bottom() are inclusive, one less than
    // left plus width.
    void Rect(const QRect& R) {
        I32(R.left());
        I32(R.top());
        I32(R.right());
        I32(R.bottom());
    }
    void Append(const Bytes& B) { m_data.append(B.m_data); }
    // Appends zero bytes until the length is a multiple of four; ExtTextOut uses it after the
    // UTF-16 string so that the advance array starts aligned.
    void Pad() {
        while (m_data.size() % 4 != 0)
            m_data.append('\0');
    }
    const QByteArray& Data() const { return m_data; }

private:
    template <typename T> void Put(T V) {
        m_data.append(reinterpret_cast<const char*>(&V), sizeof V);
    }
    QByteArray m_data;
};

// Packs red into the lowest byte, then green, then blue, with a zero top byte; alpha is dropped.
// Pure red gives 0x000000FF.
quint32 ColourRef(const QColor& C) {
    const QRgb rgb = C.rgb();
    return static_cast<quint32>(qRed(rgb)) | static_cast<quint32>(qGreen(rgb)) << 8 |
           static_cast<quint32>(qBlue(rgb)) << 16;
}

// Rounds to the nearest unit and pins the result to the signed 16-bit range that the 16-bit
// polygon records hold, so a point 40000 units out is written at 32767 instead of wrapping.
qint16 Coordinate(double V) {
    return static_cast<qint16>(std::clamp(std::lround(V), static_cast<long>(-32768), 32767L));
}

} // namespace

// Paint engine behind ReportMetafile. Drawing state arrives through updateState, and each draw
// call maps its points through the current transform itself, because the records hold device
// coordinates. m_pen, m_brush and m_font hold the handle last selected, with -1 for none, so
// repeated selections are skipped.
class ReportMetafileEngine : public QPaintEngine {
public:
    // The feature set leaves out perspective transforms, Porter-Duff composition and pattern
    // brushes, which this engine writes no records for. Size is in twips; SizeMm is the same size
    // in millimetres, used for the header's frame.
    ReportMetafileEngine(QSize Size, QSizeF SizeMm)
        : QPaintEngine(AllFeatures & ~(PerspectiveTransform | PorterDuff | PatternBrush)),
          m_size(Size), m_sizeMm(SizeMm) {}

    // Starts a fresh picture each time a painter begins. It first writes a transparent background
    // mode and baseline alignment, so each ExtTextOut reference point is the baseline origin that
    // drawTextItem receives. The text colour is reset to a value ColourRef can never produce, so
    // the first text always writes its colour.
    bool begin(QPaintDevice*) override {
        m_records = Bytes();
        m_count = 0;
        m_objects.clear();
        m_pen = m_brush = m_font = -1;
        m_textColour = std::numeric_limits<quint32>::max();
        m_clipSaved = false;
        m_data.clear();
        Bytes mode;
        mode.U32(kTransparent);
        Add(EmrSetBkMode, mode);
        Bytes align;
        align.U32(kTextOnBaseline);
        Add(EmrSetTextAlign, align);
        return true;
    }

    // Restores an open clip state so that every SaveDC has its RestoreDC, then writes the EOF
    // record. The header is made last because it needs the final byte, record and object counts.
    bool end() override {
        if (m_clipSaved)
            RestoreClip();
        Bytes eof;
        eof.U32(0);  // no palette entries
        eof.U32(16); // where they would start
        eof.U32(20); // this record's size
        Add(EmrEof, eof);
        m_data = Header() + m_records.Data();
        return true;
    }

    Type type() const override { return ReportText::MetafileEngineType; }

    // Takes only the dirty parts of the state. The transform is updated before the clip, so a clip
    // set in the same call is mapped with the new transform. A clip path or region is kept only as
    // the device-space bounding rectangle of its shape; NoClip or an empty shape clears it.
    void updateState(const QPaintEngineState& State) override {
        const DirtyFlags flags = State.state();
        if (flags & DirtyPen)
            m_qtPen = State.pen();
        if (flags & DirtyBrush)
            m_qtBrush = State.brush();
        if (flags & DirtyTransform)
            m_transform = State.transform();
        bool clipChanged = false;
        if (flags & DirtyClipPath) {
            m_clip = State.clipOperation() == Qt::NoClip || State.clipPath().isEmpty()
                         ? QRectF()
                         : m_transform.mapRect(State.clipPath().boundingRect());
            clipChanged = true;
        }
        if (flags & DirtyClipRegion) {
            m_clip = State.clipOperation() == Qt::NoClip || State.clipRegion().isEmpty()
                         ? QRectF()
                         : m_transform.mapRect(QRectF(State.clipRegion().boundingRect()));
            clipChanged = true;
        }
        if (flags & DirtyClipEnabled) {
            m_clipOn = State.isClipEnabled();
            clipChanged = true;
        }
        if (clipChanged)
            ApplyClip();
    }

    // Points are mapped here because the records hold device coordinates; every mode other than
    // PolylineMode is drawn as one filled and stroked polygon.
    void drawPolygon(const QPointF* Points, int Count, PolygonDrawMode Mode) override {
        QPolygonF polygon;
        polygon.reserve(Count);
        for (int i = 0; i < Count; ++i)
            polygon << m_transform.map(Points[i]);
        if (Mode == PolylineMode)
            Polyline(polygon);
        else
            Polygon(polygon, true, true);
    }

    // Each rectangle is mapped as a four-point polygon, so a rotated rectangle keeps its true
    // corners.
    void drawRects(const QRectF* Rects, int Count) override {
        for (int i = 0; i < Count; ++i)
            Polygon(m_transform.map(QPolygonF(Rects[i])), true, true);
    }

    void drawLines(const QLineF* Lines, int Count) override {
        for (int i = 0; i < Count; ++i)
            Polyline(QPolygonF{m_transform.map(Lines[i].p1()), m_transform.map(Lines[i].p2())});
    }

    // Subpaths are flattened to device-space polygons. All of them are filled first and outlined
    // in a second pass, so a later subpath's fill cannot cover an earlier one's outline. Closed
    // subpaths are outlined as polygons and open ones as polylines, so an open line is not closed
    // by its outline.
    void drawPath(const QPainterPath& Path) override {
        const QList<QPolygonF> parts = Path.toSubpathPolygons(m_transform);
        for (const QPolygonF& part : parts)
            Polygon(part, true, false);
        for (const QPolygonF& part : parts) {
            if (part.isClosed())
                Polygon(part, false, true);
            else
                Polyline(part);
        }
    }

    // Text is skipped when it is empty or the pen is NoPen, because the pen gives the text colour.
    // A 10 point font is 10 * 1440 / 72 = 200 units, times the transform's scale, and it is
    // written negative so the reader matches character height. A transform turning text 90 degrees
    // counter-clockwise on screen has m12 = -1, so degrees is -90 and the escapement is 900 tenths
    // of a degree.
    void drawTextItem(const QPointF& At, const QTextItem& Item) override {
        const QString text = Item.text();
        if (text.isEmpty() || m_qtPen.style() == Qt::NoPen)
            return;
        const QFont font = Item.font();
        const double scale = Scale();
        // A font sized in pixels reports a pointSizeF of -1, so its pixel size is taken directly
        // as picture units.
        const double pixels = font.pointSizeF() > 0 ? font.pointSizeF() * ReportMetafile::Dpi / 72.0
                                                    : font.pixelSize();
        const double degrees = qRadiansToDegrees(std::atan2(m_transform.m12(), m_transform.m11()));
        SelectFont(font, -static_cast<qint32>(std::lround(pixels * scale)),
                   static_cast<qint32>(std::lround(-degrees * 10)));
        const quint32 colour = ColourRef(m_qtPen.color());
        if (colour != m_textColour) {
            Bytes c;
            c.U32(colour);
            Add(EmrSetTextColor, c);
            m_textColour = colour;
        }

        // The advance of every character as this program measured it, so the
        // reader keeps the text as wide as the chart's layout made room for.
        const QFontMetricsF metrics(font, paintDevice());
        std::vector<qint32> advances(static_cast<std::size_t>(text.size()), 0);
        double position = 0;
        long placed = 0;
        // Positions are summed unrounded and only each character's end is rounded, so rounding
        // errors do not add up. Three characters of 10.4 units end at 10, 21 and 31, which gives
        // advances 10, 11 and 10. A surrogate pair is measured as one character, and its whole
        // advance goes on the high half; the low half keeps 0.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i].isLowSurrogate())
                continue;
            const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
            position += metrics.horizontalAdvance(pair ? text.mid(i, 2) : QString(text[i])) * scale;
            const long next = std::lround(position);
            advances[static_cast<std::size_t>(i)] = static_cast<qint32>(next - placed);
            placed = next;
        }

        const QPointF reference = m_transform.map(At);
        const auto chars = static_cast<quint32>(text.size());
        // Offsets count from the record start: 8 bytes of type and size, 28 of bounds, mode and
        // scales, and 40 of the text structure, 76 in all. The advances follow the string, rounded
        // up to four bytes: 5 characters take 10 bytes, padded to 12, so the advances start at 88.
        const quint32 stringAt = 76;
        const quint32 advancesAt = stringAt + (chars * 2 + 3) / 4 * 4;
        Bytes r;
        r.Rect(QRect(0, 0, 0, 0)); // bounds: not used by readers
        r.U32(kCompatibleGraphics);
        r.U32(0); // x and y scales: unused in compatible mode
        r.U32(0);
        r.I32(static_cast<qint32>(std::lround(reference.x())));
        r.I32(static_cast<qint32>(std::lround(reference.y())));
        r.U32(chars);
        r.U32(stringAt);
        r.U32(0);                  // no options: not clipped, not opaque
        r.Rect(QRect(0, 0, 0, 0)); // no clipping rectangle
        r.U32(advancesAt);
        // Every UTF-16 unit is written, both halves of a pair included, so the string length
        // matches chars and the advance array.
        for (const QChar c : text)
            r.U16(c.unicode());
        r.Pad();
        for (qint32 a : advances)
            r.I32(a);
        Add(EmrExtTextOutW, r);
    }

    // The report's charts draw no pictures of their own.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

    QByteArray Data() const { return m_data; }

private:
    // The square root of the determinant's magnitude is the transform's uniform scale: scaling
    // both axes by 2 gives a determinant of 4 and a scale of 2. Pen widths and font heights use
    // it.
    double Scale() const { return std::sqrt(std::abs(m_transform.determinant())); }

    // Each record is its type, its total size including these 8 bytes, then the body; m_count
    // counts the records for the header.
    void Add(quint32 Kind, const Bytes& Body) {
        Bytes head;
        head.U32(Kind);
        head.U32(static_cast<quint32>(8 + Body.Data().size()));
        m_records.Append(head);
        m_records.Append(Body);
        ++m_count;
    }

    void Add(quint32 Kind) { Add(Kind, Bytes()); }

    // Selects a stock object, or the object of Key, created by Create the first time.
    qint32 Object(const QString& Key, quint32 Kind, const std::function<void(Bytes&)>& Create) {
        auto it = m_objects.constFind(Key);
        if (it != m_objects.constEnd())
            return it.value();
        const auto handle = static_cast<qint32>(m_objects.size() + 1); // 0 is the metafile's own
        Bytes r;
        r.U32(static_cast<quint32>(handle));
        Create(r);
        Add(Kind, r);
        m_objects.insert(Key, handle);
        return handle;
    }

    // Writes SelectObject only when Handle differs from the one last selected; setting the
    // selection to -1 forces the next select.
    void Select(qint32 Handle, qint32& Selected) {
        if (Handle == Selected)
            return;
        Bytes r;
        r.U32(static_cast<quint32>(Handle));
        Add(EmrSelectObject, r);
        Selected = Handle;
    }

    // A zero-width Qt pen is cosmetic and is written one unit wide; other widths are scaled to
    // device units and never fall below one. Pens are keyed by width and colour, and each is
    // written with solid style.
    void SelectPen(bool Stroke) {
        if (!Stroke || m_qtPen.style() == Qt::NoPen) {
            Select(static_cast<qint32>(kNullPen), m_pen);
            return;
        }
        const double width = m_qtPen.widthF() > 0 ? m_qtPen.widthF() * Scale() : 1;
        const auto units = static_cast<qint32>(std::max(1L, std::lround(width)));
        const quint32 colour = ColourRef(m_qtPen.color());
        const QString key = QStringLiteral("p%1/%2").arg(units).arg(colour);
        Select(Object(key, EmrCreatePen,
                      [&](Bytes& r) {
                          r.U32(kSolid);
                          r.I32(units);
                          r.I32(0);
                          r.U32(colour);
                      }),
               m_pen);
    }

    // Only the brush's colour is written, with solid style, and brushes are keyed by that colour
    // alone.
    void SelectBrush(bool Fill) {
        if (!Fill || m_qtBrush.style() == Qt::NoBrush) {
            Select(static_cast<qint32>(kNullBrush), m_brush);
            return;
        }
        const quint32 colour = ColourRef(m_qtBrush.color());
        Select(Object(QStringLiteral("b%1").arg(colour), EmrCreateBrushIndirect,
                      [&](Bytes& r) {
                          r.U32(kSolid);
                          r.U32(colour);
                          r.U32(0);
                      }),
               m_brush);
    }

    // The family is cut to 31 characters so that the 32-character face name keeps a terminating
    // zero. The key covers every varying field written, so each different height, angle, weight,
    // slant or family gets its own object. Escapement and orientation get the same angle, so each
    // glyph turns with the line.
    void SelectFont(const QFont& Font, qint32 Height, qint32 Escapement) {
        const QString family = Font.family().left(kFaceNameChars - 1);
        const auto weight = static_cast<qint32>(Font.weight());
        const QString key = QStringLiteral("f%1/%2/%3/%4/%5")
                                .arg(Height)
                                .arg(Escapement)
                                .arg(weight)
                                .arg(Font.italic() ? 1 : 0)
                                .arg(family);
        Select(Object(key, EmrExtCreateFontIndirectW,
                      [&](Bytes& r) {
                          r.I32(Height);
                          r.I32(0);
                          r.I32(Escapement);
                          r.I32(Escapement);
                          r.I32(weight);
                          r.U8(Font.italic() ? 1 : 0);
                          r.U8(0);
                          r.U8(0);
                          r.U8(kDefaultCharset);
                          r.U8(0);
                          r.U8(0);
                          r.U8(0);
                          r.U8(kVariablePitchSwiss);
                          for (int i = 0; i < kFaceNameChars; ++i)
                              r.U16(i < family.size() ? family[i].unicode() : 0);
                      }),
               m_font);
    }

    void Points(quint32 Kind, const QPolygonF& Shape) {
        const QRect bounds = Shape.boundingRect().toAlignedRect();
        Bytes r;
        r.Rect(QRect(bounds.topLeft(), bounds.bottomRight()));
        r.U32(static_cast<quint32>(Shape.size()));
        for (const QPointF& p : Shape) {
            r.I16(Coordinate(p.x()));
            r.I16(Coordinate(p.y()));
        }
        Add(Kind, r);
    }

    void Polyline(const QPolygonF& Line) {
        if (Line.size() < 2 || m_qtPen.style() == Qt::NoPen)
            return;
        SelectPen(true);
        Points(EmrPolyline16, Line);
    }

    // A shape needs three points and something to draw. A closed Qt polygon repeats its first
    // point at the end; that point is dropped because the metafile polygon closes itself. Turning
    // fill off selects the null brush and turning stroke off the null pen, so one record gives
    // fill only, outline only, or both.
    void Polygon(QPolygonF Shape, bool Fill, bool Stroke) {
        Fill = Fill && m_qtBrush.style() != Qt::NoBrush;
        Stroke = Stroke && m_qtPen.style() != Qt::NoPen;
        if (Shape.size() < 3 || (!Fill && !Stroke))
            return;
        if (Shape.isClosed())
            Shape.removeLast();
        SelectBrush(Fill);
        SelectPen(Stroke);
        Points(EmrPolygon16, Shape);
    }

    // A clip is kept in a saved state of the reader's drawing context, so that
    // restoring the state lifts it; the objects selected before are then
    // selected again when next needed.
    void RestoreClip() {
        Bytes r;
        r.I32(-1);
        Add(EmrRestoreDc, r);
        m_clipSaved = false;
        m_pen = m_brush = m_font = -1;
        m_textColour = std::numeric_limits<quint32>::max();
    }

    // A new clip replaces the old one. The old saved state is restored first, because intersecting
    // again would only shrink the earlier clip. The rectangle is widened outward to whole units
    // with floor and ceil.
    void ApplyClip() {
        if (m_clipSaved)
            RestoreClip();
        if (!m_clipOn || m_clip.isNull())
            return;
        Add(EmrSaveDc);
        Bytes r;
        r.I32(static_cast<qint32>(std::floor(m_clip.left())));
        r.I32(static_cast<qint32>(std::floor(m_clip.top())));
        r.I32(static_cast<qint32>(std::ceil(m_clip.right())));
        r.I32(static_cast<qint32>(std::ceil(m_clip.bottom())));
        Add(EmrIntersectClipRect, r);
        m_clipSaved = true;
    }

    // The header is 108 bytes. The reference device is 14400 units and 254 mm on each side, 56.69
    // units per millimetre, so readers take one unit as one twip; the last two fields give that
    // size in micrometres, 254000.
    QByteArray Header() const {
        const int width = m_size.width();
        const int height = m_size.height();
        Bytes h;
        h.U32(EmrHeader);
        h.U32(108);
        h.Rect(QRect(0, 0, width, height));
        // The frame in hundredths of a millimetre, inclusive.
        h.Rect(QRect(QPoint(0, 0),
                     QPoint(qRound(m_sizeMm.width() * 100), qRound(m_sizeMm.height() * 100))));
        h.U32(0x464D4520); // " EMF"
        h.U32(0x00010000);
        // The total size counts the header and every record, and the record count adds one for the
        // header itself.
        h.U32(static_cast<quint32>(108 + m_records.Data().size()));
        h.U32(static_cast<quint32>(m_count + 1));
        h.U16(static_cast<quint16>(m_objects.size() + 1));
        h.U16(0);
        h.U32(0); // no description
        h.U32(0);
        h.U32(0); // no palette
        h.I32(kReferenceInches * ReportMetafile::Dpi);
        h.I32(kReferenceInches * ReportMetafile::Dpi);
        h.I32(static_cast<qint32>(kReferenceInches * kMmPerInch));
        h.I32(static_cast<qint32>(kReferenceInches * kMmPerInch));
        h.U32(0); // no pixel format
        h.U32(0);
        h.U32(0); // not OpenGL
        h.U32(static_cast<quint32>(kReferenceInches * kMmPerInch * 1000));
        h.U32(static_cast<quint32>(kReferenceInches * kMmPerInch * 1000));
        return h.Data();
    }

    QSize m_size;
    QSizeF m_sizeMm;
    Bytes m_records;
    int m_count = 0;
    QHash<QString, qint32> m_objects;
    qint32 m_pen = -1;
    qint32 m_brush = -1;
    qint32 m_font = -1;
    quint32 m_textColour = 0;
    QPen m_qtPen;
    QBrush m_qtBrush;
    QTransform m_transform;
    QRectF m_clip;
    bool m_clipOn = false;
    bool m_clipSaved = false;
    QByteArray m_data;
};

// m_sizeMm and m_size are declared before m_engine, so both are set when the engine is built from
// them. A width of 160 mm gives 160 / 25.4 * 1440 = 9070.9, rounded to 9071 twips.
ReportMetafile::ReportMetafile(const QSizeF& SizeMm)
    : m_sizeMm(SizeMm),
      m_size(qRound(SizeMm.width() / kMmPerInch * Dpi), qRound(SizeMm.height() / kMmPerInch * Dpi)),
      m_engine(std::make_unique<ReportMetafileEngine>(m_size, SizeMm)) {}

ReportMetafile::~ReportMetafile() = default;

QPaintEngine* ReportMetafile::paintEngine() const {
    return m_engine.get();
}

QByteArray ReportMetafile::Data() const {
    return m_engine->Data();
}

// Reports twips as the device's pixels, 1440 dots per inch both ways and a pixel ratio of 1, so
// fonts sized in points are laid out in picture units. Millimetre sizes are rounded to whole
// millimetres, and any metric not listed gives 0.
int ReportMetafile::metric(PaintDeviceMetric Metric) const {
    switch (Metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        return qRound(m_sizeMm.width());
    case PdmHeightMM:
        return qRound(m_sizeMm.height());
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return Dpi;
    case PdmDepth:
        return 32;
    case PdmNumColors:
        return std::numeric_limits<int>::max();
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
    }
    return 0;
}
