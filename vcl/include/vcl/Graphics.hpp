// Graphics: colours, and (below) the canvas and bitmap classes.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "vcl/Classes.hpp"
#include "vcl/System.hpp"
#include "vcl/Windows.hpp"

#pragma GCC visibility push(default)  // the API: what VCL35 exports (docs/design.md)
namespace vcl {

// A colour is 0x00BBGGRR for an RGB value, or a system-colour code: the top bit set and the
// COLOR_xxx index in the low byte. ColorToRGB resolves a code; any other value comes back as is.
using TColor = std::int32_t;

constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);

constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clActiveCaption = clSystemColor | 2;
constexpr TColor clInactiveCaption = clSystemColor | 3;
constexpr TColor clMenu = clSystemColor | 4;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowFrame = clSystemColor | 6;
constexpr TColor clMenuText = clSystemColor | 7;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clCaptionText = clSystemColor | 9;
constexpr TColor clActiveBorder = clSystemColor | 10;
constexpr TColor clInactiveBorder = clSystemColor | 11;
constexpr TColor clAppWorkSpace = clSystemColor | 12;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clInactiveCaptionText = clSystemColor | 19;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor cl3DDkShadow = clSystemColor | 21;
constexpr TColor cl3DLight = clSystemColor | 22;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// Resolves a system-colour code through the classic system-colour table (clBtnFace is
// 0x00C0C0C0); returns any other value unchanged.
TColor ColorToRGB(TColor Color);

// The names the form files use for colours ("clBtnFace", ...), both ways. ColorToIdent returns
// false when the value has no name; IdentToColor false when the name is unknown.
bool ColorToIdent(TColor Color, AnsiString& Ident);
bool IdentToColor(const AnsiString& Ident, TColor& Color);


// ---- Rectangles ---------------------------------------------------------------------------------

// A rectangle as Win32 lays it out (it is a RECT: left, top, right, bottom; right and bottom lie
// just outside it).
struct TRect : RECT {
    constexpr TRect() : RECT{0, 0, 0, 0} {}
    constexpr TRect(LONG ALeft, LONG ATop, LONG ARight, LONG ABottom) : RECT{ALeft, ATop, ARight, ABottom} {}
    constexpr TRect(const RECT& R) : RECT(R) {}
    constexpr LONG Width() const { return right - left; }
    constexpr LONG Height() const { return bottom - top; }
    constexpr bool operator==(const TRect& R) const {
        return left == R.left && top == R.top && right == R.right && bottom == R.bottom;
    }
};

constexpr TRect Rect(int ALeft, int ATop, int ARight, int ABottom) { return TRect(ALeft, ATop, ARight, ABottom); }

// A point (a POINT: x, y).
struct TPoint : POINT {
    constexpr TPoint() : POINT{0, 0} {}
    constexpr TPoint(LONG AX, LONG AY) : POINT{AX, AY} {}
    constexpr TPoint(const POINT& P) : POINT(P) {}
    constexpr bool operator==(const TPoint& P) const { return x == P.x && y == P.y; }
};

constexpr TPoint Point(int AX, int AY) { return TPoint(AX, AY); }

// A width and a height (a SIZE: cx, cy).
struct TSize : SIZE {
    constexpr TSize() : SIZE{0, 0} {}
    constexpr TSize(LONG ACX, LONG ACY) : SIZE{ACX, ACY} {}
    constexpr bool operator==(const TSize& S) const { return cx == S.cx && cy == S.cy; }
};

// ---- Canvases -----------------------------------------------------------------------------------

// Pens, brushes and fonts tell whoever holds them about every change through OnChange (a canvas
// does not need to; a control's font does: its window is painted again and its children follow).
class TGraphicsObject : public TPersistent {
    VCL_DECLARE_CLASS(TGraphicsObject, TPersistent)

public:
    const TNotifyEvent& OnChange() const { return onChange_; }
    void SetOnChange(TNotifyEvent Value) { onChange_ = std::move(Value); }

protected:
    void Changed() {
        if (onChange_) onChange_(this);
    }

private:
    TNotifyEvent onChange_;
};

enum TBrushStyle { bsSolid, bsClear };

class TBrush : public TGraphicsObject {
    VCL_DECLARE_CLASS(TBrush, TGraphicsObject)

public:
    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    // bsClear: shapes are not filled, and text is drawn over what is there.
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle Value);
    void Assign(TPersistent* Source) override;

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

enum TPenStyle { psSolid, psClear };

class TPen : public TGraphicsObject {
    VCL_DECLARE_CLASS(TPen, TGraphicsObject)

public:
    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    int Width() const { return width_; }
    // At least 1.
    void SetWidth(int Value);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle Value);
    void Assign(TPersistent* Source) override;

private:
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
};

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = Set<TFontStyle, fsBold, fsStrikeOut>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = std::uint8_t;

constexpr TFontCharset ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, SHIFTJIS_CHARSET = 128,
                       HANGEUL_CHARSET = 129, GB2312_CHARSET = 134, CHINESEBIG5_CHARSET = 136,
                       OEM_CHARSET = 255;

extern const TTypeInfo TypeInfoTFontCharset;
extern const TTypeInfo TypeInfoTFontPitch;
extern const TTypeInfo TypeInfoTFontStyle;
extern const TTypeInfo TypeInfoTFontStyles;
extern const TTypeInfo TypeInfoTFont;

// A font as the framework describes one: a family Name, a Height in pixels (negative: the
// character height without internal leading, which is what forms store; positive: the cell
// height), or equivalently a Size in points at Screen->PixelsPerInch(), a Style, a Color and a
// Pitch. Charset is kept and streamed; text is Unicode (UTF-8) whatever it says. The family is
// found through fontconfig: "MS Sans Serif", the classic default, means the system's sans-serif,
// and a family the machine lacks falls back as fontconfig chooses (with Pitch fpFixed or
// fpVariable asked for when the family is missing).
class TFont : public TGraphicsObject {
    VCL_DECLARE_CLASS(TFont, TGraphicsObject)

public:
    TFont();

    const AnsiString& Name() const { return name_; }
    void SetName(const AnsiString& Value);
    int Height() const { return height_; }
    void SetHeight(int Value);
    // -Height * 72 / PixelsPerInch, rounded; setting it sets Height to -Size * PixelsPerInch / 72.
    int Size() const;
    void SetSize(int Value);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles Value);
    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch Value);
    TFontCharset Charset() const { return charset_; }
    void SetCharset(TFontCharset Value);

    // Copies another TFont; one change notification at the end.
    void Assign(TPersistent* Source) override;
    bool Equals(const TFont& Other) const;

private:
    AnsiString name_ = "MS Sans Serif";
    int height_ = -11;
    TFontStyles style_;
    TColor color_ = clWindowText;
    TFontPitch pitch_ = fpDefault;
    TFontCharset charset_ = DEFAULT_CHARSET;
};

// The resolution fonts are sized and drawn at: Screen->PixelsPerInch() (96 before there is a
// screen).
int FontPixelsPerInch();

class TCanvas;

// Canvas->Pixels[X][Y], read and assigned as a TColor.
class TCanvasPixels {
public:
    class Pixel {
    public:
        Pixel(TCanvas* Canvas, int X, int Y) : canvas_(Canvas), x_(X), y_(Y) {}
        operator TColor() const;
        Pixel& operator=(TColor Color);
        Pixel& operator=(const Pixel& Other) { return *this = static_cast<TColor>(Other); }

    private:
        TCanvas* canvas_;
        int x_, y_;
    };
    class Column {
    public:
        Column(TCanvas* Canvas, int X) : canvas_(Canvas), x_(X) {}
        Pixel operator[](int Y) const { return Pixel(canvas_, x_, Y); }

    private:
        TCanvas* canvas_;
        int x_;
    };
    explicit TCanvasPixels(TCanvas* Canvas) : canvas_(Canvas) {}
    Column operator[](int X) const { return Column(canvas_, X); }

private:
    TCanvas* canvas_;
};

// Draws on a device context. The DC is bound with SetHandle (the caller keeps it, e.g. a paint
// DC or a printer's) or made by the canvas itself on first use (a bitmap's canvas, a window's).
// Drawing goes through the Win32 calls of the DC: reads come from what the DC shows (a window DC:
// the window's last presented frame), writes are DIBs stretched onto it.
class TCanvas : public TPersistent {
    VCL_DECLARE_CLASS(TCanvas, TPersistent)

public:
    TCanvas();
    ~TCanvas() override;

    // The DC, made on demand; raises EInvalidOperation "Canvas does not allow drawing" when there
    // is none to be had. A DC that has died since (its window was destroyed) is replaced.
    HDC Handle();
    // Binds a DC that the caller owns (null unbinds); a DC the canvas made is given back first.
    void SetHandle(HDC Value);
    bool HandleAllocated() const { return handle_ != nullptr; }

    TBrush* Brush() const { return brush_; }
    TPen* Pen() const { return pen_; }
    TFont* Font() const { return font_; }
    // Copies Value into the canvas's font (the canvas keeps its own).
    void SetFont(TFont* Value) { font_->Assign(Value); }

    // Fills the rectangle with Brush's colour (nothing with bsClear).
    void FillRect(const TRect& Rect);
    // The pen's outline (its width inside the rectangle) around the brush's fill; as in Win32 the
    // right and bottom edges lie just outside.
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Rectangle(const TRect& Rect) { Rectangle(Rect.left, Rect.top, Rect.right, Rect.bottom); }
    // The pen position, and a line from it to (X, Y) in the pen's colour and width, the end
    // point itself not drawn (Win32's rule, so that lines join without overdrawing).
    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    TPoint PenPos() const { return penPos_; }
    void SetPenPos(const TPoint& Value) { penPos_ = Value; }

    // Text in Font, drawn by Pango with its top-left at (X, Y). With a solid brush the text's
    // cell (TextWidth x TextHeight) is filled with the brush's colour first; bsClear draws over
    // what is there. The pen position moves to the end of the text.
    void TextOut(int X, int Y, const AnsiString& Text);
    // As TextOut, clipped to Rect, which a solid brush fills first.
    void TextRect(const TRect& Rect, int X, int Y, const AnsiString& Text);
    // The text's logical size in Font: its advance width, and the line height.
    TSize TextExtent(const AnsiString& Text);
    int TextWidth(const AnsiString& Text) { return TextExtent(Text).cx; }
    int TextHeight(const AnsiString& Text) { return TextExtent(Text).cy; }
    // Copies Source of Canvas onto Dest of this canvas, stretching (nearest pixel) when the sizes
    // differ; a negative width or height mirrors.
    void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);

    // A pixel of what the DC shows (black outside its surface), and setting one.
    TColor GetPixel(int X, int Y);
    void SetPixel(int X, int Y, TColor Color);
    TCanvasPixels Pixels{this};

protected:
    // A DC of the canvas's own when none is bound (null: none); given back with DestroyHandle.
    virtual HDC CreateHandle() { return nullptr; }
    virtual void DestroyHandle(HDC DC) { (void)DC; }
    // Gives back a DC the canvas made and forgets the handle. A descendant that makes DCs calls
    // it from its destructor, while its DestroyHandle still exists.
    void FreeHandle();

private:
    HDC handle_ = nullptr;
    bool ownsHandle_ = false;
    TBrush* brush_;
    TPen* pen_;
    TFont* font_;
    TPoint penPos_;
};

inline TCanvasPixels::Pixel::operator TColor() const { return canvas_->GetPixel(x_, y_); }
inline TCanvasPixels::Pixel& TCanvasPixels::Pixel::operator=(TColor Color) {
    canvas_->SetPixel(x_, y_, Color);
    return *this;
}

// The canvas of a window: its DC comes from GetDC of the window that Window() names when the DC
// is needed, and goes back with ReleaseDC when the canvas is freed. Asking each time follows a
// control whose window is destroyed and created again. Its pixels are what the window shows.
class TWindowCanvas : public TCanvas {
    VCL_DECLARE_CLASS(TWindowCanvas, TCanvas)

public:
    explicit TWindowCanvas(std::function<HWND()> Window);
    explicit TWindowCanvas(HWND Window);
    ~TWindowCanvas() override;

protected:
    HDC CreateHandle() override;
    void DestroyHandle(HDC DC) override;

private:
    std::function<HWND()> window_;
    HWND dcWindow_ = nullptr;
};

// ---- Graphics and bitmaps -----------------------------------------------------------------------

class TGraphic : public TPersistent {
    VCL_DECLARE_CLASS(TGraphic, TPersistent)

public:
    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int Value) = 0;
    virtual void SetHeight(int Value) = 0;

    // Reads the graphic from the stream's position on; a failed read leaves it as it was.
    virtual void LoadFromStream(TStream& Stream) = 0;
    virtual void SaveToStream(TStream& Stream) = 0;
    // LoadFromFile raises the file stream's EFOpenError for a file that cannot be opened; a
    // graphic that knows its largest file refuses anything but a regular file within that cap.
    // SaveToFile replaces the file all at once (a temporary beside it, renamed over it): an
    // unwritable path raises EFCreateError and a failed write EWriteError, each naming the file
    // and the system's reason, and any existing file is left intact.
    virtual void LoadFromFile(const AnsiString& FileName);
    virtual void SaveToFile(const AnsiString& FileName);
};

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

// A bitmap: a DIB section (Handle) holding the pixels, with a canvas that draws on it.
//
// A new bitmap is pfDevice: the screen's format, 32 bits per pixel, and it saves as a 32-bit
// file; pf24bit saves as 24 bits, pf15bit/pf16bit as 16 (5-5-5, 5-6-5), the palette formats
// with their colour table (1 bit: black and white; 4 bits: the sixteen standard colours; 8 bits:
// those, a 6 x 6 x 6 cube and greys). A loaded file keeps its depth and colour table; a 32-bit
// file becomes pf32bit, 16-bit masks other than 5-5-5 and 5-6-5 pfCustom.
//
// Width and Height are limited to 32768 each and 2^28 pixels in all; new pixels are white, and
// resizing keeps the top-left pixels that still fit. Handle is made on first use, and is null
// while the bitmap is empty. Each change of size, format or content through loading makes a new
// handle; the old one is freed (so is everything at destruction).
class TBitmap : public TGraphic {
    VCL_DECLARE_CLASS(TBitmap, TGraphic)

public:
    TBitmap();
    ~TBitmap() override;

    TCanvas* Canvas();
    HBITMAP Handle();
    bool HandleAllocated() const { return handle_ != nullptr; }

    bool Empty() const override { return width_ == 0 || height_ == 0; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetWidth(int Value) override { SetSize(Value, height_); }
    void SetHeight(int Value) override { SetSize(width_, Value); }
    // Raises EInvalidGraphic for a negative or too large size; the bitmap is left as it was.
    void SetSize(int AWidth, int AHeight);

    TPixelFormat PixelFormat() const { return pixelFormat_; }
    // Converts the pixels to the format (a palette format takes the nearest colours of its
    // table). pfCustom cannot be chosen: EInvalidGraphic.
    void SetPixelFormat(TPixelFormat Value);

    // Copies another TBitmap (null: becomes empty); other sources raise EConvertError.
    void Assign(TPersistent* Source) override;

    // Reads a .bmp file: EInvalidGraphic "Bitmap image is not valid: <reason>" for a malformed,
    // truncated or oversized one, and the bitmap is left as it was.
    void LoadFromStream(TStream& Stream) override;
    // A regular file of at most 1025 MiB (the largest image the decoder takes, and its headers);
    // a device, a FIFO or a larger file raises EFOpenError naming the cap before a byte is read.
    void LoadFromFile(const AnsiString& FileName) override;
    // Writes a .bmp file (BITMAPFILEHEADER, BITMAPINFOHEADER, colour table, bottom-up rows);
    // EInvalidGraphicOperation for an empty bitmap.
    void SaveToStream(TStream& Stream) override;
    // As TGraphic's, with the rows written to the file straight from the DIB.
    void SaveToFile(const AnsiString& FileName) override;

private:
    class TBitmapCanvas;
    void LoadFromBytes(const std::string& Data);  // a whole .bmp file
    void ReplaceHandle(HBITMAP NewHandle, int AWidth, int AHeight, TPixelFormat Format);

    int width_ = 0, height_ = 0;
    TPixelFormat pixelFormat_ = pfDevice;
    HBITMAP handle_ = nullptr;
    TBitmapCanvas* canvas_ = nullptr;
};

// ---- DIBs ---------------------------------------------------------------------------------------

// The byte sizes of the device-independent copy GetDIB makes of a bitmap: the header with its
// colour table (or its three masks), and the pixels. Raises EInvalidGraphic for a handle that is
// not a live bitmap.
void GetDIBSizes(HBITMAP Bitmap, unsigned int& InfoHeaderSize, unsigned int& ImageSize);
// Fills BitmapInfo (InfoHeaderSize bytes: a BITMAPINFOHEADER, then the colour table of a palette
// format or the masks of a BI_BITFIELDS one) and Bits (ImageSize bytes: rows bottom-up, padded to
// 4 bytes) with a copy of the bitmap in its own format: 32-bit BI_RGB for pfDevice and pf32bit,
// 24-bit for pf24bit, and so on. Palette is not consulted (the copy carries the bitmap's own
// colour table). False for a handle that is not a live bitmap.
bool GetDIB(HBITMAP Bitmap, HPALETTE Palette, void* BitmapInfo, void* Bits);

}  // namespace vcl
#pragma GCC visibility pop
