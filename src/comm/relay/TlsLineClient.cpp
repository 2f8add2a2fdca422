/*
 * Opens one verified TLS connection to the relay server and reads its reply by lines. The
 * constructor resolves and connects a non-blocking socket, wraps it in a custom BIO that writes
 * with MSG_NOSIGNAL, and runs the handshake. Send and ReadLine then drive SSL_write and SSL_read
 * through State::Run, which polls whenever OpenSSL asks for the socket. Every wait is measured
 * against the single deadline set in the constructor. Each failure marks the state broken, so the
 * destructor skips the close_notify.
 */
#include "comm/relay/TlsLineClient.h"

#include "platform/UniqueFd.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

namespace comm {
namespace {

using Clock = std::chrono::steady_clock;

std::string OpenSslError()
{
    // ERR_get_error takes the oldest queued error. The rest of the queue is cleared so a later
    // message cannot show a stale error, and with an empty queue the errno text is used instead.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return std::strerror(errno);
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

bool IsIpAddress(const std::string& host)
{
    unsigned char buffer[16];
    return ::inet_pton(AF_INET, host.c_str(), buffer) == 1 || ::inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

// The socket under the TLS layer, written with MSG_NOSIGNAL. OpenSSL's own
// socket BIO writes with write(2), and a write after the peer's reset then
// raises SIGPIPE, which ends a program that has not set the signal aside.
int SocketOf(BIO* bio)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(BIO_get_data(bio)));
}

bool WouldBlock(int error)
{
    // EINTR counts as would-block, so the call is retried after a wait instead of failing.
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

int NoSignalWrite(BIO* bio, const char* data, int size)
{
    // Retry flags left from the previous call are cleared first. The retry flag set on would-block
    // makes SSL_get_error answer SSL_ERROR_WANT_WRITE, which Run turns into a wait for the socket.
    BIO_clear_retry_flags(bio);
    const ssize_t n = ::send(SocketOf(bio), data, static_cast<std::size_t>(size), MSG_NOSIGNAL);
    if (n < 0 && WouldBlock(errno))
        BIO_set_retry_write(bio);
    return static_cast<int>(n);
}

int NoSignalRead(BIO* bio, char* data, int size)
{
    BIO_clear_retry_flags(bio);
    // A recv of 0 after the peer's close sets no retry flag, so OpenSSL sees the end of the stream
    // rather than a retry.
    const ssize_t n = ::recv(SocketOf(bio), data, static_cast<std::size_t>(size), 0);
    if (n < 0 && WouldBlock(errno))
        BIO_set_retry_read(bio);
    return static_cast<int>(n);
}

long NoSignalControl(BIO*, int command, long, void*)
{
    // Writes go straight to the socket, so a flush has nothing to do and is reported done; every
    // other control answers 0.
    return command == BIO_CTRL_FLUSH ? 1 : 0;
}

const BIO_METHOD* NoSignalSocketMethod()
{
    // Built once on first use and kept for the program's life. It is null if BIO_meth_new fails,
    // which the constructor checks before using it.
    static BIO_METHOD* const method = [] {
        BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "relay socket");
        if (m != nullptr) {
            BIO_meth_set_write(m, NoSignalWrite);
            BIO_meth_set_read(m, NoSignalRead);
            BIO_meth_set_ctrl(m, NoSignalControl);
        }
        return m;
    }();
    return method;
}

class TimeUp : public std::exception {};

// Waits until the socket is ready for events; TimeUp at the deadline.
void WaitReady(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        // Rounding up keeps a fraction of a millisecond from becoming a zero poll time-out: 0.3 ms
        // left waits 1 ms, and the next pass then finds nothing left and throws.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            throw TimeUp();
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left));
        // A poll time-out (n == 0) and EINTR both loop back, so the time left is recomputed on
        // each pass.
        if (n > 0)
            return;
        if (n < 0 && errno != EINTR)
            return;  // the next read or write reports the socket's error
    }
}

// A connected, non-blocking socket; every address is tried until the
// deadline.
platform::UniqueFd ConnectSocket(const TRelaySettings& settings, Clock::time_point deadline)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(settings.Port);
    if (::getaddrinfo(settings.Host.c_str(), port.c_str(), &hints, &found) != 0 || found == nullptr)
        throw RelayConnectError("cannot find the relay server " + settings.Host);
    // The address list is freed on every way out, including the throw at the end.
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> list(found, &::freeaddrinfo);
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        platform::UniqueFd fd(::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol));
        if (!fd)
            continue;
        if (::connect(fd.Get(), a->ai_addr, a->ai_addrlen) != 0) {
            if (errno != EINPROGRESS)
                continue;
            try {
                // A non-blocking connect finishes in the background. Writability means it is done,
                // and SO_ERROR below says whether it succeeded.
                WaitReady(fd.Get(), POLLOUT, deadline);
            } catch (const TimeUp&) {
                // The deadline belongs to the whole connection, so once it has passed no further
                // address is tried.
                break;
            }
            int error = 0;
            socklen_t length = sizeof error;
            if (::getsockopt(fd.Get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
                continue;
        }
        return fd;
    }
    throw RelayConnectError("cannot connect to the relay server " + settings.Host);
}

}  // namespace

struct TlsLineClient::State {
    platform::UniqueFd fd;
    SSL_CTX* context = nullptr;
    SSL* ssl = nullptr;
    Clock::time_point deadline;
    // Bytes read past the last returned line, kept for the next ReadLine.
    std::string pending;
    int lines = 0;
    // Set on a clean TLS close from the server; after it nothing more is read.
    bool ended = false;
    // After a failed TLS call no close_notify is sent: the connection is
    // not in a state to carry one.
    bool broken = false;

    ~State()
    {
        // The destructor body runs before the members are destroyed. The socket in fd is therefore
        // still open for the close_notify, and it closes only after the SSL objects are freed.
        if (ssl != nullptr) {
            if (!broken)
                SSL_shutdown(ssl);
            SSL_free(ssl);
        }
        if (context != nullptr)
            SSL_CTX_free(context);
    }

    // Runs a TLS call until it is done, waiting for the socket as it asks.
    // The call's result, or <= 0 with error set to SSL_get_error's answer.
    template <typename Call>
    int Run(Call call, int& error)
    {
        for (;;) {
            const int n = call();
            if (n > 0)
                return n;
            error = SSL_get_error(ssl, n);
            // After a wait the same call is repeated with the same arguments, as OpenSSL requires
            // for SSL_write and SSL_read. A TimeUp from the wait leaves Run for the caller to turn
            // into its own error.
            if (error == SSL_ERROR_WANT_READ)
                WaitReady(fd.Get(), POLLIN, deadline);
            else if (error == SSL_ERROR_WANT_WRITE)
                WaitReady(fd.Get(), POLLOUT, deadline);
            else
                return n;
        }
    }
};

TlsLineClient::TlsLineClient(const TRelaySettings& settings) : s_(std::make_unique<State>())
{
    if (settings.Host.empty())
        throw RelayConnectError("no relay server is configured");
    s_->deadline = Clock::now() + std::chrono::seconds(settings.TimeoutSeconds);
    s_->context = SSL_CTX_new(TLS_client_method());
    if (s_->context == nullptr)
        throw RelayConnectError("TLS: " + OpenSslError());
    SSL_CTX_set_min_proto_version(s_->context, TLS1_2_VERSION);
    // With no callback, a certificate that fails verification ends the handshake.
    SSL_CTX_set_verify(s_->context, SSL_VERIFY_PEER, nullptr);
    const bool authorities = settings.CaFile.empty()
                                 ? SSL_CTX_set_default_verify_paths(s_->context) == 1
                                 : SSL_CTX_load_verify_locations(s_->context, settings.CaFile.c_str(), nullptr) == 1;
    if (!authorities)
        throw RelayConnectError("cannot load the certificate authorities: " + OpenSslError());

    s_->fd = ConnectSocket(settings, s_->deadline);
    s_->ssl = SSL_new(s_->context);
    const BIO_METHOD* method = NoSignalSocketMethod();
    BIO* bio = method != nullptr ? BIO_new(method) : nullptr;
    // BIO_free accepts null, so whichever of the two was made is freed: the BIO here, or ssl later
    // with the State.
    if (s_->ssl == nullptr || bio == nullptr) {
        BIO_free(bio);
        throw RelayConnectError("TLS: " + OpenSslError());
    }
    BIO_set_data(bio, reinterpret_cast<void*>(static_cast<std::intptr_t>(s_->fd.Get())));
    BIO_set_init(bio, 1);
    // One BIO serves both reads and writes, and ssl takes ownership of it.
    SSL_set_bio(s_->ssl, bio, bio);
    X509_VERIFY_PARAM* param = SSL_get0_param(s_->ssl);
    // An IP address gets no SNI name and is matched against the certificate's IP address. A host
    // name is sent as SNI and matched against the certificate's names.
    if (IsIpAddress(settings.Host)) {
        X509_VERIFY_PARAM_set1_ip_asc(param, settings.Host.c_str());
    } else {
        SSL_set_tlsext_host_name(s_->ssl, settings.Host.c_str());
        X509_VERIFY_PARAM_set1_host(param, settings.Host.c_str(), 0);
    }
    int error = 0;
    try {
        if (s_->Run([&] { return SSL_connect(s_->ssl); }, error) == 1)
            return;
    } catch (const TimeUp&) {
        s_->broken = true;
        throw RelayConnectError("the relay server did not complete the TLS handshake in time");
    }
    s_->broken = true;
    // A failed verification is reported with the certificate's reason; otherwise the queued
    // OpenSSL error explains the failure.
    const long verify = SSL_get_verify_result(s_->ssl);
    throw RelayConnectError(verify != X509_V_OK ? std::string("the relay server's certificate: ") +
                                                      X509_verify_cert_error_string(verify)
                                                : "TLS handshake with the relay server: " + OpenSslError());
}

TlsLineClient::~TlsLineClient() = default;

void TlsLineClient::Send(std::string_view bytes)
{
    // Loops until every byte is written, taking what each SSL_write accepted off the front. An
    // empty request sends nothing.
    while (!bytes.empty()) {
        int error = 0;
        int n = 0;
        try {
            n = s_->Run([&] { return SSL_write(s_->ssl, bytes.data(), static_cast<int>(bytes.size())); }, error);
        } catch (const TimeUp&) {
            s_->broken = true;
            throw RelayIoError("the relay server did not take the request in time");
        }
        if (n <= 0) {
            s_->broken = true;
            throw RelayIoError("cannot send to the relay server: " + OpenSslError());
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::string TlsLineClient::ReadLine()
{
    if (++s_->lines > kMaxReplyLines) {
        s_->broken = true;
        throw RelayIoError("the relay server's reply has more than " + std::to_string(kMaxReplyLines) + " lines");
    }
    // Each pass searches only the bytes appended since the previous pass, so a long line is not
    // scanned again.
    std::size_t searched = 0;
    for (;;) {
        const auto lf = s_->pending.find('\n', searched);
        const bool tooLong =
            lf == std::string::npos ? s_->pending.size() > kMaxReplyLineBytes : lf > kMaxReplyLineBytes;
        if (tooLong) {
            s_->broken = true;
            throw RelayIoError("the relay server sent a line longer than " + std::to_string(kMaxReplyLineBytes) +
                               " bytes");
        }
        if (lf != std::string::npos) {
            std::string line = s_->pending.substr(0, lf);
            s_->pending.erase(0, lf + 1);
            // Only a CR directly before the LF is dropped; a CR anywhere else stays in the line.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return line;
        }
        searched = s_->pending.size();
        // After a clean close, trailing bytes with no LF are never returned as a line.
        if (s_->ended)
            throw RelayIoError("the relay server closed the connection before the reply ended");
        char buffer[4096];
        int error = 0;
        int n = 0;
        try {
            n = s_->Run([&] { return SSL_read(s_->ssl, buffer, sizeof buffer); }, error);
        } catch (const TimeUp&) {
            s_->broken = true;
            throw RelayIoError("the relay server's reply did not end in time");
        }
        if (n > 0) {
            s_->pending.append(buffer, static_cast<std::size_t>(n));
        } else if (error == SSL_ERROR_ZERO_RETURN) {
            // This sets the flag instead of throwing. pending has already been searched and holds
            // no LF, so the loop's next pass reports the close.
            s_->ended = true;
        } else {
            // Any other failure counts as broken, including a TCP close with no close_notify.
            s_->broken = true;
            throw RelayIoError("cannot read from the relay server (closed or reset): " + OpenSslError());
        }
    }
}

}  // namespace comm
