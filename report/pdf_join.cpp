/*
 * Joins two PDF files by reading each one's single cross-reference table into a head and
 * byte-exact objects. The joined file holds the first file's objects unchanged, except its page
 * tree root, followed by the second file's objects renumbered from the first's /Size up. read
 * splits a file using startxref, the xref table and the trailer. renumber rewrites the references
 * in a dictionary through a map from old to new numbers, and kids reads a page tree node's /Kids
 * and /Count. The second file's catalog and information dictionary are dropped, its page tree root
 * merges into the first's, and a new xref table and trailer close the result.
 */
#include "report/pdf_join.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

// A document as QPdfWriter writes it: what comes before the first object,
// each object's bytes in the order of the file, and what the trailer names.
struct Document {
    // Every byte before the lowest in-use object offset; only the first document's head is written
    // back, as the start of the joined file.
    QByteArray Head;
    // Each pair is an object number and its bytes from "N 0 obj" up to the next object's offset,
    // or up to the xref table for the last one, so bytes between objects belong to the object
    // before.
    std::vector<std::pair<int, QByteArray>> Objects; // in file order
    // The trailer's /Size; the second document's kept objects are numbered from here up.
    int Size = 0;
    // Object numbers of the catalog and of the information dictionary, taken from the trailer's
    // /Root and /Info references.
    int Root = 0;
    int Info = 0;
};

// Reads capture group 1 of Pattern's first match in Text as an int; nullopt when nothing matches
// or the digits do not fit in an int, so an oversized /Size fails instead of wrapping.
std::optional<int> firstNumber(const QString& Text, const QString& Pattern) {
    const QRegularExpressionMatch m = QRegularExpression(Pattern).match(Text);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int n = m.captured(1).toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Splits Data into Doc, or sets Error and answers false at the first layout it does not expect;
// Doc may be left partly filled on failure.
bool read(const QByteArray& Data, Document& Doc, QString& Error) {
    // The last startxref is used, since a PDF ends with the one that applies.
    const qsizetype start = Data.lastIndexOf("startxref");
    if (start < 0) {
        Error = QStringLiteral("no cross-reference table");
        return false;
    }
    bool ok = false;
    // Skips the 9 bytes of the keyword and reads the first line of the next 24 bytes as the
    // table's offset, so "1234" followed by "%%EOF" on the next line gives 1234.
    const qsizetype xref = Data.mid(start + 9, 24).trimmed().split('\n').value(0).toLongLong(&ok);
    // The offset must lie inside the file, before startxref, and land on the keyword xref itself.
    if (!ok || xref <= 0 || xref >= start || !Data.mid(xref).startsWith("xref")) {
        Error = QStringLiteral("a cross-reference table out of place");
        return false;
    }
    const qsizetype trailer = Data.indexOf("trailer", xref);
    if (trailer < 0) {
        Error = QStringLiteral("no trailer");
        return false;
    }
    // Only the table's text up to trailer is split, so the trailer's keys are never taken for
    // entries.
    const QList<QByteArray> lines = Data.mid(xref, trailer - xref).split('\n');
    // "xref", "0 N", then N entries: one subsection, as QPdfWriter writes it.
    const QList<QByteArray> section = lines.value(1).trimmed().split(' ');
    // count is N of the subsection header, object 0 included; the lines must hold the two header
    // lines plus N entries.
    const int count = section.value(1).toInt(&ok);
    if (lines.value(0).trimmed() != "xref" || section.value(0) != "0" || !ok ||
        lines.size() < count + 2) {
        Error = QStringLiteral("a cross-reference table of another kind");
        return false;
    }
    std::vector<std::pair<qsizetype, int>> offsets; // offset, object
    // Entry i sits at lines[i + 2]; i starts at 1 because object 0 heads the free list. With "0
    // 4", objects 1 to 3 come from lines[3] to lines[5].
    for (int i = 1; i < count; ++i) {
        const QList<QByteArray> entry = lines[i + 2].trimmed().split(' ');
        // An entry that does not split into offset, generation and type is skipped; only in-use
        // (n) entries become objects.
        if (entry.size() != 3)
            continue;
        if (entry[2] == "n")
            offsets.emplace_back(entry[0].toLongLong(), i);
    }
    if (offsets.empty()) {
        Error = QStringLiteral("no objects");
        return false;
    }
    // Sorting by offset puts the objects in file order, so each one ends where the next begins.
    std::sort(offsets.begin(), offsets.end());
    Doc.Head = Data.left(offsets.front().first);
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const qsizetype from = offsets[i].first;
        const qsizetype to = i + 1 < offsets.size() ? offsets[i + 1].first : xref;
        QByteArray object = Data.mid(from, to - from);
        // Checks the table against the bytes: object 7's slice must begin with "7 0 obj", which
        // also turns away any generation other than 0.
        if (!object.startsWith(QByteArray::number(offsets[i].second) + " 0 obj")) {
            Error = QStringLiteral("object %1 is not where the table says").arg(offsets[i].second);
            return false;
        }
        Doc.Objects.emplace_back(offsets[i].second, std::move(object));
    }
    // The trailer's text runs from trailer to startxref; /Size, /Root and /Info must all be there.
    const QString tail = QString::fromLatin1(Data.mid(trailer, start - trailer));
    const auto size = firstNumber(tail, QStringLiteral("/Size\\s+(\\d+)"));
    const auto root = firstNumber(tail, QStringLiteral("/Root\\s+(\\d+)\\s+0\\s+R"));
    const auto info = firstNumber(tail, QStringLiteral("/Info\\s+(\\d+)\\s+0\\s+R"));
    if (!size || !root || !info) {
        Error = QStringLiteral("a trailer without its catalog");
        return false;
    }
    Doc.Size = *size;
    Doc.Root = *root;
    Doc.Info = *info;
    return true;
}

// Linear search by number; nullptr when Doc holds no in-use object of that number.
const QByteArray* object(const Document& Doc, int Number) {
    for (const auto& [n, bytes] : Doc.Objects)
        if (n == Number)
            return &bytes;
    return nullptr;
}

// The dictionary of an object: its bytes before a stream's data, if any.
qsizetype dictionaryEnd(const QByteArray& Object) {
    // The first "stream" marks where the dictionary ends; without one the whole object counts as
    // dictionary.
    const qsizetype stream = Object.indexOf("stream");
    return stream < 0 ? Object.size() : stream;
}

// The number of the page tree's root that the catalog Root names.
std::optional<int> pageTree(const Document& Doc) {
    // nullopt when the catalog is absent or has no /Pages reference.
    const QByteArray* catalog = object(Doc, Doc.Root);
    if (catalog == nullptr)
        return std::nullopt;
    return firstNumber(QString::fromLatin1(*catalog), QStringLiteral("/Pages\\s+(\\d+)\\s+0\\s+R"));
}

// Object Bytes numbered anew by Numbers, in its dictionary only (a stream's
// data is left as it is); false when it names an object Numbers has not.
bool renumber(const QByteArray& Bytes, int Number, const std::map<int, int>& Numbers,
              QByteArray& Out) {
    const qsizetype end = dictionaryEnd(Bytes);
    const QString dictionary = QString::fromLatin1(Bytes.left(end));
    // A reference is digits, then " 0 R"; the lookbehind stops the tail of a longer number or of a
    // decimal such as 12.5 from matching.
    static const QRegularExpression reference(QStringLiteral("(?<![0-9.])(\\d+) 0 R\\b"));
    // Puts Number in place of the object's own number and keeps the text from the first space on,
    // so "12 0 obj" becomes "5 0 obj" for Number 5; the new header ends in obj, not R, so it never
    // matches as a reference.
    QString renumbered = QString::number(Number) + dictionary.mid(dictionary.indexOf(u' '));
    QString result;
    qsizetype at = 0;
    // Copies the text between matches and swaps each captured number through Numbers, so "/Parent
    // 3 0 R" with 3 mapped to 1 becomes "/Parent 1 0 R"; an unmapped number stops the rewrite.
    for (auto m = reference.globalMatch(renumbered); m.hasNext();) {
        const QRegularExpressionMatch r = m.next();
        const auto to = Numbers.find(r.captured(1).toInt());
        if (to == Numbers.end())
            return false;
        result += renumbered.mid(at, r.capturedStart(1) - at) + QString::number(to->second);
        at = r.capturedEnd(1);
    }
    result += renumbered.mid(at);
    // Latin-1 both ways keeps each byte as it was, and the bytes from the stream keyword on are
    // appended untouched.
    Out = result.toLatin1() + Bytes.mid(end);
    return true;
}

// The references in the /Kids array and the /Count of a page tree node.
bool kids(const QByteArray& Node, QString& Kids, int& Count) {
    const QString text = QString::fromLatin1(Node.left(dictionaryEnd(Node)));
    const qsizetype open = text.indexOf(QStringLiteral("/Kids"));
    const qsizetype from = text.indexOf(u'[', open);
    const qsizetype to = text.indexOf(u']', from);
    const auto count = firstNumber(text, QStringLiteral("/Count\\s+(\\d+)"));
    // False when the node lacks /Kids, either bracket after it, or /Count.
    if (open < 0 || from < 0 || to < 0 || !count)
        return false;
    // Kids is the array's inner text, such as "4 0 R 9 0 R".
    Kids = text.mid(from + 1, to - from - 1).trimmed();
    Count = *count;
    return true;
}

} // namespace

bool JoinPdfDocuments(const QByteArray& First, const QByteArray& Second, QByteArray& Joined,
                      QString& Error) {
    Document a;
    Document b;
    // why holds the reason from whichever read failed; the second document is read only when the
    // first one succeeded.
    QString why;
    if (!read(First, a, why) || !read(Second, b, why)) {
        Error = QStringLiteral("A part of the report cannot be read: %1.").arg(why);
        return false;
    }
    const std::optional<int> treeA = pageTree(a);
    const std::optional<int> treeB = pageTree(b);
    const QByteArray* nodeA = treeA ? object(a, *treeA) : nullptr;
    const QByteArray* nodeB = treeB ? object(b, *treeB) : nullptr;
    QString kidsA;
    QString kidsB;
    int countA = 0;
    int countB = 0;
    // Both page tree roots must exist and have a /Kids array and a /Count.
    if (nodeA == nullptr || nodeB == nullptr || !kids(*nodeA, kidsA, countA) ||
        !kids(*nodeB, kidsB, countB)) {
        Error = QStringLiteral("A part of the report has no tree of pages.");
        return false;
    }

    // The second document's objects follow the first's; its page tree's root
    // is the first's, and its catalog and information go.
    std::map<int, int> numbers{{*treeB, *treeA}};
    // Numbers from the first's /Size up are unused in the joined file: with a.Size 20, the
    // second's kept objects become 20, 21, ... in file order, and next ends one past the last, the
    // new /Size.
    int next = a.Size;
    for (const auto& [n, bytes] : b.Objects)
        if (n != b.Root && n != b.Info && n != *treeB)
            numbers[n] = next++;

    // The first's page tree gets the second's pages.
    QByteArray moved;
    // Rewriting the second's root node as if it were the first's maps its kids to their new
    // numbers; reading kids again from the result gives the text to append.
    if (!renumber(*nodeB, *treeA, numbers, moved) || !kids(moved, kidsB, countB)) {
        Error = QStringLiteral("A part of the report names objects it does not hold.");
        return false;
    }
    QString tree = QString::fromLatin1(*nodeA);
    // The new kids go just before the closing bracket of the first's /Kids array, after its own
    // pages.
    const qsizetype close = tree.indexOf(u']', tree.indexOf(QStringLiteral("/Kids")));
    tree.insert(close, QLatin1Char(' ') + kidsB);
    // Every /Count in the node becomes the sum, so 3 pages and 2 pages give "/Count 5".
    tree.replace(QRegularExpression(QStringLiteral("/Count\\s+\\d+")),
                 QStringLiteral("/Count %1").arg(countA + countB));

    // One offset for each object number below next; -1 marks a number with no object, written as a
    // free entry.
    std::vector<qsizetype> offsets(static_cast<std::size_t>(next), -1);
    Joined = a.Head;
    // The first's objects keep their numbers and bytes, apart from its page tree root, which takes
    // the merged text.
    for (const auto& [n, bytes] : a.Objects) {
        offsets[static_cast<std::size_t>(n)] = Joined.size();
        Joined += n == *treeA ? tree.toLatin1() : bytes;
    }
    for (const auto& [n, bytes] : b.Objects) {
        const auto to = numbers.find(n);
        // The second's catalog and information are not in numbers, and its tree root was merged,
        // so all three are skipped.
        if (to == numbers.end() || n == *treeB)
            continue;
        QByteArray renumbered;
        if (!renumber(bytes, to->second, numbers, renumbered)) {
            Error = QStringLiteral("A part of the report names objects it does not hold.");
            return false;
        }
        offsets[static_cast<std::size_t>(to->second)] = Joined.size();
        Joined += renumbered;
    }
    const qsizetype xref = Joined.size();
    // One subsection from 0 to next, opening with object 0's free entry; each entry line is 20
    // bytes, as PDF requires.
    Joined += "xref\n0 " + QByteArray::number(next) + "\n0000000000 65535 f \n";
    for (int n = 1; n < next; ++n) {
        const qsizetype at = offsets[static_cast<std::size_t>(n)];
        Joined += at < 0 ? QByteArray("0000000000 65535 f \n")
                         : QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
    }
    // The trailer names the first's catalog and information, and startxref points at the new
    // table.
    Joined += "trailer\n<<\n/Size " + QByteArray::number(next) + "\n/Info " +
              QByteArray::number(a.Info) + " 0 R\n/Root " + QByteArray::number(a.Root) +
              " 0 R\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return true;
}
