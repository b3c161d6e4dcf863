// The per-user settings store: typed values stored as text under
// "SOFTWARE\QUELLMARK\PRW\SETUP" + "\" + section. On Windows that is the
// registry below HKEY_CURRENT_USER; elsewhere an INI file in the user's
// configuration folder (XDG_CONFIG_HOME) with the same sections, value names
// and texts. Nothing here ever fails towards its caller: a read that cannot be
// done yields its default, a write that cannot be done is dropped; Flush tells
// whether the writes so far reached the store.
//
// One store object holds the settings for the whole run: the file is read
// once, a write that stores the text already held changes nothing, and
// changed values reach the file together (before the next read, or when the
// store goes). Every read first takes in what another process has written
// meanwhile, which costs a look at the file's size and time when nothing has.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class QSettings;

inline constexpr const char* SettingsRootPath = "SOFTWARE\\QUELLMARK\\PRW\\SETUP";

class SettingsStore {
public:
    // The user's store.
    SettingsStore();
    // A store kept in the given INI file instead of the user's store (tests,
    // portable installs).
    explicit SettingsStore(const std::string& IniFileName);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Boolean: "1"/"0"; read as a whole number, > 0 true, <= 0 false; else the default.
    bool ReadBoolean(const std::string& Section, const std::string& KeyName,
                     bool DefaultValue) const;
    // The whole number stored; not a whole number, missing or unreadable: the default.
    std::int32_t ReadInteger(const std::string& Section, const std::string& KeyName,
                             std::int32_t DefaultValue) const;
    std::string ReadString(const std::string& Section, const std::string& KeyName,
                           const std::string& DefaultValue) const;

    void WriteBoolean(const std::string& Section, const std::string& KeyName, bool Value);
    void WriteInteger(const std::string& Section, const std::string& KeyName, std::int32_t Value);
    void WriteString(const std::string& Section, const std::string& KeyName,
                     const std::string& Value);

    // Writes what is pending. False when the store cannot be written (its
    // folder cannot be made, no permission, a full disk): the values written
    // then last only for this run.
    bool Flush();
    // Where the values are kept, for a message: the INI file, or the registry key.
    std::string Location() const;

private:
    std::unique_ptr<QSettings> m_settings;
};
