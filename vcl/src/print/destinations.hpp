// The printer list as applications see it: the spooler's destinations, then the PDF file printer.
#pragma once

#include <string>
#include <vector>

#include "print/destination.hpp"
#include "print/file_printer.hpp"

namespace vcl::print {

struct DestinationList {
    std::vector<Destination> items;   // spooler destinations first, the file printer last
    int defaultIndex = 0;             // the spooler's default when it answered and has one, else the file printer
    bool schedulerAnswered = false;
    std::string scheduler;
    std::string schedulerError;
};

// Spooler requests wait at most timeoutSeconds for an answer.
DestinationList ListDestinations(const FilePrinterSettings& filePrinter, int timeoutSeconds = kDefaultSpoolerTimeoutSeconds);

}  // namespace vcl::print
