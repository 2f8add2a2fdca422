#pragma once
// One TLS connection to the relay server, read by lines.
//
// The connection is TLS 1.2 or later, and the server's certificate must
// verify against the configured authorities and name the host (a host
// given as an IP address must be the certificate's IP address).
//
// The configured time-out is the whole connection's: connecting, the
// handshake, the request and every line of the reply must be done before
// one deadline taken when the object is made. A server that answers a byte
// at a time therefore cannot hold a command (and the screen thread that
// runs it) past the time-out. A reply line longer than kMaxReplyLineBytes
// or more than kMaxReplyLines lines fail the same way: no reply of the relay
// protocol comes near either, and what is read is never allowed to grow
// without bound.
//
// A peer that resets the connection never ends the program: the socket is
// written with MSG_NOSIGNAL, so a write after a reset fails with its error
// instead of raising SIGPIPE, whatever the program did with that signal.
//
// Failures are two exceptions, as the commands report them differently:
// RelayConnectError when no verified connection comes about (name lookup,
// refused or silent connect, handshake, certificate), RelayIoError when an
// established connection fails (write, read, the deadline, a line too long
// or too many lines, the server closing before a line ends).

#include <chrono>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "comm/relay/RelaySettings.h"

namespace comm {

class RelayConnectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RelayIoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kMaxReplyLineBytes = 16 * 1024;
inline constexpr int kMaxReplyLines = 2000;

class TlsLineClient final {
public:
    explicit TlsLineClient(const TRelaySettings& settings);
    ~TlsLineClient();
    TlsLineClient(const TlsLineClient&) = delete;
    TlsLineClient& operator=(const TlsLineClient&) = delete;

    void Send(std::string_view bytes);
    // The next line without its LF and without a CR before the LF.
    std::string ReadLine();

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace comm
