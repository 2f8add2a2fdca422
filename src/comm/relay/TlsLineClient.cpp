#include "comm/relay/TlsLineClient.h"

#include "platform/UniqueFd.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>

namespace comm {
namespace {

std::string OpenSslError()
{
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

// A connected socket, or -1; waits at most timeoutMs for each address.
platform::UniqueFd ConnectSocket(const TRelaySettings& settings)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(settings.Port);
    if (::getaddrinfo(settings.Host.c_str(), port.c_str(), &hints, &found) != 0 || found == nullptr)
        throw RelayConnectError("cannot find the relay server " + settings.Host);
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> list(found, &::freeaddrinfo);
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        platform::UniqueFd fd(::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol));
        if (!fd)
            continue;
        if (::connect(fd.Get(), a->ai_addr, a->ai_addrlen) != 0) {
            if (errno != EINPROGRESS)
                continue;
            pollfd p{fd.Get(), POLLOUT, 0};
            if (::poll(&p, 1, settings.TimeoutSeconds * 1000) != 1)
                continue;
            int error = 0;
            socklen_t length = sizeof error;
            if (::getsockopt(fd.Get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
                continue;
        }
        ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
        timeval limit{settings.TimeoutSeconds, 0};
        ::setsockopt(fd.Get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ::setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        return fd;
    }
    throw RelayConnectError("cannot connect to the relay server " + settings.Host);
}

}  // namespace

struct TlsLineClient::State {
    platform::UniqueFd fd;
    SSL_CTX* context = nullptr;
    SSL* ssl = nullptr;
    std::string pending;
    bool ended = false;

    ~State()
    {
        if (ssl != nullptr) {
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
        if (context != nullptr)
            SSL_CTX_free(context);
    }
};

TlsLineClient::TlsLineClient(const TRelaySettings& settings) : s_(std::make_unique<State>())
{
    if (settings.Host.empty())
        throw RelayConnectError("no relay server is configured");
    s_->context = SSL_CTX_new(TLS_client_method());
    if (s_->context == nullptr)
        throw RelayConnectError("TLS: " + OpenSslError());
    SSL_CTX_set_min_proto_version(s_->context, TLS1_2_VERSION);
    SSL_CTX_set_verify(s_->context, SSL_VERIFY_PEER, nullptr);
    const bool authorities = settings.CaFile.empty()
                                 ? SSL_CTX_set_default_verify_paths(s_->context) == 1
                                 : SSL_CTX_load_verify_locations(s_->context, settings.CaFile.c_str(), nullptr) == 1;
    if (!authorities)
        throw RelayConnectError("cannot load the certificate authorities: " + OpenSslError());

    s_->fd = ConnectSocket(settings);
    s_->ssl = SSL_new(s_->context);
    if (s_->ssl == nullptr || SSL_set_fd(s_->ssl, s_->fd.Get()) != 1)
        throw RelayConnectError("TLS: " + OpenSslError());
    X509_VERIFY_PARAM* param = SSL_get0_param(s_->ssl);
    if (IsIpAddress(settings.Host)) {
        X509_VERIFY_PARAM_set1_ip_asc(param, settings.Host.c_str());
    } else {
        SSL_set_tlsext_host_name(s_->ssl, settings.Host.c_str());
        X509_VERIFY_PARAM_set1_host(param, settings.Host.c_str(), 0);
    }
    if (SSL_connect(s_->ssl) != 1) {
        const long verify = SSL_get_verify_result(s_->ssl);
        throw RelayConnectError(verify != X509_V_OK ? std::string("the relay server's certificate: ") +
                                                          X509_verify_cert_error_string(verify)
                                                    : "TLS handshake with the relay server: " + OpenSslError());
    }
}

TlsLineClient::~TlsLineClient() = default;

void TlsLineClient::Send(std::string_view bytes)
{
    while (!bytes.empty()) {
        const int n = SSL_write(s_->ssl, bytes.data(), static_cast<int>(bytes.size()));
        if (n <= 0)
            throw RelayIoError("cannot send to the relay server: " + OpenSslError());
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::string TlsLineClient::ReadLine()
{
    for (;;) {
        const auto lf = s_->pending.find('\n');
        if (lf != std::string::npos) {
            std::string line = s_->pending.substr(0, lf);
            s_->pending.erase(0, lf + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return line;
        }
        if (s_->ended)
            throw RelayIoError("the relay server closed the connection before the reply ended");
        char buffer[4096];
        const int n = SSL_read(s_->ssl, buffer, sizeof buffer);
        if (n > 0) {
            s_->pending.append(buffer, static_cast<std::size_t>(n));
        } else if (SSL_get_error(s_->ssl, n) == SSL_ERROR_ZERO_RETURN) {
            s_->ended = true;
        } else {
            throw RelayIoError("cannot read from the relay server (closed or no answer in time): " + OpenSslError());
        }
    }
}

}  // namespace comm
