#pragma once
// A TCP connection on the system's (POSIX) sockets, for the client's own HTTP exchange; a Windows
// build puts Winsock behind the same class. Nothing here blocks for long: name resolution and
// connecting wait in slices of a tenth of a second and ask the caller between slices whether to go
// on, and sending and receiving never wait at all, so that the caller keeps its own clocks.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace orvane {

class TcpConnection {
public:
    using Clock = std::chrono::steady_clock;
    // Asked between waits: false gives up at once.
    using GoOn = std::function<bool()>;

    enum class Io { Done, WouldBlock, Closed, Failed };
    struct Transfer {
        Io io = Io::Failed;
        std::size_t bytes = 0; // moved by a Done
    };

    ~TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    // Resolves the host and connects to its first address that answers, by the deadline.
    // Nothing when no address answered in time or goOn said no.
    static std::unique_ptr<TcpConnection> open(const std::string& host, std::uint16_t port,
                                               Clock::time_point deadline, const GoOn& goOn);

    Transfer send(std::string_view bytes);
    Transfer receive(char* buffer, std::size_t size);
    // Waits until the connection can be written (or read), at most the given time; false when the
    // time ran out.
    bool waitWritable(std::chrono::milliseconds most) const;
    bool waitReadable(std::chrono::milliseconds most) const;
    // For a connection kept idle between requests: true when the peer has neither closed it nor
    // sent anything since.
    bool quiet() const;

private:
    explicit TcpConnection(int socket);
    int socket_;
};

} // namespace orvane
