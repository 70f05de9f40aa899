// The system's C headers included before ours.
#include <gtest/gtest.h>  // first: Xlib's None and Bool macros are not the test harness's business

#include "c_headers.hpp"
#include "our_headers.hpp"

#define LUMIVANE_HEADER_ORDER CHeadersIncludedFirst
#include "names_in_both.hpp"
