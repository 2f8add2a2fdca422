/*
 * Builds and takes apart connection names: ConnectionString and ServiceManagerName share one
 * server prefix, and ConnectionPath strips that prefix again, returning its input unchanged
 * whenever the text does not parse as a server part.
 */
#include "platform/db/ConnectionString.h"

#include <algorithm>

namespace db {

namespace {

std::string ServerPrefix(std::string_view host, int port)
{
    std::string prefix;
    // An IPv6 host such as "::1" with port 3051 becomes "[::1]/3051:"; a host already in brackets
    // is kept as given.
    if (host.find(':') != std::string_view::npos && host.front() != '[')
        prefix = "[" + std::string(host) + "]";
    else
        prefix = std::string(host);
    if (port > 0)
        prefix += "/" + std::to_string(port);
    return prefix + ":";
}

}  // namespace

std::string ConnectionString(std::string_view host, std::string_view path, int port)
{
    std::string file(path);
    // Backslashes become "/" before the empty-host check, so the embedded form is rewritten too.
    std::replace(file.begin(), file.end(), '\\', '/');
    if (host.empty())
        return file;
    return ServerPrefix(host, port) + file;
}

std::string ConnectionPath(std::string_view connectionString)
{
    std::size_t hostEnd = 0;
    if (connectionString.starts_with('[')) {
        hostEnd = connectionString.find(']');
        if (hostEnd == std::string_view::npos)
            return std::string(connectionString);
        ++hostEnd;
    } else {
        // For "srv/3050:/data/a.fdb" this finds the "/" at 3; the digits end at the ":" at 8, and
        // "/data/a.fdb" comes back.
        hostEnd = connectionString.find_first_of("/:");
        // A path starts with its folder; a server part has a name first.
        if (hostEnd == 0 || hostEnd == std::string_view::npos)
            return std::string(connectionString);
    }
    std::size_t colon = hostEnd;
    if (colon < connectionString.size() && connectionString[colon] == '/') {
        const std::size_t portEnd = connectionString.find_first_not_of("0123456789", colon + 1);
        // A "/" with no digits, or digits running to the end, is not a port, so the text is
        // returned unchanged as a plain path.
        if (portEnd == colon + 1 || portEnd == std::string_view::npos)
            return std::string(connectionString);
        colon = portEnd;
    }
    if (colon >= connectionString.size() || connectionString[colon] != ':')
        return std::string(connectionString);
    return std::string(connectionString.substr(colon + 1));
}

std::string ServiceManagerName(std::string_view host, int port)
{
    if (host.empty())
        return "service_mgr";
    return ServerPrefix(host, port) + "service_mgr";
}

}  // namespace db
