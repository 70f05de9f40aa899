// The byte codes of the binary form encoding.
#pragma once

#include <cstdint>

namespace vcl::streaming {

enum ValueType : std::uint8_t {
    vaNull = 0, vaList = 1, vaInt8 = 2, vaInt16 = 3, vaInt32 = 4, vaExtended = 5, vaString = 6,
    vaIdent = 7, vaFalse = 8, vaTrue = 9, vaBinary = 10, vaSet = 11, vaLString = 12, vaNil = 13,
    vaCollection = 14, vaSingle = 15, vaCurrency = 16, vaDate = 17, vaWString = 18, vaInt64 = 19,
    vaUTF8String = 20
};

// An object may start with 0xF0 | flags. A class name is a short string, so its length byte
// would only collide with the prefix from 240 bytes on; the writer then emits the prefix too.
inline constexpr std::uint8_t kPrefixMark = 0xF0;
inline constexpr std::uint8_t kFlagInherited = 1;
inline constexpr std::uint8_t kFlagChildPosition = 2;  // an integer value follows the prefix
inline constexpr std::uint8_t kFlagInline = 4;

inline constexpr int kExtendedBytes = 10;

}  // namespace vcl::streaming
