// One run of the program for a test: a settings store of its own in a
// temporary folder (no test reads or writes the user's settings), messages
// recorded instead of shown, and the preferences loaded from that empty store,
// which gives the built-in defaults. A test fixture derives from it and uses
// folder, messages and app as its own members.
//
// Header only: it needs the app layer, which the plain C++ support library
// does not link.
#pragma once

#include "app/app_context.h"
#include "storage/user_messages.h"

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <string_view>

enum class TestPreferences { Loaded, NotLoaded };

template <typename Messages = RecordedMessages> class BasicTestApp {
public:
    // NotLoaded leaves loading to the test, for one that sets the program's
    // state (its folder, say) before the preferences are read.
    explicit BasicTestApp(TestPreferences Preferences = TestPreferences::Loaded)
        : app(messages, std::make_unique<SettingsStore>(PathOf("store.ini"))) {
        if (Preferences == TestPreferences::Loaded)
            app.Preferences.setup().loadAllPreferences();
    }

    // A file or folder Name in the test's temporary folder.
    std::string PathOf(std::string_view Name) const {
        return folder.filePath(QString::fromUtf8(Name.data(), static_cast<qsizetype>(Name.size())))
            .toStdString();
    }

    // In this order: the store's folder first, the context last.
    QTemporaryDir folder;
    Messages messages;
    AppContext app;
};

using TestApp = BasicTestApp<>;
