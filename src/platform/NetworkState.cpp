/*
 * Answers whether any non-loopback interface is up with an IPv4 or IPv6 address, walking the
 * getifaddrs list that InterfaceList owns and frees when the function returns.
 */
#include "platform/NetworkState.h"

#include <cerrno>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <system_error>

namespace {

// getifaddrs' list, freed with the object.
class InterfaceList final {
public:
    InterfaceList()
    {
        if (getifaddrs(&first_) != 0)
            throw std::system_error(errno, std::generic_category(), "getifaddrs");
    }
    ~InterfaceList() { freeifaddrs(first_); }
    InterfaceList(const InterfaceList&) = delete;
    InterfaceList& operator=(const InterfaceList&) = delete;
    const ifaddrs* First() const { return first_; }

private:
    ifaddrs* first_ = nullptr;
};

}  // namespace

bool InternetGetConnectedState()
{
    const InterfaceList interfaces;
    for (const ifaddrs* entry = interfaces.First(); entry != nullptr; entry = entry->ifa_next) {
        // getifaddrs can give an entry without an address; entries of other families, such as
        // link-layer ones, carry no IP address.
        if (entry->ifa_addr == nullptr)
            continue;
        const int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6)
            continue;
        const unsigned flags = entry->ifa_flags;
        if ((flags & IFF_UP) != 0 && (flags & IFF_LOOPBACK) == 0)
            return true;
    }
    return false;
}
