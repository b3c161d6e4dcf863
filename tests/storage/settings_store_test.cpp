#include "storage/settings_store.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// A store in its own INI file; Raw() reads the file the way another program would.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    std::string Raw(const QString& key) const {
        QSettings file(m_dir.filePath(QStringLiteral("store.ini")), QSettings::IniFormat);
        return file.value(key, QStringLiteral("<missing>")).toString().toStdString();
    }

    // Replaces the whole file behind the store's back, as a second process would.
    void RewriteFile(const QByteArray& content) const {
        QFile file(QString::fromStdString(m_path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(content), content.size());
    }

    QTemporaryDir m_dir;
    std::string m_path = m_dir.filePath(QStringLiteral("store.ini")).toStdString();
    TCustomRegistry m_store{m_path};
};

// ---- reads ------------------------------------------------------------------------------------

TEST_F(SettingsStoreTest, BooleanIsReadAsAWholeNumber) {
    struct Case {
        std::optional<std::string> stored;
        bool defaultValue;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"1", false, true},         {"2", false, true},           {"0", true, false},
        {"-1", true, false},        {" 3 ", false, true},         {"yes", true, true},
        {"yes", false, false},      {"1.5", false, false},        {"", true, true},
        {std::nullopt, true, true}, {std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        TCustomRegistry store(m_path);
        if (c.stored)
            store.WriteString("PROGRAM", "L1", *c.stored);
        SCOPED_TRACE(c.stored.value_or("<missing>"));
        EXPECT_EQ(store.ReadBoolean("PROGRAM", "L1", c.defaultValue), c.expected);
        EXPECT_EQ(store.ReadBoolean("PROGRAM", TKeyValueSettings_Boolean{c.defaultValue, "L1"}),
                  c.expected);
        RewriteFile({});
    }
}

TEST_F(SettingsStoreTest, RangedIntegerIsBoundedAfterFallingBackToTheDefault) {
    struct Case {
        std::optional<std::string> stored;
        std::int32_t defaultValue;
        std::int32_t expected; // range 1..10
    };
    const std::vector<Case> cases = {
        {"42", 5, 10}, {std::nullopt, 5, 5},  {"7", 5, 7},
        {"-3", 5, 1},  {"abc", 5, 5},         {"4.0", 5, 5},
        {"+8", 5, 8},  {"99999999999", 5, 5}, {std::nullopt, 20, 10}, // the default is bounded too
    };
    for (const Case& c : cases) {
        if (c.stored)
            m_store.WriteString("CARBONFP", "CFP", *c.stored);
        SCOPED_TRACE(c.stored.value_or("<missing>"));
        EXPECT_EQ(m_store.ReadInteger("CARBONFP", "CFP", 10, 1, c.defaultValue), c.expected);
        EXPECT_EQ(m_store.ReadInteger("CARBONFP",
                                      TKeyValueSettings_Integer{c.defaultValue, 1, 10, "CFP"}),
                  c.expected);
        EXPECT_EQ(m_store.ReadIntegerAsString("CARBONFP", "CFP", 10, 1, c.defaultValue),
                  std::to_string(c.expected));
        RewriteFile({});
    }
}

TEST_F(SettingsStoreTest, PlainIntegerAndStringFallBackOnlyWhenMissingOrUnreadable) {
    m_store.WriteString("PROGRAM", "CS", "-12");
    m_store.WriteString("PROGRAM", "BAD", "12abc");
    EXPECT_EQ(m_store.ReadInteger("PROGRAM", "CS", 1), -12);
    EXPECT_EQ(m_store.ReadInteger("PROGRAM", "BAD", 1), 1);
    EXPECT_EQ(m_store.ReadInteger("PROGRAM", "MISSING", 1), 1);
    EXPECT_EQ(m_store.ReadInteger("OTHER", "CS", 3), 3); // same value name, other section

    m_store.WriteString("CARBONFP", "CFPDES", "");
    EXPECT_EQ(m_store.ReadString("CARBONFP", "CFPDES", "-"), ""); // stored empty is not missing
    EXPECT_TRUE(m_store.ValueExists("CARBONFP", "CFPDES"));
    EXPECT_EQ(m_store.ReadString("CARBONFP", TKeyValueSettings_String{"Coal", "NONE"}), "Coal");
    EXPECT_FALSE(m_store.ValueExists("CARBONFP", "NONE"));
}

// ---- writes -----------------------------------------------------------------------------------

TEST_F(SettingsStoreTest, TypedWritesStoreTheirText) {
    m_store.WriteBoolean("PRG", "G1", true);
    m_store.WriteBoolean("PRG", TKeyValueSettings_Boolean{true, "G2"}, false);
    m_store.WriteInteger("PROGRAM", "CS", -12);
    m_store.WriteInteger("PROGRAM", "CFP", 10, 1, 42);
    m_store.WriteInteger("PROGRAM", TKeyValueSettings_Integer{0, 0, 3, "DS"}, -5);
    m_store.WriteString("FHIS", TKeyValueSettings_String{"", "H1"}, "C:\\Projects\\A.PRWProj");

    EXPECT_EQ(Raw("PRG/G1"), "1");
    EXPECT_EQ(Raw("PRG/G2"), "0");
    EXPECT_EQ(Raw("PROGRAM/CS"), "-12");
    EXPECT_EQ(Raw("PROGRAM/CFP"), "10");
    EXPECT_EQ(Raw("PROGRAM/DS"), "0");
    EXPECT_EQ(Raw("FHIS/H1"), "C:\\Projects\\A.PRWProj");
}

TEST_F(SettingsStoreTest, IntegerTextIsWrittenOnlyWhenItIsAWholeNumber) {
    struct Case {
        std::string text;
        std::string stored; // range 0..10; "keep" means nothing was written
    };
    const std::vector<Case> cases = {
        {"abc", "keep"}, {"-7", "0"}, {"15", "10"}, {" 4 ", "4"}, {"2.5", "keep"}, {"", "keep"},
    };
    for (const Case& c : cases) {
        m_store.WriteString("PROGRAM", "CS", "keep");
        m_store.WriteIntegerAsString("PROGRAM", "CS", 10, 0, c.text);
        EXPECT_EQ(m_store.ReadString("PROGRAM", "CS", "<missing>"), c.stored) << c.text;
        m_store.WriteIntegerAsString("PROGRAM", TKeyValueSettings_Integer{0, 0, 10, "CS"}, c.text);
        EXPECT_EQ(m_store.ReadString("PROGRAM", "CS", "<missing>"), c.stored) << c.text;
    }
}

TEST_F(SettingsStoreTest, TextsRoundTripUnchanged) {
    const std::vector<std::string> texts = {
        "Jane Doe\r\nEnergy Services\r\nSpringfield", // several lines
        "Main Street 1, Springfield",                 // a comma
        "  padded  ",
        "\xE2\x82\xAC and \xC2\xA3", // UTF-8
        "@Variant(x)",
        "a=b;c#d",
        "",
    };
    for (const std::string& text : texts) {
        m_store.WriteString("USER", "CPINFO", text);
        EXPECT_EQ(TCustomRegistry(m_path).ReadString("USER", "CPINFO", "<missing>"), text);
    }
}

// ---- other writers ----------------------------------------------------------------------------

TEST_F(SettingsStoreTest, ReadsSeeWhatAnotherStoreWroteLater) {
    TCustomRegistry reader(m_path);
    TCustomRegistry writer(m_path);
    EXPECT_EQ(reader.ReadString("OpenFile", "Active", ""), "");
    writer.WriteString("OpenFile", "Active", "1");
    writer.WriteString("OpenFile", "FileName", "/tmp/a.PRWProj");
    EXPECT_EQ(reader.ReadString("OpenFile", "Active", ""), "1");
    EXPECT_EQ(reader.ReadString("OpenFile", "FileName", ""), "/tmp/a.PRWProj");
    writer.WriteString("OpenFile", "Active", "0");
    EXPECT_FALSE(reader.ReadBoolean("OpenFile", "Active", true));
}

TEST_F(SettingsStoreTest, ReadsSeeAFileChangedByAnotherProcess) {
    RewriteFile("[PROGRAM]\nCS=2\n");
    EXPECT_EQ(m_store.ReadInteger("PROGRAM", "CS", 1), 2);
    RewriteFile("[PROGRAM]\nCS=3\nCC=CHF\n");
    EXPECT_EQ(m_store.ReadInteger("PROGRAM", "CS", 1), 3);
    EXPECT_EQ(m_store.ReadString("PROGRAM", "CC", "-"), "CHF");
}

TEST_F(SettingsStoreTest, SectionsAreGroupsAndTrailingBackslashesAreNotDoubled) {
    TCustomRegistry store(m_path);
    store.Path = std::string(SettingsRootPath) + "\\";
    store.WriteString("EFF\\", "DE50", "0.1767");
    EXPECT_EQ(Raw("EFF/DE50"), "0.1767");
    EXPECT_EQ(m_store.ReadString("EFF", "DE50", ""), "0.1767");

    // Another root keeps its values apart from the program's.
    TCustomRegistry other(m_path);
    other.Path = "SOFTWARE\\OTHER";
    other.WriteString("EFF", "DE50", "0.5");
    EXPECT_EQ(m_store.ReadString("EFF", "DE50", ""), "0.1767");
    EXPECT_EQ(other.ReadString("EFF", "DE50", ""), "0.5");
}

TEST_F(SettingsStoreTest, OpenTellsWhetherTheSectionExists) {
    m_store.Section = "FHIS";
    EXPECT_FALSE(m_store.Open());
    m_store.WriteString("FHIS", "H1", "a");
    EXPECT_TRUE(m_store.Open());
    m_store.Close();
    EXPECT_EQ(m_store.ReadString("FHIS", "H1", ""), "a"); // Close changes nothing
}

// ---- failures ---------------------------------------------------------------------------------

TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenDropsWritesAndReadsDefaults) {
    // A folder that cannot be created: its parent is a file.
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TCustomRegistry store((blocker + QStringLiteral("/sub/store.ini")).toStdString());
    store.WriteString("PROGRAM", "CC", "CHF");
    store.WriteBoolean("PROGRAM", "DS", true);
    store.WriteInteger("PROGRAM", "CS", 3);
    EXPECT_EQ(store.ReadString("PROGRAM", "CC", "-"), "-");
    EXPECT_FALSE(store.ReadBoolean("PROGRAM", "DS", false));
    EXPECT_EQ(store.ReadInteger("PROGRAM", "CS", 3, 0, 1), 1);
    EXPECT_FALSE(store.ValueExists("PROGRAM", "CC"));
    store.Section = "PROGRAM";
    EXPECT_FALSE(store.Open());
}

#ifndef Q_OS_WIN
TEST(SettingsStoreUserStore, LivesInTheUsersConfigurationFolder) {
    // The test main points XDG_CONFIG_HOME at a private folder.
    const QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    ASSERT_FALSE(config.isEmpty());
    TCustomRegistry store;
    store.WriteString("PROGRAM", "PROGRAMVERSION", "1.0.2.1");

    QSettings file(QDir(config).filePath(QStringLiteral("QUELLMARK/PRW.ini")),
                   QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("PROGRAM/PROGRAMVERSION")).toString().toStdString(),
              "1.0.2.1");
    EXPECT_EQ(TCustomRegistry().ReadString("PROGRAM", "PROGRAMVERSION", ""), "1.0.2.1");
}
#endif

} // namespace
