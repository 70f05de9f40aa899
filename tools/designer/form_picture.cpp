/*
 * Makes a picture of a live form in two passes: the first creates the windows and has the controls
 * paint themselves, the second walks the control tree and draws it on one cairo surface. In the
 * second pass a control draws in its own coordinates, under a clip nested in its parent's. Window
 * contents are fetched through GDI-style calls into a pixel buffer. Marks are gathered separately
 * from the form file's tree and drawn last, over the controls.
 */
#include "form_picture.hpp"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <vcl/Graphics.hpp>

#include "placeholder.hpp"

namespace designer {
namespace {

void SetSourceColor(cairo_t* cr, vcl::TColor color) {
    std::uint32_t rgb = static_cast<std::uint32_t>(vcl::ColorToRGB(color));
    // Red is in the low byte: 0xFF8000 gives red 0, green 128/255 and blue 1.
    cairo_set_source_rgb(cr, (rgb & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb >> 16 & 0xFF) / 255.0);
}

constexpr double kLabelSize = 11;  // pixels
constexpr int kMarkSize = 28;        // a non-visual component's box, as designers draw it

void Label(cairo_t* cr, double x, double y, const std::string& text) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kLabelSize);
    // Cairo places text by its baseline, so adding the font size makes y roughly the top of the
    // text.
    cairo_move_to(cr, x, y + kLabelSize);
    cairo_show_text(cr, text.c_str());
}

// A dashed dark outline just inside w x h, with the object's name and class in its corner.
void DrawOutline(cairo_t* cr, int w, int h, const std::string& text, double labelTop) {
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
    cairo_set_line_width(cr, 1);
    const double dash[] = {3, 2};
    cairo_set_dash(cr, dash, 2, 0);
    // A line one pixel wide centred on half coordinates fills whole pixels and stays sharp. For w
    // = 100 it runs from 0.5 to 99.5, so its outer edges fall on 0 and 100.
    cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    Label(cr, 3, labelTop, text);
    cairo_restore(cr);
}

void DrawMark(cairo_t* cr, const ComponentMark& m) {
    cairo_save(cr);
    cairo_rectangle(cr, m.left + 0.5, m.top + 0.5, kMarkSize - 1, kMarkSize - 1);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // The path is kept for the stroke that draws the border.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    Label(cr, m.left, m.top + kMarkSize + 1, m.name);
    cairo_restore(cr);
}

std::string NameOf(const vcl::TComponent* c) {
    return c->Name().empty() ? FileClassName(c) : std::string(c->Name()) + ": " + FileClassName(c);
}

void CollectMarks(vcl::TComponent* root, const vcl::FormObject& obj, std::vector<ComponentMark>& out) {
    for (const vcl::FormObject& child : obj.children) {
        // The lookup goes to root at every depth of the tree, not to the enclosing object.
        vcl::TComponent* c = child.name.empty() ? nullptr : root->FindComponent(child.name);
        const vcl::FormProperty* left = child.FindProperty("Left");
        const vcl::FormProperty* top = child.FindProperty("Top");
        const vcl::FormInteger* x = left ? left->value.As<vcl::FormInteger>() : nullptr;
        const vcl::FormInteger* y = top ? top->value.As<vcl::FormInteger>() : nullptr;
        // A mark needs a live component that is no control, and integer values for both Left and
        // Top in the file; otherwise the object gets none, though its children are still visited.
        if (c && !dynamic_cast<vcl::TControl*>(c) && x && y)
            out.push_back({child.name, static_cast<int>(x->value), static_cast<int>(y->value)});
        CollectMarks(root, child, out);
    }
}

// Whether the control's window has a pixel format: it is an OpenGL surface, not a plain window.
bool HasPixelFormat(vcl::TWinControl* control) {
    // A control without a window is answered here, before its Handle is asked for.
    if (!control->HandleAllocated()) return false;
    vcl::HWND window = control->Handle();
    vcl::HDC dc = vcl::GetDC(window);
    if (!dc) return false;
    int format = vcl::GetPixelFormat(dc);
    vcl::ReleaseDC(window, dc);
    // GetPixelFormat gives 0 for a DC that has no format set.
    return format > 0;
}

// The window's visible pixels, copied with BitBlt from its DC into a top-down 32-bit DIB section;
// false when they cannot be read.
bool CopyWindowPixels(vcl::HWND window, int w, int h, std::uint32_t* out) {
    vcl::HDC windowDc = vcl::GetDC(window);
    if (!windowDc) return false;
    vcl::HDC memoryDc = vcl::CreateCompatibleDC(windowDc);
    vcl::BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(vcl::BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // top-down rows, as the surface holds them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = vcl::BI_RGB;
    void* bits = nullptr;
    // Without a memory DC the bitmap stays null, and the cleanup below tests each handle on its
    // own.
    vcl::HBITMAP bitmap = memoryDc ? vcl::CreateDIBSection(memoryDc, &info, vcl::DIB_RGB_COLORS, &bits, nullptr, 0)
                                   : nullptr;
    bool copied = false;
    if (bitmap && bits) {
        vcl::HGDIOBJ before = vcl::SelectObject(memoryDc, bitmap);
        copied = vcl::BitBlt(memoryDc, 0, 0, w, h, windowDc, 0, 0, vcl::SRCCOPY);
        // Rows of 32-bit pixels need no padding, so one copy takes the whole image: 3 x 2 pixels
        // are 24 bytes. The caller's buffer must hold w * h values.
        if (copied) std::memcpy(out, bits, static_cast<std::size_t>(w) * h * 4);
        // GDI does not delete a bitmap that is still selected into a DC, so the former object goes
        // back first.
        vcl::SelectObject(memoryDc, before);
    }
    if (bitmap) vcl::DeleteObject(bitmap);
    if (memoryDc) vcl::DeleteDC(memoryDc);
    vcl::ReleaseDC(window, windowDc);
    return copied;
}

// The window's visible pixels as a surface; black when they cannot be read.
Surface WindowPicture(vcl::TWinControl* control) {
    int w = control->Width(), h = control->Height();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, 0);
    if (control->HandleAllocated()) CopyWindowPixels(control->Handle(), w, h, pixels.data());
    return SurfaceFromPixels(pixels.data(), w, h, w * 4);
}

// Draws control with its top-left corner at the current origin, then its windowed children.
void DrawControl(cairo_t* cr, vcl::TWinControl* control) {
    int w = control->Width(), h = control->Height();
    // An empty control is skipped together with its children, which also keeps zero and negative
    // sizes out of the pixel buffer's size.
    if (w <= 0 || h <= 0) return;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    // The new clip is intersected with the one in force, so a child cannot draw outside its
    // ancestors.
    cairo_clip(cr);
    if (auto* standIn = dynamic_cast<TPlaceholderControl*>(control)) {
        // Inside another stand-in's corner (a page of a notebook), the label goes below the
        // parent's.
        bool underParentLabel = dynamic_cast<TPlaceholderControl*>(control->Parent()) && control->Top() < kLabelSize + 2;
        // The label's top is given in the control's own coordinates. At Top 4 it is 14 - 4 = 10,
        // which is 14 in the parent and clears a parent label that starts at 1 and is 11 high.
        DrawOutline(cr, w, h, NameOf(standIn), underParentLabel ? kLabelSize + 3 - control->Top() : 1);
    } else if (HasPixelFormat(control) || dynamic_cast<vcl::TCustomControl*>(control)) {
        // What OpenGL presented, or what the control's Paint drew on its window (panels, labels,
        // buttons, check boxes, edits).
        Surface picture = WindowPicture(control);
        cairo_set_source_surface(cr, picture.get(), 0, 0);
        cairo_paint(cr);
    } else {
        SetSourceColor(cr, control->Color());
        // Paint fills the current clip, here the control's visible rectangle.
        cairo_paint(cr);
    }
    for (int i = 0; i < control->ControlCount(); ++i) {
        auto* child = dynamic_cast<vcl::TWinControl*>(control->Controls(i));
        // The cast drops controls without a window of their own; an invisible child takes its
        // whole subtree with it.
        if (!child || !child->Visible()) continue;
        cairo_save(cr);
        cairo_translate(cr, child->Left(), child->Top());
        DrawControl(cr, child);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

// Invisible children are repainted too, unlike in DrawControl, which leaves them out.
void RepaintTree(vcl::TWinControl* control) {
    control->Repaint();
    for (int i = 0; i < control->ControlCount(); ++i)
        if (auto* child = dynamic_cast<vcl::TWinControl*>(control->Controls(i))) RepaintTree(child);
}

}  // namespace

void PaintForm(vcl::TWinControl* Root) {
    // The root's window has to exist before the tree is told to paint on it.
    Root->HandleNeeded();
    RepaintTree(Root);
}

std::vector<ComponentMark> NonVisualMarks(vcl::TComponent* Root, const vcl::FormObject& File) {
    std::vector<ComponentMark> marks;
    CollectMarks(Root, File, marks);
    return marks;
}

Surface ComposeFormPicture(vcl::TWinControl* Root, const std::vector<ComponentMark>& Marks) {
    if (Root->Width() <= 0 || Root->Height() <= 0)
        throw std::runtime_error("the form is " + std::to_string(Root->Width()) + " x " +
                                 std::to_string(Root->Height()) + " pixels: nothing to show");
    Surface surface = NewSurface(Root->Width(), Root->Height());
    cairo_t* cr = cairo_create(surface.get());
    DrawControl(cr, Root);
    for (const ComponentMark& m : Marks) DrawMark(cr, m);
    // A cairo context keeps its first error and ignores later drawing, so one check covers all the
    // calls above. It must be read before the context is destroyed.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("drawing the picture failed: ") + cairo_status_to_string(status));
    // Finishes pending drawing, so that code reading the surface's pixels directly sees all of it.
    cairo_surface_flush(surface.get());
    return surface;
}

}  // namespace designer
