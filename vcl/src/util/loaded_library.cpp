/*
 * Wraps dlopen and dlsym so that a failure comes back as text for the caller's error message.
 */
#include "util/loaded_library.hpp"

#include <dlfcn.h>

namespace vcl::util {

void* OpenForGood(const char* name, const char* debianPackage, std::string& failure) {
    // RTLD_NOW makes an unresolved symbol fail here instead of at some later call.
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        failure = std::string("cannot load ") + name + " (Debian package " + debianPackage + "): " +
                  (why ? why : "not found");
    }
    return handle;
}

void* FindCall(void* handle, const char* symbol, std::string& missing) {
    void* call = dlsym(handle, symbol);
    // Names pile up over successive calls, so a caller can resolve everything before testing
    // missing.
    if (!call) missing += (missing.empty() ? "" : ", ") + std::string(symbol);
    return call;
}

std::string LacksCalls(const char* name, const char* debianPackage, const std::string& missing) {
    return std::string(name) + " lacks " + missing + " (Debian package " + debianPackage + " too old?)";
}

}  // namespace vcl::util
