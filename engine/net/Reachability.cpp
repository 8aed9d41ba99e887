/*
 * Answers from the override when one is set, otherwise by walking the system's interface list
 * afresh on each call. No packet is sent, so true says only that an interface is ready, not that a
 * server answers.
 */
#include "engine/net/Reachability.h"

#include "engine/core/Log.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {
std::optional<bool> s_override;
bool s_listFailureLogged = false;   // checked often: one line per run is enough
}  // namespace

bool Reachability::IsReachable()
{
    if (s_override) return *s_override;

    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        if (!s_listFailureLogged) {
            Log::Warning(std::string("net: could not list the network interfaces (") + std::strerror(errno) +
                         "); the network counts as unreachable");
            s_listFailureLogged = true;
        }
        return false;
    }
    bool reachable = false;
    // Stops at the first match, so a later interface cannot overwrite a true result; with only
    // loopback up, the answer stays false.
    for (const ifaddrs* entry = interfaces; entry && !reachable; entry = entry->ifa_next) {
        // An interface also shows up without an address (AF_PACKET); only an address can carry traffic.
        if (!entry->ifa_addr) continue;
        const int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = entry->ifa_flags;
        reachable = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    // The list belongs to the caller after a successful getifaddrs, so it is freed once the walk
    // ends.
    freeifaddrs(interfaces);
    return reachable;
}

void Reachability::SetOverride(std::optional<bool> reachable)
{
    s_override = reachable;
}
