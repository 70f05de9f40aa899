// The upper layer, which may use the lower one.
#include "low/low.hpp"
