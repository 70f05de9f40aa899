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
    cups::Http http;
    cups::Dest dest;
};

// Connects to the scheduler and looks the destination up; raises EPrinter when either fails.
Connected ConnectTo(const std::string& name) {
    Connected c;
    std::string reason;
    c.http = cups::ConnectScheduler(reason);
    if (!c.http)
        throw EPrinter(PrinterMessage(name, "the print spooler at " + cups::SchedulerName() +
                                                " does not answer: " + reason));
    std::string queue, instance;
    cups::SplitDestName(name, queue, instance);
    c.dest.reset(cupsGetNamedDest(c.http.get(), queue.c_str(), instance.empty() ? nullptr : instance.c_str()));
    if (!c.dest)
        throw EPrinter(PrinterMessage(name, "the print spooler does not know this printer: " +
                                                cups::LastError("not found")));
    return c;
}

// The operator's note on the printer's state (what cupsreject -r or cupsdisable -r said), if any.
std::string StateMessage(http_t* http, cups_dest_t* dest) {
    const char* uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
    if (!uri) return {};
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state-message");
    ipp_t* response = cupsDoRequest(http, request, "/");
    ipp_attribute_t* attr = response ? ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT) : nullptr;
    const char* text = attr ? ippGetString(attr, 0, nullptr) : nullptr;
    std::string message = text ? text : "";
    ippDelete(response);
    return message;
}

}  // namespace

CupsSink::CupsSink(const Destination& destination) : name_(destination.name), media_(destination.media) {}

std::string CupsSink::Message(const std::string& what) const { return PrinterMessage(name_, what); }

void CupsSink::Open(const std::string& title) {
    title_ = title;
    document_.clear();
    writeFailure_.clear();
    Connected c = ConnectTo(name_);
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", c.dest->num_options, c.dest->options);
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

    auto [http, dest] = ConnectTo(name_);
    cups::DestInfo info(cupsCopyDestInfo(http.get(), dest.get()));
    if (!info)
        throw EPrinter(Message("the print spooler gave no information about this printer: " + cups::LastError()));

    int jobId = 0;
    const char* title = title_.empty() ? "Untitled" : title_.c_str();
    cups_option_t* options = nullptr;
    int optionCount = 0;
    if (!media_.empty()) optionCount = cupsAddOption(CUPS_MEDIA, media_.c_str(), optionCount, &options);
    ipp_status_t created = cupsCreateDestJob(http.get(), dest.get(), info.get(), &jobId, title, optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (!IppOk(created) || jobId <= 0)
        throw EPrinter(Message("the print job could not be created: " + cups::LastError()));

    std::string failure;
    if (cupsStartDestDocument(http.get(), dest.get(), info.get(), jobId, title, CUPS_FORMAT_PDF, 0, nullptr, 1) !=
        HTTP_STATUS_CONTINUE) {
        failure = "the document could not be sent: " + cups::LastError();
    } else {
        for (std::size_t at = 0; at < document.size(); at += kChunk) {
            std::size_t n = std::min(kChunk, document.size() - at);
            if (cupsWriteRequestData(http.get(), document.data() + at, n) != HTTP_STATUS_CONTINUE) {
                failure = "the document could not be sent: " + cups::LastError();
                break;
            }
        }
        // Read the spooler's answer even after a failed write: it usually says why.
        if (!IppOk(cupsFinishDestDocument(http.get(), dest.get(), info.get())))
            failure = "the spooler refused the document: " + cups::LastError();
    }
    if (failure.empty()) return;

    // The job exists but has no complete document: cancel it over a fresh connection (the old one
    // may be mid-request).
    std::string cancelReason;
    cups::Http again = cups::ConnectScheduler(cancelReason);
    if (again && IppOk(cupsCancelDestJob(again.get(), dest.get(), jobId)))
        failure += " (job " + std::to_string(jobId) + " cancelled)";
    else
        failure += " (job " + std::to_string(jobId) + " could not be cancelled: " +
                   (again ? cups::LastError() : cancelReason) + ")";
    throw EPrinter(Message(failure));
}

void CupsSink::Discard() noexcept {
    document_.clear();
    document_.shrink_to_fit();
}

}  // namespace vcl::print
