// network-state-probe
//
// Prints "connected" (exit 0) or "offline" (exit 1) as this process's
// network namespace looks to InternetGetConnectedState; exit 2 when it threw.

#include "platform/NetworkState.h"

#include <cstdio>
#include <exception>

int main()
{
    try {
        const bool connected = InternetGetConnectedState();
        std::puts(connected ? "connected" : "offline");
        return connected ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
