// The spooler's destinations, as the scheduler reports them.
#pragma once

#include <string>
#include <vector>

#include "print/destination.hpp"

namespace vcl::print {

struct CupsListing {
    bool schedulerAnswered = false;
    std::string scheduler;              // which scheduler was asked (socket path or host:port)
    std::string error;                  // why it did not answer
    std::vector<Destination> destinations;
};

// Asks the scheduler for its destinations and, for each, its default media's printable area and its
// default resolution (printer-resolution-default). The media is the user's default (lpoptions),
// else the printer's media-default, else the locale's paper (A4, or Letter where the locale uses
// it), with the printer's margins for that size, or none when the printer does not list it. Without
// a reported resolution, 300 dpi. Each request waits at most timeoutSeconds for an answer; a
// scheduler that does not answer in time lists nothing, as if it were not there.
CupsListing ListCupsDestinations(int timeoutSeconds);

}  // namespace vcl::print
