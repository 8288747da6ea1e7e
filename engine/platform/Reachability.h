#pragma once
// Network reachability as the game needs it: "not reachable" versus "reachable by any means".
// On the desktop a machine counts as reachable when some interface other than loopback is up and
// has a routable address.

#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, Reachable };

const char* ToString(NetworkReachability reachability);

// One address of one network interface, as getifaddrs reports it.
struct InterfaceAddress {
    std::string name;
    bool up = false;
    bool loopback = false;
    int family = 0;          // AF_INET or AF_INET6; others are ignored
    std::string address;     // numeric form, e.g. "192.168.1.20" or "fe80::1"
};

// The addresses of this machine's interfaces (empty when they cannot be listed).
std::vector<InterfaceAddress> ListInterfaceAddresses();

// Reachable when any address is IPv4 or IPv6 on an interface that is up, not loopback, and not
// link-local (169.254.0.0/16, fe80::/10: those appear without any network behind them).
NetworkReachability ReachabilityOf(const std::vector<InterfaceAddress>& addresses);

}  // namespace engine
