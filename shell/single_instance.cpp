#include "shell/single_instance.h"

#include "shell/main_window.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

SingleInstance::SingleInstance(const QString& Folder) {
    QString folder = Folder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    m_path = QDir(folder).filePath(QString::fromLatin1(ProgramTitle) + QStringLiteral(".lock"));
}

bool SingleInstance::TryBecomeFirst() {
    m_lock = std::make_unique<QLockFile>(m_path);
    // Zero: a lock is stale only when its owner is gone, never by its age, so a
    // long-running first instance keeps it and a crashed one does not block us.
    m_lock->setStaleLockTime(0);
    return m_lock->tryLock(0);
}

QString JoinedCommandLine(const QStringList& Arguments) {
    return Arguments.join(QLatin1Char(' '));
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
            const QString name = QString::fromUtf8(socket->readLine()).trimmed();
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
    QByteArray line = FileName.toUtf8();
    line.replace('\n', ' ');
    socket.write(line + '\n');
    if (!socket.waitForBytesWritten(TimeoutMilliseconds))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(TimeoutMilliseconds))
            return false;
    return socket.readLine() == kReceipt;
}
