// Reading a form file whose classes and properties the program does not all have: the reader
// hands unknown classes to the caller's OnUnknownClass and what it cannot set to OnPropertyError,
// and the writer gives a stand-in's object back as the file had it.
#include <gtest/gtest.h>

#include <memory>

#include "vcl/Classes.hpp"
#include "vcl/ExtCtrls.hpp"
#include "vcl/FormTree.hpp"
#include "vcl/Forms.hpp"

namespace {

using namespace vcl;

// A gauge from a library this program lacks, with a child object of its own, beside a panel with
// a property no TPanel has and a reference to a component the file does not hold.
const char* const kForm = R"(object Form1: TForm
  object Gauge1: TGauge
    Left = 4
    Progress = 30
    Kind = gkPie
    OnChange = GaugeChange
    object Needle: TNeedle
      Angle = 1.5
      Marks = [nmMajor]
    end
  end
  object Panel1: TPanel
    Left = 8
    Shininess = 3
    PopupMenu = MissingMenu
  end
end
)";

class StandIns : public ::testing::Test {
protected:
    void SetUp() override { RegisterClasses({TForm::StaticClass(), TPanel::StaticClass()}); }
    FormObject tree_ = ParseFormText(kForm);
};

std::string ReadError(const FormObject& tree, const TReadOptions& options) {
    std::unique_ptr<TComponent> form(new TForm(nullptr));
    try {
        ReadComponentTree(tree, form.get(), nullptr, options);
    } catch (const EReadError& e) {
        return e.Message();
    }
    return "(no error)";
}

TEST_F(StandIns, WithoutAnswerTheReaderFailsAsBefore) {
    EXPECT_EQ(ReadError(tree_, {}), "Class TGauge not found");
    TReadOptions declines;
    declines.OnUnknownClass = [](const FormObject&, TComponent*) -> TComponent* { return nullptr; };
    EXPECT_EQ(ReadError(tree_, declines), "Class TGauge not found");

    TReadOptions standIns;
    standIns.OnUnknownClass = [](const FormObject& obj, TComponent* owner) { return new TUnknownComponent(owner, obj); };
    EXPECT_EQ(ReadError(tree_, standIns), "Error reading Panel1.Shininess: property Shininess does not exist");
    standIns.OnPropertyError = [](TComponent*, const FormProperty& p, const AnsiString&) { return p.name != "PopupMenu"; };
    EXPECT_EQ(ReadError(tree_, standIns), "Error reading Panel1.PopupMenu: component MissingMenu not found");
}

TEST_F(StandIns, AStandInKeepsItsObjectAndTheWriterGivesItBack) {
    std::vector<std::string> skipped;
    std::vector<std::string> asked;
    TReadOptions options;
    options.OnUnknownClass = [&](const FormObject& obj, TComponent* owner) {
        asked.push_back(obj.className);
        return new TUnknownComponent(owner, obj);
    };
    options.OnPropertyError = [&](TComponent* c, const FormProperty& p, const AnsiString&) {
        skipped.push_back(std::string(c->Name()) + "." + p.name);
        return true;
    };
    std::unique_ptr<TComponent> form(new TForm(nullptr));
    ReadComponentTree(tree_, form.get(), nullptr, options);

    EXPECT_EQ(asked, std::vector<std::string>{"TGauge"}) << "the stand-in keeps its children: TNeedle is not asked for";
    EXPECT_EQ(skipped, (std::vector<std::string>{"Panel1.Shininess", "Panel1.PopupMenu"}));
    auto* gauge = dynamic_cast<TUnknownComponent*>(form->FindComponent("Gauge1"));
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->Owner(), form.get());
    EXPECT_EQ(form->FindComponent("Needle"), nullptr);
    auto* panel = dynamic_cast<TPanel*>(form->FindComponent("Panel1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Left(), 8) << "the properties around a skipped one are read";

    FormObject written = WriteComponentTree(form.get());
    ASSERT_GE(written.children.size(), 1u);
    EXPECT_EQ(written.children[0], tree_.children[0]) << WriteFormText(written);
}

}  // namespace
