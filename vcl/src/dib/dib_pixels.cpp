// Row conversions between DIB layouts and Pixels.
#include "dib/dib_pixels.hpp"

#include <cstring>

#include "util/channel_mask.hpp"
#include "util/opaque_pixels.hpp"

namespace vcl::graphics {
namespace {

// The four channels of a 16- or 32-bit format.
struct Channels {
    util::ChannelMask r, g, b, a;
    explicit Channels(const DibFormat& f)
        : r(f.redMask), g(f.greenMask), b(f.blueMask), a(f.alphaMask) {}
    // Puts each channel in its own byte of the Pixel. Without an alpha mask the top byte is
    // expected to be 0, as for the other opaque formats.
    Pixel Expand(std::uint32_t word) const {
        return a.Expand(word) << 24 | r.Expand(word) << 16 | g.Expand(word) << 8 | b.Expand(word);
    }
    // The top byte needs no & 0xFF because the unsigned shift by 24 already leaves just eight
    // bits.
    std::uint32_t Reduce(Pixel p) const {
        return r.Reduce(p >> 16 & 0xFF) | g.Reduce(p >> 8 & 0xFF) | b.Reduce(p & 0xFF) |
               a.Reduce(p >> 24);
    }
};

// Remembers the last colour looked up, since neighbouring pixels are mostly the same.
class NearestIndexCache {
public:
    // Keeps a reference, so the table must outlive the cache and must not change while it is used,
    // or a remembered index goes stale.
    explicit NearestIndexCache(const std::vector<Pixel>& table) : table_(table) {}
    int operator()(Pixel p) {
        // Alpha plays no part in the match, so pixels that differ only there share one cached
        // result.
        p &= 0x00FFFFFF;
        // last_ starts as 0, which is also black. Without valid_, a first black pixel would return
        // index 0 with no search.
        if (!valid_ || p != last_) {
            last_ = p;
            index_ = NearestColorIndex(table_, p);
            valid_ = true;
        }
        return index_;
    }

private:
    const std::vector<Pixel>& table_;
    Pixel last_ = 0;
    int index_ = 0;
    bool valid_ = false;
};

// Where pixel x of a row of 1-, 4- or 8-bit colour indices lies: the byte, the shift of its bits
// within it (the leftmost pixel in the high bits), and the mask of an index once shifted down.
struct PackedIndex {
    std::size_t byte;
    unsigned shift;
    unsigned mask;
    // Works only for depths of 1, 4 and 8; a deeper one would make 8 / bitCount zero. At 4 bits,
    // pixel 5 lies in byte 2 with shift 8 - 4 * 2 = 0. At 1 bit, pixel 10 lies in byte 1 with
    // shift 8 - 3 = 5.
    PackedIndex(int x, int bitCount)
        : byte(static_cast<std::size_t>(x / (8 / bitCount))),
          shift(static_cast<unsigned>(8 - bitCount * (x % (8 / bitCount) + 1))),
          mask((1u << bitCount) - 1) {}
};

// Converts spans of rows of one format; the channel layout and the palette cache live for a
// whole image.
class RowConverter {
public:
    // The format is held by reference, and so is its colour table inside nearest_, so both must
    // outlive the converter.
    explicit RowConverter(const DibFormat& f)
        : f_(f), channels_(f), plain32_(IsPlainRgb32(f)), nearest_(f.colorTable) {}

    // row points at the start of the whole row, while dst receives pixel x0 first.
    void Unpack(const std::uint8_t* row, int x0, int count, Pixel* dst) const {
        if (count <= 0) return;
        // A table may be shorter than the depth allows, so every index is checked: with 10 colours
        // at 4 bits, indices 10 to 15 give black.
        const std::size_t tableSize = f_.colorTable.size();
        const int end = x0 + count;
        switch (f_.bitCount) {
        case 1:
        case 4:
        case 8:
            for (int x = x0; x < end; ++x) {
                const PackedIndex at(x, f_.bitCount);
                const unsigned index = row[at.byte] >> at.shift & at.mask;
                *dst++ = index < tableSize ? f_.colorTable[index] : 0;
            }
            break;
        case 16:
            // The low byte comes first: bytes 00 7C form 0x7C00, which is pure red under the
            // default 5-5-5 masks.
            for (int x = x0; x < end; ++x)
                *dst++ = channels_.Expand(static_cast<std::uint32_t>(row[2 * x] | row[2 * x + 1] << 8));
            break;
        case 24:
            for (int x = x0; x < end; ++x) {
                const std::uint8_t* s = row + 3 * x;
                *dst++ = static_cast<Pixel>(s[0]) | static_cast<Pixel>(s[1]) << 8 |
                         static_cast<Pixel>(s[2]) << 16;
            }
            break;
        case 32:
            if (plain32_) {
                util::CopyOpaquePixels(row + 4 * static_cast<std::size_t>(x0), dst, static_cast<std::size_t>(count));
                break;
            }
            for (int x = x0; x < end; ++x) {
                const std::uint8_t* s = row + 4 * x;
                // Each byte is widened to unsigned before its shift; as a plain int, a top byte of
                // 0x80 or more would run into the sign bit.
                std::uint32_t word = static_cast<std::uint32_t>(s[0]) | static_cast<std::uint32_t>(s[1]) << 8 |
                                     static_cast<std::uint32_t>(s[2]) << 16 |
                                     static_cast<std::uint32_t>(s[3]) << 24;
                *dst++ = channels_.Expand(word);
            }
            break;
        }
    }

    // Writes only the pixels of the span; the rest of the row keeps its bytes.
    void Pack(const Pixel* src, int x0, int count, std::uint8_t* row) {
        if (count <= 0) return;
        const int end = x0 + count;
        switch (f_.bitCount) {
        case 1:
        case 4:
        case 8:
            for (int x = x0; x < end; ++x) {
                const PackedIndex at(x, f_.bitCount);
                std::uint8_t& b = row[at.byte];
                // Clears the pixel's own bits, then sets the new index. Writing index 3 to pixel 1
                // of a 4-bit byte 0xA7 gives 0xA0 | 3 = 0xA3. The table must have no more entries
                // than the depth can index, or the index would spill into a neighbour.
                b = static_cast<std::uint8_t>((b & ~(at.mask << at.shift)) |
                                              static_cast<unsigned>(nearest_(*src++)) << at.shift);
            }
            break;
        case 16:
            for (int x = x0; x < end; ++x) {
                std::uint32_t word = channels_.Reduce(*src++);
                row[2 * x] = static_cast<std::uint8_t>(word);
                row[2 * x + 1] = static_cast<std::uint8_t>(word >> 8);
            }
            break;
        case 24:
            for (int x = x0; x < end; ++x, ++src) {
                row[3 * x] = static_cast<std::uint8_t>(*src);
                row[3 * x + 1] = static_cast<std::uint8_t>(*src >> 8);
                row[3 * x + 2] = static_cast<std::uint8_t>(*src >> 16);
            }
            break;
        case 32:
            // A plain 32-bit row keeps its fourth byte zero: readers take a non-zero one for alpha.
            if (plain32_) {
                util::CopyOpaquePixels(src, row + 4 * static_cast<std::size_t>(x0), static_cast<std::size_t>(count));
                break;
            }
            for (int x = x0; x < end; ++x) {
                std::uint32_t word = channels_.Reduce(*src++);
                // Byte-by-byte writing fixes the order as low byte first, whatever the machine's
                // own order.
                for (int i = 0; i < 4; ++i) row[4 * x + i] = static_cast<std::uint8_t>(word >> (8 * i));
            }
            break;
        }
    }

    void PackWholeRow(const Pixel* src, std::uint8_t* row) {
        // Padding and the bits of partly used bytes are zero; a 32-bit row has neither.
        if (f_.bitCount != 32) std::memset(row, 0, DibRowBytes(f_.width, f_.bitCount));
        // Runs after the clearing, because Pack leaves padding and unused bits as it finds them.
        Pack(src, 0, f_.width, row);
    }

private:
    const DibFormat& f_;
    Channels channels_;
    bool plain32_;
    NearestIndexCache nearest_;
};

}  // namespace

// Builds a converter for this one row. For a whole image, UnpackDibPixels sets up the channels
// just once.
void UnpackDibRow(const DibFormat& format, const std::uint8_t* row, Pixel* out) {
    RowConverter(format).Unpack(row, 0, format.width, out);
}

void PackDibRow(const DibFormat& format, const Pixel* in, std::uint8_t* row) {
    RowConverter(format).PackWholeRow(in, row);
}

// The span is not checked against the width: x and x + count must stay within the row. out[0]
// receives pixel x.
void UnpackDibSpan(const DibFormat& format, const std::uint8_t* row, int x, int count, Pixel* out) {
    RowConverter(format).Unpack(row, x, count, out);
}

// in[0] is the colour for pixel x. The palette cache starts empty on each call.
void PackDibSpan(const DibFormat& format, const Pixel* in, int x, int count, std::uint8_t* row) {
    RowConverter(format).Pack(in, x, count, row);
}

void UnpackDibPixels(const DibFormat& f, const std::uint8_t* bits, Pixel* out) {
    const std::size_t rowBytes = DibRowBytes(f.width, f.bitCount);
    const RowConverter converter(f);
    // Pixels run from the top down, so a bottom-up image is read from its last stored row: with
    // height 3, y = 0 reads row 2.
    for (int y = 0; y < f.height; ++y)
        converter.Unpack(bits + rowBytes * static_cast<std::size_t>(f.topDown ? y : f.height - 1 - y), 0,
                         f.width, out + static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width));
}

void PackDibPixels(const DibFormat& f, const Pixel* in, std::uint8_t* bits) {
    const std::size_t rowBytes = DibRowBytes(f.width, f.bitCount);
    // One converter serves all rows, so a colour found at the end of one row is still remembered
    // at the start of the next.
    RowConverter converter(f);
    for (int y = 0; y < f.height; ++y)
        converter.PackWholeRow(in + static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width),
                       bits + rowBytes * static_cast<std::size_t>(f.topDown ? y : f.height - 1 - y));
}

bool IsPlainRgb32(const DibFormat& f) {
    return f.bitCount == 32 && f.redMask == 0xFF0000 && f.greenMask == 0xFF00 && f.blueMask == 0xFF &&
           f.alphaMask == 0;
}

// Heights and row order are not compared, so the caller has to pair up the rows. Indexed formats
// are refused even at equal depth, since the same index may mean different colours in two tables.
bool RowsCopyAsIs(const DibFormat& from, const DibFormat& to) {
    if (from.width != to.width || from.bitCount != to.bitCount) return false;
    // Masks don't matter at 24 bits, because Unpack and Pack use fixed byte positions there.
    return from.bitCount == 24 || (IsPlainRgb32(from) && IsPlainRgb32(to));
}

// Call it only for formats RowsCopyAsIs accepts: any depth other than 32 is handled as 24.
void CopyDibRow(const DibFormat& format, const std::uint8_t* from, std::uint8_t* to) {
    const std::size_t width = static_cast<std::size_t>(format.width);
    if (format.bitCount == 32) {
        util::CopyOpaquePixels(from, to, width);
        return;
    }
    std::memcpy(to, from, 3 * width);
    // A row of 3 pixels has 9 colour bytes in 12, so the last 3 are zeroed.
    std::memset(to + 3 * width, 0, DibRowBytes(format.width, 24) - 3 * width);
}

// An empty table also returns 0, which is then no valid index.
int NearestColorIndex(const std::vector<Pixel>& table, Pixel p) {
    int best = 0;
    // A negative distance marks that no entry has been compared yet. Real ones run from 0 to 3 *
    // 255 * 255 = 195075, which fits a 32-bit long.
    long bestDistance = -1;
    for (std::size_t i = 0; i < table.size(); ++i) {
        long dr = long(table[i] >> 16 & 0xFF) - long(p >> 16 & 0xFF);
        long dg = long(table[i] >> 8 & 0xFF) - long(p >> 8 & 0xFF);
        long db = long(table[i] & 0xFF) - long(p & 0xFF);
        long d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the earliest entry on a tie.
        if (bestDistance < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
            // Nothing can be closer than an exact match, and an equal one later would lose the
            // tie.
            if (d == 0) break;
        }
    }
    return best;
}

}  // namespace vcl::graphics
