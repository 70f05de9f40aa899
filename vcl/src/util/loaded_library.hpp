// Libraries VCL35 opens at their first use instead of linking them (libcairo, Pango, libcups): a
// program that never draws text or prints does not pay for mapping them at start. Each is opened
// once and kept for good (they keep state of their own that cannot be torn down), and a library
// that cannot be opened, or lacks a call VCL35 makes, is a failure naming it and the Debian package
// that holds it.
#pragma once

#include <string>

namespace vcl::util {

// dlopen()s name for good; null, with failure saying why, when it cannot be opened.
void* OpenForGood(const char* name, const char* debianPackage, std::string& failure);

// The address of symbol in handle (which covers the libraries it depends on); null, with the name
// added to missing ("a, b, c"), when there is none.
void* FindCall(void* handle, const char* symbol, std::string& missing);

// The failure of a library that opened but lacks the calls in missing.
std::string LacksCalls(const char* name, const char* debianPackage, const std::string& missing);

}  // namespace vcl::util
