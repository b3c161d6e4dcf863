#include "cli/cli_session.h"

#include "app/project_session.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace {

constexpr std::string_view kSystemItemEnd = "[SYSTEM ITEM END]";

// A header line may carry blanks around it; anything longer is no header.
constexpr std::size_t kLongestHeaderLine = 256;

bool IsSystemItemEnd(std::string_view Line) {
    const auto first = Line.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    Line = Line.substr(first, Line.find_last_not_of(' ') - first + 1);
    return std::equal(Line.begin(), Line.end(), kSystemItemEnd.begin(), kSystemItemEnd.end(),
                      [](char a, char b) {
                          return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
                      });
}

// How many "[SYSTEM ITEM END]" lines the file holds, lines ending at CR LF, LF
// or a lone CR as the reader splits them.
int CountSystemItemEnds(const std::string& FileName) {
    std::ifstream in(std::filesystem::path(std::u8string(FileName.begin(), FileName.end())),
                     std::ios::binary);
    std::array<char, 64 * 1024> buffer{};
    std::string line;
    bool tooLong = false;
    int count = 0;
    const auto endLine = [&] {
        if (!tooLong && IsSystemItemEnd(line))
            ++count;
        line.clear();
        tooLong = false;
    };
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto n = static_cast<std::size_t>(in.gcount());
        for (std::size_t i = 0; i < n; ++i) {
            const char c = buffer[i];
            // A CR LF pair ends one line and leaves an empty one, which counts for nothing.
            if (c == '\r' || c == '\n') {
                endLine();
            } else if (line.size() < kLongestHeaderLine) {
                line += c;
            } else {
                tooLong = true;
            }
        }
    }
    endLine();
    return count;
}

} // namespace

MessageAnswer StandardErrorMessages::Show(const std::string& Text, MessageIcon,
                                          MessageButtons Buttons) {
    ++m_count;
    std::string line = Text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    if (Buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    if (Buttons == MessageButtons::YesNo)
        return MessageAnswer::No;
    return MessageAnswer::Cancel;
}

CliSession::CliSession(SettingsSource Source) {
    std::unique_ptr<TCustomRegistry> store;
    if (Source == SettingsSource::BuiltInDefaults) {
        m_folder = std::make_unique<QTemporaryDir>();
        m_valid = m_folder->isValid();
        if (!m_valid)
            return;
        // An empty store that cannot be written: its file would lie below a
        // regular file, so every setting reads as its default and whatever the
        // setup writes back (opening a project stores a few program-wide
        // choices) is dropped instead of costing a flush to disk each time.
        const QString blocker = m_folder->filePath(QStringLiteral("store"));
        QFile file(blocker);
        m_valid = file.open(QIODevice::WriteOnly);
        if (!m_valid)
            return;
        file.close();
        store = std::make_unique<TCustomRegistry>(
            QDir(blocker).filePath(QStringLiteral("settings.ini")).toStdString());
    }
    m_app = std::make_unique<AppContext>(m_messages, nullptr, std::move(store));
}

bool CliSession::CheckFile(const std::string& FileName) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(FileName, error)) {
        m_messages.Show("File does not exist.", MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    const int before = m_messages.Count();
    TProjectFileContext context = m_app->FileContext();
    if (ReadProjectFile(context, FileName, TReadMode::Check))
        return true;
    if (m_messages.Count() == before)
        ExplainSilentRefusal(FileName, false);
    return false;
}

bool CliSession::OpenAndCalculate(const std::string& FileName) {
    AppContext& app = *m_app;
    app.Setup.Load_Opt2();
    const int before = m_messages.Count();
    if (!OpenProjectData(app, FileName)) {
        if (m_messages.Count() == before) {
            // Check again, quietly, to tell a refused file from a failed load.
            RecordedMessages quiet;
            TProjectFileContext context{app.Engine,    app.Registry, app.State,
                                        app.Workspace, quiet,        nullptr};
            ExplainSilentRefusal(FileName, ReadProjectFile(context, FileName, TReadMode::Check));
        }
        return false;
    }
    const int count = app.Engine.ProjectAnalysis.SystemCount();
    for (int i = 1; i <= count; ++i) {
        if (!CalculateSingleSystem(app, i)) {
            m_messages.Show("System " + std::to_string(i) + " cannot be initialised.",
                            MessageIcon::Error, MessageButtons::Ok);
            return false;
        }
    }
    return true;
}

// The reader refuses without a message when a file holds too many systems or
// only part of the unit settings, and a load fails silently when a system
// cannot be initialised.
void CliSession::ExplainSilentRefusal(const std::string& FileName, bool CheckPassed) {
    std::string text;
    if (CheckPassed) {
        text = "A system of the file cannot be initialised.";
    } else if (const int items = CountSystemItemEnds(FileName); items > MaxSystemCount) {
        text = "Too many systems: the file holds " + std::to_string(items) + ", at most " +
               std::to_string(MaxSystemCount) + " are allowed.";
    } else {
        text = "Unit settings incomplete: the file holds only some of [CURRENCY MODE], "
               "[POWER] and [DIMENSION MODE].";
    }
    m_messages.Show(text, MessageIcon::Error, MessageButtons::Ok);
}
