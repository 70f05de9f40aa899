// One line of text laid out by Pango in a TFont, for measuring and for drawing on cairo.
#pragma once

#include <cairo.h>

#include <string>

#include "vcl/Graphics.hpp"

// Pango is not included here: its TRUE and FALSE macros would clash with the Win32 constants.
typedef struct _PangoLayout PangoLayout;

namespace vcl::graphics {

// The family list handed to fontconfig for a font: the classic default "MS Sans Serif" is the
// system's sans-serif; with Pitch fpFixed or fpVariable a missing family falls back to a
// monospace or a proportional one before fontconfig's own choice.
std::string FontFamilies(const TFont& Font);

class TextLayout {
public:
    // Laid out for drawing on cr (null: for measuring, on an image surface like the ones the
    // canvases draw through), at FontPixelsPerInch.
    TextLayout(const TFont& Font, const AnsiString& Text, cairo_t* cr = nullptr);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // The logical extent in pixels: the advance width and the line height.
    TSize Extent() const;
    // Draws the text with the top-left of its logical box at (X, Y) in the font's colour, on the
    // cairo context the layout was made for.
    void Draw(double X, double Y) const;
    // The family of the face that draws the text's first character (what fontconfig chose).
    std::string FaceFamily() const;

private:
    cairo_t* cr_;
    bool ownsCr_;
    PangoLayout* layout_;
};

}  // namespace vcl::graphics
