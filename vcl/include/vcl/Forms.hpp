// Forms: the screen, the application and its message loop, and forms (the roots that own a
// window's components and carry the method table of their event handlers).
#pragma once

#include "vcl/Controls.hpp"

namespace vcl {

class TScreen : public TComponent {
    VCL_DECLARE_CLASS(TScreen, TComponent)

public:
    explicit TScreen(TComponent* AOwner);
    // The display's resolution: 96 until a backend reports the display's own.
    int PixelsPerInch = 96;
    int Width() const;
    int Height() const;
};

class TApplication : public TComponent {
    VCL_DECLARE_CLASS(TApplication, TComponent)

public:
    explicit TApplication(TComponent* AOwner);
    // Initialises the units of the packages the program was linked with.
    void Initialize();
    // Delivers every message waiting in this thread's queue, paints included, then returns.
    void ProcessMessages();
    // Waits for one message and delivers it; false once WM_QUIT arrived.
    bool HandleMessage();
    void Terminate();
    bool Terminated() const { return terminated_; }

private:
    bool terminated_ = false;
};

extern TScreen* Screen;
extern TApplication* Application;

class TCustomForm : public TWinControl {
    VCL_DECLARE_CLASS(TCustomForm, TWinControl)

public:
    explicit TCustomForm(TComponent* AOwner);
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientWidth(int Value) { SetWidth(Value); }
    void SetClientHeight(int Value) { SetHeight(Value); }
    // Creates the form's window and those of its controls; with no display the windows are
    // off-screen surfaces all the same.
    void Show();

protected:
    void CreateParams(TCreateParams& Params) override;
};

class TForm : public TCustomForm {
    VCL_DECLARE_CLASS(TForm, TCustomForm)

public:
    explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

}  // namespace vcl
