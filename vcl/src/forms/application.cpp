// TApplication: the program's forms and its message loop. The loop delivers one message at a
// time; with none waiting it runs OnIdle and then sleeps in WaitMessage until something arrives,
// so an idle program takes no processor time. Whatever an event handler lets out inside the loop
// goes to HandleException and the loop goes on; the window system going away ends the loop with
// EWindowSystemError.
#include <errno.h>

#include <cstdio>

#include "controls/drag_tracking.hpp"
#include "vcl/Forms.hpp"
#include "vcl/SysUtils.hpp"

namespace vcl {

TClass TApplication::StaticClass() {
    static const TMetaClass meta{"TApplication", &TComponent::StaticClass, "Forms", nullptr};
    return &meta;
}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner), title_(program_invocation_short_name) {}

void TApplication::Initialize() {
    // The units of the packages the program was linked with (VCL35 among them) run their
    // initialisation once: their classes are registered for the form files from here on.
    InitializeLinkedPackages();
    // The display's resolution, as the backend reports it for the screen's device context.
    HDC screen = GetDC(nullptr);
    int ppi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    if (ppi > 0) Screen->SetPixelsPerInch(ppi);
}

void TApplication::FormCreated(TCustomForm* Form) {
    if (!mainForm_) mainForm_ = dynamic_cast<TForm*>(Form);
}

// A main form that goes away while the loop runs ends the loop: nothing is left to close.
void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == static_cast<TComponent*>(mainForm_)) {
        mainForm_ = nullptr;
        if (running_) Terminate();
    }
}

void TApplication::Run() {
    terminated_ = false;
    if (!mainForm_) return;
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(running_);
    mainForm_->Show();
    while (!terminated_) HandleMessage();
}

void TApplication::RaiseIfWindowSystemLost() {
    if (const char* lost = GetWindowSystemError()) throw EWindowSystemError(lost);
}

// One message, if one is waiting. A key message is first offered to its control as a dialog key
// (CN_KEYDOWN); one taken that way is not delivered.
bool TApplication::ProcessMessage(MSG& Msg) {
    if (!PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) {
        RaiseIfWindowSystemLost();
        return false;
    }
    if (Msg.message == WM_QUIT) {
        terminated_ = true;
        return true;
    }
    try {
        if (hintWindow_ && hintWindow_->IsHintMsg(Msg)) CancelHint();
        if (DragKeyMessage(Msg)) return true;  // Escape ends a drag and reaches no control
        bool dialogKey = (Msg.message == WM_KEYDOWN || Msg.message == WM_SYSKEYDOWN) && Msg.hwnd &&
                         SendMessageA(Msg.hwnd, CN_BASE + Msg.message, Msg.wParam, Msg.lParam) != 0;
        // A dialog key is not translated: it types nothing in the control the focus left.
        if (!dialogKey) {
            TranslateMessage(&Msg);
            DispatchMessageA(&Msg);
        }
    } catch (const EWindowSystemError&) {
        throw;  // a nested loop found the window system gone: that ends this loop too
    } catch (...) {
        HandleException(this);
    }
    return true;
}

void TApplication::ProcessMessages() {
    MSG msg;
    while (ProcessMessage(msg))
        if (msg.message == WM_QUIT) return;
}

void TApplication::HandleMessage() {
    MSG msg;
    if (!ProcessMessage(msg)) Idle();
}

// OnIdle says with Done whether it has more to do: false asks to be called again at once (the
// loop looks for messages in between), true lets the loop sleep until a message comes.
void TApplication::Idle() {
    bool done = true;
    try {
        if (onIdle_) onIdle_(this, done);
    } catch (const EWindowSystemError&) {
        throw;
    } catch (...) {
        HandleException(this);
    }
    if (done && !WaitMessage()) RaiseIfWindowSystemLost();
}

void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::HandleException(TObject* Sender) {
    std::exception_ptr current = std::current_exception();
    if (!current) return;
    auto report = [this, Sender](Exception& E) {
        if (!onException_) return ShowException(E);
        try {
            onException_(Sender, E);
        } catch (const std::exception& inner) {
            ShowException(E);  // the handler failed on it: neither goes unseen
            ShowException(inner);
        }
    };
    try {
        std::rethrow_exception(current);
    } catch (Exception& e) {
        report(e);
    } catch (const std::exception& e) {
        Exception wrapped(e.what());
        report(wrapped);
    } catch (...) {
        Exception wrapped("Unknown exception");
        report(wrapped);
    }
}

void TApplication::ShowException(const std::exception& E) {
    if (!title_.empty()) std::fprintf(stderr, "%s: %s\n", title_.c_str(), E.what());
    else std::fprintf(stderr, "%s\n", E.what());
    std::fflush(stderr);
}

namespace {
// The screen and application objects exist from the first use on and live until the process ends.
TScreen* CreateScreen() { return new TScreen(nullptr); }
TApplication* CreateApplication() { return new TApplication(nullptr); }
}  // namespace

TScreen* Screen = CreateScreen();
TApplication* Application = CreateApplication();

}  // namespace vcl
