// The seven formats a report is written in: their names in the export chooser,
// their file extensions and save-dialog filters, and how a file name or a
// command-line word names one.
#pragma once

#include <QString>

#include <optional>
#include <vector>

// In the order of the export chooser.
enum class ReportFormat { Pdf, Rtf, Html, Gif, Bmp, Jpeg, Tiff };

struct ReportFormatInfo {
    ReportFormat Format;
    const char* ChooserText; // the item of the export chooser
    const char* Extension;   // without the dot
    const char* Filter;      // the save dialog's filter
};

const std::vector<ReportFormatInfo>& ReportFormats();
const ReportFormatInfo& ReportFormatOf(ReportFormat Format);
// The format a file name's extension names (case ignored), or none.
std::optional<ReportFormat> ReportFormatFromName(const QString& FileName);
// The format a command-line word names ("pdf", "rtf", "html", "gif", "bmp", "jpg", "tif").
std::optional<ReportFormat> ReportFormatFromWord(const QString& Word);
