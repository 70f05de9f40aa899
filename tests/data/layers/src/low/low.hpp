// A lower layer that reaches up into the layer above it: the include check must refuse this line.
#include "high/high.hpp"
