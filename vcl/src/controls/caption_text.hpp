// Captions with accelerators ("&Save": S is the accelerator, "&&" an ampersand) and the lines
// a word-wrapped caption breaks into, measured in a canvas's font.
#pragma once

#include <string>
#include <vector>

#include "vcl/Graphics.hpp"

namespace vcl::controls {

struct CaptionText {
    std::string text;   // what is drawn
    int accel = -1;     // byte offset in text of the accelerator character; -1 for none
};

// With ShowAccel false the caption is drawn as it is written.
CaptionText ParseCaption(const std::string& Caption, bool ShowAccel = true);

// Whether Key (a VK_ code of a letter or digit, as Alt+key sends it) is Caption's accelerator.
bool IsAccelerator(WORD Key, const std::string& Caption);

// Draws the text with its top-left at (X, Y) in the canvas's font and brush; the accelerator is
// underlined.
void DrawCaption(TCanvas* Canvas, int X, int Y, const CaptionText& Caption);

// The lines Text breaks into between words so that each fits Width (a single word wider than
// Width keeps a line of its own); line breaks in Text are kept.
std::vector<std::string> WrapLines(TCanvas* Canvas, const std::string& Text, int Width);

}  // namespace vcl::controls
