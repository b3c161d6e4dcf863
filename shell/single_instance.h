// One program instance per user. The first instance holds a lock file named
// after the program for its whole life; a later start finds it taken, hands its
// command line to the running instance through the settings store and ends.
// A lock left behind by a crashed instance is recognised as stale and taken over.
#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>

class SingleInstance {
public:
    // Lock file in Folder (default: the user's runtime or temporary folder).
    explicit SingleInstance(const QString& Folder = QString());
    // True when this process is the first instance and now holds the lock.
    bool TryBecomeFirst();
    QString LockFilePath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

// The command-line parameters joined by single blanks, so an unquoted path with
// blanks survives being split into several arguments.
QString JoinedCommandLine(const QStringList& Arguments);
