// A 380 x 24 edit on a shown form, and window-system input to drive it as a user would.
#pragma once

#include <gtest/gtest.h>

#include <vcl/Forms.hpp>
#include <vcl/StdCtrls.hpp>

#include "support/input_feed.hpp"

class EditOnAForm : public ::testing::Test {
public:
    void SetUp() override {
        form = new vcl::TForm(nullptr);
        form->SetBounds(0, 0, 400, 60);
        edit = new vcl::TEdit(form);
        edit->SetParent(form);
        edit->SetBounds(0, 0, 380, 24);
        form->Show();
        edit->SetFocus();
        vcl::Application->ProcessMessages();
        in = testsupport::InputFeed(form);
    }
    void TearDown() override { delete form; }

    vcl::TForm* form = nullptr;
    vcl::TEdit* edit = nullptr;
    testsupport::InputFeed in{nullptr};
};
