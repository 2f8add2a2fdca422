#pragma once
// The web analysis service's requests: one HTTPS GET of "/request.php"
// with a query, answered in response headers.
//
// Query values are percent-encoded from their CP932 bytes: every byte
// outside "!" to 0x80 and the characters * # % < > [ ] as the service has
// always received them, and also & + = so that a value holding them (a
// meeting URL) arrives whole instead of being split into parameters.

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace webanalysis {

class HttpsRequestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws cp932::TextEncodingError for a text CP932 cannot hold.
std::string EncodeQueryValue(std::string_view utf8);

// "name=value&..." with each value encoded.
std::string QueryText(const std::vector<std::pair<std::string, std::string>>& parameters);

struct TServerEndpoint final {
    std::string Host;    // host[:port]
    std::string CaFile;  // empty: the system's authorities
    int TimeoutSeconds = 30;
};

// The header lines of an answer, in arrival order.
class ResponseHeaders final {
public:
    void Add(std::string_view line);
    void Clear() { lines_.clear(); }
    // The value of the first header of that name (compared without regard
    // to case), trimmed of blanks and control characters; "" when missing.
    std::string Value(std::string_view name) const;

private:
    std::vector<std::string> lines_;
};

// GET https://host/request.php?query with the user agent "Zorvath", TLS 1.0
// or later with the server's certificate verified. Throws HttpsRequestError
// for a failed connection or TLS handshake and for an HTTP error status.
ResponseHeaders GetRequest(const TServerEndpoint& server, const std::string& query);

}  // namespace webanalysis
