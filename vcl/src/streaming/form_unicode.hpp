// Character conversions between the tree's UTF-8 and the encodings form files use: byte strings
// taken as Latin-1, UTF-16 units, and UTF-8 as found in files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vcl::streaming {

inline bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Appends a code point (not a surrogate, at most 0x10FFFF) as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// Decodes one well-formed UTF-8 sequence at s[i] and moves i past it. On an ill-formed sequence
// (overlong, surrogate, beyond 0x10FFFF, cut short) returns false and leaves i alone.
bool NextUtf8(std::string_view s, std::size_t& i, char32_t& cp);
bool IsValidUtf8(std::string_view s);

// The UTF-8 size of a Latin-1 byte string, so callers can check a bound before converting.
std::size_t Latin1Utf8Size(std::string_view bytes);
std::string Latin1ToUtf8(std::string_view bytes);
// Null when a character lies above 255 or the text is not UTF-8.
std::optional<std::string> Utf8ToLatin1(std::string_view text);

// Null when the text is not UTF-8.
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);
// Null on an unpaired surrogate.
std::optional<std::string> Utf16ToUtf8(std::u16string_view units);

}  // namespace vcl::streaming
