// TCustomForm's life on the screen: its window (a top-level one, titled with Caption, placed by
// Position), showing and hiding (OnShow, OnHide), closing in the framework's order (OnCloseQuery,
// then OnClose with the action to take), modal showing, and freeing itself through the queue.
#include <algorithm>
#include <vector>

#include "vcl/Forms.hpp"

namespace vcl {
namespace {

// Every form alive, for ShowModal to disable the others.
std::vector<TCustomForm*>& AllForms() {
    static std::vector<TCustomForm*> forms;
    return forms;
}

}  // namespace

TCustomForm* GetParentForm(TControl* Control) {
    if (!Control) return nullptr;
    while (Control->Parent()) Control = Control->Parent();
    return dynamic_cast<TCustomForm*>(Control);
}

TClass TCustomForm::StaticClass() {
    using C = TCustomForm;
    static const TMetaClass meta{
        "TCustomForm", &TWinControl::StaticClass, "Forms", nullptr, {},
        {
            ObjProperty<&C::ActiveControl, &C::SetActiveControl, TWinControl>("ActiveControl", &TypeInfoTWinControl),
            OrdProperty<&C::ClientWidth, &C::SetClientWidth>("ClientWidth", &TypeInfoInteger, 0, false),
            OrdProperty<&C::ClientHeight, &C::SetClientHeight>("ClientHeight", &TypeInfoInteger, 0, false),
            OrdProperty<&C::KeyPreview, &C::SetKeyPreview>("KeyPreview", &TypeInfoBoolean, false),
            OrdProperty<&C::Position, &C::SetPosition>("Position", &TypeInfoTPosition, poDesigned),
            EventProperty<&C::onActivate_>("OnActivate", &TypeInfoTNotifyEvent),
            EventProperty<&C::onClose_>("OnClose", &TypeInfoTCloseEvent),
            EventProperty<&C::onCloseQuery_>("OnCloseQuery", &TypeInfoTCloseQueryEvent),
            EventProperty<&C::onDeactivate_>("OnDeactivate", &TypeInfoTNotifyEvent),
            EventProperty<&C::onHide_>("OnHide", &TypeInfoTNotifyEvent),
            EventProperty<&C::onShow_>("OnShow", &TypeInfoTNotifyEvent),
        }};
    return &meta;
}

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 320, 240);
    SetVisible(false);
    SetColor(clBtnFace);
    SetParentFont(false);  // a form has its own font, and its form file says which
    AllForms().push_back(this);
}

TCustomForm::~TCustomForm() {
    auto& forms = AllForms();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    if (Screen->activeForm_ == this) Screen->activeForm_ = nullptr;
    activeControl_ = focusedControl_ = nullptr;
}

void TCustomForm::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | (Visible() ? WS_VISIBLE : 0) | (Enabled() ? 0 : WS_DISABLED);
    Params.WndParent = nullptr;
}

void TCustomForm::SetPosition(TPosition Value) { position_ = Value; }

// The place Position asks for is taken when the window is made.
void TCustomForm::CreateWnd() {
    if (position_ == poScreenCenter && !ComponentState().Contains(csDesigning))
        SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(), Height());
    TWinControl::CreateWnd();
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == static_cast<TComponent*>(activeControl_)) activeControl_ = nullptr;
    if (AComponent == static_cast<TComponent*>(focusedControl_)) focusedControl_ = nullptr;
}

// ---- Showing and hiding ------------------------------------------------------------------------

void TCustomForm::Show() {
    SetVisible(true);
    SetActiveWindow(Handle());
}

void TCustomForm::Hide() { SetVisible(false); }

// ShowWindow (and a window made visible) says WM_SHOWWINDOW before the window changes.
void TCustomForm::WMShowWindow(TMessage& Message) {
    DefaultHandler(&Message);
    if (ComponentState().Contains(csDestroying)) return;
    if (Message.WParam) DoShow();
    else DoHide();
}

void TCustomForm::DoShow() {
    if (onShow_) onShow_(this);
}

void TCustomForm::DoHide() {
    if (onHide_) onHide_(this);
}

// ---- Closing -----------------------------------------------------------------------------------

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (onCloseQuery_) onCloseQuery_(this, canClose);
    return canClose;
}

void TCustomForm::DoClose(TCloseAction& Action) {
    if (onClose_) onClose_(this, Action);
}

// A modal form only gets its ModalResult here; its modal loop asks OnCloseQuery and OnClose.
void TCustomForm::Close() {
    if (modal_) {
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    if (Application->MainForm() && static_cast<TCustomForm*>(Application->MainForm()) == this) {
        Application->Terminate();
    } else if (action == caHide) {
        Hide();
    } else if (action == caMinimize) {
        if (HandleAllocated()) ShowWindow(Handle(), SW_MINIMIZE);
    } else {
        Release();
    }
}

void TCustomForm::WMClose(TMessage& /*Message*/) { Close(); }  // the window stays: Close decides

void TCustomForm::Release() { PostMessageA(Handle(), CM_RELEASE, 0, 0); }

// Nothing of the form is touched after this: the handlers above it on the stack return at once.
void TCustomForm::CMRelease(TMessage& /*Message*/) { delete this; }

// ---- Modal showing -----------------------------------------------------------------------------

void TCustomForm::CloseModal() {
    try {
        TCloseAction action = caNone;
        if (CloseQuery()) {
            action = caHide;
            DoClose(action);
        }
        if (action == caNone) modalResult_ = mrNone;
        else if (action == caFree) Release();
    } catch (const EWindowSystemError&) {
        throw;
    } catch (...) {
        modalResult_ = mrNone;
        Application->HandleException(this);
    }
}

TModalResult TCustomForm::ShowModal() {
    if (Visible() || !Enabled() || modal_) throw EInvalidOperation("Cannot make a visible window modal");
    if (HWND captured = GetCapture()) SendMessageA(captured, WM_CANCELMODE, 0, 0);
    ReleaseCapture();

    // The other forms that take input now take none until the modal form is done; the window that
    // was active gets the keyboard back.
    struct ModalScope {
        TCustomForm* form;
        HWND previouslyActive = GetActiveWindow();
        std::vector<HWND> disabled;
        explicit ModalScope(TCustomForm* f) : form(f) {
            for (TCustomForm* other : AllForms()) {
                if (other == form || !other->HandleAllocated()) continue;
                HWND h = other->Handle();
                if (IsWindowVisible(h) && IsWindowEnabled(h)) {
                    EnableWindow(h, FALSE);
                    disabled.push_back(h);
                }
            }
            form->modal_ = true;
        }
        ~ModalScope() {
            try {
                form->Hide();
            } catch (...) {
                Application->HandleException(form);  // OnHide failed; the form is hidden all the same
            }
            for (HWND h : disabled)
                if (IsWindow(h)) EnableWindow(h, TRUE);
            form->modal_ = false;
            if (previouslyActive && IsWindow(previouslyActive) && IsWindowVisible(previouslyActive))
                SetActiveWindow(previouslyActive);
        }
    } scope(this);

    modalResult_ = mrNone;
    Show();
    do {
        Application->HandleMessage();
        if (Application->Terminated()) modalResult_ = mrCancel;
        else if (modalResult_ != mrNone) CloseModal();
    } while (modalResult_ == mrNone);
    return modalResult_;
}

// ---- TForm -------------------------------------------------------------------------------------

TClass TForm::StaticClass() {
    // Properties first, then events, each in alphabetical order.
    static const char* const kPublished[] = {
        "ActiveControl", "Caption", "ClientHeight", "ClientWidth", "Color", "Font", "KeyPreview", "ParentColor",
        "Position", "Visible", "OnActivate", "OnClick", "OnClose", "OnCloseQuery", "OnDeactivate", "OnHide",
        "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseWheel", "OnResize", "OnShow"};
    static const TMetaClass meta = [] {
        std::vector<TPropInfo> published;
        for (const char* name : kPublished) published.push_back(TCustomForm::StaticClass()->Republish("TForm", name));
        return TMetaClass{"TForm", &TCustomForm::StaticClass, "Forms",
                          [](TComponent* owner) -> TComponent* { return new TForm(owner); }, std::move(published)};
    }();
    return &meta;
}

void TCustomForm::PaintWindow(HDC DC) {
    TCanvas canvas;
    canvas.SetHandle(DC);
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(ClientRect());
    canvas.SetHandle(nullptr);
}

}  // namespace vcl
