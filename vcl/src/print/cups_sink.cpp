#include "print/cups_sink.hpp"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "print/cups_client.hpp"
#include "vcl/System.hpp"

namespace vcl::print {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

bool IppOk(ipp_status_t status) { return status <= IPP_STATUS_OK_CONFLICTING; }

std::string PrinterMessage(const std::string& name, const std::string& what) {
    return "Printer \"" + name + "\": " + what;
}

struct Connected {
    cups::Connection http;
    cups::Dest dest;
};

// What a failed request says: that the spooler did not answer in time, else `what` and libcups's reason.
std::string Failed(const cups::Connection& http, const std::string& what, const char* fallback = "unknown error") {
    return http.TimedOut() ? cups::NoAnswer(http.TimeoutSeconds()) : what + ": " + cups::LastError(fallback);
}

// Connects to the scheduler and looks the destination up; raises EPrinter when either fails.
Connected ConnectTo(const std::string& name, int timeoutSeconds) {
    Connected c;
    std::string reason;
    if (!cups::Load(reason)) throw EPrinter(PrinterMessage(name, reason));
    c.http = cups::ConnectScheduler(reason, timeoutSeconds);
    if (!c.http)
        throw EPrinter(PrinterMessage(name, c.http.TimedOut() ? reason
                                                              : "the print spooler at " + cups::SchedulerName() +
                                                                    " does not answer: " + reason));
    std::string queue, instance;
    cups::SplitDestName(name, queue, instance);
    // From the list, not cupsGetNamedDest: when its request fails, that one asks again over a
    // connection of its own, which waits a minute a try for a scheduler that does not answer.
    cups_dest_t* dests = nullptr;
    const int count = cups::Lib().cupsGetDests2(c.http.get(), &dests);
    if (cups_dest_t* found = cups::Lib().cupsGetDest(queue.c_str(), instance.empty() ? nullptr : instance.c_str(), count, dests)) {
        cups_dest_t* copy = nullptr;
        if (cups::Lib().cupsCopyDest(found, 0, &copy) == 1) c.dest.reset(copy);
    }
    cups::Lib().cupsFreeDests(count, dests);
    if (c.http.TimedOut()) throw EPrinter(PrinterMessage(name, cups::NoAnswer(c.http.TimeoutSeconds())));
    if (!c.dest) throw EPrinter(PrinterMessage(name, "the print spooler does not know this printer"));
    return c;
}

// The operator's note on the printer's state (what cupsreject -r or cupsdisable -r said), if any.
std::string StateMessage(http_t* http, cups_dest_t* dest) {
    const char* uri = cups::Lib().cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
    if (!uri) return {};
    ipp_t* request = cups::Lib().ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    cups::Lib().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    cups::Lib().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state-message");
    ipp_t* response = cups::Lib().cupsDoRequest(http, request, "/");  // a spooler that does not answer: no note
    ipp_attribute_t* attr = response ? cups::Lib().ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT) : nullptr;
    const char* text = attr ? cups::Lib().ippGetString(attr, 0, nullptr) : nullptr;
    std::string message = text ? text : "";
    cups::Lib().ippDelete(response);
    return message;
}

}  // namespace

std::function<void(int jobId)> CupsSink::jobCreatedHook;

CupsSink::CupsSink(const Destination& destination)
    : name_(destination.name), media_(destination.media), timeoutSeconds_(destination.spoolerTimeoutSeconds) {}

std::string CupsSink::Message(const std::string& what) const { return PrinterMessage(name_, what); }

void CupsSink::Open(const std::string& title) {
    title_ = title;
    document_.clear();
    writeFailure_.clear();
    Connected c = ConnectTo(name_, timeoutSeconds_);
    const char* accepting = cups::Lib().cupsGetOption("printer-is-accepting-jobs", c.dest->num_options, c.dest->options);
    if (accepting && !std::strcmp(accepting, "false")) {
        std::string why = StateMessage(c.http.get(), c.dest.get());
        throw EPrinter(Message("the printer is not accepting jobs" + (why.empty() ? std::string() : ": " + why)));
    }
}

bool CupsSink::Write(const unsigned char* data, std::size_t size) {
    if (!writeFailure_.empty()) return false;
    try {
        document_.append(reinterpret_cast<const char*>(data), size);
        return true;
    } catch (const std::bad_alloc&) {
        writeFailure_ = Message("not enough memory to hold the document");
        return false;
    }
}

void CupsSink::Commit() {
    std::string document = std::move(document_);
    document_.clear();

    auto [http, dest] = ConnectTo(name_, timeoutSeconds_);
    cups::DestInfo info(cups::Lib().cupsCopyDestInfo(http.get(), dest.get()));
    if (!info || http.TimedOut()) throw EPrinter(Message(Failed(http, "the print spooler gave no information about this printer")));

    int jobId = 0;
    const char* title = title_.empty() ? "Untitled" : title_.c_str();
    cups_option_t* options = nullptr;
    int optionCount = 0;
    if (!media_.empty()) optionCount = cups::Lib().cupsAddOption(CUPS_MEDIA, media_.c_str(), optionCount, &options);
    ipp_status_t created = cups::Lib().cupsCreateDestJob(http.get(), dest.get(), info.get(), &jobId, title, optionCount, options);
    cups::Lib().cupsFreeOptions(optionCount, options);
    if (!IppOk(created) || jobId <= 0 || http.TimedOut()) throw EPrinter(Message(Failed(http, "the print job could not be created")));
    if (jobCreatedHook) jobCreatedHook(jobId);

    std::string failure;
    if (cups::Lib().cupsStartDestDocument(http.get(), dest.get(), info.get(), jobId, title, CUPS_FORMAT_PDF, 0, nullptr, 1) !=
        HTTP_STATUS_CONTINUE) {
        failure = Failed(http, "the document could not be sent");
    } else {
        for (std::size_t at = 0; at < document.size(); at += kChunk) {
            std::size_t n = std::min(kChunk, document.size() - at);
            if (cups::Lib().cupsWriteRequestData(http.get(), document.data() + at, n) != HTTP_STATUS_CONTINUE) {
                failure = Failed(http, "the document could not be sent");
                break;
            }
        }
        // Read the spooler's answer even after a failed write: it usually says why. A spooler
        // that did not take the document in time is not waited for again.
        if (!http.TimedOut() && !IppOk(cups::Lib().cupsFinishDestDocument(http.get(), dest.get(), info.get())))
            failure = Failed(http, "the spooler refused the document");
    }
    // libcups may report success for a request whose answer never came.
    if (failure.empty() && http.TimedOut()) failure = cups::NoAnswer(http.TimeoutSeconds());
    if (failure.empty()) return;

    // The job exists but has no complete document: cancel it over a fresh connection (the old one
    // may be mid-request). A spooler that does not answer now has it cancelled when it answers again.
    const std::string job = " (job " + std::to_string(jobId);
    if (http.TimedOut()) {
        cups::CancelWhenBack(dest->name, jobId);
        throw EPrinter(Message(failure + job + " is cancelled when the spooler answers again)"));
    }
    std::string cancelReason;
    cups::Connection again = cups::ConnectScheduler(cancelReason, timeoutSeconds_);
    if (again && IppOk(cups::Lib().cupsCancelDestJob(again.get(), dest.get(), jobId))) {
        failure += job + " cancelled)";
    } else {
        if (!again || again.TimedOut()) cups::CancelWhenBack(dest->name, jobId);
        failure += job + " could not be cancelled: " + (again ? Failed(again, "refused") : cancelReason) + ")";
    }
    throw EPrinter(Message(failure));
}

void CupsSink::Discard() noexcept {
    document_.clear();
    document_.shrink_to_fit();
}

}  // namespace vcl::print
