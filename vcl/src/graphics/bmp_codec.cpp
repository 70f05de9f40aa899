// .bmp files: the file header around a DIB.
#include "graphics/bmp_codec.hpp"

#include "dib/dib_pixels.hpp"
#include "dib/little_endian.hpp"

namespace vcl::graphics {

// Turns .bmp bytes into a format with 32-bit pixels, and back. Decoding checks the file header,
// the DIB header, the pixel offset and the amount of pixel data, in that order, before it
// allocates and unpacks. Both writers first reduce the source format with WritableFormat and build
// the same headers with FileHeaders; EncodeBmp then packs 32-bit pixels into one buffer, while
// WriteDibAsBmp passes on rows that are already packed.
BmpImage DecodeBmp(const std::uint8_t* data, std::size_t size) {
    if (size < kFileHeaderSize) ThrowInvalidBitmap("truncated file header");
    if (data[0] != 'B' || data[1] != 'M') ThrowInvalidBitmap("no 'BM' signature");
    // The 32-bit field at byte 10 of the file header gives the distance from the start of the file
    // to the pixels.
    const std::uint32_t pixelOffset = GetU32(data + 10);
    ParsedDibHeader header = ParseDibHeader(data + kFileHeaderSize, size - kFileHeaderSize);
    const std::size_t headersEnd = kFileHeaderSize + header.bytes;
    // Some writers leave the offset at zero; their pixels follow the headers.
    const std::size_t offset = pixelOffset ? pixelOffset : headersEnd;
    if (offset < headersEnd)
        ThrowInvalidBitmap("pixel data offset " + std::to_string(offset) + " lies inside the headers");
    const std::uint64_t needed = DibImageBytes(header.format);
    // The offset is compared first because size - offset is unsigned: with 100 bytes and an offset
    // of 120 it would wrap to a huge number and pass the second test.
    if (offset > size || size - offset < needed)
        ThrowInvalidBitmap("truncated pixel data (" + std::to_string(needed) + " bytes needed, " +
                           std::to_string(offset > size ? 0 : size - offset) + " present)");

    BmpImage image;
    image.format = std::move(header.format);
    image.pixels.resize(static_cast<std::size_t>(image.format.width) *
                        static_cast<std::size_t>(image.format.height));
    // The check on needed guarantees that the source rows are complete; the buffer was sized for
    // them just above.
    UnpackDibPixels(image.format, data + offset, image.pixels.data());
    return image;
}

namespace {

// The format as it will be written: bottom-up, a compression that a 40-byte header can state.
DibFormat WritableFormat(const DibFormat& source) {
    DibFormat format = source;
    // The result no longer tells the row order of the source's bits; whoever copies rows must ask
    // the source format.
    format.topDown = false;
    switch (format.bitCount) {
    case 1:
    case 4:
    case 8:
        format.compression = kBiRgb;
        // The limit follows the depth: 4 bits can index 1 << 4 = 16 entries, so a table of 17 is
        // refused, as is an empty one.
        if (format.colorTable.empty() || format.colorTable.size() > (1u << format.bitCount))
            ThrowInvalidBitmap("a " + std::to_string(format.bitCount) +
                               "-bit image needs a colour table of 1 to " +
                               std::to_string(1u << format.bitCount) + " entries");
        break;
    case 16:
    case 32:
        // Under BI_BITFIELDS the source's own masks are kept and written. Otherwise the masks are
        // reset, so that they agree with what BI_RGB implies.
        if (format.compression != kBiBitfields) {
            format.compression = kBiRgb;
            SetDefaultMasks(format);
        }
        format.alphaMask = 0;  // a 40-byte header has no place for it
        break;
    case 24:
        format.compression = kBiRgb;
        break;
    default:
        ThrowInvalidBitmap("cannot write " + std::to_string(format.bitCount) + " bits per pixel");
    }
    // Refused here, before any header is built, so that WriteDibAsBmp raises before its first
    // piece.
    if (format.width <= 0 || format.height <= 0 ||
        std::int64_t(format.width) * format.height > kMaxPixels)
        ThrowInvalidBitmap("cannot write an image of " + std::to_string(format.width) + " x " +
                           std::to_string(format.height) + " pixels");
    return format;
}

// The BITMAPFILEHEADER and the DIB header (with masks or colour table) of a file whose rows
// follow them directly.
std::vector<std::uint8_t> FileHeaders(const DibFormat& format) {
    // Without masks or a colour table the pixels start at byte 14 + 40 = 54.
    const std::size_t pixelOffset = kFileHeaderSize + InfoHeaderBytes(format);
    std::vector<std::uint8_t> headers(pixelOffset);
    headers[0] = 'B';
    headers[1] = 'M';
    // The file header states the size of the whole file, headers included.
    PutU32(headers.data() + 2, static_cast<std::uint32_t>(pixelOffset + DibImageBytes(format)));
    PutU32(headers.data() + 6, 0);
    PutU32(headers.data() + 10, static_cast<std::uint32_t>(pixelOffset));
    WriteInfoHeader(format, headers.data() + kFileHeaderSize);
    return headers;
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const DibFormat& source, const Pixel* pixels) {
    const DibFormat format = WritableFormat(source);
    std::vector<std::uint8_t> file = FileHeaders(format);
    const std::size_t offset = file.size();
    file.resize(offset + static_cast<std::size_t>(DibImageBytes(format)));
    PackDibPixels(format, pixels, file.data() + offset);
    return file;
}

void WriteDibAsBmp(const DibFormat& source, const std::uint8_t* bits, const BmpPieceWriter& write) {
    const DibFormat format = WritableFormat(source);
    const std::vector<std::uint8_t> headers = FileHeaders(format);
    write(headers.data(), headers.size());
    // Rows are padded to 4 bytes: at 24 bits, 3 pixels take 9 bytes and occupy 12.
    const std::size_t rowBytes = DibRowBytes(format.width, format.bitCount);
    // The test is on source, since WritableFormat has cleared topDown in format.
    if (!source.topDown) {  // already the file's row order
        write(bits, rowBytes * static_cast<std::size_t>(format.height));
        return;
    }
    // The last row in memory is the bottom one and goes first: a height of 3 writes rows 2, 1, 0.
    for (int y = format.height - 1; y >= 0; --y) write(bits + rowBytes * static_cast<std::size_t>(y), rowBytes);
}

}  // namespace vcl::graphics
