// A workbook being written: libxlsxwriter writes it into a private temporary
// folder, and only a complete workbook replaces the target, through the same
// safe save as the project files (a temporary file beside it, renamed when
// complete; a folder, a device or a read-only file is refused).
#pragma once

#include <xlsxwriter.h>

#include <QTemporaryDir>

#include <optional>
#include <string>
#include <string_view>

class XlsxBook {
public:
    // Currency is the symbol the money formats show.
    explicit XlsxBook(const std::string& Currency);
    ~XlsxBook();
    XlsxBook(const XlsxBook&) = delete;
    XlsxBook& operator=(const XlsxBook&) = delete;

    // False when the temporary folder or the workbook could not be made.
    bool IsValid() const { return m_book != nullptr; }
    lxw_workbook* Book() const { return m_book; }

    lxw_worksheet* AddSheet(const char* Name);

    // Cell formats: a bold wrapped header, a bold label, whole numbers with
    // thousands, two decimals, money of the project's currency (two and
    // three decimals), a percentage, years with two decimals.
    lxw_format* Header = nullptr;
    lxw_format* Label = nullptr;
    lxw_format* Whole = nullptr;
    lxw_format* Decimal = nullptr;
    lxw_format* Money = nullptr;
    lxw_format* Rate = nullptr;
    lxw_format* Percent = nullptr;
    lxw_format* Years = nullptr;
    lxw_format* TotalLabel = nullptr;
    lxw_format* TotalWhole = nullptr;
    lxw_format* TotalMoney = nullptr;

    // Closes the workbook and puts it in FileName. Nothing when written,
    // otherwise the message for the user naming the file and the cause.
    std::optional<std::string> SaveAs(const std::string& FileName);

private:
    QTemporaryDir m_folder;
    std::string m_path;
    std::string m_tmpdir;
    lxw_workbook* m_book = nullptr;
};

// Writes a number, or Text when the figure does not exist.
void WriteNumberOr(lxw_worksheet* Sheet, int Row, int Column, const std::optional<double>& Value,
                   lxw_format* Format, const char* Text);
void WriteText(lxw_worksheet* Sheet, int Row, int Column, std::string_view Text,
               lxw_format* Format = nullptr);
// A simple payback: years, or "never" when the drive saves nothing.
void WritePayback(lxw_worksheet* Sheet, int Row, int Column, double Years, lxw_format* Format);
