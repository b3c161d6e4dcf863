/*
 * Tests SettingsStore against a real INI file in a temporary folder. Each check reads values back
 * through a store and, independently, through a fresh QSettings on the same file. The tests cover
 * how stored text parses as boolean or integer, the text that typed writes leave, byte-for-byte
 * preservation when a written value is unchanged, and reads that see changes made by another store
 * or by rewriting the file. They also cover a location that cannot be written, which reports
 * failure only through Flush. The fixture's member order matters: the folder exists before the
 * path is taken from it, and the path exists before m_store opens it.
 */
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
    // Every member was already built from m_dir, so an invalid temporary folder must stop the test
    // here, before any store touches a path.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // A new QSettings per call reads what is on disk now, not the store's view; the "<missing>"
    // default tells an absent key apart from a stored empty text, and keys take the "SECTION/name"
    // group form.
    std::string Raw(const QString& key) const {
        QSettings file(m_dir.filePath(QStringLiteral("store.ini")), QSettings::IniFormat);
        return file.value(key, QStringLiteral("<missing>")).toString().toStdString();
    }

    // Replaces the whole file behind the store's back, as a second process would.
    void RewriteFile(const QByteArray& content) const {
        // Truncate lets an empty content leave an empty file, which is how the boolean cases reset
        // between rows.
        QFile file(QString::fromStdString(m_path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(content), content.size());
    }

    // Declaration order is construction order: m_path calls m_dir.filePath and m_store takes
    // m_path, so reordering these three would use members not yet built.
    QTemporaryDir m_dir;
    std::string m_path = m_dir.filePath(QStringLiteral("store.ini")).toStdString();
    SettingsStore m_store{m_path};
};

// ---- reads ------------------------------------------------------------------------------------

TEST_F(SettingsStoreTest, BooleanIsReadAsAWholeNumber) {
    struct Case {
        // nullopt means the key is never written, so the read must fall back to the default.
        std::optional<std::string> stored;
        bool defaultValue;
        bool expected;
    };
    // Read from the rows: "2" and " 3 " give true, "0" and "-1" give false even with a true
    // default, and "yes", "1.5" and "" give the default or false, never a parsed true.
    const std::vector<Case> cases = {
        {"1", false, true},         {"2", false, true},           {"0", true, false},
        {"-1", true, false},        {" 3 ", false, true},         {"yes", true, true},
        {"yes", false, false},      {"1.5", false, false},        {"", true, true},
        {std::nullopt, true, true}, {std::nullopt, false, false},
    };
    // A fresh store per row on the same path, and the file emptied after each row, keep one row's
    // value from reaching the next.
    for (const Case& c : cases) {
        SettingsStore store(m_path);
        if (c.stored)
            store.WriteString("PROGRAM", "L1", *c.stored);
        SCOPED_TRACE(c.stored.value_or("<missing>"));
        EXPECT_EQ(store.ReadBoolean("PROGRAM", "L1", c.defaultValue), c.expected);
        RewriteFile({});
    }
}

// "12abc" is only partly numeric and counts as unreadable, so the default 1 comes back rather than
// 12.
TEST_F(SettingsStoreTest, PlainIntegerAndStringFallBackOnlyWhenMissingOrUnreadable) {
    m_store.WriteString("PROGRAM", "CS", "-12");
    m_store.WriteString("PROGRAM", "BAD", "12abc");
    EXPECT_EQ(m_store.ReadInteger("PROGRAM", "CS", 1), -12);
    EXPECT_EQ(m_store.ReadInteger("PROGRAM", "BAD", 1), 1);
    EXPECT_EQ(m_store.ReadInteger("PROGRAM", "MISSING", 1), 1);
    // The section is part of the key: CS exists only under PROGRAM, so OTHER falls back to 3.
    EXPECT_EQ(m_store.ReadInteger("OTHER", "CS", 3), 3); // same value name, other section

    m_store.WriteString("CARBONFP", "CFPDES", "");
    // An empty stored text is returned as empty; only an absent key gives the default.
    EXPECT_EQ(m_store.ReadString("CARBONFP", "CFPDES", "-"), ""); // stored empty is not missing
    EXPECT_EQ(m_store.ReadString("CARBONFP", "NONE", "Coal"), "Coal");
}

// ---- writes -----------------------------------------------------------------------------------

TEST_F(SettingsStoreTest, TypedWritesStoreTheirText) {
    // Booleans are stored as "1" and "0" and integers as decimal text; backslashes in a path are
    // stored literally.
    m_store.WriteBoolean("PRG", "G1", true);
    m_store.WriteBoolean("PRG", "G2", false);
    m_store.WriteInteger("PROGRAM", "CS", -12);
    m_store.WriteString("FHIS", "H1", "C:\\Projects\\A.PRWProj");

    EXPECT_EQ(Raw("PRG/G1"), "1");
    EXPECT_EQ(Raw("PRG/G2"), "0");
    EXPECT_EQ(Raw("PROGRAM/CS"), "-12");
    EXPECT_EQ(Raw("FHIS/H1"), "C:\\Projects\\A.PRWProj");
}

// Each text is one that INI storage could alter, such as line breaks, a comma, edge spaces,
// multibyte UTF-8, "@" forms, "=", ";" and "#", or an empty text.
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
        // A new store reads the value, so it comes from the file and not from the writer's memory.
        EXPECT_EQ(SettingsStore(m_path).ReadString("USER", "CPINFO", "<missing>"), text);
    }
}

// Saving the preferences writes every value, most of them unchanged: those
// leave the file as it is (a comment of the user's included), and a changed
// one reaches it.
TEST_F(SettingsStoreTest, OnlyChangedValuesAreWritten) {
    // The file is compared byte for byte afterwards, so any rewrite, even one that kept the
    // values, would drop or reformat the hand comment and fail the test.
    const QByteArray handWritten = "; kept by hand\n[PROGRAM]\nCS=2\nCC=CHF\n";
    RewriteFile(handWritten);
    // An unreadable file yields empty bytes, which can never equal handWritten.
    const auto content = [&] {
        QFile file(QString::fromStdString(m_path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    {
        SettingsStore store(m_path);
        store.WriteInteger("PROGRAM", "CS", 2);
        store.WriteString("PROGRAM", "CC", "CHF");
        EXPECT_EQ(store.ReadInteger("PROGRAM", "CS", 1), 2);
    }
    EXPECT_EQ(content(), handWritten);
    {
        // Changing CC alone must still leave CS readable as "2" in the file.
        SettingsStore store(m_path);
        store.WriteString("PROGRAM", "CC", "EUR");
    }
    EXPECT_EQ(Raw("PROGRAM/CC"), "EUR");
    EXPECT_EQ(Raw("PROGRAM/CS"), "2");
}

// ---- other writers ----------------------------------------------------------------------------

TEST_F(SettingsStoreTest, ReadsSeeWhatAnotherStoreWroteLater) {
    // Two stores on one path: the reader's first read must not cache anything that hides the
    // writer's later values.
    SettingsStore reader(m_path);
    SettingsStore writer(m_path);
    EXPECT_EQ(reader.ReadString("OpenFile", "Active", ""), "");
    writer.WriteString("OpenFile", "Active", "1");
    writer.WriteString("OpenFile", "FileName", "/tmp/a.PRWProj");
    EXPECT_EQ(reader.ReadString("OpenFile", "Active", ""), "1");
    EXPECT_EQ(reader.ReadString("OpenFile", "FileName", ""), "/tmp/a.PRWProj");
    writer.WriteString("OpenFile", "Active", "0");
    // The stored "0" reads as false despite the true default.
    EXPECT_FALSE(reader.ReadBoolean("OpenFile", "Active", true));
}

TEST_F(SettingsStoreTest, ReadsSeeAFileChangedByAnotherProcess) {
    // The file is replaced directly, and each read must reflect its current content: CS goes from
    // 2 to 3 and CC appears.
    RewriteFile("[PROGRAM]\nCS=2\n");
    EXPECT_EQ(m_store.ReadInteger("PROGRAM", "CS", 1), 2);
    RewriteFile("[PROGRAM]\nCS=3\nCC=CHF\n");
    EXPECT_EQ(m_store.ReadInteger("PROGRAM", "CS", 1), 3);
    EXPECT_EQ(m_store.ReadString("PROGRAM", "CC", "-"), "CHF");
}

// The trailing backslash in "EFF\\" is dropped, so the value lands in group EFF and another store
// finds it under "EFF".
TEST_F(SettingsStoreTest, SectionsAreGroupsAndTrailingBackslashesAreNotDoubled) {
    SettingsStore store(m_path);
    store.WriteString("EFF\\", "DE50", "0.1767");
    EXPECT_EQ(Raw("EFF/DE50"), "0.1767");
    EXPECT_EQ(m_store.ReadString("EFF", "DE50", ""), "0.1767");
}

// ---- failures ---------------------------------------------------------------------------------

TEST_F(SettingsStoreTest, FlushTellsThatTheWritesReachedTheFile) {
    // A true Flush means the value is already in the file that Raw reads.
    m_store.WriteString("PROGRAM", "CC", "CHF");
    EXPECT_TRUE(m_store.Flush());
    EXPECT_EQ(Raw(QStringLiteral("PROGRAM/CC")), "CHF");
    EXPECT_EQ(m_store.Location(), m_path);
}

// A store that cannot be written (its folder cannot be made: the parent is a
// file) never fails towards the program: the run keeps what it wrote, and the
// next run starts from the defaults.
TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenLosesItsWritesWithTheRun) {
    // A plain file named blocker sits where the folder "blocker/sub" would have to be made, so the
    // store's file can never be created.
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const std::string path = (blocker + QStringLiteral("/sub/store.ini")).toStdString();
    {
        // The run still reads back what it wrote, from memory; only Flush reports the failure.
        SettingsStore store(path);
        store.WriteString("PROGRAM", "CC", "CHF");
        store.WriteBoolean("PROGRAM", "DS", true);
        store.WriteInteger("PROGRAM", "CS", 3);
        EXPECT_EQ(store.ReadString("PROGRAM", "CC", "-"), "CHF");
        // The program hears of it, and where the store would be.
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(store.Location(), path);
    }
    // A later store on the same path sees none of those writes, so each read gives its default.
    SettingsStore next(path);
    EXPECT_EQ(next.ReadString("PROGRAM", "CC", "-"), "-");
    EXPECT_FALSE(next.ReadBoolean("PROGRAM", "DS", false));
    EXPECT_EQ(next.ReadInteger("PROGRAM", "CS", 1), 1);
}

#ifndef Q_OS_WIN
// A default-built store uses QUELLMARK/PRW.ini under the configuration folder, and a second
// default store reads the value back.
TEST(SettingsStoreUserStore, LivesInTheUsersConfigurationFolder) {
    // The test main points XDG_CONFIG_HOME at a private folder.
    const QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    ASSERT_FALSE(config.isEmpty());
    SettingsStore store;
    store.WriteString("PROGRAM", "PROGRAMVERSION", "1.0.2.1");

    QSettings file(QDir(config).filePath(QStringLiteral("QUELLMARK/PRW.ini")),
                   QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("PROGRAM/PROGRAMVERSION")).toString().toStdString(),
              "1.0.2.1");
    EXPECT_EQ(SettingsStore().ReadString("PROGRAM", "PROGRAMVERSION", ""), "1.0.2.1");
}
#endif

} // namespace
