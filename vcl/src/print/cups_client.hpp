// Small owning wrappers around libcups objects and the connection to the scheduler, shared by the
// destination listing and the spooler sink.
#pragma once

#include <cups/cups.h>

#include <memory>
#include <string>

namespace vcl::print::cups {

struct HttpClose { void operator()(http_t* h) const { httpClose(h); } };
struct DestFree { void operator()(cups_dest_t* d) const { cupsFreeDests(1, d); } };
struct DestInfoFree { void operator()(cups_dinfo_t* i) const { cupsFreeDestInfo(i); } };

using Http = std::unique_ptr<http_t, HttpClose>;
using Dest = std::unique_ptr<cups_dest_t, DestFree>;
using DestInfo = std::unique_ptr<cups_dinfo_t, DestInfoFree>;

// How long to wait for a scheduler that does not answer at once (a refused connection or a missing
// socket fails immediately).
inline constexpr int kConnectTimeoutMs = 5000;

// Connects to the scheduler named by CUPS_SERVER or the client configuration, read afresh on every
// call so that a changed environment takes effect. On failure returns null and sets `reason`.
Http ConnectScheduler(std::string& reason);

// The scheduler as CUPS_SERVER/the client configuration name it (a socket path or host), for messages.
std::string SchedulerName();

// cupsLastErrorString(), or `fallback` when libcups has nothing to say.
std::string LastError(const char* fallback = "unknown error");

// Splits "queue/instance" as destinations are named; the instance is empty for the queue itself.
void SplitDestName(const std::string& full, std::string& queue, std::string& instance);

}  // namespace vcl::print::cups
