/*
 * Judges whether the machine has a network from its own interface addresses, without sending
 * anything. ListInterfaceAddresses copies the system's list into plain records, and ReachabilityOf
 * works on such records alone, so it can also be given made-up ones. The link-local test reads the
 * numeric text stored in each record.
 */
#include "engine/platform/Reachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace engine {
namespace {

bool IsLinkLocal(const InterfaceAddress& entry) {
    if (entry.family == AF_INET) return entry.address.rfind("169.254.", 0) == 0;
    if (entry.family == AF_INET6) {
        in6_addr address {};
        if (inet_pton(AF_INET6, entry.address.c_str(), &address) != 1) return false;
        // The /10 prefix covers all of byte 0 and the top two bits of byte 1. So febf::1 matches,
        // as 0xbf & 0xc0 is 0x80, and fec0::1 does not, as 0xc0 & 0xc0 is 0xc0.
        return address.s6_addr[0] == 0xfe && (address.s6_addr[1] & 0xc0) == 0x80;
    }
    return false;
}

}  // namespace

const char* ToString(NetworkReachability reachability) {
    return reachability == NetworkReachability::Reachable ? "Reachable" : "NotReachable";
}

std::vector<InterfaceAddress> ListInterfaceAddresses() {
    std::vector<InterfaceAddress> result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return result;
    for (ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
        // getifaddrs may list an interface without an address; its pointer is null and must not be
        // followed.
        if (it->ifa_addr == nullptr) continue;
        int family = it->ifa_addr->sa_family;
        char text[INET6_ADDRSTRLEN] = {};
        if (family == AF_INET) {
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(it->ifa_addr)->sin_addr, text, sizeof text);
        } else if (family == AF_INET6) {
            inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(it->ifa_addr)->sin6_addr, text, sizeof text);
        } else {
            continue;
        }
        result.push_back({it->ifa_name ? it->ifa_name : "", (it->ifa_flags & IFF_UP) != 0,
                          (it->ifa_flags & IFF_LOOPBACK) != 0, family, text});
    }
    freeifaddrs(list);
    return result;
}

NetworkReachability ReachabilityOf(const std::vector<InterfaceAddress>& addresses) {
    for (const auto& entry : addresses) {
        if (!entry.up || entry.loopback) continue;
        if (entry.family != AF_INET && entry.family != AF_INET6) continue;
        if (IsLinkLocal(entry)) continue;
        return NetworkReachability::Reachable;
    }
    return NetworkReachability::NotReachable;
}

}  // namespace engine
