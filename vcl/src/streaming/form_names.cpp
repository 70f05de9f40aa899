/*
 * Decides which strings can stand as names: IsName scans by character position, and IsIdentifier
 * joins its dotted form with a keyword test that ignores ASCII case through SameText.
 */
#include "streaming/form_names.hpp"

namespace vcl::streaming {

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

bool IsName(std::string_view s, bool dotted) {
    if (s.empty() || s.size() > kMaxNameBytes) return false;
    // True where a part must begin. `.A`, `A..B` and `A.1` fail at the offending character, while
    // `A.` fails after the loop because the flag is still set.
    bool partStart = true;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '.' && dotted && !partStart) {
            partStart = true;
        } else if (partStart ? IsNameStart(c) : IsNameChar(c)) {
            partStart = false;
        } else {
            return false;
        }
    }
    return !partStart;
}

bool IsObjectKeyword(std::string_view s) {
    return SameText(s, "object") || SameText(s, "inherited") || SameText(s, "inline") ||
           SameText(s, "end");
}

bool IsIdentifier(std::string_view s) { return IsName(s, true) && !IsObjectKeyword(s); }

}  // namespace vcl::streaming
