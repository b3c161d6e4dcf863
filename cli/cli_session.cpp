#include "cli/cli_session.h"

#include "app/project_session.h"
#include "cli/terminal_text.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <string_view>

MessageAnswer StandardErrorMessages::Show(const std::string& Text, MessageIcon,
                                          MessageButtons Buttons) {
    ++m_count;
    // A message of several lines (the values read as 0) keeps its lines; the
    // file's texts and names in it show no raw control character.
    std::string text;
    for (std::size_t begin = 0; begin <= Text.size();) {
        const std::size_t end = std::min(Text.find('\n', begin), Text.size());
        text += TerminalText(std::string_view(Text).substr(begin, end - begin)) + '\n';
        begin = end + 1;
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    if (Buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    if (Buttons == MessageButtons::YesNo)
        return MessageAnswer::No;
    return MessageAnswer::Cancel;
}

CliSession::CliSession(SettingsSource Source) {
    std::unique_ptr<SettingsStore> store;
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
        store = std::make_unique<SettingsStore>(
            QDir(blocker).filePath(QStringLiteral("settings.ini")).toStdString());
    }
    m_app = std::make_unique<AppContext>(m_messages, std::move(store));
}

bool CliSession::CheckFile(const std::string& FileName) {
    TProjectFileContext context = m_app->FileContext();
    const TReadResult result = ReadProjectFileQuietly(context, FileName, TReadMode::Check);
    if (!result.Accepted()) {
        ShowReadError(m_messages, result.Error);
        return false;
    }
    // Every value read as 0 and every value a system lacks is a warning of its
    // own, naming its line; the file is still accepted.
    if (const std::string warnings = ReadWarningsMessage(result, 2 * MaxZeroedValuesKept);
        !warnings.empty())
        m_messages.Show(warnings, MessageIcon::Warning, MessageButtons::Ok);
    return true;
}

bool CliSession::Open(const std::string& FileName) {
    m_app->Preferences.setup().loadAllPreferences();
    return OpenProjectData(*m_app, FileName);
}

bool CliSession::Save(const std::string& FileName, const std::string& DateText) {
    TProjectFileContext context = m_app->FileContext();
    return WriteProjectFile(context, FileName, DateText);
}

bool CliSession::OpenAndCalculate(const std::string& FileName) {
    AppContext& app = *m_app;
    if (!Open(FileName))
        return false;
    const int count = app.Document.engine().ProjectAnalysis.SystemCount();
    for (int i = 1; i <= count; ++i) {
        if (!CalculateSingleSystem(app, i)) {
            m_messages.Show("System " + std::to_string(i) + " cannot be initialised.",
                            MessageIcon::Error, MessageButtons::Ok);
            return false;
        }
    }
    return true;
}
