#include "storage/settings_store.h"

#include "engine/text_routines.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

namespace {

QString ToQString(const std::string& Text) {
    return QString::fromStdString(Text);
}

void TrimTrailingBackslashes(std::string& Text) {
    while (!Text.empty() && Text.back() == '\\')
        Text.pop_back();
}

// Path\Section, without doubling a backslash either of them ends with.
std::string JoinKey(std::string Path, std::string Section) {
    TrimTrailingBackslashes(Path);
    TrimTrailingBackslashes(Section);
    if (Section.empty())
        return Path;
    if (Path.empty())
        return Section;
    return Path + "\\" + Section;
}

// QSettings separates groups with "/" and treats "\" alike on Windows only.
QString ToGroup(const std::string& Key) {
    QString group = ToQString(Key);
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return group;
}

// The INI file holds only the program's own root, so the usual key keeps just
// its section as group: [PROGRAM], [EFF], ... A different Path keeps its full
// key, so the two never mix.
QString IniGroup(const std::string& Path, const std::string& Section) {
    const std::string key = JoinKey(Path, Section);
    const std::string root = SettingsRootPath;
    if (key == root)
        return {};
    if (key.size() > root.size() && key.compare(0, root.size(), root) == 0 &&
        key[root.size()] == '\\')
        return ToGroup(key.substr(root.size() + 1));
    return ToGroup(key);
}

struct StoreLocation {
    const std::string& IniFileName;
    TRoot Root;
    const std::string& Path;
    const std::string& Section;
};

// A fresh view of the store, positioned on the section's key. Creating it reads
// the backing file (or registry) again, so a change that another process made
// since the last call is seen.
std::unique_ptr<QSettings> OpenStore(const StoreLocation& Where) {
    std::unique_ptr<QSettings> settings;
    QString group;
    if (!Where.IniFileName.empty()) {
        settings = std::make_unique<QSettings>(ToQString(Where.IniFileName), QSettings::IniFormat);
        group = IniGroup(Where.Path, Where.Section);
    } else {
#ifdef Q_OS_WIN
        const QString hive = Where.Root == rHKEY_LOCAL_MACHINE
                                 ? QStringLiteral("HKEY_LOCAL_MACHINE\\")
                                 : QStringLiteral("HKEY_CURRENT_USER\\");
        std::string path = Where.Path;
        TrimTrailingBackslashes(path);
        settings = std::make_unique<QSettings>(hive + ToQString(path), QSettings::NativeFormat);
        std::string section = Where.Section;
        TrimTrailingBackslashes(section);
        group = ToGroup(section);
#else
        // $XDG_CONFIG_HOME/QUELLMARK/PRW.ini for the user.
        const QSettings::Scope scope =
            Where.Root == rHKEY_LOCAL_MACHINE ? QSettings::SystemScope : QSettings::UserScope;
        settings = std::make_unique<QSettings>(QSettings::IniFormat, scope,
                                               QStringLiteral("QUELLMARK"), QStringLiteral("PRW"));
        group = IniGroup(Where.Path, Where.Section);
#endif
    }
    settings->sync();
    if (!group.isEmpty())
        settings->beginGroup(group);
    return settings;
}

// The stored text, or nothing when the value is missing, of another type or
// the store cannot be read.
std::optional<std::string> ReadText(const StoreLocation& Where, const std::string& KeyName) {
    try {
        const std::unique_ptr<QSettings> settings = OpenStore(Where);
        const QVariant value = settings->value(ToQString(KeyName));
        if (!value.isValid())
            return std::nullopt;
        if (value.typeId() == QMetaType::QString)
            return value.toString().toStdString();
        // An INI line edited by hand with an unquoted comma reads as a list.
        if (settings->format() == QSettings::IniFormat && value.typeId() == QMetaType::QStringList)
            return value.toStringList().join(QStringLiteral(", ")).toStdString();
        return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

void WriteText(const StoreLocation& Where, const std::string& KeyName, const std::string& Text) {
    try {
        const std::unique_ptr<QSettings> settings = OpenStore(Where);
        const QString key = ToQString(KeyName);
        const QString text = ToQString(Text);
        // Rewriting a value that is already stored would only rewrite the file
        // and wait for the disk: saving the preferences writes many such values.
        const QVariant stored = settings->value(key);
        if (stored.typeId() == QMetaType::QString && stored.toString() == text)
            return;
        settings->setValue(key, text);
        settings->sync(); // at once, for a second instance polling the store
    } catch (...) {
        // A failed write is dropped.
    }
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

// Raised to MinValue first, then lowered to MaxValue.
std::int32_t Bounded(std::int32_t Value, std::int32_t MaxValue, std::int32_t MinValue) {
    return std::min(std::max(Value, MinValue), MaxValue);
}

} // namespace

TCustomRegistry::TCustomRegistry() = default;

TCustomRegistry::TCustomRegistry(const std::string& IniFileName) : m_iniFileName(IniFileName) {}

TCustomRegistry::~TCustomRegistry() = default;

bool TCustomRegistry::Open() {
    try {
        const std::unique_ptr<QSettings> settings = OpenStore({m_iniFileName, Root, Path, Section});
        return !settings->childKeys().isEmpty() || !settings->childGroups().isEmpty();
    } catch (...) {
        return false;
    }
}

void TCustomRegistry::Close() {
    // Every call opens and closes the store itself; nothing stays open.
}

// ---- reads ----

bool TCustomRegistry::ReadBoolean(const std::string& Section, const std::string& KeyName,
                                  bool DefaultValue) const {
    const std::optional<std::string> text = ReadText({m_iniFileName, Root, Path, Section}, KeyName);
    if (!text)
        return DefaultValue;
    const std::optional<std::int32_t> number = ParseWholeNumber(*text);
    return number ? *number > 0 : DefaultValue;
}

bool TCustomRegistry::ReadBoolean(const std::string& Section,
                                  const TKeyValueSettings_Boolean& Settings) const {
    return ReadBoolean(Section, Settings.KeyName, Settings.DefaultValue);
}

std::int32_t TCustomRegistry::ReadInteger(const std::string& Section, const std::string& KeyName,
                                          std::int32_t DefaultValue) const {
    const std::optional<std::string> text = ReadText({m_iniFileName, Root, Path, Section}, KeyName);
    if (!text)
        return DefaultValue;
    return ParseWholeNumber(*text).value_or(DefaultValue);
}

std::int32_t TCustomRegistry::ReadInteger(const std::string& Section, const std::string& KeyName,
                                          std::int32_t MaxValue, std::int32_t MinValue,
                                          std::int32_t DefaultValue) const {
    return Bounded(ReadInteger(Section, KeyName, DefaultValue), MaxValue, MinValue);
}

std::int32_t TCustomRegistry::ReadInteger(const std::string& Section,
                                          const TKeyValueSettings_Integer& Settings) const {
    return ReadInteger(Section, Settings.KeyName, Settings.MaxValue, Settings.MinValue,
                       Settings.DefaultValue);
}

std::string TCustomRegistry::ReadIntegerAsString(const std::string& Section,
                                                 const std::string& KeyName, std::int32_t MaxValue,
                                                 std::int32_t MinValue,
                                                 std::int32_t DefaultValue) const {
    return std::to_string(ReadInteger(Section, KeyName, MaxValue, MinValue, DefaultValue));
}

std::string TCustomRegistry::ReadIntegerAsString(const std::string& Section,
                                                 const TKeyValueSettings_Integer& Settings) const {
    return std::to_string(ReadInteger(Section, Settings));
}

std::string TCustomRegistry::ReadString(const std::string& Section, const std::string& KeyName,
                                        const std::string& DefaultValue) const {
    return ReadText({m_iniFileName, Root, Path, Section}, KeyName).value_or(DefaultValue);
}

std::string TCustomRegistry::ReadString(const std::string& Section,
                                        const TKeyValueSettings_String& Settings) const {
    return ReadString(Section, Settings.KeyName, Settings.DefaultValue);
}

bool TCustomRegistry::ValueExists(const std::string& Section, const std::string& KeyName) const {
    try {
        const std::unique_ptr<QSettings> settings = OpenStore({m_iniFileName, Root, Path, Section});
        return settings->contains(ToQString(KeyName));
    } catch (...) {
        return false;
    }
}

// ---- writes ----

void TCustomRegistry::WriteBoolean(const std::string& Section, const std::string& KeyName,
                                   bool Value) {
    WriteText({m_iniFileName, Root, Path, Section}, KeyName, Value ? "1" : "0");
}

void TCustomRegistry::WriteBoolean(const std::string& Section,
                                   const TKeyValueSettings_Boolean& Settings, bool Value) {
    WriteBoolean(Section, Settings.KeyName, Value);
}

void TCustomRegistry::WriteInteger(const std::string& Section, const std::string& KeyName,
                                   std::int32_t Value) {
    WriteText({m_iniFileName, Root, Path, Section}, KeyName, std::to_string(Value));
}

void TCustomRegistry::WriteInteger(const std::string& Section, const std::string& KeyName,
                                   std::int32_t MaxValue, std::int32_t MinValue,
                                   std::int32_t Value) {
    WriteInteger(Section, KeyName, Bounded(Value, MaxValue, MinValue));
}

void TCustomRegistry::WriteInteger(const std::string& Section,
                                   const TKeyValueSettings_Integer& Settings, std::int32_t Value) {
    WriteInteger(Section, Settings.KeyName, Settings.MaxValue, Settings.MinValue, Value);
}

void TCustomRegistry::WriteIntegerAsString(const std::string& Section, const std::string& KeyName,
                                           std::int32_t MaxValue, std::int32_t MinValue,
                                           const std::string& Text) {
    if (const std::optional<std::int32_t> number = ParseWholeNumber(Text))
        WriteInteger(Section, KeyName, MaxValue, MinValue, *number);
}

void TCustomRegistry::WriteIntegerAsString(const std::string& Section,
                                           const TKeyValueSettings_Integer& Settings,
                                           const std::string& Text) {
    WriteIntegerAsString(Section, Settings.KeyName, Settings.MaxValue, Settings.MinValue, Text);
}

void TCustomRegistry::WriteString(const std::string& Section, const std::string& KeyName,
                                  const std::string& Value) {
    WriteText({m_iniFileName, Root, Path, Section}, KeyName, Value);
}

void TCustomRegistry::WriteString(const std::string& Section,
                                  const TKeyValueSettings_String& Settings,
                                  const std::string& Value) {
    WriteString(Section, Settings.KeyName, Value);
}
