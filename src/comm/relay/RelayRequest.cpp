/*
 * Builds the text of a relay request. Values are put into request form in one of two ways: every
 * byte outside letters, digits and "-._~" percent-escaped, or only "+" and "=" escaped.
 * RelayRequestLine joins the command code, the serial, the ID and the command's parameters into
 * one GET line, and RelayRequestBytes adds the headers. Plain and Encoded store their values as
 * given, so a value must already be in request form before it reaches a TQueryParam.
 */
#include "comm/relay/RelayRequest.h"

#include <cstdio>

namespace comm {
namespace {

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

std::string EscapeQueryValue(std::string_view text)
{
    std::string result;
    for (const char c : text) {
        // Only these two bytes are escaped, and "/" and every other Base64 byte pass unchanged:
        // "ab+c=" becomes "ab%2bc%3d".
        if (c == '+')
            result += "%2b";
        else if (c == '=')
            result += "%3d";
        else
            result += c;
    }
    return result;
}

std::string PlainQueryValue(std::string_view text)
{
    std::string result;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            result += c;
        } else {
            char hex[4];
            // The byte is unsigned, so a byte above 0x7f prints as two lowercase hex digits. "%",
            // the two digits and the terminator fill hex exactly: a blank gives "%20" and "&"
            // gives "%26".
            std::snprintf(hex, sizeof hex, "%%%02x", byte);
            result += hex;
        }
    }
    return result;
}

std::string FolderCode(int number)
{
    // The leading zero pads a one-digit number and only the last two characters are kept: 7 gives
    // "07", and 10 gives "010" and then "10".
    const std::string text = "0" + std::to_string(number);
    return text.substr(text.size() - 2);
}

TQueryParam Plain(std::string key, std::string_view value)
{
    return {std::move(key), PlainQueryValue(value)};
}

TQueryParam Encoded(std::string key, std::string value)
{
    return {std::move(key), std::move(value)};
}

std::string RelayRequestLine(const TRelayCommand& command, std::string_view serial)
{
    std::string line = "GET /request.php?Scode=" + std::to_string(command.Code) + "&sSno=" + PlainQueryValue(serial) +
                       "&sFName=" + PlainQueryValue(command.Id);
    // Keys and values are appended without escaping, because the values are already in request
    // form.
    for (const TQueryParam& p : command.Params)
        line += "&" + p.Key + "=" + p.Value;
    return line + " HTTP/1.0";
}

std::string RelayRequestBytes(const TRelayCommand& command, std::string_view serial, std::string_view host)
{
    // The empty line that ends the headers goes out as a line of its own,
    // CR LF followed by the line's own CR LF: the relay server has always
    // received three line ends after "Connection: Close".
    return RelayRequestLine(command, serial) + "\r\nHost: " + std::string(host) +
           "\r\nUser-Agent: Zorvath\r\nConnection: Close\r\n\r\n\r\n";
}

}  // namespace comm
