// TBitmap: a DIB section with a canvas, loaded from and saved to .bmp files.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "graphics/bmp_codec.hpp"
#include "graphics/pixel_formats.hpp"
#include "util/atomic_file.hpp"
#include "util/bounded_read.hpp"
#include "vcl/Graphics.hpp"
#include "win32/gdi_bitmap.hpp"

namespace vcl {
namespace {

using graphics::DibFormat;
using graphics::Pixel;

// Keeps a bitmap as a size, a pixel format and a DIB section handle that may not exist yet:
// setting a size or format on a bitmap without pixels just records it, and Handle() makes white
// pixels when they are first needed. Changes to existing pixels build the new bitmap first and
// then pass it to ReplaceHandle, so a bitmap that cannot be created leaves the object as it was.
// Both loaders meet in LoadFromBytes, which decodes to 32-bit pixels; saving hands the DIB's own
// rows to the .bmp writer.
constexpr Pixel kWhite = 0xFFFFFF;

std::string SizeText(std::int64_t w, std::int64_t h) { return std::to_string(w) + " x " + std::to_string(h); }

// A new bitmap in the handle table, or EOutOfResources.
HBITMAP NewBitmapOrThrow(const DibFormat& format) {
    HBITMAP h = win32::NewBitmap(format);
    if (!h) throw EOutOfResources("Out of system resources: cannot create a bitmap of " +
                                  SizeText(format.width, format.height) + " pixels");
    return h;
}

// Copies the overlap of two bitmaps, top-left on top-left, through 32-bit pixels.
void CopyPixels(const win32::GdiBitmap& from, win32::GdiBitmap& to) {
    // From 100 x 50 to 60 x 80, w is 60 and h is 50: rows 50 to 79 of the target keep what they
    // held, which is why SetSize fills the new bitmap white before calling this.
    const int w = std::min(from.Width(), to.Width()), h = std::min(from.Height(), to.Height());
    // One row buffer serves the whole copy; passing through Pixel lets the two bitmaps differ in
    // depth and row order.
    std::vector<Pixel> row(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        from.ReadPixels(0, y, w, 1, row.data(), w * 4);
        to.WritePixels(0, y, w, 1, row.data(), w * 4);
    }
}

}  // namespace

// The bitmap's canvas: a memory DC with the bitmap selected, made on first use and dropped
// whenever the bitmap changes its handle.
class TBitmap::TBitmapCanvas final : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap* Bitmap) : bitmap_(Bitmap) {}
    // The DC has to go here: ~TCanvas does not free it, and by then a virtual call would no longer
    // reach this class's DestroyHandle.
    ~TBitmapCanvas() override { FreeHandle(); }
    // Drops the DC but keeps the canvas object, so pointers from Canvas() stay valid and the pen,
    // brush and font survive. The next TCanvas::Handle() call makes a DC for the new bitmap.
    void Detach() { FreeHandle(); }

protected:
    HDC CreateHandle() override {
        HDC dc = CreateCompatibleDC(nullptr);
        // Asking for the handle creates the pixels if there are none yet. An empty bitmap yields
        // null, and its DC then has no bitmap of ours selected.
        if (HBITMAP h = dc ? bitmap_->Handle() : nullptr) SelectObject(dc, h);
        return dc;
    }
    void DestroyHandle(HDC DC) override { DeleteDC(DC); }

private:
    // Not owned; the bitmap owns the canvas and deletes it in its destructor.
    TBitmap* bitmap_;
};

TClass TBitmap::StaticClass() {
    static const TMetaClass meta{"TBitmap", &TGraphic::StaticClass, "Graphics", nullptr};
    return &meta;
}

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
    // The canvas goes first because its DC may still have the bitmap selected.
    delete canvas_;
    if (handle_) win32::DeleteBitmap(handle_);
}

TCanvas* TBitmap::Canvas() {
    if (!canvas_) canvas_ = new TBitmapCanvas(this);
    return canvas_;
}

HBITMAP TBitmap::Handle() {
    // An empty bitmap gets no handle, so callers must expect null. If creation raises, handle_
    // stays null and a later call tries again.
    if (!handle_ && !Empty()) {
        HBITMAP h = NewBitmapOrThrow(
            graphics::DibFormatFor(pixelFormat_, width_, height_, graphics::ScreenPelsPerMeter()));
        win32::LookupBitmap(h)->Fill(kWhite);
        handle_ = h;
    }
    return handle_;
}

// Takes ownership of NewHandle, which may be null. The old handle is deleted here, so a caller
// must have finished reading from the old bitmap, and must hold no reference to it afterwards.
void TBitmap::ReplaceHandle(HBITMAP NewHandle, int AWidth, int AHeight, TPixelFormat Format) {
    if (canvas_) canvas_->Detach();  // its DC holds the old bitmap
    if (handle_) win32::DeleteBitmap(handle_);
    handle_ = NewHandle;
    width_ = AWidth;
    height_ = AHeight;
    pixelFormat_ = Format;
}

void TBitmap::SetSize(int AWidth, int AHeight) {
    // The product is taken in 64 bits: 65536 x 65536 is 4294967296, which would overflow an int.
    if (AWidth < 0 || AHeight < 0 || AWidth > graphics::kMaxSide || AHeight > graphics::kMaxSide ||
        std::int64_t(AWidth) * AHeight > graphics::kMaxPixels)
        throw EInvalidGraphic("Bitmap of " + SizeText(AWidth, AHeight) + " pixels is not possible: the limit is " +
                              SizeText(graphics::kMaxSide, graphics::kMaxSide) + " and " +
                              std::to_string(graphics::kMaxPixels) + " pixels");
    // An unchanged size keeps the handle, the pixels and the canvas's DC.
    if (AWidth == width_ && AHeight == height_) return;
    if (!handle_) {  // no pixels yet: they are made, white, when first needed
        width_ = AWidth;
        height_ = AHeight;
        return;
    }
    HBITMAP resized = nullptr;
    // With a zero side, resized stays null: ReplaceHandle then drops the pixels but still records
    // the new size and the old format.
    if (AWidth > 0 && AHeight > 0) {
        const win32::GdiBitmap& old = *win32::LookupBitmap(handle_);
        // Starting from the old format carries over its depth, masks, colour table and resolution;
        // the size and the row order are set anew.
        DibFormat format = old.Format();
        format.width = AWidth;
        format.height = AHeight;
        format.topDown = false;
        resized = NewBitmapOrThrow(format);
        win32::GdiBitmap& fresh = *win32::LookupBitmap(resized);
        fresh.Fill(kWhite);
        CopyPixels(old, fresh);
    }
    ReplaceHandle(resized, AWidth, AHeight, pixelFormat_);
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
    if (Value == pfCustom) throw EInvalidGraphic("Bitmap image is not valid: pfCustom cannot be chosen");
    if (Value == pixelFormat_) return;
    // Without pixels there is nothing to convert; Handle() will use the recorded format.
    if (!handle_) {
        pixelFormat_ = Value;
        return;
    }
    const win32::GdiBitmap& old = *win32::LookupBitmap(handle_);
    HBITMAP converted = NewBitmapOrThrow(graphics::DibFormatFor(Value, width_, height_, old.Format().xPelsPerMeter));
    // Both bitmaps have the same size, so the copy covers the whole target and no white fill is
    // needed first.
    CopyPixels(old, *win32::LookupBitmap(converted));
    ReplaceHandle(converted, width_, height_, Value);
}

void TBitmap::Assign(TPersistent* Source) {
    if (!Source) {
        // Assigning null empties the bitmap but keeps its pixel format.
        ReplaceHandle(nullptr, 0, 0, pixelFormat_);
        return;
    }
    auto* other = dynamic_cast<TBitmap*>(Source);
    if (!other) {
        TGraphic::Assign(Source);
        return;
    }
    if (other == this) return;
    HBITMAP copy = nullptr;
    // A source that has no pixels yet passes on just its size and format, and this bitmap makes
    // its own white pixels later.
    if (const win32::GdiBitmap* from = other->handle_ ? win32::LookupBitmap(other->handle_) : nullptr) {
        copy = NewBitmapOrThrow(from->Format());
        win32::GdiBitmap& to = *win32::LookupBitmap(copy);
        // The copy was created from the source's own format, row order included, so the bits can
        // be taken as one block without conversion.
        std::memcpy(to.Bits(), from->Bits(), static_cast<std::size_t>(graphics::DibImageBytes(from->Format())));
    }
    ReplaceHandle(copy, other->width_, other->height_, other->pixelFormat_);
}

void TBitmap::LoadFromStream(TStream& Stream) {
    LoadFromBytes(util::ReadBoundedStream(Stream, graphics::kMaxBmpFileBytes, "bitmap"));
}

void TBitmap::LoadFromFile(const AnsiString& FileName) {
    LoadFromBytes(util::ReadBoundedFile(FileName, graphics::kMaxBmpFileBytes, "bitmap"));
}

void TBitmap::LoadFromBytes(const std::string& data) {
    // Decoding raises on a bad file before this object is touched, so a failed load keeps the old
    // picture.
    const graphics::BmpImage image =
        graphics::DecodeBmp(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    TPixelFormat format = pfDevice;
    HBITMAP loaded = NewBitmapOrThrow(graphics::StorageFormatFor(image.format, format));
    const int w = image.format.width, h = image.format.height;
    win32::LookupBitmap(loaded)->WritePixels(0, 0, w, h, image.pixels.data(), w * 4);
    ReplaceHandle(loaded, w, h, format);
}

void TBitmap::SaveToStream(TStream& Stream) {
    if (Empty()) throw EInvalidGraphicOperation("Cannot save an empty bitmap");
    // Handle() rather than handle_: a bitmap that has a size but was not drawn on yet gets its
    // white pixels here and can be saved.
    const win32::GdiBitmap& bitmap = *win32::LookupBitmap(Handle());
    graphics::WriteDibAsBmp(bitmap.Format(), bitmap.Bits(), [&Stream](const std::uint8_t* data, std::size_t size) {
        Stream.WriteBuffer(data, static_cast<long>(size));
    });
}

void TBitmap::SaveToFile(const AnsiString& FileName) {
    // A descendant may write a stream of its own; TGraphic's path saves whatever SaveToStream writes.
    if (typeid(*this) != typeid(TBitmap)) {
        TGraphic::SaveToFile(FileName);
        return;
    }
    if (Empty()) throw EInvalidGraphicOperation("Cannot save an empty bitmap");
    const win32::GdiBitmap& bitmap = *win32::LookupBitmap(Handle());
    // The rows go from the DIB to the file as they are. The file is opened with the first piece,
    // so that a bitmap which cannot be written raises before the file system is touched.
    std::optional<util::AtomicFileWriter> file;
    graphics::WriteDibAsBmp(bitmap.Format(), bitmap.Bits(), [&](const std::uint8_t* data, std::size_t size) {
        if (!file) file.emplace(FileName);
        file->Write(data, size);
    });
    // WriteDibAsBmp either raises or calls back at least once, for the headers, so file holds a
    // writer here. An exception on the way skips the commit.
    file->Commit();
}

}  // namespace vcl
