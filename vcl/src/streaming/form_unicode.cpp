/*
 * Converts between UTF-8, Latin-1 and UTF-16 for the form encodings. One encoder and one strict
 * decoder do the work for single characters, and the whole-string functions loop over them. The
 * decoder accepts only well-formed UTF-8, and the conversions that can fail return no value at all
 * instead of a partial or repaired string.
 */
#include "streaming/form_unicode.hpp"

namespace vcl::streaming {

// Does not check its argument: a surrogate or a value above 0x10FFFF would produce bytes that
// NextUtf8 refuses. U+00E9 shows the two-byte form: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Needs i to be inside s. On failure i and cp are left unchanged, which the lexer relies on when
// it falls back to taking the byte itself.
bool NextUtf8(std::string_view s, std::size_t& i, char32_t& cp) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        cp = b0;
        ++i;
        return true;
    }
    std::size_t len;
    char32_t value, min;
    // Lead bytes C0 and C1 could only begin overlong forms, and those above F4 only values past
    // 0x10FFFF, so they are refused at once, as are stray continuation bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF) { len = 2; value = b0 & 0x1F; min = 0x80; }
    else if (b0 >= 0xE0 && b0 <= 0xEF) { len = 3; value = b0 & 0x0F; min = 0x800; }
    else if (b0 >= 0xF0 && b0 <= 0xF4) { len = 4; value = b0 & 0x07; min = 0x10000; }
    else return false;
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (s.size() - i < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return false;
        value = value << 6 | (b & 0x3F);
    }
    // min catches the longer overlong forms: E0 80 AF decodes to 0x2F, below 0x800. Encoded
    // surrogates, such as ED A0 80 for 0xD800, are refused too.
    if (value < min || value > 0x10FFFF || IsHighSurrogate(value) || IsLowSurrogate(value))
        return false;
    cp = value;
    i += len;
    return true;
}

// An empty string is valid.
bool IsValidUtf8(std::string_view s) {
    char32_t cp;
    for (std::size_t i = 0; i < s.size();)
        if (!NextUtf8(s, i, cp)) return false;
    return true;
}

// Bytes from 0x80 up take two bytes in UTF-8, the others one; this gives the exact size before
// converting.
std::size_t Latin1Utf8Size(std::string_view bytes) {
    std::size_t n = bytes.size();
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) ++n;
    return n;
}

std::string Latin1ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(Latin1Utf8Size(bytes));
    // The cast matters where char is signed: byte E9 would otherwise widen to a huge code instead
    // of 0xE9.
    for (char c : bytes) AppendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

std::optional<std::string> Utf8ToLatin1(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char32_t cp;
    for (std::size_t i = 0; i < text.size();) {
        // Fails for malformed input and for well-formed characters that Latin-1 lacks: U+00FF
        // passes, U+0100 does not.
        if (!NextUtf8(text, i, cp) || cp > 0xFF) return std::nullopt;
        out += static_cast<char>(cp);
    }
    return out;
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough without regrowth, as no character needs more UTF-16 units than UTF-8 bytes.
    out.reserve(text.size());
    char32_t cp;
    for (std::size_t i = 0; i < text.size();) {
        if (!NextUtf8(text, i, cp)) return std::nullopt;
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // The 20 bits left after subtracting are split in halves: 0x1F600 becomes 0xF600,
            // giving 0xD83D and 0xDE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
    }
    return out;
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t u = units[i];
        if (IsHighSurrogate(u)) {
            // A high surrogate needs a low one right after it. The end is tested first, so the
            // next unit is read only when it exists.
            if (i + 1 == units.size() || !IsLowSurrogate(units[i + 1])) return std::nullopt;
            // The increment consumes the low half, so the loop does not meet it again and reject
            // it as unpaired.
            u = 0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (IsLowSurrogate(u)) {
            return std::nullopt;
        }
        AppendUtf8(out, u);
    }
    return out;
}

}  // namespace vcl::streaming
