// One program instance per user. The first instance holds a lock file named
// after the program for its whole life; a later start finds it taken, hands its
// files to the running instance over a local socket and ends once the running
// instance confirmed receipt. A lock left behind by a crashed instance is
// recognised as stale and taken over, also when its process id has meanwhile
// gone to another process: the running instance is the one that answers on
// the hand-off socket.
#pragma once

#include <QDir>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class SingleInstance {
public:
    // Lock file in Folder (default: the user's runtime or temporary folder).
    explicit SingleInstance(const QString& Folder = QString());
    // True when this process is the first instance and now holds the lock. A
    // lock whose owner does not answer on HandOffName (a crashed instance,
    // its process id taken by another program) is taken over.
    bool TryBecomeFirst(const QString& HandOffName);
    bool TryBecomeFirst();
    QString LockFilePath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

// The command-line parameters joined by single blanks, so an unquoted path with
// blanks survives being split into several arguments.
QString JoinedCommandLine(const QStringList& Arguments);

// The files a command line names, as absolute paths from Folder (the folder
// the start was made in): all arguments joined by blanks when that names an
// existing file (a shortcut passing a name with blanks unquoted), else each
// argument on its own. Names are kept exactly, blanks and line breaks included.
QStringList CommandLineFiles(const QStringList& Arguments,
                             const QString& Folder = QDir::currentPath());

// The socket name of the hand-off, one per user.
QString HandOffServerName();

// The running instance's side: every file a later start sends is acknowledged
// at once and handed to OnFile, in the order the starts sent them, exactly as
// sent (a name may begin or end with blanks).
class HandOffServer : public QObject {
    Q_OBJECT

public:
    explicit HandOffServer(const QString& Name = HandOffServerName(), QObject* Parent = nullptr);
    ~HandOffServer() override;
    // False when the socket cannot be made (another server answers on it).
    bool Listen();
    std::function<void(const QString& FileName)> OnFile;

private:
    struct Listener; // the listening socket of the platform
    void Accept();

    QString m_name;
    std::unique_ptr<Listener> m_listener;
};

// A later start's side: sends FileName and waits for the receipt. False when no
// running instance answered within TimeoutMilliseconds.
bool SendHandOff(const QString& FileName, const QString& Name = HandOffServerName(),
                 int TimeoutMilliseconds = 5000);

// Whether a running instance answers on the hand-off socket Name within
// TimeoutMilliseconds.
bool HandOffAnswers(const QString& Name, int TimeoutMilliseconds);
