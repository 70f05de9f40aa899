/*
 * Joins the spooler's queues and the file printer into one list and chooses its default entry.
 */
#include "print/destinations.hpp"

#include <utility>

#include "print/cups_destinations.hpp"

namespace vcl::print {

DestinationList ListDestinations(const FilePrinterSettings& filePrinter, int timeoutSeconds) {
    CupsListing cups = ListCupsDestinations(timeoutSeconds);
    DestinationList list;
    list.schedulerAnswered = cups.schedulerAnswered;
    list.scheduler = cups.scheduler;
    list.schedulerError = cups.error;
    list.items = std::move(cups.destinations);
    list.items.push_back(MakeFileDestination(filePrinter));
    // With three queues the file printer sits at index 3 and stays the default unless the loop,
    // which stops short of it, finds a flagged queue.
    list.defaultIndex = static_cast<int>(list.items.size()) - 1;
    for (int i = 0; i + 1 < static_cast<int>(list.items.size()); ++i)
        if (list.items[i].isSpoolerDefault) { list.defaultIndex = i; break; }
    return list;
}

}  // namespace vcl::print
