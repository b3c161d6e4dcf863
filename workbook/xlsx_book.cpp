/*
 * Builds an xlsx file with libxlsxwriter inside a QTemporaryDir owned by each XlsxBook. The
 * constructor makes the workbook and every shared cell format once, and AddSheet hands out
 * worksheets. SaveAs closes and frees the workbook, reads the finished file back and passes its
 * bytes to SaveFileSafely, so SaveAs is the last call on a book. The free helpers write cells and
 * put text in place of a number that is missing or not finite.
 */
#include "workbook/xlsx_book.h"

#include "storage/safe_file_save.h"

#include <QFile>

#include <cmath>

namespace {

// A number format shows text in double quotes: a quote in the symbol would end it.
std::string QuotedSymbol(const std::string& Currency) {
    // Quotes and backslashes are dropped, and the rest is quoted with a trailing space, so CHF
    // becomes "CHF" followed by a space. An empty result leaves the formats as bare numbers.
    std::string symbol;
    for (const char c : Currency)
        if (c != '"' && c != '\\')
            symbol += c;
    return symbol.empty() ? std::string() : "\"" + symbol + "\" ";
}

// Bold also adds a thin top border, which sets a total row off from the rows above it.
lxw_format* NumberFormat(lxw_workbook* Book, const std::string& Format, bool Bold = false) {
    lxw_format* format = workbook_add_format(Book);
    format_set_num_format(format, Format.c_str());
    if (Bold) {
        format_set_bold(format);
        format_set_top(format, LXW_BORDER_THIN);
    }
    return format;
}

} // namespace

// Each early return leaves m_book and every format null, which makes IsValid false.
XlsxBook::XlsxBook(const std::string& Currency) {
    if (!m_folder.isValid())
        return;
    m_path = m_folder.filePath(QStringLiteral("book.xlsx")).toStdString();
    m_tmpdir = m_folder.path().toStdString();
    // tmpdir points into the member m_tmpdir, which lives as long as the book. With
    // constant_memory off, the whole workbook stays in memory, so cells can be written in any
    // order.
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    options.tmpdir = m_tmpdir.data();
    options.use_zip64 = LXW_FALSE;
    m_book = workbook_new_opt(m_path.c_str(), &options);
    if (m_book == nullptr)
        return;
    Header = workbook_add_format(m_book);
    format_set_bold(Header);
    format_set_text_wrap(Header);
    format_set_align(Header, LXW_ALIGN_VERTICAL_TOP);
    format_set_bottom(Header, LXW_BORDER_THIN);
    Label = workbook_add_format(m_book);
    format_set_bold(Label);
    TotalLabel = workbook_add_format(m_book);
    format_set_bold(TotalLabel);
    format_set_top(TotalLabel, LXW_BORDER_THIN);
    const std::string symbol = QuotedSymbol(Currency);
    Whole = NumberFormat(m_book, "#,##0");
    Decimal = NumberFormat(m_book, "#,##0.00");
    // The first section covers positive values and the second negative ones, so with CHF, 1234.5
    // shows as CHF 1,234.50 and -3 as -CHF 3.00.
    Money = NumberFormat(m_book, symbol + "#,##0.00;-" + symbol + "#,##0.00");
    Rate = NumberFormat(m_book, symbol + "0.000");
    Percent = NumberFormat(m_book, "0.00%");
    Years = NumberFormat(m_book, "0.00");
    TotalWhole = NumberFormat(m_book, "#,##0", true);
    TotalMoney = NumberFormat(m_book, symbol + "#,##0.00;-" + symbol + "#,##0.00", true);
}

// After SaveAs, m_book is null, so a closed book is not freed a second time.
XlsxBook::~XlsxBook() {
    if (m_book != nullptr)
        lxw_workbook_free(m_book);
}

lxw_worksheet* XlsxBook::AddSheet(const char* Name) {
    return workbook_add_worksheet(m_book, Name);
}

std::optional<std::string> XlsxBook::SaveAs(const std::string& FileName) {
    if (m_book == nullptr)
        return "File Error: " + FileName + " could not be written: no temporary folder.";
    const lxw_error error = workbook_close(m_book);
    m_book = nullptr; // workbook_close frees it
    if (error != LXW_NO_ERROR)
        return "File Error: " + FileName + " could not be written: " + lxw_strerror(error) + ".";
    // The file read here is the one workbook_close just wrote at m_path in the temporary folder.
    QFile file(QString::fromStdString(m_path));
    if (!file.open(QIODevice::ReadOnly))
        return "File Error: " + FileName + " could not be written: the workbook was not made.";
    const QByteArray bytes = file.readAll();
    return SaveFileSafely(
        FileName, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
        "the workbook was not written");
}

void WriteNumberOr(lxw_worksheet* Sheet, int Row, int Column, const std::optional<double>& Value,
                   lxw_format* Format, const char* Text) {
    // NaN and infinity also fall back to Text, and the text is written without a format.
    if (Value && std::isfinite(*Value))
        worksheet_write_number(Sheet, static_cast<lxw_row_t>(Row), static_cast<lxw_col_t>(Column),
                               *Value, Format);
    else
        worksheet_write_string(Sheet, static_cast<lxw_row_t>(Row), static_cast<lxw_col_t>(Column),
                               Text, nullptr);
}

void WriteText(lxw_worksheet* Sheet, int Row, int Column, std::string_view Text,
               lxw_format* Format) {
    // The copy supplies the terminating NUL that a string_view need not have.
    const std::string text(Text);
    worksheet_write_string(Sheet, static_cast<lxw_row_t>(Row), static_cast<lxw_col_t>(Column),
                           text.c_str(), Format);
}

void WritePayback(lxw_worksheet* Sheet, int Row, int Column, double Years, lxw_format* Format) {
    // A non-finite payback becomes a missing value, so the cell reads "never".
    WriteNumberOr(Sheet, Row, Column,
                  std::isfinite(Years) ? std::optional<double>(Years) : std::nullopt, Format,
                  "never");
}
