/*
 * Keeps one failure record per thread, so a failure on one thread never overwrites the cause
 * another is about to read. SetBackendError overwrites the record whole and, in debug mode, also
 * prints it through SourceName and DebugLine. Readers get a reference to the live record, which
 * the next failure on that thread changes.
 */
#include "backends/backend_error.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vcl::backends {
namespace {

thread_local BackendError t_error;

}  // namespace

void SetBackendError(ErrorSource source, const char* call, int code, const char* text) noexcept {
    t_error.source = source;
    // Only the pointer is kept, unlike text, so call must outlive the record.
    t_error.call = call ? call : "";
    t_error.code = code;
    std::snprintf(t_error.text, sizeof t_error.text, "%s", text ? text : "");
    if (DebugEnabled()) {
        // The extra 64 bytes leave room for the source name, the call and the separators beside a
        // full text; anything longer is cut.
        char line[sizeof t_error.text + 64];
        std::snprintf(line, sizeof line, "%s: %s: %s", SourceName(source), t_error.call, t_error.text);
        DebugLine(line);
    }
}

const BackendError& LastBackendError() noexcept { return t_error; }

// Only source is reset: call, code and text keep their old values, so check source before reading
// them.
void ClearBackendError() noexcept { t_error.source = ErrorSource::Unset; }

const char* SourceName(ErrorSource source) noexcept {
    switch (source) {
        case ErrorSource::Egl: return "EGL";
        case ErrorSource::X: return "X";
        case ErrorSource::GL: return "GL";
        case ErrorSource::Platform: return "backend";
        case ErrorSource::Injected: return "recording";
        case ErrorSource::Unset: break;
    }
    return "none";
}

bool DebugEnabled() noexcept {
    static const bool enabled = [] {
        const char* v = std::getenv("LUMIVANE_DEBUG");
        return v && std::strcmp(v, "1") == 0;
    }();
    return enabled;
}

void DebugLine(const char* line) noexcept {
    if (!DebugEnabled()) return;
    // One write, so that lines of several threads do not interleave.
    std::fprintf(stderr, "%s\n", line);
}

}  // namespace vcl::backends
