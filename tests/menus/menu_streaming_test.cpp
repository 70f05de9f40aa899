// Menus in form files: items are child objects of their menu and of their parent items, ShortCut
// is its integer, and a control's PopupMenu names the menu, resolved once the whole form is read
// (the control usually comes first). Each form is read, written back in both encodings and read
// again: the same tree, the same text.
#include <gtest/gtest.h>

#include <memory>

#include "menu_description.hpp"
#include "vcl/ExtCtrls.hpp"
#include "vcl/Forms.hpp"

namespace {

using namespace vcl;
using menutest::Describe;

struct FormCase {
    const char* label;
    std::string text;         // the form file
    const char* menuName;     // the menu to describe
    const char* tree;         // Describe() of its items
    const char* panelMenu;    // Panel1's PopupMenu after reading, "" for none
};

std::string Form(const std::string& body) { return "object Form1: TForm\n" + body + "end\n"; }

const std::string kPanelBeforeMenu = Form(
    "  object Panel1: TPanel\n"
    "    PopupMenu = PopupMenu1\n"
    "  end\n"
    "  object PopupMenu1: TPopupMenu\n"
    "    Alignment = paRight\n"
    "    OnPopup = PopupMenu1Popup\n"
    "    object Save1: TMenuItem\n"
    "      Caption = '&Save'\n"
    "      ShortCut = 16467\n"
    "      OnClick = Save1Click\n"
    "    end\n"
    "    object N1: TMenuItem\n"
    "      Caption = '-'\n"
    "    end\n"
    "    object Quit1: TMenuItem\n"
    "      Caption = 'E&xit'\n"
    "      Default = True\n"
    "      ShortCut = 32883\n"
    "    end\n"
    "  end\n");

const std::string kMenuBeforePanel = Form(
    "  object Menu2: TPopupMenu\n"
    "    AutoPopup = False\n"
    "    object Plain1: TMenuItem\n"
    "      Caption = 'Plain'\n"
    "    end\n"
    "  end\n"
    "  object Panel1: TPanel\n"
    "    PopupMenu = Menu2\n"
    "  end\n");

const std::string kNested = Form(
    "  object PopupMenu1: TPopupMenu\n"
    "    object View1: TMenuItem\n"
    "      Caption = '&View'\n"
    "      object Zoom1: TMenuItem\n"
    "        Caption = '&Zoom'\n"
    "        object Fit1: TMenuItem\n"
    "          Caption = 'Fit'\n"
    "          Checked = True\n"
    "          ShortCut = 8262\n"
    "        end\n"
    "        object Hidden1: TMenuItem\n"
    "          Caption = 'Hidden'\n"
    "          Visible = False\n"
    "        end\n"
    "      end\n"
    "      object Solid1: TMenuItem\n"
    "        Caption = 'Solid'\n"
    "        GroupIndex = 2\n"
    "        RadioItem = True\n"
    "      end\n"
    "      object Wire1: TMenuItem\n"
    "        Caption = 'Wire'\n"
    "        Checked = True\n"
    "        Enabled = False\n"
    "        GroupIndex = 2\n"
    "        RadioItem = True\n"
    "      end\n"
    "    end\n"
    "    object Help1: TMenuItem\n"
    "      Caption = 'Help'\n"
    "      ShortCut = 112\n"
    "    end\n"
    "  end\n");

const FormCase kForms[] = {
    {"a reference before its menu, shortcuts, a separator and handlers", kPanelBeforeMenu, "PopupMenu1",
     "&Save(Ctrl+S) | - | E&xit(Alt+F4)[b]", "PopupMenu1"},
    {"a reference after its menu", kMenuBeforePanel, "Menu2", "Plain", "Menu2"},
    {"sub-menus three deep, radio items, hidden and disabled items", kNested, "PopupMenu1",
     "&View{&Zoom{Fit(Shift+F)[x] | Hidden[h]} | Solid(r2) | Wire(r2)[o][-]} | Help(F1)", ""},
};

// The menu's object in the text of a form, from its "object" line to its "end".
std::string MenuBlock(const std::string& text, const std::string& name) {
    const std::size_t start = text.find("  object " + name + ": ");
    if (start == std::string::npos) return "<no " + name + ">";
    const std::size_t end = text.find("\n  end\n", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end + 7 - start);
}

// Read into a form whose method table has the handlers the files name.
std::unique_ptr<TForm> Read(const std::string& data) {
    auto form = std::make_unique<TForm>(nullptr);
    form->DefineMethod<>("PopupMenu1Popup", [](TObject*) {});
    form->DefineMethod<>("Save1Click", [](TObject*) {});
    ReadComponentFromString(data, form.get());
    return form;
}

class MenuStreaming : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterClasses({TForm::StaticClass(), TPanel::StaticClass(), TPopupMenu::StaticClass(),
                         TMenuItem::StaticClass()});
    }
};

TEST_F(MenuStreaming, FormsWithMenusReadWriteAndReadAgainInBothEncodings) {
    for (const FormCase& c : kForms) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<TForm> form = Read(c.text);
        auto* menu = dynamic_cast<TPopupMenu*>(form->FindComponent(c.menuName));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Describe(*menu->Items()), c.tree);
        auto* panel = dynamic_cast<TPanel*>(form->FindComponent("Panel1"));
        if (*c.panelMenu) {
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->PopupMenu(), form->FindComponent(c.panelMenu));
        }
        const std::string text = WriteComponentToString(form.get(), ffText);
        EXPECT_EQ(MenuBlock(text, c.menuName), MenuBlock(c.text, c.menuName)) << "written back as it was read";
        if (*c.panelMenu) {
            EXPECT_NE(text.find(std::string("    PopupMenu = ") + c.panelMenu + "\n"), std::string::npos) << text;
        }
        for (TFormFileEncoding encoding : {ffText, ffBinary}) {
            std::unique_ptr<TForm> again = Read(WriteComponentToString(form.get(), encoding));
            auto* menuAgain = dynamic_cast<TPopupMenu*>(again->FindComponent(c.menuName));
            ASSERT_NE(menuAgain, nullptr);
            EXPECT_EQ(Describe(*menuAgain->Items()), c.tree);
            EXPECT_EQ(menuAgain->Alignment(), menu->Alignment());
            EXPECT_EQ(menuAgain->AutoPopup(), menu->AutoPopup());
            EXPECT_EQ(menuAgain->OnPopup().MethodName(), menu->OnPopup().MethodName());
            if (*c.panelMenu) {
                EXPECT_EQ(static_cast<TPanel*>(again->FindComponent("Panel1"))->PopupMenu(),
                          again->FindComponent(c.panelMenu));
            }
            EXPECT_EQ(WriteComponentToString(again.get(), ffText), text);
        }
    }
}

// Items are written in their menu's order, not the order they were made in; items the form does
// not own are not written.
TEST_F(MenuStreaming, ItemsAreWrittenInMenuOrderAndOnlyTheFormsOwn) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName("Form1");
    auto* menu = new TPopupMenu(form.get());
    menu->SetName("PopupMenu1");
    auto* second = new TMenuItem(form.get());
    second->SetName("Second1");
    second->SetCaption("Second");
    auto* first = new TMenuItem(form.get());
    first->SetName("First1");
    first->SetCaption("First");
    menu->Items()->Add(second);
    menu->Items()->Insert(0, first);
    menu->Items()->Add(new TMenuItem(menu));  // owned by the menu: made at run time
    first->Add(new TMenuItem(nullptr));
    const std::string text = WriteComponentToString(form.get());
    EXPECT_EQ(MenuBlock(text, "PopupMenu1"), "  object PopupMenu1: TPopupMenu\n"
                                             "    object First1: TMenuItem\n"
                                             "      Caption = 'First'\n"
                                             "    end\n"
                                             "    object Second1: TMenuItem\n"
                                             "      Caption = 'Second'\n"
                                             "    end\n"
                                             "  end\n");
}

TEST_F(MenuStreaming, AReferenceToAMenuTheFormDoesNotHaveNamesIt) {
    const std::string text = Form("  object Panel1: TPanel\n    PopupMenu = Missing1\n  end\n");
    try {
        Read(text);
        FAIL() << "no EReadError";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Error reading Panel1.PopupMenu: component Missing1 not found");
    }
}

// A menu destroyed before the control that names it leaves the control without one.
TEST_F(MenuStreaming, DestroyingTheMenuClearsThePopupMenuThatNamesIt) {
    std::unique_ptr<TForm> form = Read(kPanelBeforeMenu);
    auto* panel = static_cast<TPanel*>(form->FindComponent("Panel1"));
    delete form->FindComponent("PopupMenu1");
    EXPECT_EQ(panel->PopupMenu(), nullptr);
    EXPECT_EQ(form->FindComponent("Save1"), nullptr) << "its items go with it";
}

}  // namespace
