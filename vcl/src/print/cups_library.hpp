// libcups, loaded the first time a program talks to the print spooler rather than when VCL35 is
// loaded: most programs never print, and linking it costs every start-up the loading and
// relocation of libcups and the libraries it pulls in (GnuTLS, Kerberos, Avahi). The headers give
// the types and the calls' signatures; the calls go through the table below.
#pragma once

#include <cups/cups.h>

#include <string>

namespace vcl::print::cups {

// Every libcups call the print layer makes.
#define LUMIVANE_CUPS_CALLS(X)                                                                          \
    X(cupsAddOption) X(cupsCancelDestJob) X(cupsCancelJob2) X(cupsCopyDest) X(cupsCopyDestInfo)          \
    X(cupsCreateDestJob) X(cupsDoRequest) X(cupsEncryption) X(cupsFindDestDefault)                       \
    X(cupsFinishDestDocument) X(cupsFreeDestInfo) X(cupsFreeDests) X(cupsFreeOptions) X(cupsGetDest)     \
    X(cupsGetDestMediaByName) X(cupsGetDests2) X(cupsGetNamedDest) X(cupsGetOption)                      \
    X(cupsLastErrorString) X(cupsServer) X(cupsSetServer) X(cupsStartDestDocument)                       \
    X(cupsWriteRequestData) X(httpAddrFreeList) X(httpAddrGetList) X(httpAddrLength) X(httpClose)        \
    X(httpConnect2) X(httpSetTimeout) X(ippAddString) X(ippDelete) X(ippFindAttribute)                   \
    X(ippGetResolution) X(ippGetString) X(ippGetValueTag) X(ippNewRequest) X(ippPort)

struct Library {
#define LUMIVANE_CUPS_ENTRY(name) decltype(&::name) name = nullptr;
    LUMIVANE_CUPS_CALLS(LUMIVANE_CUPS_ENTRY)
#undef LUMIVANE_CUPS_ENTRY
};

// The soname opened, for messages and for the packages' dependencies.
inline constexpr const char* kLibraryName = "libcups.so.2";

// Loads libcups once for the process (later calls return the same answer). Null when it cannot be
// loaded or lacks a call; `reason` then says which, and that the Debian package libcups2 provides it.
const Library* Load(std::string& reason);

// The loaded library: only after Load succeeded.
const Library& Lib();

}  // namespace vcl::print::cups
