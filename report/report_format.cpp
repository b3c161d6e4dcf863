/*
 * Keeps the table of the seven report formats, each with its chooser text, its extension and its
 * save-dialog filter, and maps an enum value, a command-line word or a file name's suffix back to
 * a format.
 */
#include "report/report_format.h"

#include <QFileInfo>

const std::vector<ReportFormatInfo>& ReportFormats() {
    static const std::vector<ReportFormatInfo> formats{
        {ReportFormat::Pdf, "PDF File (Adobe Acrobat Reader)", "pdf", "Adobe PDF Files (*.pdf)"},
        {ReportFormat::Rtf, "RTF (MS-Word)", "rtf", "Rich Text Files (*.rtf)"},
        {ReportFormat::Html, "HTML File (Web Browser)", "html", "HTML Files (*.html *.htm)"},
        {ReportFormat::Gif, "GIF (Graphics Program)", "gif", "GIF Pictures (*.gif)"},
        {ReportFormat::Bmp, "BMP (Graphics Program)", "bmp", "BMP Pictures (*.bmp)"},
        {ReportFormat::Jpeg, "JPG (Graphics Program)", "jpg", "JPEG Pictures (*.jpg *.jpeg)"},
        {ReportFormat::Tiff, "TIF (Graphics Program)", "tif", "TIFF Pictures (*.tif *.tiff)"},
    };
    return formats;
}

const ReportFormatInfo& ReportFormatOf(ReportFormat Format) {
    // Indexes the table by the enum's value, so the table's rows must stay in the enum's order
    // (Pdf first, Tiff last).
    return ReportFormats()[static_cast<std::size_t>(Format)];
}

std::optional<ReportFormat> ReportFormatFromWord(const QString& Word) {
    // Lowering the word ignores case, so "PDF" finds the same row as "pdf".
    const QString w = Word.toLower();
    for (const ReportFormatInfo& f : ReportFormats()) {
        if (w == QLatin1String(f.Extension))
            return f.Format;
    }
    // Second spellings the table does not hold: "htm", "jpeg" and "tiff".
    if (w == QLatin1String("htm"))
        return ReportFormat::Html;
    if (w == QLatin1String("jpeg"))
        return ReportFormat::Jpeg;
    if (w == QLatin1String("tiff"))
        return ReportFormat::Tiff;
    return std::nullopt;
}

std::optional<ReportFormat> ReportFormatFromName(const QString& FileName) {
    const QString suffix = QFileInfo(FileName).suffix();
    // The suffix is the text after the last dot, so "a.tar.pdf" gives "pdf"; a name with no dot
    // gives none.
    return suffix.isEmpty() ? std::nullopt : ReportFormatFromWord(suffix);
}
