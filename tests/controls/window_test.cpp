// Windows of controls: creation and destruction messages, parenting, re-creation, the message
// map, painting on demand and from the queue, and resizing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <OpenGL.h>
#include <vcl/ExtCtrls.hpp>
#include <vcl/Forms.hpp>

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

namespace {

// Records what reaches the end of the dispatch chain, and what the creation message saw.
class ProbeGL : public TOpenGL {
public:
    using TOpenGL::TOpenGL;
    std::vector<UINT> defaulted;
    void DefaultHandler(void* Message) override {
        defaulted.push_back(static_cast<TMessage*>(Message)->Msg);
        TOpenGL::DefaultHandler(Message);
    }
};

class ProbePanel : public TPanel {
public:
    using TPanel::TPanel;
    std::vector<std::string> log;
    bool handleValidInCreate = false;
    void Dispatch(void* Message) override {
        UINT msg = static_cast<TMessage*>(Message)->Msg;
        if (msg == WM_CREATE) {
            log.push_back("create");
            handleValidInCreate = HandleAllocated() && IsWindow(Handle());
        }
        if (msg == WM_DESTROY) log.push_back("destroy");
        if (msg == WM_PAINT) log.push_back("paint");
        TPanel::Dispatch(Message);
    }
};

TEST(Windows, CreationDeliversWMCreateWithTheHandleValid) {
    TForm* form = new TForm(nullptr);
    ProbePanel* p = new ProbePanel(form);
    p->SetParent(form);
    EXPECT_FALSE(p->HandleAllocated());  // no window until the form has one
    form->Show();
    EXPECT_TRUE(p->HandleAllocated());
    EXPECT_TRUE(p->handleValidInCreate);
    EXPECT_EQ(GetParent(p->Handle()), form->Handle());
    p->RecreateWnd();
    EXPECT_EQ(p->log, (std::vector<std::string>{"create", "destroy", "create"}));
    HWND old = p->Handle();
    p->RecreateWnd();
    EXPECT_NE(p->Handle(), old);
    EXPECT_FALSE(IsWindow(old));
    delete form;  // destroys the panel's window too, with WM_DESTROY reaching the panel
}

TEST(Windows, AskingForTheHandleCreatesTheParentsFirst) {
    TForm* form = new TForm(nullptr);
    TPanel* outer = new TPanel(form);
    outer->SetParent(form);
    TPanel* inner = new TPanel(form);
    inner->SetParent(outer);
    HWND h = inner->Handle();
    EXPECT_TRUE(form->HandleAllocated());
    EXPECT_TRUE(outer->HandleAllocated());
    EXPECT_EQ(GetParent(h), outer->Handle());
    delete form;
}

TEST(Windows, OtherMessagesReachTheInheritedDispatch) {
    TForm* form = new TForm(nullptr);
    ProbeGL* gl = new ProbeGL(form);
    gl->SetParent(form);
    form->Show();
    // WM_CREATE was consumed by the control's message map; WM_NCCREATE went on to the default.
    auto has = [&](UINT m) { return std::find(gl->defaulted.begin(), gl->defaulted.end(), m) != gl->defaulted.end(); };
    EXPECT_FALSE(has(WM_CREATE));
    EXPECT_TRUE(has(WM_NCCREATE));
    gl->defaulted.clear();
    gl->Perform(WM_USER + 7, 1, 2);
    EXPECT_EQ(gl->defaulted, (std::vector<UINT>{WM_USER + 7}));
    gl->defaulted.clear();
    gl->DestroyHandle();  // WM_DESTROY is the control's; WM_NCDESTROY goes on
    EXPECT_FALSE(has(WM_DESTROY));
    EXPECT_TRUE(has(WM_NCDESTROY));
    delete form;
}

TEST(Windows, OnResizeOncePerPaintWithTheControlsContextAndFromResizeWithWhateverIsCurrent) {
    TForm* form = new TForm(nullptr);
    TOpenGL* gl = new TOpenGL(form);
    gl->SetParent(form);
    form->Show();
    int calls = 0;
    HGLRC seen = nullptr;
    gl->SetOnResize([&](TObject*) {
        ++calls;
        seen = wglGetCurrentContext();
    });
    gl->Repaint();
    EXPECT_EQ(calls, 1);
    HGLRC own = wglGetCurrentContext();
    EXPECT_NE(own, nullptr);
    EXPECT_EQ(seen, own);
    wglMakeCurrent(nullptr, nullptr);
    gl->SetWidth(gl->Width() + 10);  // Resize: no context is made current for it
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(seen, nullptr);
    delete form;
}

TEST(Windows, InvalidateQueuesAPaintThatTheLoopDelivers) {
    TForm* form = new TForm(nullptr);
    ProbePanel* p = new ProbePanel(form);
    p->SetParent(form);
    form->Show();
    Application->ProcessMessages();
    p->log.clear();
    p->Invalidate();
    EXPECT_TRUE(p->log.empty());
    Application->ProcessMessages();
    EXPECT_EQ(p->log, (std::vector<std::string>{"paint"}));
    p->Repaint();  // at once
    EXPECT_EQ(p->log, (std::vector<std::string>{"paint", "paint"}));
    delete form;
}

TEST(Windows, OnResizeRunsOncePerSizeChange) {
    TForm* form = new TForm(nullptr);
    form->SetBounds(0, 0, 200, 100);
    TPanel* panel = new TPanel(form);
    panel->SetParent(form);
    TOpenGL* gl = new TOpenGL(form);
    gl->SetParent(form);
    form->Show();
    int panelResizes = 0, glResizes = 0;
    panel->SetOnResize([&](TObject*) { ++panelResizes; });
    gl->SetOnResize([&](TObject*) { ++glResizes; });

    gl->SetBounds(0, 0, 50, 40);
    EXPECT_EQ(glResizes, 1);
    gl->SetWidth(60);
    EXPECT_EQ(glResizes, 2);
    gl->SetHeight(60);
    EXPECT_EQ(glResizes, 3);
    gl->SetLeft(5);  // a move is no size change
    EXPECT_EQ(glResizes, 3);
    gl->SetAlign(alClient);
    EXPECT_EQ(glResizes, 4);
    EXPECT_EQ(gl->Width(), 200);
    EXPECT_EQ(gl->Height(), 100);
    RECT r;
    GetClientRect(gl->Handle(), &r);
    EXPECT_EQ(r.right - r.left, 200);
    form->SetBounds(0, 0, 300, 100);  // the aligned control follows its parent
    EXPECT_EQ(glResizes, 5);
    EXPECT_EQ(gl->Width(), 300);

    panel->SetBounds(0, 0, 20, 20);
    EXPECT_EQ(panelResizes, 1);
    delete form;
}

}  // namespace
