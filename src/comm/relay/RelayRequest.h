#pragma once
// The request of a relay command: one HTTP/1.0 GET line with the command's
// values, then the host, agent and connection headers.
//
// Values reach the line in one of two forms. The operator, computer and data
// names travel as Base64 passed through EscapeQueryValue, exactly as the
// server expects them. Every other value (IDs, passwords, the serial,
// numbers, dates) travels as it is when it holds only letters, digits and
// "-._~", which every sound value does; any other byte is sent as %xx, so a
// blank, "&" or a line break in a stored value can never break the request
// line or add a parameter.

#include <string>
#include <string_view>
#include <vector>

namespace comm {

// "+" as "%2b" and "=" as "%3d"; every other byte unchanged.
std::string EscapeQueryValue(std::string_view text);
// A plain value in its request form (see above).
std::string PlainQueryValue(std::string_view text);
// The two-digit code of a folder or area: 1 gives "01", 10 gives "10".
std::string FolderCode(int number);

struct TQueryParam final {
    std::string Key;
    std::string Value;  // in request form
};

TQueryParam Plain(std::string key, std::string_view value);
TQueryParam Encoded(std::string key, std::string value);

struct TRelayCommand final {
    int Code = 0;
    std::string Id;                   // sFName, a plain value
    std::vector<TQueryParam> Params;  // after sFName, in order
    bool HasValue = false;            // the reply carries a value line before the code
};

// "GET /request.php?Scode=...&sSno=...&sFName=...[&key=value...] HTTP/1.0"
std::string RelayRequestLine(const TRelayCommand& command, std::string_view serial);
// The request line and headers, each line ending CR LF, then CR LF written
// as one more line: three CR LF pairs follow "Connection: Close".
std::string RelayRequestBytes(const TRelayCommand& command, std::string_view serial, std::string_view host);

}  // namespace comm
