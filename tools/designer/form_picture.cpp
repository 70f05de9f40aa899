#include "form_picture.hpp"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include <vcl/Graphics.hpp>

#include "win32/dc.hpp"

namespace designer {
namespace {

void SetSourceColor(cairo_t* cr, vcl::TColor color) {
    std::uint32_t rgb = static_cast<std::uint32_t>(vcl::ColorToRGB(color));
    cairo_set_source_rgb(cr, (rgb & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb >> 16 & 0xFF) / 255.0);
}

// Whether the control's window has a pixel format: it is an OpenGL surface, not a plain window.
bool HasPixelFormat(vcl::TWinControl* control) {
    if (!control->HandleAllocated()) return false;
    vcl::HWND window = control->Handle();
    vcl::HDC dc = vcl::GetDC(window);
    if (!dc) return false;
    int format = vcl::GetPixelFormat(dc);
    vcl::ReleaseDC(window, dc);
    return format > 0;
}

// The window's visible pixels as a surface; black when they cannot be read.
Surface WindowPicture(vcl::TWinControl* control) {
    int w = control->Width(), h = control->Height();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, 0);
    if (control->HandleAllocated())
        vcl::win32::ReadWindowPixels(control->Handle(), 0, 0, w, h, pixels.data(), w * 4);
    return SurfaceFromPixels(pixels.data(), w, h, w * 4);
}

// Draws control with its top-left corner at the current origin, then its windowed children.
void DrawControl(cairo_t* cr, vcl::TWinControl* control) {
    int w = control->Width(), h = control->Height();
    if (w <= 0 || h <= 0) return;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    if (HasPixelFormat(control)) {
        Surface picture = WindowPicture(control);
        cairo_set_source_surface(cr, picture.get(), 0, 0);
        cairo_paint(cr);
    } else {
        SetSourceColor(cr, control->Color());
        cairo_paint(cr);
    }
    for (int i = 0; i < control->ControlCount(); ++i) {
        auto* child = dynamic_cast<vcl::TWinControl*>(control->Controls(i));
        if (!child || !child->Visible()) continue;
        cairo_save(cr);
        cairo_translate(cr, child->Left(), child->Top());
        DrawControl(cr, child);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

void RepaintTree(vcl::TWinControl* control) {
    control->Repaint();
    for (int i = 0; i < control->ControlCount(); ++i)
        if (auto* child = dynamic_cast<vcl::TWinControl*>(control->Controls(i))) RepaintTree(child);
}

}  // namespace

void PaintForm(vcl::TWinControl* Root) {
    Root->HandleNeeded();
    RepaintTree(Root);
}

Surface ComposeFormPicture(vcl::TWinControl* Root) {
    if (Root->Width() <= 0 || Root->Height() <= 0)
        throw std::runtime_error("the form is " + std::to_string(Root->Width()) + " x " +
                                 std::to_string(Root->Height()) + " pixels: nothing to show");
    Surface surface = NewSurface(Root->Width(), Root->Height());
    cairo_t* cr = cairo_create(surface.get());
    DrawControl(cr, Root);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("drawing the picture failed: ") + cairo_status_to_string(status));
    cairo_surface_flush(surface.get());
    return surface;
}

}  // namespace designer
