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

    void SetColorUsedForBackground(bool Value);
    void SetGLColorBits(short Value);
    void SetGLDepthBits(short Value);
    void SetGLFlags(TGLFlags Value);
    void SetGLPixelType(TGLPixelType Value);
    int GetPixelsPerInch() const;
    void SetPixelsPerInch(int Value);
    void SetPrintScale(TGLPrintScale Value);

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

    // Published properties (read accessors; the setters above are private, as the framework
    // declares them, and are reached through the type information and the public Set* below).
    bool ColorUsedForBackground() const { return FColorUsedForBackground; }
    short GLColorBits() const { return FGLColorBits; }
    short GLDepthBits() const { return FGLDepthBits; }
    TGLFlags GLFlags() const { return FGLFlags; }
    TGLPixelType GLPixelType() const { return FGLPixelType; }
    int PixelsPerInch() const { return GetPixelsPerInch(); }
    TGLPrintScale PrintScale() const { return FPrintScale; }
    const TNotifyEvent& OnGLPaint() const { return FOnGLPaint; }
    const TNotifyEvent& OnGLInit() const { return FOnGLInit; }

    void ColorUsedForBackground(bool Value) { SetColorUsedForBackground(Value); }
    void GLColorBits(short Value) { SetGLColorBits(Value); }
    void GLDepthBits(short Value) { SetGLDepthBits(Value); }
    void GLFlags(TGLFlags Value) { SetGLFlags(Value); }
    void GLPixelType(TGLPixelType Value) { SetGLPixelType(Value); }
    void PixelsPerInch(int Value) { SetPixelsPerInch(Value); }
    void PrintScale(TGLPrintScale Value) { SetPrintScale(Value); }
    void OnGLPaint(TNotifyEvent Value) { FOnGLPaint = std::move(Value); }
    void OnGLInit(TNotifyEvent Value) { FOnGLInit = std::move(Value); }
};

// Puts TOpenGL on the designer's palette page "Ombrix". The designer calls it when it loads the
// package; applications never need it.
void Register();

}  // namespace Opengl
