// A view of device-independent bitmap pixels as a print page receives them: uncompressed 24- or
// 32-bit rows (bytes B, G, R[, unused]) padded to 4 bytes, stored bottom-up or top-down.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vcl::print {

struct DibView {
    int width = 0;
    int height = 0;          // rows, always positive; the order is given by topDown
    bool topDown = false;
    int bitCount = 24;       // 24 or 32
    const std::uint8_t* bits = nullptr;

    std::size_t Stride() const {
        return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32 * 4;
    }
    // The row that shows `visibleRow` pixels from the top of the picture.
    const std::uint8_t* Row(int visibleRow) const {
        int stored = topDown ? visibleRow : height - 1 - visibleRow;
        return bits + static_cast<std::size_t>(stored) * Stride();
    }
    bool Valid() const {
        return bits && width > 0 && height > 0 && (bitCount == 24 || bitCount == 32);
    }
};

}  // namespace vcl::print
