/*
 * Writes a built report to disk as PDF, RTF, HTML or one picture per page. WriteReport turns away
 * an empty report or a refused target and hands off to one writer per format. Each writer drives
 * the builder through EachPage, which passes every page to a per-format callback and reports
 * progress, so a failed write or a cancel stops the build. Single-file output goes through a
 * QSaveFile that Settle commits or drops; separate picture files are gathered in a
 * ReportWorkFolder and moved into place only once all are written. A long PDF may be painted in
 * two halves on two threads and then joined.
 */
#include "report/report_output.h"

#include "report/export_target.h"
#include "report/gif_writer.h"
#include "report/pdf_join.h"
#include "report/report_chart_painter.h"
#include "report/report_metafile.h"
#include "report/report_renderer.h"
#include "storage/safe_file_save.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QThread>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace ReportGeometry;

constexpr double kMmPerInch = 25.4;
// About 56.69 twips to the millimetre.
constexpr double kTwipsPerMm = 1440.0 / kMmPerInch;
constexpr int kChartVectorDpi = 96; // the unit of an HTML chart's SVG picture

QString NotWritten(const QString& FileName, const QString& Why) {
    return QStringLiteral("The report could not be written to %1: %2")
        .arg(QDir::toNativeSeparators(FileName), Why);
}

// Temporary files and folders are private to their owner; the report's files
// get the permissions any new file of the user gets.
void GiveUsualPermissions(const QString& Path, bool Folder) {
#ifdef Q_OS_UNIX
    // umask can only be read by setting it, so it is set to 0 and put back at once; with a mask of
    // 022, a folder gets 0755 and a file 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = (Folder ? 0777 : 0666) & ~mask;
    ::chmod(QFile::encodeName(Path).constData(), mode);
#else
    Q_UNUSED(Path);
    Q_UNUSED(Folder);
#endif
}

// The image size is the page size in inches times Dpi. Its dots per metre carry the same
// resolution into the written file: 300 dpi is 300 / 25.4 * 1000 = 11811. The image is filled
// white first because a new QImage's pixels are not set.
QImage PageImage(const ReportPage& Page, int Dpi) {
    const int w = qRound(PageWidthMm / kMmPerInch * Dpi);
    const int h = qRound(PageHeightMm / kMmPerInch * Dpi);
    QImage image(w, h, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(Dpi / kMmPerInch * 1000);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    ReportRenderer::Paint(painter, Page);
    return image;
}

// A chart of the HTML report as an SVG picture: vectors and texts at its
// place's size, small to write and sharp at any zoom.
QByteArray ChartSvg(const ReportBlock& B, const QString& Title) {
    // A block without its own width runs to the content's right edge. Sizes are in 96-per-inch
    // units: 100 mm is 377.95, rounded to 378 for the size while the view box keeps the exact
    // value.
    const double widthMm = B.WidthMm > 0 ? B.WidthMm : ContentWidthMm - B.LeftMm;
    const QSizeF size(widthMm / kMmPerInch * kChartVectorDpi,
                      B.PictureHeightMm / kMmPerInch * kChartVectorDpi);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setResolution(kChartVectorDpi);
    svg.setSize(size.toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), size));
    svg.setTitle(Title);
    {
        // The painter ends at the close of this scope, so the SVG is complete before the bytes are
        // returned.
        QPainter p(&svg);
        ReportChartPainter::Paint(p, QRectF(QPointF(0, 0), size), B.ChartData);
    }
    return bytes;
}

// Gives a saved file its name when the report was written, else drops it.
ReportWriteResult Settle(QSaveFile& File, ReportWriteResult Result, const QString& FileName) {
    // A write that did not finish, a cancel included, is dropped and leaves any existing file as
    // it was.
    if (Result.Outcome != ReportWriteResult::Written) {
        File.cancelWriting();
        return Result;
    }
    // Flushing first lets an error such as a full disk be reported with the file's own cause
    // before the commit.
    if (!File.flush()) {
        const QString why = ReportWriteFailure(File);
        File.cancelWriting();
        return {ReportWriteResult::Failed, NotWritten(FileName, why), {}};
    }
    // commit puts the temporary file in the target's place; only after that does the result name a
    // file.
    if (!File.commit())
        return {ReportWriteResult::Failed, NotWritten(FileName, File.errorString()), {}};
    Result.Files = {FileName};
    return Result;
}

// Builds every page in order and hands it to Write; Progress may cancel.
ReportWriteResult EachPage(ReportBuilder& Builder, const ReportProgress& Progress,
                           const std::function<bool(const ReportPage&, QString&)>& Write) {
    // done counts the pages the callback accepted, and a Progress that returns false cancels the
    // run.
    ReportWriteResult result;
    int done = 0;
    QString writeError;
    const ReportBuilder::Outcome outcome = Builder.Run(
        [&](const ReportPage& page) {
            // A failed write returns false with writeError set, which stops the builder.
            if (!Write(page, writeError))
                return false;
            ++done;
            return !Progress || Progress(done, Builder.PageCount());
        },
        result.Error);
    // A write error takes precedence over the builder's outcome: the result keeps its default
    // outcome and carries the write's message.
    if (!writeError.isEmpty()) {
        result.Error = writeError;
        return result;
    }
    result.Outcome = outcome == ReportBuilder::Outcome::Done        ? ReportWriteResult::Written
                     : outcome == ReportBuilder::Outcome::Cancelled ? ReportWriteResult::Cancelled
                                                                    : ReportWriteResult::Failed;
    return result;
}

// QPdfWriter compresses each page through two buffers of ten megabytes that it
// takes and gives back page by page. The C library would map such buffers anew
// for every page and hand the memory back when they are freed, so each page of a
// plant's report paid for fresh pages of memory; kept in the heap, the same
// memory serves every page.
void KeepPageBuffersInHeap() {
#ifdef __GLIBC__
    // Set once per process. Raising the mapping threshold to 64 MiB keeps the writer's buffers
    // inside the heap, and a trim threshold of 128 MiB keeps freed heap from being handed back
    // between pages; mallopt answers 1 on success.
    static const bool kept = [] {
        constexpr int kMapAbove = 64 << 20; // larger than the writer's buffers
        return mallopt(M_MMAP_THRESHOLD, kMapAbove) == 1 &&
               mallopt(M_TRIM_THRESHOLD, 2 * kMapAbove) == 1;
    }();
    Q_UNUSED(kept);
#endif
}

// A PDF writer set up for the report, writing to Device.
void SetUpPdf(QPdfWriter& Writer, const ReportWriteOptions& Options) {
    // Letter paper, portrait, with zero margins, so the renderer places everything from the page's
    // corner.
    Writer.setResolution(Options.PdfResolution);
    Writer.setTitle(Options.Title);
    Writer.setCreator(QStringLiteral("Pennarow for VFDs"));
    Writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

// Paints pages one after the other into one PDF document.
class PdfPages {
public:
    PdfPages(QIODevice* Device, const ReportWriteOptions& Options) : m_writer(Device) {
        SetUpPdf(m_writer, Options);
    }
    // Ending the painter finishes the PDF, so a PdfPages must be destroyed, or End called, before
    // its device's bytes are used.
    ~PdfPages() { End(); }
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    // Paints Page on a page of its own; false with Error when it cannot.
    bool Add(const ReportPage& Page, const QString& FileName, QString& Error) {
        // The first page comes from beginning the painter, and every later page needs newPage.
        if (m_first) {
            if (!m_painter.begin(&m_writer)) {
                Error = NotWritten(FileName, QStringLiteral("the PDF writer did not start."));
                return false;
            }
            m_first = false;
        } else if (!m_writer.newPage()) {
            Error = NotWritten(FileName, QStringLiteral("no room for another page."));
            return false;
        }
        ReportRenderer::Paint(m_painter, Page);
        return true;
    }
    void End() {
        if (m_painter.isActive())
            m_painter.end();
    }

private:
    QPdfWriter m_writer;
    QPainter m_painter;
    bool m_first = true;
};

// A long report in two halves at once: the first half's pages are built, then
// painted on a thread of their own while this thread paints the second half;
// the two documents are joined. Compressing and writing each page's glyphs is
// most of a long report's time, and Qt does it on the painting thread.
// Answers nothing when the halves could not be joined (the caller writes the
// report in one piece then).
std::optional<ReportWriteResult> WritePdfInTwo(ReportBuilder& Builder, QSaveFile& File,
                                               const QString& FileName,
                                               const ReportProgress& Progress,
                                               const ReportWriteOptions& Options) {
    // The first half holds PageCount / 2 pages: of 7 pages, the first 3 go to the worker and the
    // last 4 are painted here.
    const int half = Builder.PageCount() / 2;
    std::vector<ReportPage> firstHalf;
    firstHalf.reserve(static_cast<std::size_t>(half));
    QByteArray first;
    QByteArray second;
    std::atomic<bool> stop = false;
    bool firstOk = true;
    QString firstError;
    std::thread worker;
    ReportWriteResult result;
    {
        QBuffer secondBuffer(&second);
        secondBuffer.open(QIODevice::WriteOnly);
        PdfPages secondPages(&secondBuffer, Options);
        // First-half pages are copied, and they count toward progress when they are collected, not
        // when they are painted. The worker starts once the half is complete and paints with its
        // own writer into its own buffer.
        result = EachPage(Builder, Progress, [&](const ReportPage& page, QString& error) {
            if (static_cast<int>(firstHalf.size()) < half) {
                firstHalf.push_back(page);
                if (static_cast<int>(firstHalf.size()) == half)
                    worker = std::thread([&] {
                        QBuffer firstBuffer(&first);
                        firstBuffer.open(QIODevice::WriteOnly);
                        PdfPages firstPages(&firstBuffer, Options);
                        for (const ReportPage& p : firstHalf)
                            if (stop || !firstPages.Add(p, FileName, firstError)) {
                                firstOk = false;
                                return;
                            }
                    });
                return true;
            }
            return secondPages.Add(page, FileName, error);
        });
        // Ended inside the scope, so the second document is complete before its buffer goes out of
        // scope.
        secondPages.End();
    }
    // The worker captures this frame's locals by reference, so it is joined before any return.
    // firstOk and firstError are read only after the join.
    stop = result.Outcome != ReportWriteResult::Written;
    if (worker.joinable())
        worker.join();
    if (result.Outcome != ReportWriteResult::Written)
        return Settle(File, result, FileName);
    if (!firstOk) {
        result.Outcome = ReportWriteResult::Failed;
        result.Error = firstError;
        return Settle(File, result, FileName);
    }
    QByteArray joined;
    QString why;
    // Nothing has been written to File yet, so when the join fails the caller can still write the
    // whole report into it.
    if (!JoinPdfDocuments(first, second, joined, why))
        return std::nullopt;
    // A short write counts as a failure and drops the temporary file.
    if (File.write(joined) != joined.size()) {
        const QString failure = ReportWriteFailure(File);
        File.cancelWriting();
        return ReportWriteResult{ReportWriteResult::Failed, NotWritten(FileName, failure), {}};
    }
    return Settle(File, result, FileName);
}

ReportWriteResult WritePdf(ReportBuilder& Builder, const QString& FileName,
                           const ReportProgress& Progress, const ReportWriteOptions& Options) {
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        return {ReportWriteResult::Failed, NotWritten(FileName, file.errorString()), {}};
    // The split below runs only with at least max(2, PdfHalvesFrom) pages and two hardware
    // threads, so each half holds at least one page.
    KeepPageBuffersInHeap();
    // A short report is written in one piece: a second writer and its thread
    // would cost more than they save.
    if (Builder.PageCount() >= std::max(2, Options.PdfHalvesFrom) &&
        QThread::idealThreadCount() >= 2) {
        if (std::optional<ReportWriteResult> written =
                WritePdfInTwo(Builder, file, FileName, Progress, Options))
            return *written;
        // The halves did not join: the report is written again, in one piece.
    }
    ReportWriteResult result;
    {
        // The writer paints straight into the save file and ends with this scope, before Settle
        // commits or drops the file.
        PdfPages pages(&file, Options);
        result = EachPage(Builder, Progress, [&](const ReportPage& page, QString& error) {
            return pages.Add(page, FileName, error);
        });
    }
    return Settle(file, result, FileName);
}

ReportWriteResult WritePictures(ReportBuilder& Builder, ReportFormat Format,
                                const QString& FileName, const ReportProgress& Progress) {
    // Every target name is checked before anything is written, so one refused page name stops the
    // export with no file made.
    const QStringList names = ReportPictureFileNames(FileName, Builder.PageCount());
    for (const QString& name : names)
        if (const std::optional<QString> refusal = ReportTargetRefusal(name))
            return {ReportWriteResult::Failed,
                    NotWritten(name, QStringLiteral("it %1.").arg(*refusal)),
                    {}};
    // The pages are written in a work folder of the export's own and take
    // their names when all of them are there.
    ReportWorkFolder work(FileName);
    if (!work.IsValid())
        return {ReportWriteResult::Failed, NotWritten(FileName, work.Error()), {}};
    QStringList pages;
    const char* qtFormat = Format == ReportFormat::Bmp    ? "BMP"
                           : Format == ReportFormat::Jpeg ? "JPEG"
                                                          : "TIFF";
    ReportWriteResult result =
        EachPage(Builder, Progress, [&](const ReportPage& page, QString& error) {
            // Inside the work folder the files are named page-N; they take their final names only
            // after every page is written.
            const QString name = QStringLiteral("page-%1").arg(page.Number);
            QString why;
            const QString path = work.Add(name, why);
            if (path.isEmpty()) {
                error = NotWritten(FileName, why);
                return false;
            }
            // GIF goes through WriteGif and the other formats through QImageWriter, JPEG at
            // quality 80.
            const QImage image = PageImage(page, ReportPictureDpi);
            QFile file(path);
            bool written = file.open(QIODevice::WriteOnly);
            if (written && Format == ReportFormat::Gif) {
                written = WriteGif(image, file, why);
            } else if (written) {
                QImageWriter writer(&file, qtFormat);
                if (Format == ReportFormat::Jpeg)
                    writer.setQuality(80);
                written = writer.write(image);
                why = writer.errorString();
            }
            written = written && file.flush();
            // The file's own error names the cause ("No space left on device");
            // the image writer's says only that writing failed.
            if (!written) {
                const QString cause = ReportWriteFailure(file);
                // A default QFile's error string is the unnamed-error text. When the cause equals
                // it, the cause names nothing, and the image writer's message is used if there is
                // one.
                const bool named = cause != QFile().errorString(); // not "Unknown error"
                error = NotWritten(FileName, named || why.isEmpty() ? cause : why);
                return false;
            }
            file.close();
            pages.append(name);
            return true;
        });
    if (result.Outcome != ReportWriteResult::Written)
        return result; // the work folder removes itself with what it holds
    // pages and names line up because pages are appended in build order and names run from 1 to
    // PageCount. A failed move returns the files already moved in Files.
    for (int i = 0; i < pages.size(); ++i) {
        QString why;
        if (!work.MoveOut(pages[i], names[i], why))
            return {ReportWriteResult::Failed, NotWritten(names[i], why), result.Files};
        result.Files.append(names[i]);
    }
    // The pages of the last export to this name that these did not replace go;
    // a page that cannot be removed stays, which costs nothing but room.
    QString ignored;
    ReplaceEarlierPages(FileName, result.Files, work, ignored);
    return result;
}

// ---- HTML ----

QString Html(const QString& Text) {
    // Text is HTML-escaped before newlines become <br>, so the inserted tags are not escaped.
    return ReportShownText(Text).toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

// The letters are the class names that kHtmlStyle defines; Normal gives n.
QString StyleClass(ReportTextStyle S) {
    switch (S) {
    case ReportTextStyle::Bold:
        return QStringLiteral("b");
    case ReportTextStyle::Heading:
        return QStringLiteral("h");
    case ReportTextStyle::Title:
        return QStringLiteral("t");
    case ReportTextStyle::Small:
        return QStringLiteral("s");
    case ReportTextStyle::Normal:
        break;
    }
    return QStringLiteral("n");
}

QString HtmlTable(const ReportTable& T) {
    QString html;
    if (!T.Caption.isEmpty())
        html += QStringLiteral("<div class=\"cap\">%1</div>\n").arg(Html(T.Caption));
    html += QStringLiteral("<table><colgroup>");
    for (double w : T.ColumnsMm)
        html += QStringLiteral("<col style=\"width:%1mm\">").arg(w, 0, 'f', 1);
    html += QStringLiteral("</colgroup>\n");
    for (int r = 0; r < T.Rows.size(); ++r) {
        const auto& row = T.Rows[r];
        // Only the last header row gets class hr, so the rule under the header is drawn once; a
        // one-cell row spans every column.
        const bool header = r < T.HeaderRows;
        html += header && r == T.HeaderRows - 1 ? QStringLiteral("<tr class=\"hr\">")
                                                : QStringLiteral("<tr>");
        for (const ReportCell& c : row) {
            const QString span = row.size() == 1 && T.ColumnsMm.size() > 1
                                     ? QStringLiteral(" colspan=\"%1\"").arg(T.ColumnsMm.size())
                                     : QString();
            // Right alignment is checked before centring, so a cell flagged with both is
            // right-aligned.
            const QString align = c.Align & Qt::AlignRight     ? QStringLiteral(" r")
                                  : c.Align & Qt::AlignHCenter ? QStringLiteral(" c")
                                                               : QString();
            const QString tag = header ? QStringLiteral("th") : QStringLiteral("td");
            html += QStringLiteral("<%1 class=\"%2%3\"%4>%5</%1>")
                        .arg(tag, StyleClass(c.Style), align, span, Html(c.Text));
        }
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}

// A page is 195.9 mm wide plus 10 mm of padding on each side, 215.9 mm in all; the text sizes
// match the RTF sizes.
constexpr const char* kHtmlStyle =
    "body{font-family:'Liberation Sans',Arial,Helvetica,sans-serif;font-size:8.5pt;"
    "color:#1a1a1a;background:#d8dce2;margin:0;padding:8mm 0}\n"
    ".page{background:#fff;width:195.9mm;padding:10mm;margin:0 auto 8mm auto;"
    "box-shadow:0 1px 4px rgba(0,0,0,.3)}\n"
    ".band{display:flex;align-items:stretch}\n"
    ".block{box-sizing:border-box;flex:none}\n"
    ".framed{border:0.3mm solid #7a8696;padding:0 1.8mm 1.8mm 1.8mm}\n"
    ".head{background:#e6ecf4;color:#1f3a60;font-weight:bold;font-size:10.5pt;"
    "margin:0 -1.8mm 1mm -1.8mm;padding:0.6mm 1.8mm}\n"
    ".cap{color:#1f3a60;font-weight:bold;font-size:10.5pt;margin-top:1.6mm}\n"
    "table{border-collapse:collapse;table-layout:fixed}\n"
    "td,th{padding:0.35mm 0.8mm;vertical-align:top;text-align:left;font-weight:normal}\n"
    "tr.hr th{border-bottom:0.25mm solid #b0b8c4}\n"
    ".b{font-weight:bold}.h{font-weight:bold;font-size:10.5pt}.t{font-weight:bold;font-size:18pt}"
    ".s{font-size:7.5pt}.r{text-align:right}.c{text-align:center}\n"
    ".chart{width:100%;object-fit:contain}\n"
    ".foot{border-top:0.3mm solid #7a8696;margin-top:6mm;padding-top:1mm;font-size:7.5pt}\n"
    ".foot .pn{float:right;font-size:8.5pt}.foot .pl{font-weight:bold;font-size:8.5pt}\n";

ReportWriteResult WriteHtml(ReportBuilder& Builder, const QString& FileName,
                            const ReportProgress& Progress, const ReportWriteOptions& Options) {
    const QString folder = ReportHtmlPictureFolder(FileName);
    const QString folderName = QFileInfo(folder).fileName();
    // The pictures are written in a work folder of the export's own, which
    // takes the folder's name when the page is complete.
    if (const std::optional<QString> refusal = ReportFolderRefusal(folder))
        return {ReportWriteResult::Failed, NotWritten(FileName, *refusal), {}};
    ReportWorkFolder pictures(FileName);
    if (!pictures.IsValid())
        return {ReportWriteResult::Failed, NotWritten(FileName, pictures.Error()), {}};
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        return {ReportWriteResult::Failed, NotWritten(FileName, file.errorString()), {}};
    QString writeError;
    // Keeps only the first write error and goes on writing; the error is checked after the page
    // loop, before the commit.
    auto write = [&file, &writeError](const QString& Text) {
        if (file.write(Text.toUtf8()) < 0 && writeError.isEmpty())
            writeError = ReportWriteFailure(file);
    };
    write(QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                         "<title>%1</title>\n<style>\n%2</style></head><body>\n")
              .arg(Html(Options.Title), QLatin1String(kHtmlStyle)));
    int pictureCount = 0;
    ReportWriteResult result =
        EachPage(Builder, Progress, [&](const ReportPage& page, QString& error) {
            write(QStringLiteral("<div class=\"page\" id=\"page%1\">\n").arg(page.Number));
            for (const ReportBand& band : page.Bands) {
                write(QStringLiteral("<div class=\"band\" style=\"margin-top:%1mm\">\n")
                          .arg(band.GapBeforeMm, 0, 'f', 1));
                // x is the previous block's right edge, so each block's margin is its gap from
                // that edge: a block at 0 of width 90 followed by one at 100 gives margins 0 and
                // 10.
                double x = 0;
                for (const ReportBlock& b : band.Blocks) {
                    const double width = b.WidthMm > 0 ? b.WidthMm : ContentWidthMm - b.LeftMm;
                    write(QStringLiteral(
                              "<div class=\"block%1\" style=\"margin-left:%2mm;width:%3mm\">")
                              .arg(b.Framed ? QStringLiteral(" framed") : QString())
                              .arg(b.LeftMm - x, 0, 'f', 1)
                              .arg(width, 0, 'f', 1));
                    x = b.LeftMm + width;
                    if (!b.Heading.isEmpty())
                        write(
                            QStringLiteral("<div class=\"head\">%1</div>\n").arg(Html(b.Heading)));
                    if (b.IsPicture) {
                        if (b.HasPicture) {
                            // Numbered in the order the report shows them.
                            const QString name =
                                QStringLiteral("chart%1.svg")
                                    .arg(pictureCount + 1, 4, 10, QLatin1Char('0'));
                            const QString title = ReportChartPainter::Title(b.ChartData);
                            QString why;
                            // Added in the work folder; an empty path means it could not take the
                            // name, and why says so. A picture that cannot be written fails the
                            // page and so the whole export.
                            const QString path = pictures.Add(name, why);
                            QFile svg(path);
                            if (path.isEmpty() || !svg.open(QIODevice::WriteOnly) ||
                                svg.write(ChartSvg(b, title)) < 0 || !svg.flush()) {
                                error = NotWritten(folder,
                                                   path.isEmpty() ? why : ReportWriteFailure(svg));
                                return false;
                            }
                            // Counted only once the file is written, so the count also numbers the
                            // next picture.
                            ++pictureCount;
                            // Encoded last, and joined rather than formatted: the
                            // encoded name holds "%3A" and the like, a title may hold "%1".
                            const QString src = QString::fromUtf8(
                                QUrl::toPercentEncoding(folderName + QLatin1Char('/') + name, "/"));
                            write(QStringLiteral("<img class=\"chart\" src=\"") + src +
                                  QStringLiteral("\" alt=\"") + Html(title) +
                                  QStringLiteral("\" style=\"height:") +
                                  QString::number(b.PictureHeightMm, 'f', 1) +
                                  QStringLiteral("mm\">"));
                        }
                    } else if (!b.Tables.isEmpty()) {
                        for (const ReportTable& t : b.Tables)
                            write(HtmlTable(t));
                    } else {
                        write(QStringLiteral("<div class=\"%1\">%2</div>")
                                  .arg(StyleClass(b.TextStyle), Html(b.Text)));
                    }
                    write(QStringLiteral("</div>\n"));
                }
                write(QStringLiteral("</div>\n"));
            }
            write(QStringLiteral("<div class=\"foot\"><span class=\"pn\">%1</span>"
                                 "<span class=\"pl\">%2</span><br>%3</div>\n</div>\n")
                      .arg(Html(ReportFooter::PageText(page.Number, page.Count)),
                           QLatin1String(ReportFooter::ProductLine),
                           Html(QLatin1String(ReportFooter::Disclaimer))));
            return true;
        });
    // On a cancel or failure the page file is dropped, and no picture folder is moved into place.
    if (result.Outcome != ReportWriteResult::Written) {
        file.cancelWriting();
        return result;
    }
    write(QStringLiteral("</body></html>\n"));
    if (writeError.isEmpty() && !file.flush())
        writeError = ReportWriteFailure(file);
    if (!writeError.isEmpty()) {
        file.cancelWriting();
        return {ReportWriteResult::Failed, NotWritten(FileName, writeError), {}};
    }
    // The pictures' folder takes its place first, so the page never names a
    // missing one. Only an earlier export's folder of that name is replaced.
    QString why;
    // With no pictures, no folder is made and the result names only the page.
    if (pictureCount > 0) {
        // The work folder is private, so it gets the user's usual folder permissions before it
        // takes its final name.
        GiveUsualPermissions(pictures.Path(), true);
        if (!pictures.BecomeFolder(folder, why)) {
            file.cancelWriting();
            return {ReportWriteResult::Failed, NotWritten(FileName, why), {}};
        }
    }
    if (!file.commit())
        return {ReportWriteResult::Failed, NotWritten(FileName, file.errorString()), {}};
    result.Files = {FileName};
    if (pictureCount > 0)
        result.Files.append(folder);
    return result;
}

// ---- RTF ----

int Twips(double Mm) {
    return qRound(Mm * kTwipsPerMm);
}

QByteArray Rtf(const QString& Text) {
    QByteArray out;
    for (const QChar c : ReportShownText(Text)) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else {
            out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
        }
    }
    return out;
}

// Font sizes are in half-points: 17 is 8.5 pt, 21 is 10.5, 36 is 18 and 15 is 7.5, matching the
// HTML classes. \cf1 takes the colour table's first entry.
QByteArray RtfStyle(ReportTextStyle S) {
    switch (S) {
    case ReportTextStyle::Bold:
        return "\\b\\fs17 ";
    case ReportTextStyle::Heading:
        return "\\b\\fs21\\cf1 ";
    case ReportTextStyle::Title:
        return "\\b\\fs36 ";
    case ReportTextStyle::Small:
        return "\\fs15 ";
    case ReportTextStyle::Normal:
        break;
    }
    return "\\fs17 ";
}

QByteArray RtfParagraph(const QString& Text, ReportTextStyle S) {
    return "{\\pard\\plain\\f0" + RtfStyle(S) + Rtf(Text) + "\\par}\n";
}

// Each \cellx is a cell's right edge in twips, summed from the column widths. A one-cell row in a
// table of several columns spans Width, and a cell beyond the listed columns is given 10 mm. The
// last header row's cells get a bottom border.
QByteArray RtfTable(const ReportTable& T, double Width) {
    QByteArray out;
    if (!T.Caption.isEmpty())
        out += "{\\pard\\plain\\f0\\sb90" + RtfStyle(ReportTextStyle::Heading) + Rtf(T.Caption) +
               "\\par}\n";
    for (int r = 0; r < T.Rows.size(); ++r) {
        const auto& row = T.Rows[r];
        out += "\\trowd\\trgaph45\\trleft0";
        double x = 0;
        const bool span = row.size() == 1 && T.ColumnsMm.size() > 1;
        const bool rule = T.HeaderRows > 0 && r == T.HeaderRows - 1;
        for (int c = 0; c < row.size(); ++c) {
            x += span ? Width : (c < T.ColumnsMm.size() ? T.ColumnsMm[c] : 10);
            if (rule)
                out += "\\clbrdrb\\brdrs\\brdrw10";
            out += "\\cellx" + QByteArray::number(Twips(x));
        }
        out += '\n';
        for (const ReportCell& c : row) {
            const QByteArray align = c.Align & Qt::AlignRight     ? "\\qr"
                                     : c.Align & Qt::AlignHCenter ? "\\qc"
                                                                  : "\\ql";
            out += "\\pard\\plain\\intbl" + align + "\\f0" + RtfStyle(c.Style) + Rtf(c.Text) +
                   "\\cell\n";
        }
        out += "\\row\n";
    }
    return out;
}

// A chart as an enhanced metafile: vectors and texts that word processors
// print sharp, a few kilobytes a chart where a picture of its pixels takes
// hundreds.
QByteArray RtfPicture(const ReportBlock& B) {
    const double widthMm = B.WidthMm > 0 ? B.WidthMm : ContentWidthMm - B.LeftMm;
    // Painted in the metafile's own twips; the painter ends in the scope below, because Data is
    // empty until then.
    ReportMetafile picture(QSizeF(widthMm, B.PictureHeightMm));
    {
        QPainter p(&picture);
        ReportChartPainter::Paint(p, QRectF(QPointF(0, 0), QSizeF(picture.Size())), B.ChartData);
    }
    const QByteArray emf = picture.Data();
    // The picture's own size in hundredths of a millimetre, its place's in twips.
    QByteArray out = "{\\pard\\plain\\qc{\\pict\\emfblip\\picw" +
                     QByteArray::number(qRound(widthMm * 100)) + "\\pich" +
                     QByteArray::number(qRound(B.PictureHeightMm * 100)) + "\\picwgoal" +
                     QByteArray::number(Twips(widthMm)) + "\\pichgoal" +
                     QByteArray::number(Twips(B.PictureHeightMm)) + '\n';
    // The bytes are written as hex, 128 digits (64 bytes) to a line.
    const QByteArray hex = emf.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128)
        out += hex.mid(i, 128) + '\n';
    return out + "}\\par}\n";
}

ReportWriteResult WriteRtf(ReportBuilder& Builder, const QString& FileName,
                           const ReportProgress& Progress) {
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        return {ReportWriteResult::Failed, NotWritten(FileName, file.errorString()), {}};
    const int margin = Twips(MarginMm);
    // The font name is converted to Latin-1 to match the \ansicpg1252 header. Colour entry 1 is
    // the heading colour, the same one the HTML style uses for headings.
    file.write("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fswiss\\fcharset0 " +
               ReportRenderer::FontFamily().toLatin1() +
               ";}}\n{\\colortbl;\\red31\\green58\\blue96;}\n\\paperw" +
               QByteArray::number(Twips(PageWidthMm)) + "\\paperh" +
               QByteArray::number(Twips(PageHeightMm)) + "\\margl" + QByteArray::number(margin) +
               "\\margr" + QByteArray::number(margin) + "\\margt" + QByteArray::number(margin) +
               "\\margb" + QByteArray::number(margin) + "\n");
    // Frames are left out: a word processor draws the tables' own lines.
    ReportWriteResult result =
        EachPage(Builder, Progress, [&](const ReportPage& page, QString& error) {
            QByteArray out;
            // Every page after the first starts with a page break.
            if (page.Number > 1)
                out += "\\page\n";
            for (const ReportBand& band : page.Bands) {
                for (const ReportBlock& b : band.Blocks) {
                    const double width = (b.WidthMm > 0 ? b.WidthMm : ContentWidthMm - b.LeftMm);
                    if (!b.Heading.isEmpty())
                        out += "{\\pard\\plain\\f0\\sb120" + RtfStyle(ReportTextStyle::Heading) +
                               Rtf(b.Heading) + "\\par}\n";
                    if (b.IsPicture) {
                        if (b.HasPicture)
                            out += RtfPicture(b);
                    } else if (!b.Tables.isEmpty()) {
                        for (const ReportTable& t : b.Tables)
                            out += RtfTable(t, width);
                    } else if (!b.Text.isEmpty()) {
                        out += RtfParagraph(b.Text, b.TextStyle);
                    }
                }
            }
            // The footer is a line with a top border holding the product line, a tab and the page
            // text, followed by the disclaimer in small type.
            out += "{\\pard\\plain\\f0\\sb240\\brdrt\\brdrs\\brdrw10" +
                   RtfStyle(ReportTextStyle::Bold) + Rtf(QLatin1String(ReportFooter::ProductLine)) +
                   "\\tab " + Rtf(ReportFooter::PageText(page.Number, page.Count)) + "\\par}\n";
            out += RtfParagraph(QLatin1String(ReportFooter::Disclaimer), ReportTextStyle::Small);
            // A short write fails the page and so the whole export.
            if (file.write(out) != out.size()) {
                error = NotWritten(FileName, ReportWriteFailure(file));
                return false;
            }
            return true;
        });
    // The closing brace is written only for a finished report; otherwise Settle drops the file.
    if (result.Outcome == ReportWriteResult::Written && file.write("}\n") < 0)
        result = {ReportWriteResult::Failed, NotWritten(FileName, ReportWriteFailure(file)), {}};
    return Settle(file, result, FileName);
}

} // namespace

// A screen above 120 dpi, or one reporting 0 or less, gives 96: 144 gives 96, while 110 stays 110.
int PdfInputResolution(int ScreenDpi) {
    constexpr int kLargestScreenDpi = 120;
    constexpr int kFallbackDpi = 96;
    return ScreenDpi > kLargestScreenDpi || ScreenDpi <= 0 ? kFallbackDpi : ScreenDpi;
}

// A single page keeps the chosen name. Otherwise the page number is padded to the width of the
// count: 12 pages of report.png give report_01.png to report_12.png. completeBaseName keeps inner
// dots, so a.b.png gives a.b_01.png.
QStringList ReportPictureFileNames(const QString& FileName, int PageCount) {
    if (PageCount == 1)
        return {FileName};
    const QFileInfo info(FileName);
    const QString base = info.path() + QLatin1Char('/') + info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const int width = static_cast<int>(QString::number(PageCount).size());
    QStringList names;
    for (int i = 1; i <= PageCount; ++i)
        names.append(base + QStringLiteral("_%1").arg(i, width, 10, QLatin1Char('0')) + suffix);
    return names;
}

// /x/report.html gives /x/report_files.
QString ReportHtmlPictureFolder(const QString& HtmlFileName) {
    const QFileInfo info(HtmlFileName);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("_files");
}

ReportWriteResult WriteReport(ReportBuilder& Builder, ReportFormat Format, const QString& FileName,
                              const ReportProgress& Progress, const ReportWriteOptions& Options) {
    // An empty report writes nothing and leaves any existing file as it was.
    if (Builder.PageCount() == 0)
        return {ReportWriteResult::Failed, QStringLiteral("The report has no pages."), {}};
    KeepRunningPastFileSizeLimit();
    RemoveKilledReportWork(FileName);
    // Only a regular file or a free name is replaced; the pages of a picture
    // export are looked at one by one.
    if (Format == ReportFormat::Pdf || Format == ReportFormat::Rtf ||
        Format == ReportFormat::Html) {
        if (const std::optional<QString> refusal = ReportTargetRefusal(FileName))
            return {ReportWriteResult::Failed,
                    NotWritten(FileName, QStringLiteral("it %1.").arg(*refusal)),
                    {}};
    }
    // Every format not listed here is a picture format.
    switch (Format) {
    case ReportFormat::Pdf:
        return WritePdf(Builder, FileName, Progress, Options);
    case ReportFormat::Rtf:
        return WriteRtf(Builder, FileName, Progress);
    case ReportFormat::Html:
        return WriteHtml(Builder, FileName, Progress, Options);
    default:
        return WritePictures(Builder, Format, FileName, Progress);
    }
}
