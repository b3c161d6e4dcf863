#include "main_window.h"
#include "startup.h"
#include "text_routines.h"

#include <QApplication>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

TEST(MainWindow, OpensWithTheProgramTitle) {
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pennarow for VFDs"));
    EXPECT_EQ(window.objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(QApplication::topLevelWidgets().count(&window), 1);
    window.close();
    EXPECT_FALSE(window.isVisible());
}

// Restores the named environment variables when the test ends.
class EnvironmentGuard {
public:
    explicit EnvironmentGuard(std::initializer_list<const char*> names) {
        for (const char* name : names)
            m_saved.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
    }
    ~EnvironmentGuard() {
        for (const auto& [name, value, wasSet] : m_saved)
            wasSet ? qputenv(name, value) : qunsetenv(name);
    }

private:
    std::vector<std::tuple<const char*, QByteArray, bool>> m_saved;
};

TEST(Startup, WithoutAnyDisplayItPointsToTheCommandLineTool) {
    EnvironmentGuard guard({"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"});
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    const std::string reason = MissingDisplayReason();
    EXPECT_NE(reason.find("display"), std::string::npos);
    EXPECT_NE(reason.find("pennarow-cli"), std::string::npos);

    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        qputenv(name, "x");
        EXPECT_EQ(MissingDisplayReason(), "") << name;
        qunsetenv(name);
    }
}

TEST(Startup, LocaleSeparatorsReachTheEngine) {
    ApplyNumberSeparators(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FloatToText(0, 2, false, 1234.5), "1.234,50");
    ApplyNumberSeparators(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(FloatToText(0, 2, false, 1234.5), "1,234.50");
    EXPECT_EQ(TextToFloat("1,234.5", false, 0), 1234.5);
}
