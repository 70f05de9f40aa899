#include "print/cups_client.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace vcl::print::cups {

namespace {

// libcups calls this when a wait runs out: 0 ends the request with an error. What libcups tries
// after that (the same request once more over a new socket, the rest of an answer) then waits a
// millisecond, so that a scheduler that does not answer costs the timeout once, not once a try.
int GiveUp(http_t* http, void* timedOut) {
    *static_cast<bool*>(timedOut) = true;
    cups::Lib().httpSetTimeout(http, 0.001, GiveUp, timedOut);
    return 0;
}

// libcups reports a failed connection only as "Host is down"; connect once more, without waiting,
// to learn the system's reason (no such socket, connection refused, ...). A connection that is
// still in progress is a scheduler that does not answer: *timedOut is set.
std::string WhyNoConnection(const char* server, int port, bool* timedOut) {
    http_addrlist_t* addrs = cups::Lib().httpAddrGetList(server, AF_UNSPEC, std::to_string(port).c_str());
    if (!addrs) return "cannot resolve " + std::string(server);
    std::string reason;
    for (http_addrlist_t* a = addrs; a; a = a->next) {
        int fd = ::socket(a->addr.addr.sa_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) { reason = std::strerror(errno); continue; }
        int rc = ::connect(fd, &a->addr.addr, static_cast<socklen_t>(cups::Lib().httpAddrLength(&a->addr)));
        int err = errno;
        ::close(fd);
        if (rc == 0) { reason.clear(); break; }
        if (err == EINPROGRESS || err == EAGAIN) {
            *timedOut = true;
            reason.clear();
            break;
        }
        reason = std::strerror(err);
    }
    cups::Lib().httpAddrFreeList(addrs);
    return reason.empty() ? LastError("the scheduler does not answer") : reason;
}

struct PendingCancel {
    std::string scheduler, queue;
    int jobId;
};

struct PendingCancels {
    std::mutex lock;
    std::vector<PendingCancel> jobs;
};

// Never destroyed: a connection made during static destruction may still look at it.
PendingCancels& Pending() {
    static auto* pending = new PendingCancels;
    return *pending;
}

// Cancels the jobs left for this scheduler. A job the scheduler answers about (cancelled, or
// already finished or gone) is done with; one it does not answer about waits for the next time.
void CancelPending(const Connection& connection) {
    PendingCancels& pending = Pending();
    std::lock_guard<std::mutex> g(pending.lock);
    const std::string scheduler = SchedulerName();
    auto& jobs = pending.jobs;
    jobs.erase(std::remove_if(jobs.begin(), jobs.end(),
                              [&](const PendingCancel& p) {
                                  if (p.scheduler != scheduler || connection.TimedOut()) return false;
                                  cups::Lib().cupsCancelJob2(connection.get(), p.queue.c_str(), p.jobId, 0);
                                  return !connection.TimedOut();
                              }),
               jobs.end());
}

}  // namespace

Connection ConnectScheduler(std::string& reason, int timeoutSeconds) {
    Connection c;
    c.timeoutSeconds_ = timeoutSeconds > 0 ? timeoutSeconds : kDefaultSpoolerTimeoutSeconds;
    if (!Load(reason)) return c;
    // Forget the server chosen by an earlier call: libcups caches it per thread.
    cups::Lib().cupsSetServer(nullptr);
    c.http_.reset(cups::Lib().httpConnect2(cups::Lib().cupsServer(), cups::Lib().ippPort(), nullptr, AF_UNSPEC, cups::Lib().cupsEncryption(), 1,
                               c.timeoutSeconds_ * 1000, nullptr));
    if (!c.http_) {
        reason = WhyNoConnection(cups::Lib().cupsServer(), cups::Lib().ippPort(), c.timedOut_.get());
        if (c.TimedOut()) reason = NoAnswer(c.timeoutSeconds_);
        return c;
    }
    cups::Lib().httpSetTimeout(c.http_.get(), c.timeoutSeconds_, GiveUp, c.timedOut_.get());
    CancelPending(c);
    return c;
}

std::string NoAnswer(int timeoutSeconds) {
    return "the print spooler at " + SchedulerName() + " did not answer in " + std::to_string(timeoutSeconds) + " s";
}

void CancelWhenBack(const std::string& queue, int jobId) {
    PendingCancels& pending = Pending();
    std::lock_guard<std::mutex> g(pending.lock);
    pending.jobs.push_back({SchedulerName(), queue, jobId});
}

std::string SchedulerName() {
    std::string unloaded;
    if (!Load(unloaded)) {  // what libcups would have chosen first
        const char* server = std::getenv("CUPS_SERVER");
        return server && *server ? server : "localhost";
    }
    std::string name = cups::Lib().cupsServer();
    if (!name.empty() && name[0] != '/') name += ":" + std::to_string(cups::Lib().ippPort());
    return name;
}

std::string LastError(const char* fallback) {
    std::string unloaded;
    if (!Load(unloaded)) return unloaded;
    const char* s = cups::Lib().cupsLastErrorString();
    return s && *s ? std::string(s) : std::string(fallback);
}

void SplitDestName(const std::string& full, std::string& queue, std::string& instance) {
    auto slash = full.find('/');
    queue = full.substr(0, slash);
    instance = slash == std::string::npos ? std::string() : full.substr(slash + 1);
}

}  // namespace vcl::print::cups
