#pragma once
// One TLS connection to the relay server, read by lines.
//
// The connection is TLS 1.2 or later, and the server's certificate must
// verify against the configured authorities and name the host (a host
// given as an IP address must be the certificate's IP address). Every
// connect, write and read waits at most the configured time.
//
// Failures are two exceptions, as the commands report them differently:
// RelayConnectError when no verified connection comes about (name lookup,
// refused or silent connect, handshake, certificate), RelayIoError when an
// established connection fails (write, read, time-out, the server closing
// before a line ends).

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
