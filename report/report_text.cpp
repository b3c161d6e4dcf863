#include "report/report_text.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// What a text looks like once laid out: its glyphs placed from the top-left
// corner, and the first line's ascent to put it on its baseline.
struct LaidOut {
    QList<QGlyphRun> Runs;
    bool PutTogether = false; // from the steps its font taught, not shaped
    bool Lined = false;       // a run over-, under- or struck through
    double Ascent = 0;
    // Each line's text and the left end of its baseline, for the devices that
    // write texts as texts.
    QList<std::pair<QString, QPointF>> Lines;
    // The advance of a text on one line, as QFontMetricsF::horizontalAdvance
    // measures it: the sum of its glyphs' advances, blanks at its ends included.
    double Width = 0;
};

LaidOut Layout(const QFont& Font, QPaintDevice* Device, QString Text, double WrapWidth,
               Qt::Alignment Align, double Leading) {
    Text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(Text, Font, Device);
    QTextOption option;
    option.setWrapMode(WrapWidth > 0 ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    // Lines follow each other as QPainter::drawText spaces them: the font's
    // leading between two lines.
    const double leading = std::max(0.0, Leading);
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
        if (line.lineNumber() == 0) {
            out.Ascent = line.ascent();
            out.Width = line.horizontalAdvance();
        }
        QString words = Text.mid(line.textStart(), line.textLength());
        while (!words.isEmpty() && words.back().isSpace())
            words.chop(1);
        out.Lines.append({words, QPointF(x, y + line.ascent())});
        y += line.height();
    }
    layout.endLayout();
    // Line by line: the layout's own list merges the lines' runs by font
    // through a table, which a one-line text does not need.
    for (int i = 0; i < layout.lineCount(); ++i)
        out.Runs += layout.lineAt(i).glyphRuns();
    for (const QGlyphRun& run : out.Runs)
        out.Lined = out.Lined || run.overline() || run.underline() || run.strikeOut();
    return out;
}

// ---- texts put together from what earlier texts taught ----
//
// Most texts a report shapes only once are numbers and captions made of them
// ("1,489", "$ 10,359", "Page 17 of 1001 "), and shaping costs more than
// drawing them. In a font that only kerns pairs (no substitutions, no
// contextual positioning), each character of a one-line text stands a fixed
// step after the one before, set by the pair alone. So the steps are learnt
// from the texts shaped so far, and a text whose every pair is known is put
// together from them: the same glyphs at the same places as shaping gives.

constexpr char16_t kFirstPlain = 0x20; // the printable ASCII characters
constexpr char16_t kLastPlain = 0x7e;
constexpr int kPlainCount = kLastPlain - kFirstPlain + 1;
constexpr qint32 kUnknown = std::numeric_limits<qint32>::min();

int plainIndex(QChar C) {
    const char16_t c = C.unicode();
    return c >= kFirstPlain && c <= kLastPlain ? c - kFirstPlain : -1;
}

quint16 bigEndian16(const QByteArray& Table, qsizetype At) {
    if (At < 0 || At + 2 > Table.size())
        return 0;
    return static_cast<quint16>((static_cast<quint8>(Table[At]) << 8) |
                                static_cast<quint8>(Table[At + 1]));
}

quint32 bigEndian32(const QByteArray& Table, qsizetype At) {
    return (quint32{bigEndian16(Table, At)} << 16) | bigEndian16(Table, At + 2);
}

// The feature records of a GSUB or GPOS table: tag and offset in the table.
// Answers false for a table it does not know to read.
bool layoutFeatures(const QByteArray& Table, QList<std::pair<QByteArray, qsizetype>>& Features) {
    if (Table.size() < 10 || bigEndian16(Table, 0) != 1)
        return false;
    // Version 1.1 may swap features by the font's variation: not plain.
    if (bigEndian16(Table, 2) >= 1 && Table.size() >= 14 && bigEndian32(Table, 10) != 0)
        return false;
    const qsizetype list = bigEndian16(Table, 6);
    const int count = bigEndian16(Table, list);
    if (list + 2 + 6 * qsizetype{count} > Table.size())
        return false;
    for (int i = 0; i < count; ++i) {
        const qsizetype record = list + 2 + 6 * qsizetype{i};
        Features.append({Table.mid(record, 4), list + bigEndian16(Table, record + 4)});
    }
    return true;
}

// True when every lookup of the GPOS feature at Feature adjusts the advance
// of the first glyph of a pair and nothing else: a pair's step is then the
// same wherever the pair stands.
bool adjustsPairAdvancesOnly(const QByteArray& Gpos, qsizetype Feature) {
    const qsizetype lookups = bigEndian16(Gpos, 8);
    const int indexCount = bigEndian16(Gpos, Feature + 2);
    for (int i = 0; i < indexCount; ++i) {
        const int index = bigEndian16(Gpos, Feature + 4 + 2 * qsizetype{i});
        if (index >= bigEndian16(Gpos, lookups))
            return false;
        const qsizetype lookup = lookups + bigEndian16(Gpos, lookups + 2 + 2 * qsizetype{index});
        const int type = bigEndian16(Gpos, lookup);
        const int subtables = bigEndian16(Gpos, lookup + 4);
        if (type != 2 && type != 9)
            return false;
        for (int s = 0; s < subtables; ++s) {
            qsizetype subtable = lookup + bigEndian16(Gpos, lookup + 6 + 2 * qsizetype{s});
            if (type == 9) { // an extension: the pair table lies further on
                if (bigEndian16(Gpos, subtable + 2) != 2)
                    return false;
                subtable += bigEndian32(Gpos, subtable + 4);
            }
            constexpr quint16 kXAdvance = 0x0004;
            if (subtable + 8 > Gpos.size() || (bigEndian16(Gpos, subtable + 4) & ~kXAdvance) != 0 ||
                bigEndian16(Gpos, subtable + 6) != 0)
                return false;
        }
    }
    return true;
}

// True when shaping Font's text does no more than kern pairs of glyphs.
bool kernsPairsOnly(const QRawFont& Font) {
    for (const char* shaper : {"morx", "mort", "kerx"})
        if (!Font.fontTable(shaper).isEmpty())
            return false;
    QList<std::pair<QByteArray, qsizetype>> features;
    const QByteArray gsub = Font.fontTable("GSUB");
    if (!gsub.isEmpty() && (!layoutFeatures(gsub, features) || !features.isEmpty()))
        return false;
    const QByteArray gpos = Font.fontTable("GPOS");
    bool kerns = false;
    if (!gpos.isEmpty()) {
        if (!layoutFeatures(gpos, features))
            return false;
        for (const auto& [tag, at] : features) {
            if (tag == "kern") {
                if (!adjustsPairAdvancesOnly(gpos, at))
                    return false;
                kerns = true;
            } else if (tag != "mark" && tag != "mkmk") { // marks: none among plain characters
                return false;
            }
        }
    }
    // Without kerning in GPOS the old kern table is used, whose forms include
    // contextual ones.
    return kerns || Font.fontTable("kern").isEmpty();
}

// What the texts shaped in one font taught: each plain character's glyph,
// the step from one character to the next by pair, and each character's
// advance at the end of a text, all in 64ths of a pixel as shaping keeps them.
struct Learnt {
    enum class State { Unknown, Plain, Shaped };
    State Kind = State::Unknown;
    QRawFont Font;
    double Ascent = 0;
    qint32 Baseline = 0;
    std::vector<quint32> Glyph; // 0 until the character is seen
    std::vector<qint32> Step;   // by pair: first * kPlainCount + second
    std::vector<qint32> Last;
};

qint32 in64ths(double Pixels) {
    return static_cast<qint32>(std::lround(Pixels * 64));
}

// Takes in what a one-line Text, shaped into Out, shows of its font.
void learn(Learnt& Font, const QString& Text, const LaidOut& Out) {
    if (Font.Kind == Learnt::State::Shaped || Out.Runs.size() != 1 || Text.isEmpty())
        return;
    const QGlyphRun& run = Out.Runs.front();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> places = run.positions();
    if (glyphs.size() != Text.size() || places.size() != Text.size() || places[0].x() != 0)
        return;
    for (QChar c : Text)
        if (plainIndex(c) < 0)
            return;
    if (Font.Kind == Learnt::State::Unknown) {
        if (!kernsPairsOnly(run.rawFont())) {
            Font.Kind = Learnt::State::Shaped;
            return;
        }
        Font.Kind = Learnt::State::Plain;
        Font.Font = run.rawFont();
        Font.Ascent = Out.Ascent;
        Font.Baseline = in64ths(places[0].y());
        Font.Glyph.assign(kPlainCount, 0);
        Font.Step.assign(kPlainCount * kPlainCount, kUnknown);
        Font.Last.assign(kPlainCount, kUnknown);
    }
    if (run.rawFont() != Font.Font || Out.Ascent != Font.Ascent)
        return;
    for (const QPointF& at : places)
        if (in64ths(at.y()) != Font.Baseline)
            return;
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const int c = plainIndex(Text[i]);
        Font.Glyph[c] = glyphs[i];
        if (i + 1 < n)
            Font.Step[c * kPlainCount + plainIndex(Text[i + 1])] =
                in64ths(places[i + 1].x()) - in64ths(places[i].x());
        else
            Font.Last[c] = in64ths(Out.Width) - in64ths(places[i].x());
    }
}

// Puts a one-line Text together from what its font taught, or answers false
// when a pair of it is not known yet.
bool compose(const Learnt& Font, const QString& Text, LaidOut& Out) {
    if (Font.Kind != Learnt::State::Plain || Text.isEmpty())
        return false;
    const qsizetype n = Text.size();
    QList<quint32> glyphs(n);
    QList<QPointF> places(n);
    qint32 x = 0;
    int c = plainIndex(Text[0]);
    if (c < 0)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        if (Font.Glyph[c] == 0)
            return false;
        glyphs[i] = Font.Glyph[c];
        places[i] = QPointF(x / 64.0, Font.Baseline / 64.0);
        qint32 step = kUnknown;
        int next = -1;
        if (i + 1 < n) {
            next = plainIndex(Text[i + 1]);
            if (next < 0)
                return false;
            step = Font.Step[c * kPlainCount + next];
        } else {
            step = Font.Last[c];
        }
        if (step == kUnknown)
            return false;
        x += step;
        c = next;
    }
    QGlyphRun run;
    run.setRawFont(Font.Font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(places);
    Out.Runs = {run};
    Out.Ascent = Font.Ascent;
    Out.Width = x / 64.0;
    QString words = Text;
    while (!words.isEmpty() && words.back().isSpace())
        words.chop(1);
    Out.Lines = {{words, QPointF(0, Font.Ascent)}};
    Out.PutTogether = true;
    return true;
}

// The texts laid out on devices of one resolution.
class Cache {
public:
    const LaidOut& Find(const QFont& Font, int FontId, QPaintDevice* Device, const QString& Text,
                        double WrapWidth, Qt::Alignment Align) {
        const int dpi = Device != nullptr ? Device->logicalDpiY() : 0;
        if (dpi != m_dpi || m_texts.size() > kMostRemembered) {
            forgetRecent();
            m_texts.clear();
            m_leading.clear();
            if (dpi != m_dpi)
                m_fonts.clear();
            m_dpi = dpi;
        }
        const unsigned align = Align.toInt();
        const int wrap = qRound(WrapWidth * 16);
        // A page measures a text and then draws it, and its pages repeat the
        // same strings: a text asked for by the very string asked before is
        // found without hashing its characters.
        Recent& recent = m_recent[recentSlot(Text, FontId)];
        if (recent.Value != nullptr && recent.Text.constData() == Text.constData() &&
            recent.Text.size() == Text.size() && recent.FontId == FontId && recent.Align == align &&
            recent.Wrap == wrap)
            return *recent.Value;
        const Key key{Text, FontId, align, wrap};
        auto it = m_texts.find(key);
        if (it == m_texts.end())
            it = m_texts.emplace(key, Shape(Font, FontId, Device, Text, WrapWidth, Align)).first;
        // The slot holds the string itself, so its characters stay where they
        // are, unchanged, while it is held; the table's values stay where
        // they are until it is cleared.
        m_recent[recentSlot(Text, FontId)] = {Text, FontId, align, wrap, &it->second};
        return it->second;
    }

    // Text laid out anew: put together from what its font taught when Learnt
    // allows and it is one line, else shaped.
    LaidOut Shape(const QFont& Font, int FontId, QPaintDevice* Device, const QString& Text,
                  double WrapWidth, Qt::Alignment Align, bool UseLearnt = true) {
        const bool oneLine = WrapWidth <= 0 && !Text.contains(QLatin1Char('\n'));
        LaidOut out;
        if (oneLine && UseLearnt && compose(m_fonts[FontId], Text, out))
            return out;
        auto leading = m_leading.constFind(FontId);
        if (leading == m_leading.cend())
            leading = m_leading.insert(FontId, QFontMetricsF(Font, Device).leading());
        out = Layout(Font, Device, Text, WrapWidth, Align, *leading);
        if (oneLine && UseLearnt)
            learn(m_fonts[FontId], Text, out);
        return out;
    }

private:
    static constexpr qsizetype kMostRemembered = 50000;
    struct Key {
        QString Text;
        int FontId;
        unsigned Align;
        int Wrap; // sixteenths of a pixel
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& K) const {
            return qHashMulti(0, K.Text, K.FontId, K.Align, K.Wrap);
        }
    };

    struct Recent {
        QString Text;
        int FontId = 0;
        unsigned Align = 0;
        int Wrap = 0;
        const LaidOut* Value = nullptr;
    };
    static constexpr std::size_t kRecentSlots = 512;
    static std::size_t recentSlot(const QString& Text, int FontId) {
        const auto at = reinterpret_cast<std::uintptr_t>(Text.constData());
        return ((at >> 4) ^ (at >> 13) ^ static_cast<std::uintptr_t>(FontId)) % kRecentSlots;
    }
    void forgetRecent() {
        for (Recent& r : m_recent)
            r = Recent();
    }

    int m_dpi = -1;
    std::unordered_map<Key, LaidOut, KeyHash> m_texts;
    QHash<int, double> m_leading;            // by font id
    std::unordered_map<int, Learnt> m_fonts; // by font id
    std::array<Recent, kRecentSlots> m_recent;
};

thread_local Cache t_cache;

thread_local ReportText::Gathering* t_gathering = nullptr;

// A PDF page places each glyph by the step from the one before, written as a
// decimal number of nine digits unless it is whole. Glyph places are kept in
// 64ths of a pixel (truncated), so drawn in units of a 64th of a pixel with a
// font 64 times the size they are the same places written in three or four
// digits: a third fewer bytes of page to write and to compress.
constexpr double kPdfUnitsPerPixel = 64;
const QTransform kFromPdfUnits =
    QTransform::fromScale(1 / kPdfUnitsPerPixel, 1 / kPdfUnitsPerPixel);

// The fonts of a report's texts at kPdfUnitsPerPixel times their size.
QRawFont InPdfUnits(const QRawFont& Font) {
    thread_local QList<std::pair<QRawFont, QRawFont>> scaled;
    for (const auto& [font, large] : scaled)
        if (font == Font)
            return large;
    QRawFont large = Font;
    large.setPixelSize(Font.pixelSize() * kPdfUnitsPerPixel);
    scaled.append({Font, large});
    return large;
}

// Sets Run's font and Places to PDF units; leaves them as they are when the
// font cannot be had at that size.
void InPdfUnits(QGlyphRun& Run, QList<QPointF>& Places) {
    const QRawFont large = InPdfUnits(Run.rawFont());
    if (!large.isValid())
        return;
    Run.setRawFont(large);
    for (QPointF& at : Places)
        at =
            QPointF(std::trunc(at.x() * kPdfUnitsPerPixel), std::trunc(at.y() * kPdfUnitsPerPixel));
}

// Draws Text in Colour, or in the pen's colour when Colour is null.
void DrawInColour(QPainter& Painter, const QColor* Colour, const QFont& Font, int FontId,
                  const QPointF& Baseline, const QString& Text, double WrapWidth,
                  Qt::Alignment Align) {
    if (Text.isEmpty())
        return;
    const LaidOut& text = t_cache.Find(Font, FontId, Painter.device(), Text, WrapWidth, Align);
    const QPointF topLeft(Baseline.x(), Baseline.y() - text.Ascent);
    if (t_gathering != nullptr && !ReportText::WritesTexts(Painter) &&
        t_gathering->Take(Painter, text.Runs, text.Lined, topLeft,
                          Colour != nullptr ? *Colour : Painter.pen().color()))
        return;
    if (Colour != nullptr &&
        (Painter.pen().color() != *Colour || Painter.pen().style() != Qt::SolidLine))
        Painter.setPen(*Colour);
    if (ReportText::WritesTexts(Painter)) {
        Painter.setFont(Font);
        for (const auto& [line, at] : text.Lines)
            Painter.drawText(topLeft + at, line);
        return;
    }
    for (const QGlyphRun& run : text.Runs)
        Painter.drawGlyphRun(topLeft, run);
}

} // namespace

ReportText::Gathering::Gathering(QPainter& Painter)
    : m_painter(Painter), m_transform(Painter.worldTransform()), m_outer(t_gathering),
      m_active(Painter.isActive() && !WritesTexts(Painter)) {
    t_gathering = this;
}

ReportText::Gathering::~Gathering() {
    t_gathering = m_outer;
    if (m_groups.isEmpty())
        return;
    m_painter.save();
    m_painter.setClipping(false);
    const QPaintEngine* engine = m_painter.paintEngine();
    const bool pdf = engine != nullptr && engine->type() == QPaintEngine::Pdf;
    for (Group& g : m_groups) {
        QGlyphRun run;
        run.setRawFont(g.Font);
        if (pdf)
            InPdfUnits(run, g.Places);
        run.setGlyphIndexes(g.Glyphs);
        run.setPositions(g.Places);
        // The painter writes a change of transform into the page even when it
        // is the same one.
        const QTransform transform =
            run.rawFont() == g.Font ? g.Transform : kFromPdfUnits * g.Transform;
        if (m_painter.worldTransform() != transform)
            m_painter.setWorldTransform(transform);
        m_painter.setPen(g.Colour);
        m_painter.drawGlyphRun(QPointF(0, 0), run);
    }
    m_painter.restore();
}

bool ReportText::Gathering::Take(const QPainter& Painter, const QList<QGlyphRun>& Runs, bool Lined,
                                 const QPointF& TopLeft, const QColor& Colour) {
    if (!m_active || &Painter != &m_painter || Painter.hasClipping() || Painter.opacity() < 1)
        return false;
    // Texts drawn under the page's transform keep their places as they are;
    // a turned text (a chart's upright label) joins the texts turned alike,
    // its places carried to their turned axes.
    const QTransform& world = Painter.worldTransform();
    QTransform transform = m_transform;
    QTransform toGroup;
    const bool turned = world != m_transform;
    if (turned) {
        if (!world.isAffine() || !world.isInvertible())
            return false;
        transform = QTransform(world.m11(), world.m12(), world.m21(), world.m22(), 0, 0);
        toGroup = world * transform.inverted();
    }
    if (Lined)
        return false;
    for (const QGlyphRun& run : Runs) {
        const QRawFont font = run.rawFont();
        const auto fits = [&](const Group& g) {
            return g.Font == font && g.Colour == Colour && g.Transform == transform;
        };
        // Texts come in runs of one kind: a table's cells, a chart's labels.
        if (m_lastGroup >= m_groups.size() || !fits(m_groups[m_lastGroup])) {
            const auto found = std::find_if(m_groups.cbegin(), m_groups.cend(), fits);
            m_lastGroup = found - m_groups.cbegin();
            if (found == m_groups.cend())
                m_groups.append(Group{font, Colour, transform, {}, {}});
        }
        Group* group = &m_groups[m_lastGroup];
        group->Glyphs.append(run.glyphIndexes());
        const QList<QPointF> places = run.positions();
        const qsizetype first = group->Places.size();
        group->Places.resize(first + places.size());
        QPointF* to = group->Places.data() + first;
        for (const QPointF& at : places)
            *to++ = turned ? toGroup.map(TopLeft + at) : TopLeft + at;
    }
    return true;
}

ReportText::Placed ReportText::Place(const QFont& Font, int FontId, QPaintDevice* Device,
                                     const QString& Text, bool Shaped) {
    const LaidOut out = Shaped ? t_cache.Shape(Font, FontId, Device, Text, 0, Qt::AlignLeft, false)
                               : t_cache.Find(Font, FontId, Device, Text, 0, Qt::AlignLeft);
    Placed placed;
    placed.Ascent = out.Ascent;
    placed.Width = out.Width;
    placed.PutTogether = out.PutTogether;
    for (const QGlyphRun& run : out.Runs) {
        placed.Glyphs += run.glyphIndexes();
        placed.Places += run.positions();
        placed.Fonts.append(run.rawFont());
    }
    return placed;
}

double ReportText::Width(const QFont& Font, int FontId, QPaintDevice* Device, const QString& Text) {
    if (Text.isEmpty())
        return 0;
    // Lines broken at '\n' are measured as QFontMetricsF measures them.
    if (Text.contains(QLatin1Char('\n')))
        return QFontMetricsF(Font, Device).horizontalAdvance(Text);
    return t_cache.Find(Font, FontId, Device, Text, 0, Qt::AlignLeft).Width;
}

bool ReportText::WritesTexts(const QPainter& Painter) {
    const QPaintEngine* engine = Painter.paintEngine();
    return engine != nullptr &&
           (engine->type() == QPaintEngine::SVG || engine->type() == MetafileEngineType);
}

void ReportText::Draw(QPainter& Painter, const QFont& Font, int FontId, const QPointF& Baseline,
                      const QString& Text, double WrapWidth, Qt::Alignment Align) {
    DrawInColour(Painter, nullptr, Font, FontId, Baseline, Text, WrapWidth, Align);
}

void ReportText::Draw(QPainter& Painter, const QColor& Colour, const QFont& Font, int FontId,
                      const QPointF& Baseline, const QString& Text, double WrapWidth,
                      Qt::Alignment Align) {
    DrawInColour(Painter, &Colour, Font, FontId, Baseline, Text, WrapWidth, Align);
}
