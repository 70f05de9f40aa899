// Window-system input for headless tests: neutral events fed through the win32 layer's own
// translation (routing to the capture window or past disabled windows, double clicks, the key
// state, activation by a click), one at a time, each followed by the message loop delivering
// what it made - as a program sees input from a real display.
#pragma once

#include <vcl/Controls.hpp>
#include <vcl/Forms.hpp>

#include "backends/backend.hpp"
#include "win32/window.hpp"
#include "win32/window_events.hpp"

namespace testsupport {

class InputFeed {
public:
    using MouseButton = vcl::backends::MouseButton;
    using Kind = vcl::backends::WindowEventKind;

    // The keyboard's events go to Form's window (the win32 layer hands them to its focus).
    explicit InputFeed(vcl::TWinControl* Form) : form_(Form) {}

    // Modifier keys (InputState bits) held from now on, for the events that follow.
    void Hold(unsigned modifiers) { modifiers_ = modifiers; }
    // Time enough for the next press to be no double click.
    void Pause() { time_ += 5000; }

    // Pointer events over a control's window, at a point in its client area (which may lie
    // outside it: the window system reports a drag to the window it started in).
    void Move(vcl::TWinControl* c, int x, int y) { Pointer(Kind::Motion, c, x, y, MouseButton::Left); }
    void Leave(vcl::TWinControl* c, int x, int y) { Pointer(Kind::Leave, c, x, y, MouseButton::Left); }
    void Press(vcl::TWinControl* c, int x, int y, MouseButton b = MouseButton::Left) {
        Pointer(Kind::ButtonPress, c, x, y, b);
        buttons_ |= Bit(b);
    }
    void Release(vcl::TWinControl* c, int x, int y, MouseButton b = MouseButton::Left) {
        Pointer(Kind::ButtonRelease, c, x, y, b);
        buttons_ &= ~Bit(b);
    }
    void Click(vcl::TWinControl* c, int x, int y, MouseButton b = MouseButton::Left) {
        Press(c, x, y, b);
        Release(c, x, y, b);
    }
    // One notch of the wheel (up: away from the user, a positive distance).
    void Wheel(vcl::TWinControl* c, int x, int y, bool up = true) {
        Pointer(Kind::ButtonPress, c, x, y, up ? MouseButton::WheelUp : MouseButton::WheelDown);
        Pointer(Kind::ButtonRelease, c, x, y, up ? MouseButton::WheelUp : MouseButton::WheelDown);
    }

    void KeyDown(unsigned vk, char32_t character = 0) { Key(Kind::KeyPress, vk, character); }
    void KeyUp(unsigned vk) { Key(Kind::KeyRelease, vk, 0); }
    void Type(unsigned vk, char32_t character = 0) {
        KeyDown(vk, character);
        KeyUp(vk);
    }

    // The window manager's close button.
    void CloseButton(vcl::TWinControl* top) { Deliver(Event(Kind::CloseRequest, top)); }

private:
    static unsigned Bit(MouseButton b) {
        switch (b) {
        case MouseButton::Left: return vcl::backends::kLeftButtonDown;
        case MouseButton::Middle: return vcl::backends::kMiddleButtonDown;
        case MouseButton::Right: return vcl::backends::kRightButtonDown;
        default: return 0;
        }
    }

    vcl::backends::WindowEvent Event(Kind kind, vcl::TWinControl* c) {
        vcl::backends::WindowEvent e{};
        e.kind = kind;
        e.surface = vcl::win32::LookupWindow(c->Handle())->surface;
        e.time = time_ += 10;
        e.state = modifiers_ | buttons_;
        return e;
    }

    void Pointer(Kind kind, vcl::TWinControl* c, int x, int y, MouseButton b) {
        vcl::backends::WindowEvent e = Event(kind, c);
        vcl::POINT screen{x, y};
        vcl::ClientToScreen(c->Handle(), &screen);
        e.x = x, e.y = y, e.rootX = screen.x, e.rootY = screen.y;
        e.button = b;
        Deliver(e);
    }

    void Key(Kind kind, unsigned vk, char32_t character) {
        vcl::backends::WindowEvent e = Event(kind, form_);
        e.virtualKey = vk;
        e.character = character;
        Deliver(e);
    }

    static void Deliver(const vcl::backends::WindowEvent& e) {
        vcl::win32::DeliverWindowEvent(e);
        vcl::Application->ProcessMessages();
    }

    vcl::TWinControl* form_;
    unsigned modifiers_ = 0;
    unsigned buttons_ = 0;
    std::uint32_t time_ = 100000;
};

}  // namespace testsupport
