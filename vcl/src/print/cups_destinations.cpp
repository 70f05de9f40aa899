/*
 * Turns the scheduler's queues into Destination records. ListCupsDestinations opens one connection
 * and hands it, with each queue in turn, to Describe. Describe takes name, state and accepting
 * flag from the queue's own options, then asks for its details to settle resolution and media;
 * Geometry needs both, since it converts the media's hundredths of a millimetre into dots. The
 * connection's timeout flag is shared by all these requests, and once set it voids the whole
 * listing.
 */
#include "print/cups_destinations.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "print/cups_client.hpp"
#include "print/paper_size.hpp"

namespace vcl::print {

namespace {

constexpr int kFallbackDpi = 300;

// The option carries the IPP enum as decimal text: "3" gives "idle", "5" gives "stopped". Text
// that is not a number becomes 0 and so yields an empty state.
const char* StateName(const char* ippState) {
    if (!ippState) return "";
    switch (std::atoi(ippState)) {
        case IPP_PSTATE_IDLE: return "idle";
        case IPP_PSTATE_PROCESSING: return "processing";
        case IPP_PSTATE_STOPPED: return "stopped";
        default: return "";
    }
}

// Both outputs are set before the first return, so the caller may pass uninitialised variables.
void DefaultResolution(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, int& dpiX, int& dpiY) {
    dpiX = dpiY = kFallbackDpi;
    if (!info) return;
    ipp_attribute_t* attr = cups::Lib().cupsFindDestDefault(http, dest, info, "printer-resolution");
    if (!attr || cups::Lib().ippGetValueTag(attr) != IPP_TAG_RESOLUTION) return;
    int y = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    int x = cups::Lib().ippGetResolution(attr, 0, &y, &units);
    if (units == IPP_RES_PER_CM) {
        // Rounded rather than truncated: 118 dots per cm is 299.72 per inch and becomes 300, not
        // 299.
        x = static_cast<int>(std::lround(x * 2.54));
        y = static_cast<int>(std::lround(y * 2.54));
    }
    // The pair is taken or refused as a whole: one bad axis leaves both at 300.
    if (x > 0 && x <= 100000 && y > 0 && y <= 100000) {
        dpiX = x;
        dpiY = y;
    }
}

// The destination's default media and its margins. The user's own default (lpoptions) comes first,
// then the printer's media-default; without either, or when the printer does not know the size,
// the locale's paper, with the printer's margins for it when it has that size, else none (and no
// media name, so that jobs do not ask for a size the printer did not offer).
std::string DefaultMedia(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, cups_size_t& size) {
    std::string name;
    if (const char* chosen = cups::Lib().cupsGetOption(CUPS_MEDIA, dest->num_options, dest->options)) {
        name = chosen;
    } else if (info) {
        ipp_attribute_t* attr = cups::Lib().cupsFindDestDefault(http, dest, info, CUPS_MEDIA);
        if (const char* s = attr ? cups::Lib().ippGetString(attr, 0, nullptr) : nullptr) name = s;
    }
    // Besides answering, this fills `size`, so the caller gets the measurements of the media tried
    // last. Margins that use up the full width or height are refused, which keeps the printable
    // area positive.
    auto usable = [&](const char* media) {
        return info && cups::Lib().cupsGetDestMediaByName(http, dest, info, media, CUPS_MEDIA_FLAGS_DEFAULT, &size) &&
               size.width > size.left + size.right && size.length > size.top + size.bottom;
    };
    if (!name.empty() && usable(name.c_str())) return name;
    PaperSize paper = LocalePaper();
    if (usable(paper.media)) return paper.media;
    // Clears whatever a refused media left behind, so the margins are zero and the whole sheet
    // counts as printable.
    std::memset(&size, 0, sizeof size);
    size.width = paper.widthHundredthsMm;
    size.length = paper.heightHundredthsMm;
    return {};  // a size the printer never named: jobs do not ask for it
}

PageGeometry Geometry(const cups_size_t& size, int dpiX, int dpiY) {
    PageGeometry g;
    g.dpiX = dpiX;
    g.dpiY = dpiY;
    g.mediaWidth = HundredthsMmToDots(size.width, dpiX);
    g.mediaHeight = HundredthsMmToDots(size.length, dpiY);
    g.printableLeft = HundredthsMmToDots(size.left, dpiX);
    g.printableTop = HundredthsMmToDots(size.top, dpiY);
    g.printableWidth = HundredthsMmToDots(size.width - size.left - size.right, dpiX);
    g.printableHeight = HundredthsMmToDots(size.length - size.top - size.bottom, dpiY);
    return g;
}

Destination Describe(http_t* http, cups_dest_t* dest, int timeoutSeconds) {
    Destination d;
    d.spoolerTimeoutSeconds = timeoutSeconds;
    d.kind = DestinationKind::Cups;
    d.name = dest->instance ? std::string(dest->name) + "/" + dest->instance : std::string(dest->name);
    d.isSpoolerDefault = dest->is_default != 0;
    d.state = StateName(cups::Lib().cupsGetOption("printer-state", dest->num_options, dest->options));
    const char* accepting = cups::Lib().cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    d.acceptingJobs = !accepting || !std::strcmp(accepting, "true") || !std::strcmp(accepting, "1");

    // May be null; the two helpers below then fall back to 300 dpi and the locale's paper without
    // margins.
    cups::DestInfo info(cups::Lib().cupsCopyDestInfo(http, dest));
    int dpiX, dpiY;
    DefaultResolution(http, dest, info.get(), dpiX, dpiY);

    cups_size_t size{};
    d.media = DefaultMedia(http, dest, info.get(), size);
    d.page = Geometry(size, dpiX, dpiY);
    return d;
}

}  // namespace

CupsListing ListCupsDestinations(int timeoutSeconds) {
    CupsListing listing;
    cups::Connection http = cups::ConnectScheduler(listing.error, timeoutSeconds);
    // Set before the early return, so a failed listing also names its scheduler.
    listing.scheduler = cups::SchedulerName();
    if (!http) return listing;

    cups_dest_t* dests = nullptr;
    int count = cups::Lib().cupsGetDests2(http.get(), &dests);
    // Checking the flag before each queue stops a silent scheduler from costing further waits for
    // every remaining one.
    for (int i = 0; i < count && !http.TimedOut(); ++i)
        listing.destinations.push_back(Describe(http.get(), &dests[i], http.TimeoutSeconds()));
    cups::Lib().cupsFreeDests(count, dests);
    if (http.TimedOut()) {  // a scheduler that stopped answering half-way lists nothing
        listing.destinations.clear();
        listing.error = cups::NoAnswer(http.TimeoutSeconds());
        return listing;
    }
    // Also reached with no queues at all: an empty list is still an answer.
    listing.schedulerAnswered = true;
    return listing;
}

}  // namespace vcl::print
