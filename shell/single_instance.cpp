#include "shell/single_instance.h"

#include "shell/main_window.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

SingleInstance::SingleInstance(const QString& Folder) {
    QString folder = Folder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    m_path = QDir(folder).filePath(QString::fromLatin1(ProgramTitle) + QStringLiteral(".lock"));
}

namespace {

// A first instance listens on its hand-off socket right after taking the
// lock; a later start waits this long for it before it calls the lock stale.
constexpr int kFirstInstanceAnswerMilliseconds = 2000;

} // namespace

bool SingleInstance::TryBecomeFirst() {
    return TryBecomeFirst(HandOffServerName());
}

bool SingleInstance::TryBecomeFirst(const QString& HandOffName) {
    m_lock = std::make_unique<QLockFile>(m_path);
    // Zero: a lock is stale only when its owner is gone, never by its age, so a
    // long-running first instance keeps it and a crashed one does not block us.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    if (m_lock->error() != QLockFile::LockFailedError)
        return false;
    // The lock names a live process, but a process id is reused: only an
    // instance that answers on the hand-off socket is running. A live instance
    // also holds the file's system lock, so the lock file cannot go while it runs.
    if (HandOffAnswers(HandOffName, kFirstInstanceAnswerMilliseconds))
        return false;
    return m_lock->removeStaleLockFile() && m_lock->tryLock(0);
}

QString JoinedCommandLine(const QStringList& Arguments) {
    return Arguments.join(QLatin1Char(' '));
}

QStringList CommandLineFiles(const QStringList& Arguments, const QString& Folder) {
    const QDir folder(Folder);
    const auto absolute = [&folder](const QString& Name) {
        return QDir::cleanPath(folder.absoluteFilePath(Name));
    };
    const QString joined = JoinedCommandLine(Arguments);
    if (Arguments.size() > 1 && QFileInfo(absolute(joined)).isFile())
        return {absolute(joined)};
    QStringList files;
    for (const QString& argument : Arguments)
        if (!argument.isEmpty())
            files << absolute(argument);
    return files;
}

QString HandOffServerName() {
    // Per user: the user's home folder names the user on every platform.
    const QByteArray user =
        QCryptographicHash::hash(QDir::homePath().toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("pennarow-handoff-") + QString::fromLatin1(user.left(16));
}

namespace {

constexpr char kReceipt[] = "OK\n";
// A file name is one line; anything longer than this is no file name.
constexpr qint64 kLongestMessage = 64 * 1024;

// A name travels as one line: its "%" and line breaks are escaped, so a name
// with a line break or blanks at either end arrives exactly as it was sent.
QByteArray EncodeName(const QString& Name) {
    QByteArray line;
    for (const char c : Name.toUtf8()) {
        if (c == '%' || c == '\n' || c == '\r')
            line +=
                '%' + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
        else
            line += c;
    }
    return line;
}

QString DecodeName(const QByteArray& Line) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(Line));
}

} // namespace

HandOffServer::HandOffServer(const QString& Name, QObject* Parent)
    : QObject(Parent), m_name(Name), m_server(new QLocalServer(this)) {
    // Only this user may hand files over.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &HandOffServer::Accept);
}

HandOffServer::~HandOffServer() = default;

bool HandOffServer::Listen() {
    if (m_server->listen(m_name))
        return true;
    // A socket left by a crashed instance: nobody answers on it, so it goes.
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(500))
        return false;
    QLocalServer::removeServer(m_name);
    return m_server->listen(m_name);
}

void HandOffServer::Accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kLongestMessage)
                    socket->abort();
                return;
            }
            QByteArray line = socket->readLine();
            line.chop(1); // the line end
            const QString name = DecodeName(line);
            // The receipt first: the sender may end now, the file is ours.
            socket->write(kReceipt);
            socket->flush();
            socket->disconnectFromServer();
            if (!name.isEmpty() && OnFile)
                OnFile(name);
        });
    }
}

bool SendHandOff(const QString& FileName, const QString& Name, int TimeoutMilliseconds) {
    QLocalSocket socket;
    socket.connectToServer(Name);
    if (!socket.waitForConnected(TimeoutMilliseconds))
        return false;
    socket.write(EncodeName(FileName) + '\n');
    if (!socket.waitForBytesWritten(TimeoutMilliseconds))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(TimeoutMilliseconds))
            return false;
    return socket.readLine() == kReceipt;
}

bool HandOffAnswers(const QString& Name, int TimeoutMilliseconds) {
    const QDeadlineTimer deadline(TimeoutMilliseconds);
    for (;;) {
        QLocalSocket probe;
        probe.connectToServer(Name);
        if (probe.waitForConnected(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1))))
            return true;
        // Nobody listens (yet): an instance that just took the lock listens at once.
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
}
