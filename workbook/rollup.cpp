/*
 * Opens a list of project files one by one in a shared AppContext, calculates every system and
 * keeps either the project's figures or the reason it failed. It then sums the projects that were
 * read and ranks all their systems by simple payback. Systems are kept as pairs of indices into
 * Projects and that project's Systems, so Projects must be complete before the ranking is built.
 * RollupCsv and WriteWorkbook lay the same Rollup out as two tables: projects, then the ranked
 * systems, each ending in a total row. WriteRollup picks the format from the file name, and
 * RollUpProjectsApart runs the same pass in a context of its own.
 */
#include "workbook/rollup.h"

#include "app/project_session.h"
#include "engine/text_routines.h"
#include "storage/safe_file_save.h"
#include "workbook/xlsx_book.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <memory>

namespace {

// Why the opened project could not be calculated, or nothing.
std::optional<std::string> Calculate(AppContext& App) {
    // Systems are numbered from 1 to count, and the first system that fails stops the loop and
    // names its number. A project with no systems gives nothing, so it counts as calculated.
    const int count = App.Document.engine().ProjectAnalysis.SystemCount();
    for (int i = 1; i <= count; ++i)
        if (!CalculateSingleSystem(App, i))
            return "System " + std::to_string(i) + " cannot be initialised.";
    return std::nullopt;
}

std::string FileNameOnly(const std::string& Path) {
    return std::filesystem::path(Path).filename().string();
}

// ---- CSV ----

// A text a spreadsheet would take for a formula gets the apostrophe that
// marks it as text; a separator or quote puts it in quotes.
std::string Field(std::string_view Text) {
    std::string text(Text);
    // A leading sign gets the apostrophe first, so "-5%" becomes '-5%. Quoting comes after that
    // and doubles each inner quote, so a"b,c becomes "a""b,c".
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        text.insert(text.begin(), '\'');
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// A NaN or infinite value, such as a payback that never comes, gives an empty field rather than a
// number.
std::string Plain(double Value, int Decimals) {
    return std::isfinite(Value) ? FloatToText(0, Decimals, true, Value) : std::string();
}

// A missing value, such as an internal rate of return that does not exist, also leaves the field
// empty.
std::string Plain(const std::optional<double>& Value, int Decimals) {
    return Value ? Plain(*Value, Decimals) : std::string();
}

// Fields are joined unchanged, so any text must already have gone through Field.
void AppendRow(std::string& Out, std::initializer_list<std::string> Fields) {
    bool first = true;
    for (const std::string& field : Fields) {
        if (!first)
            Out += ',';
        first = false;
        Out += field;
    }
    Out += '\n';
}

// ---- workbook ----

void Header(lxw_worksheet* Sheet, const XlsxBook& Book,
            std::initializer_list<std::pair<const char*, double>> Columns) {
    // Row 0 holds the names, and each column gets the width paired with its name.
    int c = 0;
    for (const auto& [name, width] : Columns) {
        WriteText(Sheet, 0, c, name, Book.Header);
        worksheet_set_column(Sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width,
                             nullptr);
        ++c;
    }
    // The tall header row leaves room for the wrapped names. Freezing at (1, 2) keeps the header
    // row and the first two columns in view while scrolling.
    worksheet_set_row(Sheet, 0, 45, nullptr);
    worksheet_freeze_panes(Sheet, 1, 2);
}

void Number(lxw_worksheet* Sheet, int Row, int Column, double Value, lxw_format* Format) {
    worksheet_write_number(Sheet, static_cast<lxw_row_t>(Row), static_cast<lxw_col_t>(Column),
                           Value, Format);
}

// Both sheets share one book whose formats were made with no currency symbol.
std::optional<std::string> WriteWorkbook(const Rollup& R, const std::string& FileName) {
    XlsxBook book(""); // projects may be in different currencies
    // An invalid book is reported before any sheet is added.
    if (!book.IsValid())
        return "File Error: " + FileName + " could not be written: no temporary folder.";
    lxw_worksheet* projects = book.AddSheet("Projects");
    Header(projects, book,
           {{"File", 28},
            {"Project", 28},
            {"Systems", 9},
            {"Energy with the drives (kWh/yr)", 14},
            {"Energy with the present methods (kWh/yr)", 14},
            {"Energy saved (kWh/yr)", 14},
            {"Cost saved per year", 14},
            {"Currency", 8},
            {"CO2 saved per year", 14},
            {"CO2 unit", 8},
            {"Simple payback (years)", 10},
            {"Net present value", 14},
            {"Internal rate of return", 11},
            {"Not read because", 40}});
    // An unread project shows only its file name and, in the last column, the reason. Its other
    // cells stay blank.
    int row = 1;
    for (const RollupProject& p : R.Projects) {
        WriteText(projects, row, 0, FileNameOnly(p.File));
        if (!p.Read()) {
            WriteText(projects, row, 13, p.Reason);
            ++row;
            continue;
        }
        const ProjectFigures& f = p.Figures;
        WriteText(projects, row, 1, f.Name);
        Number(projects, row, 2, static_cast<double>(f.Systems.size()), book.Whole);
        Number(projects, row, 3, f.VfdEnergy, book.Whole);
        Number(projects, row, 4, f.PresentEnergy, book.Whole);
        Number(projects, row, 5, f.SavedEnergy, book.Whole);
        Number(projects, row, 6, f.SavedCost, book.Decimal);
        WriteText(projects, row, 7, f.Currency);
        Number(projects, row, 8, f.SavedCo2, book.Whole);
        WriteText(projects, row, 9, f.WeightUnit);
        WritePayback(projects, row, 10, f.SimplePayback, book.Years);
        Number(projects, row, 11, f.LifeCycle.NetPresentValue, book.Decimal);
        WriteNumberOr(projects, row, 12, f.LifeCycle.InternalRateOfReturn, book.Percent, "none");
        ++row;
    }
    // The total row comes right after the last project. Every total uses the bold whole-number
    // format, including cost and net present value.
    const RollupTotals& t = R.Totals;
    WriteText(projects, row, 0, "Total", book.TotalLabel);
    Number(projects, row, 2, t.Systems, book.TotalWhole);
    Number(projects, row, 3, t.VfdEnergy, book.TotalWhole);
    Number(projects, row, 4, t.PresentEnergy, book.TotalWhole);
    Number(projects, row, 5, t.SavedEnergy, book.TotalWhole);
    Number(projects, row, 6, t.SavedCost, book.TotalWhole);
    Number(projects, row, 8, t.SavedCo2, book.TotalWhole);
    Number(projects, row, 11, t.NetPresentValue, book.TotalWhole);

    lxw_worksheet* systems = book.AddSheet("Systems");
    Header(systems, book,
           {{"Project", 24},
            {"System", 26},
            {"Application", 16},
            {"Present method", 16},
            {"Identical systems", 9},
            {"Energy saved (kWh/yr)", 14},
            {"Cost saved per year", 14},
            {"Investment", 14},
            {"Simple payback (years)", 10},
            {"Net present value, one system", 14},
            {"Internal rate of return", 11},
            {"CO2 saved per year", 14},
            {"File", 28}});
    // Rows follow R.Systems, so this sheet is ranked by payback. Each row finds its project
    // through the stored index.
    row = 1;
    for (const RollupSystem& s : R.Systems) {
        const RollupProject& p = R.Projects[s.Project];
        const SystemFigures& f = R.SystemOf(s);
        WriteText(systems, row, 0, p.Figures.Name);
        WriteText(systems, row, 1, f.Name);
        WriteText(systems, row, 2, f.Application);
        WriteText(systems, row, 3, f.PresentMethod);
        Number(systems, row, 4, f.Units, book.Whole);
        Number(systems, row, 5, f.SavedEnergy, book.Whole);
        Number(systems, row, 6, f.SavedCost, book.Decimal);
        Number(systems, row, 7, f.Investment, book.Decimal);
        WritePayback(systems, row, 8, f.SimplePayback, book.Years);
        Number(systems, row, 9, f.LifeCycle.NetPresentValue, book.Decimal);
        WriteNumberOr(systems, row, 10, f.LifeCycle.InternalRateOfReturn, book.Percent, "none");
        Number(systems, row, 11, f.SavedCo2, book.Whole);
        WriteText(systems, row, 12, FileNameOnly(p.File));
        ++row;
    }
    WriteText(systems, row, 0, "Total", book.TotalLabel);
    Number(systems, row, 4, t.Units, book.TotalWhole);
    Number(systems, row, 5, t.SavedEnergy, book.TotalWhole);
    Number(systems, row, 6, t.SavedCost, book.TotalWhole);
    Number(systems, row, 7, t.Investment, book.TotalWhole);
    Number(systems, row, 11, t.SavedCo2, book.TotalWhole);
    // SaveAs closes the book and replaces the target, and its message, if any, is the result.
    return book.SaveAs(FileName);
}

// The last five characters are compared without regard to case, so "Plant.XLSX" matches. A name
// shorter than five characters never does.
bool EndsWithXlsx(const std::string& Name) {
    if (Name.size() < 5)
        return false;
    std::string tail = Name.substr(Name.size() - 5);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".xlsx";
}

} // namespace

// One RollupProject is made for each file, in the order given, including files that fail. A failed
// file leaves App on whatever the open attempt left behind.
Rollup RollUpProjects(AppContext& App, const std::vector<std::string>& Files) {
    Rollup r;
    r.Projects.reserve(Files.size());
    for (const std::string& file : Files) {
        RollupProject p;
        p.File = file;
        App.Preferences.setup().loadAllPreferences(); // each file starts from the same settings
        const SessionResult opened = ProjectSession(App).Open(file);
        // An open that fails with no message still needs a non-empty Reason, because an empty
        // Reason is what Read() takes as success.
        if (!opened.Succeeded())
            p.Reason = opened.Message.empty() ? "File Error." : opened.Message;
        else if (const std::optional<std::string> failed = Calculate(App))
            p.Reason = *failed;
        else
            p.Figures = CollectProjectFigures(App);
        // Only a project that was read but has no name of its own gets its file name without the
        // extension.
        if (p.Figures.Name.empty() && p.Read())
            p.Figures.Name = RemoveFileExtension(FileNameOnly(file));
        r.Projects.push_back(std::move(p));
    }
    RollupTotals& t = r.Totals;
    // Only read projects add to the totals and to the systems list. The index i is kept rather
    // than a reference, so each pair stays valid wherever Projects is moved.
    for (std::size_t i = 0; i < r.Projects.size(); ++i) {
        const RollupProject& p = r.Projects[i];
        if (!p.Read())
            continue;
        const ProjectFigures& f = p.Figures;
        ++t.Projects;
        t.Systems += static_cast<int>(f.Systems.size());
        t.Units += f.Units;
        t.VfdEnergy += f.VfdEnergy;
        t.PresentEnergy += f.PresentEnergy;
        t.SavedEnergy += f.SavedEnergy;
        t.SavedCost += f.SavedCost;
        t.Investment += f.Investment;
        t.SavedCo2 += f.SavedCo2;
        t.NetPresentValue += f.LifeCycle.NetPresentValue;
        for (std::size_t s = 0; s < f.Systems.size(); ++s)
            r.Systems.push_back({i, s});
    }
    // Shortest payback first; a system that never pays back last. Ties keep
    // the order of the files and the trees.
    std::stable_sort(r.Systems.begin(), r.Systems.end(),
                     [&](const RollupSystem& a, const RollupSystem& b) {
                         // NaN means the system never pays back. If either value is NaN, a comes
                         // first only when a is finite and b is not, so two NaNs count as equal.
                         // For example, paybacks 3, NaN and 1.5 sort to 1.5, 3, NaN. An infinite
                         // payback sorts after every finite one and before NaN.
                         const double x = r.SystemOf(a).SimplePayback;
                         const double y = r.SystemOf(b).SimplePayback;
                         if (std::isnan(x) || std::isnan(y))
                             return !std::isnan(x) && std::isnan(y);
                         return x < y;
                     });
    return r;
}

Rollup RollUpProjectsApart(const std::vector<std::string>& Files) {
    // The folder, and the settings file inside it, are removed when this returns. Both are
    // declared before app, so they outlive it.
    QTemporaryDir folder;
    RecordedMessages messages;
    AppContext app(messages, std::make_unique<SettingsStore>(
                                 folder.filePath(QStringLiteral("settings.ini")).toStdString()));
    return RollUpProjects(app, Files);
}

// An unread project's row carries its file name, twelve empty fields and the reason, which keeps
// it at the fourteen columns of the header. The rate of return is written as a fraction with six
// decimals.
std::string RollupCsv(const Rollup& R) {
    std::string out =
        "file,project,systems,vfd_energy_kwh_per_year,present_energy_kwh_per_year,"
        "saved_energy_kwh_per_year,saved_cost_per_year,currency,co2_saved_per_year,co2_unit,"
        "payback_years,net_present_value,internal_rate_of_return,not_read_because\n";
    for (const RollupProject& p : R.Projects) {
        if (!p.Read()) {
            AppendRow(out, {Field(FileNameOnly(p.File)), "", "", "", "", "", "", "", "", "", "", "",
                            "", Field(p.Reason)});
            continue;
        }
        const ProjectFigures& f = p.Figures;
        AppendRow(out, {Field(FileNameOnly(p.File)), Field(f.Name),
                        std::to_string(f.Systems.size()), Plain(f.VfdEnergy, 1),
                        Plain(f.PresentEnergy, 1), Plain(f.SavedEnergy, 1), Plain(f.SavedCost, 2),
                        Field(f.Currency), Plain(f.SavedCo2, 1), Field(f.WeightUnit),
                        Plain(f.SimplePayback, 2), Plain(f.LifeCycle.NetPresentValue, 2),
                        Plain(f.LifeCycle.InternalRateOfReturn, 6), ""});
    }
    const RollupTotals& t = R.Totals;
    AppendRow(out, {"total", "", std::to_string(t.Systems), Plain(t.VfdEnergy, 1),
                    Plain(t.PresentEnergy, 1), Plain(t.SavedEnergy, 1), Plain(t.SavedCost, 2), "",
                    Plain(t.SavedCo2, 1), "", "", Plain(t.NetPresentValue, 2), "", ""});
    // The leading newline makes the blank line that separates the two tables.
    out += "\nproject,system,application,present_method,systems,saved_energy_kwh_per_year,"
           "saved_cost_per_year,investment,payback_years,net_present_value_one_system,"
           "internal_rate_of_return,co2_saved_per_year,file\n";
    for (const RollupSystem& s : R.Systems) {
        const RollupProject& p = R.Projects[s.Project];
        const SystemFigures& f = R.SystemOf(s);
        AppendRow(out, {Field(p.Figures.Name), Field(f.Name), Field(f.Application),
                        Field(f.PresentMethod), std::to_string(f.Units), Plain(f.SavedEnergy, 1),
                        Plain(f.SavedCost, 2), Plain(f.Investment, 2), Plain(f.SimplePayback, 2),
                        Plain(f.LifeCycle.NetPresentValue, 2),
                        Plain(f.LifeCycle.InternalRateOfReturn, 6), Plain(f.SavedCo2, 1),
                        Field(FileNameOnly(p.File))});
    }
    // The systems total fills only the units, energy, cost, investment and CO2 columns.
    AppendRow(out, {"total", "", "", "", std::to_string(t.Units), Plain(t.SavedEnergy, 1),
                    Plain(t.SavedCost, 2), Plain(t.Investment, 2), "", "", "", Plain(t.SavedCo2, 1),
                    ""});
    return out;
}

// Both branches return nothing on success, or a message naming the file.
std::optional<std::string> WriteRollup(const Rollup& R, const std::string& FileName) {
    if (EndsWithXlsx(FileName))
        return WriteWorkbook(R, FileName);
    return SaveFileSafely(FileName, RollupCsv(R), "the roll-up was not written");
}
