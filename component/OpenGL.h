// OpenGL.h - the unit OpenGL: TOpenGL, a panel whose window carries an OpenGL drawing surface.
//
// Put a TOpenGL on a form and draw from two events: OnGLInit runs when the control's rendering
// context has just been created (once per window creation), OnGLPaint on every paint after the
// surface has been cleared. The published properties choose the pixel format; the control applies
// it when its window is created, keeps the clear colour and its Color property in step, swaps
// buffers, and can capture, save and print its picture.
#pragma once

#include <vcl/Classes.hpp>
#include <vcl/Controls.hpp>
#include <vcl/ExtCtrls.hpp>
#include <vcl/Graphics.hpp>
#include <vcl/Messages.hpp>
#include <vcl/Windows.hpp>

namespace vcl {
class TBitmap;
}

namespace Opengl {

using namespace vcl;

enum TGLPixelType : unsigned char { pt_TYPE_RGBA, pt_TYPE_COLORINDEX };

enum TGLPrintScale : unsigned char { ps_NONE, ps_PROPORTIONAL, ps_PRINT_TO_FIT };

enum TGLFlag : unsigned char {
    f_DOUBLEBUFFER, f_DRAW_TO_BITMAP, f_DRAW_TO_WINDOW, f_GENERIC_ACCELERATED, f_GENERIC_FORMAT,
    f_NEED_PALETTE, f_NEED_SYSTEM_PALETTE, f_SUPPORT_GDI, f_SUPPORT_OPENGL, f_STEREO, f_SWAP_COPY,
    f_SWAP_EXCHANGE, f_SWAP_LAYER_BUFFERS
};

typedef Set<TGLFlag, f_DOUBLEBUFFER, f_SWAP_LAYER_BUFFERS> TGLFlags;

extern const TTypeInfo TypeInfoTGLPixelType;
extern const TTypeInfo TypeInfoTGLPrintScale;
extern const TTypeInfo TypeInfoTGLFlag;
extern const TTypeInfo TypeInfoTGLFlags;

class TOpenGL : public TCustomPanel {
    VCL_DECLARE_CLASS(TOpenGL, TCustomPanel)

private:
    HDC FDC;
    HGLRC FGLRC;
    bool FColorUsedForBackground;
    short FGLColorBits;
    short FGLDepthBits;
    TGLFlags FGLFlags;
    TGLPixelType FGLPixelType;
    int FPixelsPerInch;
    TGLPrintScale FPrintScale;
    bool FPixelFormatChanged;
    unsigned int FPFDFlags;
    BYTE FPFDPixelType;
    HPALETTE FPalette;
    TColor FLastControlColor;
    TColor FLastGLColor;
    TNotifyEvent FOnGLPaint;
    TNotifyEvent FOnGLInit;

    int GetPixelsPerInch() const;

    void ConvertFlags();
    void ConvertPixelType();
    void SetControlPixelFormat();
    void CreateGLContext();

    bool PrintedSize(int SrcW, int SrcH, int PageWidth, int PageHeight, int DCPixelsX, int DCPixelsY,
                     int& DestW, int& DestH) const;

    void WMCreate(TWMCreate& Message);
    void WMDestroy(TWMNoParams& Message);

protected:
    void CreateWnd() override;
    void Paint() override;
    void Resize() override;
    HPALETTE GetPalette() override;

    BEGIN_MESSAGE_MAP
        VCL_MESSAGE_HANDLER(WM_CREATE, TWMCreate, WMCreate)
        VCL_MESSAGE_HANDLER(WM_DESTROY, TWMNoParams, WMDestroy)
    END_MESSAGE_MAP(TCustomPanel)

public:
    explicit TOpenGL(TComponent* AOwner);
    ~TOpenGL() override;

    // The control's current picture: a new bitmap of Width x Height that the caller owns, or null
    // when it could not be taken.
    TBitmap* GetOpenGLBmp();
    // Writes the current picture to a bitmap file.
    void SaveToFile(const AnsiString& FileName);
    // Prints the current picture on one page of the selected printer, scaled by PrintScale.
    void Print();

    // Published properties, the framework's way: read X(), write SetX(Value); events too
    // (OnGLPaint() reads the handler, SetOnGLPaint(h) sets it). Form files reach the same
    // accessors through the type information.
    bool ColorUsedForBackground() const { return FColorUsedForBackground; }
    void SetColorUsedForBackground(bool Value);
    short GLColorBits() const { return FGLColorBits; }
    void SetGLColorBits(short Value);
    short GLDepthBits() const { return FGLDepthBits; }
    void SetGLDepthBits(short Value);
    TGLFlags GLFlags() const { return FGLFlags; }
    void SetGLFlags(TGLFlags Value);
    TGLPixelType GLPixelType() const { return FGLPixelType; }
    void SetGLPixelType(TGLPixelType Value);
    // The stored value, or the screen's resolution while it is 0.
    int PixelsPerInch() const { return GetPixelsPerInch(); }
    void SetPixelsPerInch(int Value);
    TGLPrintScale PrintScale() const { return FPrintScale; }
    void SetPrintScale(TGLPrintScale Value);
    const TNotifyEvent& OnGLPaint() const { return FOnGLPaint; }
    void SetOnGLPaint(TNotifyEvent Value) { FOnGLPaint = std::move(Value); }
    const TNotifyEvent& OnGLInit() const { return FOnGLInit; }
    void SetOnGLInit(TNotifyEvent Value) { FOnGLInit = std::move(Value); }
};

// Puts TOpenGL on the designer's palette page "Ombrix". The designer calls it when it loads the
// package; applications never need it.
void Register();

}  // namespace Opengl
