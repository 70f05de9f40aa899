/*
 * Converts the numbers of a form between decimal text and their stored values. The floating types
 * share one parsing template, which yields no value for malformed or overflowing text. Formatting
 * uses the shortest text that reads back the same, except that Extended first tries a fixed
 * layout. Currency stays out of floating point altogether and is handled as an integer count of
 * 1/10 000.
 */
#include "streaming/form_numbers.hpp"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>

namespace vcl::streaming {

// The ten-byte copies and comparisons of Extended values depend on this layout.
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "Extended values are held in long double, which must be the x87 80-bit format");

namespace {

// The decimal point of a form file is always '.', whatever locale the application chose.
locale_t CLocale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

template <class T, class Convert>
std::optional<T> ParseDecimal(std::string_view text, Convert convert) {
    // strto* needs a terminating zero, which a string_view does not promise.
    const std::string s(text);
    char* end = nullptr;
    errno = 0;
    const T v = convert(s.c_str(), &end, CLocale());
    // Empty text needs its own test, since there end equals the end of the string although nothing
    // was converted.
    if (s.empty() || end != s.c_str() + s.size()) return std::nullopt;
    if (std::isinf(v)) return std::nullopt;  // overflow; the lexer never passes "inf"
    return v;
}

// The shortest text that reads back as v, made to look like a float (a '.' or an exponent).
template <class T>
std::string Shortest(T v) {
    char buf[128];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, r.ptr);
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
}

}  // namespace

std::optional<long double> ParseExtended(std::string_view text) {
    return ParseDecimal<long double>(text, strtold_l);
}
std::optional<float> ParseSingle(std::string_view text) {
    return ParseDecimal<float>(text, strtof_l);
}
std::optional<double> ParseDouble(std::string_view text) {
    return ParseDecimal<double>(text, strtod_l);
}

// Collects digits and a power of ten, then scales to 1/10 000, rounding halves away from zero.
// "1.23456" gives digits 123456 and exp10 -5, so scale is -1 and keep 5; 12345 is rounded up by
// the 6 to 12346.
std::optional<std::int64_t> ParseCurrency(std::string_view text) {
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    std::string digits;  // mantissa digits without leading zeros; value = digits * 10^exp10
    long exp10 = 0;
    bool seenPoint = false;
    for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'); ++i) {
        if (text[i] == '.') { seenPoint = true; continue; }
        // A leading zero is dropped, yet after the point it still lowers exp10: "0.05" becomes
        // digit 5 with exp10 -2, hence 500.
        if (!(digits.empty() && text[i] == '0')) digits += text[i];
        if (seenPoint) --exp10;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
        long e = 0;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
            if (e < 1000000) e = e * 10 + (text[i] - '0');  // far beyond any meaningful scale
        exp10 += expNegative ? -e : e;
    }
    if (i != text.size()) return std::nullopt;

    const long scale = exp10 + 4;  // to units of 1/10 000
    const long keep = static_cast<long>(digits.size()) + (scale < 0 ? scale : 0);
    if (keep < 0) return 0;  // below half a unit: even the first digit lies past the rounding place
    // Magnitudes up to 2^63 (the most negative amount) fit in 64 unsigned bits.
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    std::uint64_t magnitude = 0;
    // Tests before multiplying, so magnitude cannot pass limit or wrap.
    const auto push = [&](unsigned digit) {
        if (magnitude > (limit - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
        return true;
    };
    for (long k = 0; k < keep; ++k)
        if (!push(static_cast<unsigned>(digits[k] - '0'))) return std::nullopt;
    // Stopping at zero keeps "0e999999" from looping through its whole exponent.
    for (long k = 0; k < scale && magnitude != 0; ++k)
        if (!push(0)) return std::nullopt;
    if (keep < static_cast<long>(digits.size()) && digits[keep] >= '5') {
        if (magnitude == limit) return std::nullopt;
        ++magnitude;
    }
    // Negating as unsigned keeps 2^63 valid, where signed negation would overflow.
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

// Tells 0.0 from -0.0, which == would not, and skips the padding after the tenth byte.
bool SameExtendedBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

std::string FormatExtended(long double v) {
    // The fixed text is used only if it reads back bit for bit: 0.5 passes, but 1e-30 would print
    // as zero and goes to Shortest.
    if (std::fabs(v) < 1e19L) {
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 18);
        std::string fixed(buf, r.ptr);
        const auto back = ParseExtended(fixed);
        if (back && SameExtendedBits(*back, v)) return fixed;
    }
    return Shortest(v);
}

std::string FormatSingle(float v) { return Shortest(v); }
std::string FormatDouble(double v) { return Shortest(v); }

std::string FormatCurrency(std::int64_t scaled) {
    const bool negative = scaled < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    std::string fraction = std::to_string(magnitude % 10000);
    // Restores leading zeros: a scaled 5 becomes "0005" and prints as 0.0005. Trailing zeros then
    // go, down to one digit, so 125000 prints as 12.5 and 0 as 0.0.
    fraction.insert(0, 4 - fraction.size(), '0');
    while (fraction.size() > 1 && fraction.back() == '0') fraction.pop_back();
    return (negative ? "-" : "") + std::to_string(magnitude / 10000) + "." + fraction;
}

}  // namespace vcl::streaming
