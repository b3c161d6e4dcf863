/*
 * Checks JoinPdfDocuments, which appends a second QPdfWriter document to a first. Document builds
 * test files in memory, one labelled page per name. RunTool runs the poppler command line tools on
 * the written result. The join is judged by page count, title, each page's text and every offset
 * in the cross-reference table, and broken input on either side must be refused with a message.
 */
#include "report/pdf_join.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A document of Pages pages, each with its name on it.
QByteArray Document(const QString& Title, const QStringList& Pages) {
    // The buffer writes into bytes, so the returned array holds the whole file.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(Title);
    QPainter painter(&writer);
    for (int i = 0; i < Pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        painter.drawText(QPointF(100, 100), Pages[i]);
        // The filled rectangle adds a graphics object to each page besides its text.
        painter.fillRect(QRectF(100, 200, 300, 40), QColor(0x20, 0x60, 0xa0));
    }
    // Ending the painter finishes the PDF in the buffer; returning before this would give an
    // incomplete file.
    painter.end();
    return bytes;
}

QString RunTool(const QString& Program, const QStringList& Arguments) {
    QProcess p;
    p.start(Program, Arguments);
    // A failed start, a 30 second timeout or a non-zero exit all give empty text, which the
    // callers treat as a missing tool or a failed check.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    // Both streams are joined so that pdfinfo's error lines reach the check for "Error".
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// The joined document holds the first's pages, then the second's, under the
// first's title, and every entry of its table points at its object.
TEST(PdfJoin, TheSecondDocumentsPagesFollowTheFirstsUnderItsTitle) {
    QByteArray joined;
    QString error;
    ASSERT_TRUE(JoinPdfDocuments(Document(QStringLiteral("Plant"), {"one", "two"}),
                                 Document(QStringLiteral("Other"), {"three", "four", "six"}),
                                 joined, error))
        << error.toStdString();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("joined.pdf"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(joined);
    out.close();

    const QString info = RunTool(QStringLiteral("pdfinfo"), {file});
    ASSERT_FALSE(info.isEmpty()) << "pdfinfo (poppler-utils) is needed";
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:           5"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Title:           Plant"))) << info.toStdString();
    EXPECT_FALSE(info.contains(QStringLiteral("Error"))) << info.toStdString();
    const QStringList words = {"one", "two", "three", "four", "six"};
    for (int page = 1; page <= 5; ++page)
        EXPECT_EQ(RunTool(QStringLiteral("pdftotext"),
                          {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                           QString::number(page), file, QStringLiteral("-")})
                      .trimmed(),
                  words[page - 1]);

    // The number after the last startxref, 10 characters on past the keyword and its line break,
    // is the byte offset of the cross-reference table.
    const qsizetype start = joined.lastIndexOf("startxref");
    const QList<QByteArray> table =
        joined.mid(joined.mid(start + 10).trimmed().split('\n')[0].toLongLong()).split('\n');
    // The table's second line is its header, 0 and the object count; object 0's entry is on the
    // third line, so object n's is on line n + 2.
    const int size = table[1].split(' ')[1].toInt();
    for (int n = 1; n < size; ++n) {
        const QList<QByteArray> entry = table[n + 2].split(' ');
        // Only in-use entries, marked n, carry an offset, and each must land on that object's own
        // header.
        if (entry[2] == "n") {
            EXPECT_TRUE(
                joined.mid(entry[0].toLongLong()).startsWith(QByteArray::number(n) + " 0 obj"))
                << n;
        }
    }
}

// What is not a document QPdfWriter wrote is refused with a reason.
TEST(PdfJoin, WhatIsNoSuchDocumentIsRefused) {
    const QByteArray good = Document(QStringLiteral("Plant"), {"one"});
    // The bad inputs are: empty, not a PDF, cut in half so the trailer is gone, and one whose
    // startxref offset gains a leading digit and so no longer points at the table.
    QByteArray cut = good;
    cut.truncate(good.size() / 2);
    QByteArray moved = good;
    moved.replace("startxref\n", "startxref\n1");
    for (const QByteArray& bad : {QByteArray(), QByteArray("not a pdf"), cut, moved}) {
        QByteArray joined;
        QString error;
        EXPECT_FALSE(JoinPdfDocuments(good, bad, joined, error));
        EXPECT_FALSE(error.isEmpty());
        // The same bad input must also be refused as the first document.
        EXPECT_FALSE(JoinPdfDocuments(bad, good, joined, error));
    }
}

} // namespace
