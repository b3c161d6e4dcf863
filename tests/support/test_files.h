// Files a test writes for the code under test to read.
//
// Header only, with Qt and GoogleTest: the plain C++ support library links
// neither.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// Writes Content to the file at Path and gives Path back; a file that cannot
// be written fails the test.
inline QString WriteTestFile(const QString& Path, const QByteArray& Content) {
    QFile file(Path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << Path.toStdString();
    EXPECT_EQ(file.write(Content), Content.size()) << Path.toStdString();
    return Path;
}
