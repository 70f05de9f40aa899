#include "print/cups_client.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vcl::print::cups {

namespace {

// libcups reports a failed connection only as "Host is down"; connect once more, plainly, to learn
// the system's reason (no such socket, connection refused, ...).
std::string WhyNoConnection(const char* server, int port) {
    http_addrlist_t* addrs = httpAddrGetList(server, AF_UNSPEC, std::to_string(port).c_str());
    if (!addrs) return "cannot resolve " + std::string(server);
    std::string reason;
    for (http_addrlist_t* a = addrs; a; a = a->next) {
        int fd = ::socket(a->addr.addr.sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) { reason = std::strerror(errno); continue; }
        int rc = ::connect(fd, &a->addr.addr, static_cast<socklen_t>(httpAddrLength(&a->addr)));
        int err = errno;
        ::close(fd);
        if (rc == 0) { reason.clear(); break; }
        reason = std::strerror(err);
    }
    httpAddrFreeList(addrs);
    return reason.empty() ? LastError("the scheduler does not answer") : reason;
}

}  // namespace

Http ConnectScheduler(std::string& reason) {
    // Forget the server chosen by an earlier call: libcups caches it per thread.
    cupsSetServer(nullptr);
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                                1, kConnectTimeoutMs, nullptr);
    if (!http) reason = WhyNoConnection(cupsServer(), ippPort());
    return Http(http);
}

std::string SchedulerName() {
    std::string name = cupsServer();
    if (!name.empty() && name[0] != '/') name += ":" + std::to_string(ippPort());
    return name;
}

std::string LastError(const char* fallback) {
    const char* s = cupsLastErrorString();
    return s && *s ? std::string(s) : std::string(fallback);
}

void SplitDestName(const std::string& full, std::string& queue, std::string& instance) {
    auto slash = full.find('/');
    queue = full.substr(0, slash);
    instance = slash == std::string::npos ? std::string() : full.substr(slash + 1);
}

}  // namespace vcl::print::cups
