/*
 * Builds the query string and sends one GET to the service's request page. QueryText joins the
 * pairs with "&", adding names as they are and values through EncodeQueryValue. That function
 * converts a value to CP932 and percent-encodes it byte by byte. GetRequest throws the response
 * body away and gathers the header lines into ResponseHeaders, whose Value looks up a header by
 * name. libcurl failures become HttpsRequestError.
 */
#include "comm/webanalysis/HttpsRequest.h"

#include "platform/AsciiText.h"
#include "platform/Cp932.h"

#include <curl/curl.h>

#include <memory>

namespace webanalysis {

namespace {

bool KeptInQuery(unsigned char c)
{
    // Kept bytes run from "!" (33) through 0x80. A space becomes "%20", "&" becomes "%26", and a
    // CP932 lead byte such as 0x82 becomes "%82".
    if (c < 33 || c > 128)
        return false;
    return std::string_view("*#%<>[]&+=").find(static_cast<char>(c)) == std::string_view::npos;
}

struct CurlClose {
    // Held by a unique_ptr, the handle is cleaned up on every exit, including the throws below.
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

std::size_t DiscardBody(char*, std::size_t size, std::size_t count, void*)
{
    // Returning the full size tells libcurl the data was taken; any smaller count would abort the
    // transfer.
    return size * count;
}

std::size_t KeepHeader(char* data, std::size_t size, std::size_t count, void* headers)
{
    // libcurl passes each header line with its line break, and Add trims that away.
    static_cast<ResponseHeaders*>(headers)->Add(std::string_view(data, size * count));
    return size * count;
}

bool Blank(char c)
{
    // The unsigned cast keeps bytes above 0x7F, such as UTF-8 text, from counting as blank.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && Blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && Blank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::string EncodeQueryValue(std::string_view utf8)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : cp932::FromUtf8(utf8)) {
        if (KeptInQuery(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 0x0F];
        }
    }
    return out;
}

std::string QueryText(const std::vector<std::pair<std::string, std::string>>& parameters)
{
    std::string query;
    for (const auto& [name, value] : parameters) {
        if (!query.empty())
            query += '&';
        query += name + "=" + EncodeQueryValue(value);
    }
    return query;
}

void ResponseHeaders::Add(std::string_view line)
{
    line = Trimmed(line);
    // Lines that are empty after trimming, such as the blank line ending the headers, are not
    // kept.
    if (!line.empty())
        lines_.emplace_back(line);
}

std::string ResponseHeaders::Value(std::string_view name) const
{
    for (const std::string& line : lines_) {
        const std::size_t colon = line.find(':');
        // The name is trimmed before the comparison too, so "content-type : x" matches
        // "Content-Type".
        if (colon != std::string::npos && ascii::SameText(Trimmed(std::string_view(line).substr(0, colon)), name))
            return std::string(Trimmed(std::string_view(line).substr(colon + 1)));
    }
    return {};
}

ResponseHeaders GetRequest(const TServerEndpoint& server, const std::string& query)
{
    std::unique_ptr<CURL, CurlClose> curl(curl_easy_init());
    if (!curl)
        throw HttpsRequestError("libcurl could not start");
    const std::string url = "https://" + server.Host + "/request.php?" + query;
    ResponseHeaders headers;
    // Zero-filled, so the message gets an empty reason when libcurl writes none.
    char reason[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Zorvath");
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_0));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!server.CaFile.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, server.CaFile.c_str());
    // Both limits use the same seconds, so the whole request, not only the connection, is bounded
    // by TimeoutSeconds.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(server.TimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(server.TimeoutSeconds));
    // Without signals, libcurl's timeouts do not rely on SIGALRM.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // An HTTP status of 400 or above then counts as a failure and raises the error below.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, DiscardBody);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, KeepHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &headers);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, reason);
    const CURLcode result = curl_easy_perform(c);
    if (result != CURLE_OK)
        throw HttpsRequestError(std::string(curl_easy_strerror(result)) + ": " + reason);
    return headers;
}

}  // namespace webanalysis
