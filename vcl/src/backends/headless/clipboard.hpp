// The headless clipboard: with no window system there is no one to share it with, so the process
// keeps its own, which copy and paste between its controls use.
#pragma once

#include <cstddef>
#include <string>

namespace vcl::backends::headless {

bool SetClipboardText(const char* utf8, std::size_t length);
bool GetClipboardText(std::string* out);
bool SetPrimaryText(const char* utf8, std::size_t length);
bool GetPrimaryText(std::string* out);

}  // namespace vcl::backends::headless
