// The system's C headers included after ours.
#include <gtest/gtest.h>  // first: Xlib's None and Bool macros are not the test harness's business

#include "our_headers.hpp"
#include "c_headers.hpp"

#define LUMIVANE_HEADER_ORDER CHeadersIncludedAfter
#include "names_in_both.hpp"
