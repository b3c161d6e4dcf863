// One run of the command-line tool: the program's objects without any window,
// messages on standard error, and a project file checked or opened the way the
// desktop program does it.
#pragma once

#include "app/app_context.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

// Writes every message to standard error, each of its lines on a line of its
// own, and answers every question with the choice that changes nothing.
class StandardErrorMessages : public UserMessages {
public:
    MessageAnswer Show(const std::string& Text, MessageIcon Icon, MessageButtons Buttons) override;
    int Count() const { return m_count; }

private:
    int m_count = 0;
};

enum class SettingsSource {
    BuiltInDefaults, // a throwaway store: the user's settings are never read or written
    UserPreferences, // the user's settings store, as the desktop program uses it
};

class CliSession {
public:
    explicit CliSession(SettingsSource Source);

    // False when the throwaway settings folder could not be made.
    bool IsValid() const { return m_valid; }

    // The reader's Check pass alone. False after a message on standard error.
    bool CheckFile(const std::string& FileName);

    // Loads the settings, opens the file as the desktop program does and
    // initialises every system with the project's utility values. False after
    // a message on standard error.
    bool OpenAndCalculate(const std::string& FileName);

    // Loads the settings and opens the file as the desktop program does,
    // without calculating. False after a message on standard error.
    bool Open(const std::string& FileName);

    // Saves the open project as the desktop program does. False after a
    // message on standard error naming the file and the cause.
    bool Save(const std::string& FileName, const std::string& DateText);

    const AppContext& App() const { return *m_app; }
    AppContext& MutableApp() { return *m_app; }

private:
    std::unique_ptr<QTemporaryDir> m_folder; // only for the built-in defaults
    StandardErrorMessages m_messages;
    std::unique_ptr<AppContext> m_app;
    bool m_valid = true;
};
