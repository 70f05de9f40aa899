// A form of focusable controls for the focus and keyboard tests. Tab order (P2 moved first):
//
//   P2, P1, Box (no TabStop: its children C1, C2 in its place), Off (disabled), Gone (hidden), GL
//
// so Tab visits P2, P1, C1, C2, GL. Every control logs OnEnter / OnExit, the form OnActivate /
// OnDeactivate; the form is not shown yet.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <OpenGL.h>
#include <vcl/ExtCtrls.hpp>
#include <vcl/Forms.hpp>

#include "support/event_log.hpp"
#include "support/input_feed.hpp"

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

using Lines = std::vector<std::string>;

class FocusTest : public ::testing::Test {
public:
    void SetUp() override {
        form = new TForm(nullptr);
        form->SetName("Form");
        form->SetBounds(50, 40, 400, 200);
        p1 = Panel("P1", form, 0, 0);
        p2 = Panel("P2", form, 60, 0);
        box = Panel("Box", form, 0, 60);
        box->SetBounds(0, 60, 200, 100);
        box->SetTabStop(false);
        c1 = Panel("C1", box, 10, 10);
        c2 = Panel("C2", box, 70, 10);
        off = Panel("Off", form, 120, 0);
        off->SetEnabled(false);
        gone = Panel("Gone", form, 180, 0);
        gone->SetVisible(false);
        gl = new TOpenGL(form);
        gl->SetName("GL");
        gl->SetParent(form);
        gl->SetBounds(240, 0, 50, 40);
        gl->SetTabStop(true);
        log.WatchFocus(gl);
        p2->SetTabOrder(0);
        form->SetOnActivate([this](TObject*) { log.Add("Form activate"); });
        form->SetOnDeactivate([this](TObject*) { log.Add("Form deactivate"); });
    }
    void TearDown() override { delete form; }

    TPanel* Panel(const char* name, TWinControl* parent, int x, int y) {
        auto* p = new TPanel(form);
        p->SetName(name);
        p->SetParent(parent);
        p->SetBounds(x, y, 50, 40);
        p->SetTabStop(true);
        log.WatchFocus(p);
        return p;
    }

    // Shows the form and forgets what that logged.
    void ShowQuietly() {
        form->Show();
        Application->ProcessMessages();
        log.Take();
    }

    std::string FocusedName() {
        TWinControl* c = form->ActiveControl();
        if (!c) return GetFocus() == form->Handle() ? "Form" : "(none)";
        return c->Focused() ? std::string(c->Name()) : std::string(c->Name()) + " (not focused)";
    }

    TForm* form = nullptr;
    TPanel *p1, *p2, *box, *c1, *c2, *off, *gone;
    TOpenGL* gl;
    testsupport::EventLog log;
};
