// Numbers in the text encoding: parsing and formatting that do not depend on the process locale
// and that give back exactly the value they were handed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vcl::streaming {

// `text` is a decimal number as the lexer accepted it (sign, digits, optional fraction and
// exponent, no suffix). Null when the magnitude overflows the type; an underflow gives the
// nearest value (zero or subnormal), as a correctly rounded conversion does.
std::optional<long double> ParseExtended(std::string_view text);
std::optional<float> ParseSingle(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// Exact: the decimal rounded half away from zero to 4 places, times 10 000. Null on overflow.
std::optional<std::int64_t> ParseCurrency(std::string_view text);

// Finite values only. Extended is written in fixed notation with 18 decimals, as form files
// carry it, unless that would lose bits (very small or large magnitudes): then the shortest
// form that reads back exactly. The others are written in their shortest exact form.
std::string FormatExtended(long double v);
std::string FormatSingle(float v);
std::string FormatDouble(double v);
std::string FormatCurrency(std::int64_t scaled);

// The 10 bytes of the x87 extended format, which is what long double holds on this target.
bool SameExtendedBits(long double a, long double b);

}  // namespace vcl::streaming
