/*
 * Walks the system's interface list anew on each call and stops at the first running, non-loopback
 * interface with an IPv4 or IPv6 address. A list that cannot be read counts as no network.
 */
#include "platform/http/Reachability.h"

#include "platform/FaultPlan.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace platform {

NetworkReachability SystemReachability::Status() const {
    if (faults_.networkDown) return NetworkReachability::NotReachable;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool found = false;
    for (ifaddrs* it = list; it && !found; it = it->ifa_next) {
        // An entry may come without an address, so the null test has to precede the read of
        // sa_family below.
        if (!it->ifa_addr || (it->ifa_flags & IFF_LOOPBACK) || !(it->ifa_flags & IFF_UP) ||
            !(it->ifa_flags & IFF_RUNNING)) {
            continue;
        }
        int family = it->ifa_addr->sa_family;
        found = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return found ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace platform
