#include "storage/settings_store.h"

#include "engine/text_routines.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <limits>
#include <optional>

namespace {

QString ToQString(const std::string& Text) {
    return QString::fromStdString(Text);
}

// "SECTION/KEY": the INI file holds the program's root only, so a section is
// a group of its own ([PROGRAM], [EFF], ...); on Windows the store is opened
// at the root key and the section is its subkey.
QString KeyOf(const std::string& Section, const std::string& KeyName) {
    std::string section = Section;
    while (!section.empty() && (section.back() == '\\' || section.back() == '/'))
        section.pop_back();
    QString key = ToQString(section);
    key.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!key.isEmpty())
        key += QLatin1Char('/');
    return key + ToQString(KeyName);
}

std::unique_ptr<QSettings> UserStore() {
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\") +
                                           QString::fromLatin1(SettingsRootPath),
                                       QSettings::NativeFormat);
#else
    // $XDG_CONFIG_HOME/QUELLMARK/PRW.ini
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("QUELLMARK"), QStringLiteral("PRW"));
#endif
}

// A whole number that fits 32 bits, or nothing.
std::optional<std::int32_t> ParseWholeNumber(const std::string& Text) {
    constexpr std::int64_t invalid = std::numeric_limits<std::int64_t>::min();
    const std::int64_t value = TextToInt64(Text, invalid, true);
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// The stored text, or nothing when the value is missing, of another type or
// the store cannot be read. Pending writes go out first and what another
// process wrote comes in.
std::optional<std::string> ReadText(QSettings& Settings, const QString& Key) {
    try {
        Settings.sync();
        const QVariant value = Settings.value(Key);
        if (!value.isValid())
            return std::nullopt;
        if (value.typeId() == QMetaType::QString)
            return value.toString().toStdString();
        // An INI line edited by hand with an unquoted comma reads as a list.
        if (Settings.format() == QSettings::IniFormat && value.typeId() == QMetaType::QStringList)
            return value.toStringList().join(QStringLiteral(", ")).toStdString();
        return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

// Only a text that differs from the one held is written: saving the
// preferences writes many values, most of them unchanged.
void WriteText(QSettings& Settings, const QString& Key, const std::string& Text) {
    try {
        const QString text = ToQString(Text);
        const QVariant stored = Settings.value(Key);
        if (stored.typeId() == QMetaType::QString && stored.toString() == text)
            return;
        Settings.setValue(Key, text);
    } catch (...) {
        // A failed write is dropped.
    }
}

} // namespace

SettingsStore::SettingsStore() : m_settings(UserStore()) {}

SettingsStore::SettingsStore(const std::string& IniFileName)
    : m_settings(std::make_unique<QSettings>(ToQString(IniFileName), QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() {
    try {
        m_settings->sync();
    } catch (...) {
        // Nothing can be reported any more.
    }
}

bool SettingsStore::ReadBoolean(const std::string& Section, const std::string& KeyName,
                                bool DefaultValue) const {
    const std::optional<std::string> text = ReadText(*m_settings, KeyOf(Section, KeyName));
    if (!text)
        return DefaultValue;
    const std::optional<std::int32_t> number = ParseWholeNumber(*text);
    return number ? *number > 0 : DefaultValue;
}

std::int32_t SettingsStore::ReadInteger(const std::string& Section, const std::string& KeyName,
                                        std::int32_t DefaultValue) const {
    const std::optional<std::string> text = ReadText(*m_settings, KeyOf(Section, KeyName));
    if (!text)
        return DefaultValue;
    return ParseWholeNumber(*text).value_or(DefaultValue);
}

std::string SettingsStore::ReadString(const std::string& Section, const std::string& KeyName,
                                      const std::string& DefaultValue) const {
    return ReadText(*m_settings, KeyOf(Section, KeyName)).value_or(DefaultValue);
}

bool SettingsStore::Flush() {
    try {
        m_settings->sync();
        return m_settings->status() == QSettings::NoError;
    } catch (...) {
        return false;
    }
}

std::string SettingsStore::Location() const {
    return m_settings->fileName().toStdString();
}

void SettingsStore::WriteBoolean(const std::string& Section, const std::string& KeyName,
                                 bool Value) {
    WriteText(*m_settings, KeyOf(Section, KeyName), Value ? "1" : "0");
}

void SettingsStore::WriteInteger(const std::string& Section, const std::string& KeyName,
                                 std::int32_t Value) {
    WriteText(*m_settings, KeyOf(Section, KeyName), std::to_string(Value));
}

void SettingsStore::WriteString(const std::string& Section, const std::string& KeyName,
                                const std::string& Value) {
    WriteText(*m_settings, KeyOf(Section, KeyName), Value);
}
