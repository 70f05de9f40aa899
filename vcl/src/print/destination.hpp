// A place a document can be printed to: a spooler queue or the built-in PDF file printer.
#pragma once

#include <string>

#include "print/page_geometry.hpp"

namespace vcl::print {

// How long a spooler request waits for an answer unless the printer object says otherwise.
inline constexpr int kDefaultSpoolerTimeoutSeconds = 30;

enum class DestinationKind { Cups, File };

struct Destination {
    std::string name;                 // the queue name, or the file printer's name
    DestinationKind kind = DestinationKind::File;
    bool isSpoolerDefault = false;    // the spooler's default destination
    bool acceptingJobs = true;        // printer-is-accepting-jobs as the spooler reported it
    std::string state;                // "idle", "processing", "stopped" (spooler queues)
    std::string media;                // media name, e.g. "iso_a4_210x297mm"; empty when not reported
    PageGeometry page;                // default media and resolution
    std::string outputPath;           // the file printer's output file
    int spoolerTimeoutSeconds = kDefaultSpoolerTimeoutSeconds;  // TPrinter's SpoolerTimeout
};

}  // namespace vcl::print
