// Small owning wrappers around libcups objects and the connection to the scheduler, shared by the
// destination listing and the spooler sink.
#pragma once

#include "print/cups_library.hpp"

#include <memory>
#include <string>

#include "print/destination.hpp"

namespace vcl::print::cups {

struct HttpClose { void operator()(http_t* h) const { cups::Lib().httpClose(h); } };
struct DestFree { void operator()(cups_dest_t* d) const { cups::Lib().cupsFreeDests(1, d); } };
struct DestInfoFree { void operator()(cups_dinfo_t* i) const { cups::Lib().cupsFreeDestInfo(i); } };

using Http = std::unique_ptr<http_t, HttpClose>;
using Dest = std::unique_ptr<cups_dest_t, DestFree>;
using DestInfo = std::unique_ptr<cups_dinfo_t, DestInfoFree>;

// A connection to the scheduler on which every libcups request, the connection itself included,
// waits at most timeoutSeconds for the scheduler to answer (or to take more of a request) and then
// fails, with TimedOut() set.
class Connection {
public:
    explicit operator bool() const { return http_ != nullptr; }
    http_t* get() const { return http_.get(); }
    bool TimedOut() const { return *timedOut_; }
    int TimeoutSeconds() const { return timeoutSeconds_; }

private:
    friend Connection ConnectScheduler(std::string& reason, int timeoutSeconds);
    Http http_;
    int timeoutSeconds_ = kDefaultSpoolerTimeoutSeconds;
    std::unique_ptr<bool> timedOut_ = std::make_unique<bool>(false);  // libcups's callback keeps its address
};

// Connects to the scheduler named by CUPS_SERVER or the client configuration, read afresh on every
// call so that a changed environment takes effect; loads libcups first (cups_library.hpp). On failure the connection is null, `reason`
// says why, and TimedOut() tells a scheduler that did not answer in time. Jobs left to cancel
// (CancelWhenBack) are cancelled first on a connection that answers.
Connection ConnectScheduler(std::string& reason, int timeoutSeconds);

// "the print spooler at <scheduler> did not answer in <seconds> s"
std::string NoAnswer(int timeoutSeconds);

// Remembers a job that could not be cancelled because the scheduler did not answer: the next
// connection to the same scheduler that answers cancels it.
void CancelWhenBack(const std::string& queue, int jobId);

// The scheduler as CUPS_SERVER/the client configuration name it (a socket path or host), for messages.
std::string SchedulerName();

// cups::Lib().cupsLastErrorString(), or `fallback` when libcups has nothing to say.
std::string LastError(const char* fallback = "unknown error");

// Splits "queue/instance" as destinations are named; the instance is empty for the queue itself.
void SplitDestName(const std::string& full, std::string& queue, std::string& instance);

}  // namespace vcl::print::cups
