/*
 * Answers whether an X or Wayland display server accepts a connection by trying to connect, not by
 * trusting the value alone. XDisplayReachable splits off an optional transport, the host and the
 * display number, then tries the local socket (abstract name first, then the file) or TCP port
 * FirstXPort plus the number. WaylandDisplayReachable builds the socket path and tries it. Each
 * attempt opens a short-lived Socket that closes its descriptor when it goes out of scope. On
 * Windows and macOS nothing is tried, and any non-empty value counts.
 */
#include "shell/display_probe.h"

#include <charconv>
#include <cstddef>
#include <cstring>
#include <string>

#if !defined(_WIN32) && !defined(__APPLE__)
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <fcntl.h>
#endif

namespace {

#if !defined(_WIN32) && !defined(__APPLE__)

constexpr int FirstXPort = 6000;
constexpr int ConnectTimeoutMs = 2000;

class Socket {
public:
    // SOCK_CLOEXEC keeps the descriptor out of programs this process starts; a failed socket call
    // leaves m_fd at -1, which each caller checks through Fd.
    explicit Socket(int Family, int Type) : m_fd(::socket(Family, Type | SOCK_CLOEXEC, 0)) {}
    ~Socket() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

// An abstract name starts with a zero byte and lives in no folder.
bool LocalSocketAnswers(const std::string& Path, bool Abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = Abstract ? 1 : 0;
    // The name, plus the leading zero byte of an abstract name, must leave a spare byte in
    // sun_path; a longer one is refused, not cut.
    if (Path.size() + offset >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path + offset, Path.data(), Path.size());
    // A file path's length counts its terminating zero, already present from the zeroed address;
    // an abstract name's length counts none, since every byte belongs to the name.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                               Path.size() + (Abstract ? 0 : 1));
    Socket socket(AF_UNIX, SOCK_STREAM);
    return socket.Fd() >= 0 &&
           ::connect(socket.Fd(), reinterpret_cast<const sockaddr*>(&address), length) == 0;
}

// A connect that gives up after a while: a host that drops packets would
// otherwise hold the start for minutes.
bool ConnectWithin(int Fd, const sockaddr* Address, socklen_t Length) {
    const int flags = ::fcntl(Fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(Fd, F_SETFL, flags | O_NONBLOCK) != 0)
        return false;
    if (::connect(Fd, Address, Length) == 0)
        return true;
    // EINPROGRESS means the connect goes on in the background; poll then waits for writability,
    // and a timeout (0) or failure (-1) both count as no answer.
    if (errno != EINPROGRESS)
        return false;
    pollfd waiting{Fd, POLLOUT, 0};
    if (::poll(&waiting, 1, ConnectTimeoutMs) != 1)
        return false;
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(Fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

bool TcpAnswers(const std::string& Host, int Port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(Host.c_str(), std::to_string(Port).c_str(), &hints, &found) != 0)
        return false;
    bool answered = false;
    // Tries each resolved address in turn, for instance an IPv6 and then an IPv4 one, each with
    // its own timeout, stopping at the first that connects.
    for (const addrinfo* a = found; a != nullptr && !answered; a = a->ai_next) {
        Socket socket(a->ai_family, a->ai_socktype);
        answered = socket.Fd() >= 0 && ConnectWithin(socket.Fd(), a->ai_addr, a->ai_addrlen);
    }
    ::freeaddrinfo(found);
    return answered;
}

#endif

} // namespace

bool XDisplayReachable(std::string_view Display) {
#if defined(_WIN32) || defined(__APPLE__)
    return !Display.empty();
#else
    // "tcp/host:0" and "unix/:0" name the transport first.
    std::string_view transport;
    if (const auto slash = Display.find('/'); slash != std::string_view::npos) {
        transport = Display.substr(0, slash);
        Display.remove_prefix(slash + 1);
    }
    const auto colon = Display.rfind(':');
    if (colon == std::string_view::npos)
        return false;
    const std::string_view host = Display.substr(0, colon);
    std::string_view rest = Display.substr(colon + 1);
    if (const auto dot = rest.find('.'); dot != std::string_view::npos)
        rest = rest.substr(0, dot);
    int number = -1;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    // The whole text must be a number, and 6000 plus it must still fit a 16-bit port, so anything
    // above 59535 is refused; ":1.0" has already become "1".
    if (error != std::errc() || end != rest.data() + rest.size() || number < 0 ||
        number > 65535 - FirstXPort)
        return false;
    // ":1" is local and tries the abstract and then the file socket /tmp/.X11-unix/X1, while
    // "tcp/:1" skips the socket and goes to port 6001 on localhost.
    const bool local = (host.empty() || host == "unix") && transport != "tcp";
    if (local) {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        return LocalSocketAnswers(path, true) || LocalSocketAnswers(path, false);
    }
    // "host::0" is DECnet, which nothing offers any more.
    if (!host.empty() && host.back() == ':')
        return false;
    return TcpAnswers(host.empty() ? std::string("localhost") : std::string(host),
                      FirstXPort + number);
#endif
}

bool WaylandDisplayReachable(std::string_view Display, std::string_view RuntimeFolder) {
#if defined(_WIN32) || defined(__APPLE__)
    (void)RuntimeFolder;
    return !Display.empty();
#else
    if (Display.empty())
        return false;
    std::string path(Display);
    if (path.front() != '/') {
        if (RuntimeFolder.empty())
            return false;
        path = std::string(RuntimeFolder) + "/" + path;
    }
    return LocalSocketAnswers(path, false);
#endif
}
