// What counts as a name in a form file. Both readers accept only these, and both writers refuse
// anything else, so a tree read from either encoding can be written in both.
#pragma once

#include <cstddef>
#include <string_view>

namespace vcl::streaming {

inline constexpr std::size_t kMaxNameBytes = 255;  // a short string in the binary encoding

inline bool IsNameStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}
inline bool IsNameChar(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

// ASCII letters compare without case, as the format's keywords and property names do.
bool SameText(std::string_view a, std::string_view b);

// `Caption`, and with dotted set: `Font.Name`, `Form1.Action1`; at most 255 bytes.
bool IsName(std::string_view s, bool dotted);
// A property name or an identifier value: a dotted name that is not one of the words that open
// or close an object (they are reserved words, so no real name can be one).
bool IsIdentifier(std::string_view s);
bool IsObjectKeyword(std::string_view s);  // object, inherited, inline, end

}  // namespace vcl::streaming
