#include "shell/single_instance.h"

#include "shell/main_window.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

#if defined(Q_OS_UNIX)
// The hand-off speaks over a plain local socket here: the network library and
// the libraries it loads would add to every start for this one socket.
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#else
#include <QLocalServer>
#include <QLocalSocket>
#endif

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

#if defined(Q_OS_UNIX)

namespace {

// Where a socket named Name lives: a name without a folder in the temporary
// folder, as Qt's local sockets place it.
QByteArray SocketPath(const QString& Name) {
    return QFile::encodeName(QDir::isAbsolutePath(Name) ? Name
                                                        : QDir(QDir::tempPath()).filePath(Name));
}

bool FillAddress(const QByteArray& Path, sockaddr_un& Address) {
    Address = sockaddr_un{};
    if (Path.isEmpty() || static_cast<std::size_t>(Path.size()) >= sizeof Address.sun_path)
        return false;
    Address.sun_family = AF_UNIX;
    std::memcpy(Address.sun_path, Path.constData(), static_cast<std::size_t>(Path.size()));
    return true;
}

// A stream socket that never blocks and is not inherited by started programs.
int NewSocket() {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    if (::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0 ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Waits until Events can be done on the socket; false when Deadline passed.
bool WaitFor(int Fd, short Events, const QDeadlineTimer& Deadline) {
    for (;;) {
        pollfd wanted{Fd, Events, 0};
        const int ready =
            ::poll(&wanted, 1, static_cast<int>(std::max<qint64>(Deadline.remainingTime(), 0)));
        if (ready > 0)
            return true; // an error or hang-up shows in the read or write that follows
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// A socket connected to the server Name, or -1 when nobody answers there
// before Deadline.
int ConnectTo(const QString& Name, const QDeadlineTimer& Deadline) {
    sockaddr_un address{};
    if (!FillAddress(SocketPath(Name), address))
        return -1;
    for (;;) {
        const int fd = NewSocket();
        if (fd < 0)
            return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return fd;
        const int error = errno;
        if (error == EINPROGRESS && WaitFor(fd, POLLOUT, Deadline)) {
            int result = 0;
            socklen_t length = sizeof result;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &result, &length) == 0 && result == 0)
                return fd;
        }
        ::close(fd);
        // The server's queue of waiting starts is full: try again while there is time.
        if ((error != EAGAIN && error != EINTR) || Deadline.hasExpired())
            return -1;
        QThread::msleep(10);
    }
}

// Sends without a SIGPIPE when the other side has gone.
ssize_t SendSome(int Fd, const char* Data, std::size_t Size) {
#if defined(MSG_NOSIGNAL)
    return ::send(Fd, Data, Size, MSG_NOSIGNAL);
#else
    return ::send(Fd, Data, Size, 0);
#endif
}

bool SendAll(int Fd, const QByteArray& Data, const QDeadlineTimer& Deadline) {
    qsizetype sent = 0;
    while (sent < Data.size()) {
        const ssize_t n =
            SendSome(Fd, Data.constData() + sent, static_cast<std::size_t>(Data.size() - sent));
        if (n > 0)
            sent += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(Fd, POLLOUT, Deadline))
                return false;
        } else
            return false;
    }
    return true;
}

} // namespace

struct HandOffServer::Listener {
    ~Listener() {
        Notifier.reset();
        if (Fd < 0)
            return;
        ::close(Fd);
        ::unlink(Path.constData());
    }

    // False when the socket cannot be made, a file of its name included.
    bool Listen(const QString& Name) {
        Path = SocketPath(Name);
        sockaddr_un address{};
        if (!FillAddress(Path, address))
            return false;
        const int fd = NewSocket();
        if (fd < 0)
            return false;
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return false;
        }
        // Only this user may hand files over; nobody can connect before listen().
        if (::chmod(Path.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, SOMAXCONN) != 0) {
            ::close(fd);
            ::unlink(Path.constData());
            return false;
        }
        Fd = fd;
        return true;
    }

    int Fd = -1;
    QByteArray Path;
    std::unique_ptr<QSocketNotifier> Notifier;
};

HandOffServer::HandOffServer(const QString& Name, QObject* Parent)
    : QObject(Parent), m_name(Name), m_listener(std::make_unique<Listener>()) {}

HandOffServer::~HandOffServer() = default;

bool HandOffServer::Listen() {
    if (m_listener->Fd >= 0)
        return true;
    if (!m_listener->Listen(m_name)) {
        // A socket left by a crashed instance: nobody answers on it, so it goes.
        const int probe = ConnectTo(m_name, QDeadlineTimer(500));
        if (probe >= 0) {
            ::close(probe);
            return false;
        }
        ::unlink(SocketPath(m_name).constData());
        if (!m_listener->Listen(m_name))
            return false;
    }
    m_listener->Notifier = std::make_unique<QSocketNotifier>(m_listener->Fd, QSocketNotifier::Read);
    connect(m_listener->Notifier.get(), &QSocketNotifier::activated, this, &HandOffServer::Accept);
    return true;
}

void HandOffServer::Accept() {
    for (;;) {
        const int fd = ::accept(m_listener->Fd, nullptr, nullptr);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return; // none waiting
        }
        if (::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0 ||
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
            ::close(fd);
            continue;
        }
        // The connection ends with its notifier, at the latest with this server.
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        QObject::connect(notifier, &QObject::destroyed, [fd] { ::close(fd); });
        auto line = std::make_shared<QByteArray>();
        connect(notifier, &QSocketNotifier::activated, this, [this, notifier, line, fd] {
            const auto finish = [notifier] {
                notifier->setEnabled(false);
                notifier->deleteLater();
            };
            char chunk[4096];
            while (!line->contains('\n') && line->size() <= kLongestMessage) {
                const ssize_t n = ::read(fd, chunk, sizeof chunk);
                if (n > 0)
                    line->append(chunk, n);
                else if (n < 0 && errno == EINTR)
                    continue;
                else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                    return; // the rest comes later
                else
                    return finish(); // gone before the line was complete
            }
            const qsizetype end = line->indexOf('\n');
            if (end < 0)
                return finish(); // longer than any file name
            const QString name = DecodeName(line->left(end));
            // The receipt first: the sender may end now, the file is ours.
            SendSome(fd, kReceipt, sizeof kReceipt - 1);
            finish();
            if (!name.isEmpty() && OnFile)
                OnFile(name);
        });
    }
}

bool SendHandOff(const QString& FileName, const QString& Name, int TimeoutMilliseconds) {
    const QDeadlineTimer deadline(TimeoutMilliseconds);
    const int fd = ConnectTo(Name, deadline);
    if (fd < 0)
        return false;
    bool delivered = SendAll(fd, EncodeName(FileName) + '\n', deadline);
    QByteArray reply;
    while (delivered && !reply.contains('\n')) {
        char chunk[64];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0)
            reply.append(chunk, n);
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            delivered = WaitFor(fd, POLLIN, deadline);
        else
            delivered = false;
    }
    ::close(fd);
    return delivered && reply.left(reply.indexOf('\n') + 1) == kReceipt;
}

bool HandOffAnswers(const QString& Name, int TimeoutMilliseconds) {
    const QDeadlineTimer deadline(TimeoutMilliseconds);
    for (;;) {
        const int probe = ConnectTo(Name, deadline);
        if (probe >= 0) {
            ::close(probe);
            return true;
        }
        // Nobody listens (yet): an instance that just took the lock listens at once.
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
}

#else

struct HandOffServer::Listener {
    QLocalServer Server;
};

HandOffServer::HandOffServer(const QString& Name, QObject* Parent)
    : QObject(Parent), m_name(Name), m_listener(std::make_unique<Listener>()) {
    // Only this user may hand files over.
    m_listener->Server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_listener->Server, &QLocalServer::newConnection, this, &HandOffServer::Accept);
}

HandOffServer::~HandOffServer() = default;

bool HandOffServer::Listen() {
    if (m_listener->Server.listen(m_name))
        return true;
    // A socket left by a crashed instance: nobody answers on it, so it goes.
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(500))
        return false;
    QLocalServer::removeServer(m_name);
    return m_listener->Server.listen(m_name);
}

void HandOffServer::Accept() {
    while (QLocalSocket* socket = m_listener->Server.nextPendingConnection()) {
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

#endif
