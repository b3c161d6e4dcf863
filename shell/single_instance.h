// One program instance per user. The first instance holds a lock file named
// after the program for its whole life; a later start finds it taken, hands its
// file to the running instance over a local socket and ends once the running
// instance confirmed receipt. A lock left behind by a crashed instance is
// recognised as stale and taken over.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLocalServer;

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

// The socket name of the hand-off, one per user.
QString HandOffServerName();

// The running instance's side: every file a later start sends is acknowledged
// at once and handed to OnFile, in the order the starts sent them.
class HandOffServer : public QObject {
    Q_OBJECT

public:
    explicit HandOffServer(const QString& Name = HandOffServerName(), QObject* Parent = nullptr);
    ~HandOffServer() override;
    // False when the socket cannot be made (another server answers on it).
    bool Listen();
    std::function<void(const QString& FileName)> OnFile;

private:
    void Accept();

    QString m_name;
    QLocalServer* m_server;
};

// A later start's side: sends FileName and waits for the receipt. False when no
// running instance answered within TimeoutMilliseconds.
bool SendHandOff(const QString& FileName, const QString& Name = HandOffServerName(),
                 int TimeoutMilliseconds = 5000);
