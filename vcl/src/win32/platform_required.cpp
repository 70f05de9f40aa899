/*
 * Turns a recorded start-up failure into an exception; null lets callers continue.
 */
#include "win32/platform_required.hpp"

#include "backends/backend.hpp"
#include "vcl/System.hpp"

namespace vcl::win32 {

void RequirePlatform() {
    if (const char* why = backends::StartUpFailure()) throw EOSError(why);
}

}  // namespace vcl::win32
