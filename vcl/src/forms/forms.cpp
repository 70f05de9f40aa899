// The screen, the application's message loop, and forms.
#include "vcl/Forms.hpp"

#include "vcl/SysUtils.hpp"

namespace vcl {

TClass TScreen::StaticClass() {
    static const TMetaClass meta{"TScreen", &TComponent::StaticClass, "Forms", nullptr};
    return &meta;
}

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

int TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }
int TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }

TClass TApplication::StaticClass() {
    static const TMetaClass meta{"TApplication", &TComponent::StaticClass, "Forms", nullptr};
    return &meta;
}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

void TApplication::Initialize() {
    // The units of the packages the program was linked with (VCL35 among them) run their
    // initialisation once: their classes are registered for the form files from here on.
    InitializeLinkedPackages();
    // The display's resolution, as the backend reports it for the screen's device context.
    HDC screen = GetDC(nullptr);
    int ppi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    if (ppi > 0) Screen->PixelsPerInch = ppi;
}

void TApplication::ProcessMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            terminated_ = true;
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool TApplication::HandleMessage() {
    MSG msg;
    if (GetMessageA(&msg, nullptr, 0, 0) <= 0) {
        terminated_ = true;
        return false;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return true;
}

void TApplication::Terminate() {
    terminated_ = true;
    PostQuitMessage(0);
}

namespace {
// The screen and application objects exist from the first use on and live until the process ends.
TScreen* CreateScreen() { return new TScreen(nullptr); }
TApplication* CreateApplication() { return new TApplication(nullptr); }
}  // namespace

TScreen* Screen = CreateScreen();
TApplication* Application = CreateApplication();

TClass TCustomForm::StaticClass() {
    using C = TCustomForm;
    static const TMetaClass meta{
        "TCustomForm", &TWinControl::StaticClass, "Forms", nullptr, {},
        {
            OrdProperty<&C::ClientWidth, &C::SetClientWidth>("ClientWidth", &TypeInfoInteger, 0, false),
            OrdProperty<&C::ClientHeight, &C::SetClientHeight>("ClientHeight", &TypeInfoInteger, 0, false),
        }};
    return &meta;
}

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 320, 240);
    SetVisible(false);
    SetColor(clBtnFace);
}

void TCustomForm::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | (Visible() ? WS_VISIBLE : 0);
    Params.WndParent = nullptr;
}

void TCustomForm::Show() {
    SetVisible(true);
    HandleNeeded();
}

TClass TForm::StaticClass() {
    static const char* const kPublished[] = {"Caption", "ClientHeight", "ClientWidth", "Color",
                                             "ParentColor", "Visible", "OnClick", "OnResize"};
    static const TMetaClass meta = [] {
        std::vector<TPropInfo> published;
        for (const char* name : kPublished) published.push_back(*TCustomForm::StaticClass()->FindDeclared(name));
        return TMetaClass{"TForm", &TCustomForm::StaticClass, "Forms",
                          [](TComponent* owner) -> TComponent* { return new TForm(owner); }, std::move(published)};
    }();
    return &meta;
}

}  // namespace vcl
