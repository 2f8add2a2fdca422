// The network check on real network namespaces: the probe runs once in a
// namespace of its own that holds nothing but loopback, and once here.

#include "platform/ChildProcess.h"
#include "platform/NetworkState.h"
#include "support/BoundedWait.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <net/if.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

proc::ExitStatus RunQuietly(std::vector<std::string> args)
{
    proc::ChildOptions options;
    options.stdoutTarget = proc::OutputTarget::Discard();
    options.stderrTarget = proc::OutputTarget::Discard();
    return testsupport::RunBounded(std::move(args), options, testsupport::EndLimit);
}

// Whether unshare can give a child a network namespace of its own here (it
// needs root, or user namespaces for "-r").
bool PrivateNetworkAvailable(std::vector<std::string>& unshare)
{
    for (std::vector<std::string> candidate :
         {std::vector<std::string>{"unshare", "-n"}, std::vector<std::string>{"unshare", "-r", "-n"}}) {
        std::vector<std::string> probe = candidate;
        probe.push_back("true");
        try {
            if (RunQuietly(probe).Succeeded()) {
                unshare = candidate;
                return true;
            }
        } catch (const proc::ChildProcessError& error) {
            if (error.Kind() == proc::ChildErrorKind::NotFound)
                return false;  // no unshare at all
            throw;
        }
    }
    return false;
}

TEST(NetworkStateTest, ANamespaceWithOnlyLoopbackIsOffline)
{
    std::vector<std::string> unshare;
    if (!PrivateNetworkAvailable(unshare))
        GTEST_SKIP() << "unshare cannot make a private network namespace here (needs root or user namespaces)";
    // Loopback up as well: an interface that is up but is loopback does not count.
    std::vector<std::string> args = unshare;
    for (const char* word : {"sh", "-c", "ip link set lo up 2>/dev/null; exec \"$0\"", NETWORK_STATE_PROBE_PATH})
        args.push_back(word);
    const proc::ExitStatus status = RunQuietly(args);
    EXPECT_EQ(1, status.code) << status.Describe();
}

// The interfaces other than loopback that are up, as the kernel's
// interface ioctls report them, independently of getifaddrs.
bool NonLoopbackInterfaceUp()
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return false;
    bool up = false;
    if (struct if_nameindex* names = if_nameindex()) {
        for (struct if_nameindex* n = names; n->if_index != 0; ++n) {
            ifreq request{};
            std::snprintf(request.ifr_name, sizeof request.ifr_name, "%s", n->if_name);
            if (ioctl(fd, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_UP) &&
                !(request.ifr_flags & IFF_LOOPBACK))
                up = true;
        }
        if_freenameindex(names);
    }
    close(fd);
    return up;
}

TEST(NetworkStateTest, AMachineWithAnInterfaceUpIsConnected)
{
    if (!NonLoopbackInterfaceUp())
        GTEST_SKIP() << "no network interface but loopback is up on this machine";
    EXPECT_TRUE(InternetGetConnectedState());
    EXPECT_EQ(0, RunQuietly({NETWORK_STATE_PROBE_PATH}).code);
}

}  // namespace
