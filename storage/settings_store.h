// The per-user settings store: typed values stored as text under
// "SOFTWARE\QUELLMARK\PRW\SETUP" + "\" + section. On Windows that is the
// registry below HKEY_CURRENT_USER; elsewhere an INI file in the user's
// configuration folder (XDG_CONFIG_HOME) with the same sections, value names
// and texts. Nothing here ever fails towards its caller: a read that cannot be
// done yields its default, a write that cannot be done is dropped. Every call
// opens the store afresh, so a read sees what another process has just written.
#pragma once

#include <cstdint>
#include <string>

inline constexpr const char* SettingsRootPath = "SOFTWARE\\QUELLMARK\\PRW\\SETUP";

struct TKeyValueSettings_Boolean {
    bool DefaultValue = false;
    std::string KeyName;
};
struct TKeyValueSettings_Integer {
    std::int32_t DefaultValue = 0;
    std::int32_t MinValue = 0;
    std::int32_t MaxValue = 0;
    std::string KeyName;
};
struct TKeyValueSettings_String {
    std::string DefaultValue;
    std::string KeyName;
};

enum TRoot { rHKEY_CURRENT_USER = 0, rHKEY_LOCAL_MACHINE = 1 };

class TCustomRegistry {
public:
    TCustomRegistry();
    // A store kept in the given INI file instead of the user's store (tests,
    // portable installs).
    explicit TCustomRegistry(const std::string& IniFileName);
    ~TCustomRegistry();
    TCustomRegistry(const TCustomRegistry&) = delete;
    TCustomRegistry& operator=(const TCustomRegistry&) = delete;

    std::string Path = SettingsRootPath;
    std::string Section;
    TRoot Root = rHKEY_CURRENT_USER;

    // True when Path\Section exists; neither call changes any result.
    bool Open();
    void Close();

    // Boolean: "1"/"0"; read as a whole number, > 0 true, <= 0 false; else the default.
    bool ReadBoolean(const std::string& Section, const std::string& KeyName,
                     bool DefaultValue) const;
    bool ReadBoolean(const std::string& Section, const TKeyValueSettings_Boolean& Settings) const;
    std::int32_t ReadInteger(const std::string& Section, const std::string& KeyName,
                             std::int32_t DefaultValue) const;
    // The value read (or the default), raised to MinValue and lowered to MaxValue.
    std::int32_t ReadInteger(const std::string& Section, const std::string& KeyName,
                             std::int32_t MaxValue, std::int32_t MinValue,
                             std::int32_t DefaultValue) const;
    std::int32_t ReadInteger(const std::string& Section,
                             const TKeyValueSettings_Integer& Settings) const;
    std::string ReadIntegerAsString(const std::string& Section, const std::string& KeyName,
                                    std::int32_t MaxValue, std::int32_t MinValue,
                                    std::int32_t DefaultValue) const;
    std::string ReadIntegerAsString(const std::string& Section,
                                    const TKeyValueSettings_Integer& Settings) const;
    std::string ReadString(const std::string& Section, const std::string& KeyName,
                           const std::string& DefaultValue) const;
    std::string ReadString(const std::string& Section,
                           const TKeyValueSettings_String& Settings) const;
    // True when the value exists (whatever its text).
    bool ValueExists(const std::string& Section, const std::string& KeyName) const;

    void WriteBoolean(const std::string& Section, const std::string& KeyName, bool Value);
    void WriteBoolean(const std::string& Section, const TKeyValueSettings_Boolean& Settings,
                      bool Value);
    void WriteInteger(const std::string& Section, const std::string& KeyName, std::int32_t Value);
    void WriteInteger(const std::string& Section, const std::string& KeyName, std::int32_t MaxValue,
                      std::int32_t MinValue, std::int32_t Value);
    void WriteInteger(const std::string& Section, const TKeyValueSettings_Integer& Settings,
                      std::int32_t Value);
    // Writes Text as the ranged write does when it is a whole number; else nothing.
    void WriteIntegerAsString(const std::string& Section, const std::string& KeyName,
                              std::int32_t MaxValue, std::int32_t MinValue,
                              const std::string& Text);
    void WriteIntegerAsString(const std::string& Section, const TKeyValueSettings_Integer& Settings,
                              const std::string& Text);
    void WriteString(const std::string& Section, const std::string& KeyName,
                     const std::string& Value);
    void WriteString(const std::string& Section, const TKeyValueSettings_String& Settings,
                     const std::string& Value);

private:
    std::string m_iniFileName; // empty: the user's store
};
