// The item tree and its rules, shortcuts as words and text, and captions' accelerators.
#include <gtest/gtest.h>

#include <memory>

#include "menu_description.hpp"

namespace {

using namespace vcl;
using menutest::Describe;

// Appends an item without an owner; its place in the tree is what frees it, as destroying an item
// takes its sub-items along.
TMenuItem* Item(TMenuItem* parent, const char* caption) {
    auto* item = new TMenuItem(nullptr);
    item->SetCaption(caption);
    parent->Add(item);
    return item;
}

TEST(MenuShortcuts, WordsAndTextBothWays) {
    struct Case {
        WORD key;
        TShiftState shift;
        TShortCut word;
        const char* text;
    };
    // The low byte is the key, the high bits the modifiers: 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt.
    // So Ctrl+S is 0x4000 + 0x53 = 0x4053, and all three with '1' give 0xE000 + 0x31 = 0xE031. The
    // text names them as Shift, Ctrl, Alt, in whatever order the set was built.
    const Case cases[] = {
        {'S', TShiftState() << ssCtrl, 0x4053, "Ctrl+S"},
        {VK_DELETE, TShiftState() << ssShift, 0x202E, "Shift+Del"},
        {VK_F1 + 4, {}, 0x0074, "F5"},
        {'1', TShiftState() << ssAlt << ssCtrl << ssShift, 0xE031, "Shift+Ctrl+Alt+1"},
        {VK_RETURN, TShiftState() << ssAlt, 0x800D, "Alt+Enter"},
        {VK_PRIOR, {}, 0x0021, "PgUp"},
        {VK_F1 + 23, TShiftState() << ssCtrl, 0x4087, "Ctrl+F24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ShortCut(c.key, c.shift), c.word);
        EXPECT_EQ(ShortCutToText(c.word), c.text);
        EXPECT_EQ(TextToShortCut(c.text), c.word);
        WORD key = 0;
        TShiftState shift;
        ShortCutToKey(c.word, key, shift);
        EXPECT_EQ(key, c.key);
        EXPECT_TRUE(shift == c.shift);
    }
    EXPECT_EQ(ShortCutToText(scNone), "");
    EXPECT_EQ(ShortCutToText(ShortCut(0xFF, {})), "") << "a key without a name";
    EXPECT_EQ(TextToShortCut("Ctrl+"), scNone);
    EXPECT_EQ(TextToShortCut("ctrl+s"), 0x4053) << "names compare without case";
}

TEST(MenuCaptions, AcceleratorsAndShownText) {
    struct Case {
        const char* caption;
        char hotkey;
        const char* shown;
    };
    // A doubled ampersand is a literal one and marks nothing, so in "Fish && &Chips" the
    // accelerator is the later 'c'. A single ampersand at the end marks nothing either, but is
    // still dropped from the shown text.
    const Case cases[] = {
        {"&Save", 's', "Save"},   {"Save &As...", 'a', "Save As..."}, {"Fish && &Chips", 'c', "Fish & Chips"},
        {"No accelerator", 0, "No accelerator"}, {"Trailing&", 0, "Trailing"}, {"&&Only", 0, "&Only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(GetHotkey(c.caption), c.hotkey);
        EXPECT_EQ(StripHotkey(c.caption), c.shown);
    }
}

// Checking a radio item unchecks the other radio items of its group among its siblings only.
TEST(MenuItems, ARadioItemCheckedUnchecksItsGroup) {
    TPopupMenu menu(nullptr);
    TMenuItem* items = menu.Items();
    TMenuItem* a = Item(items, "A");
    TMenuItem* b = Item(items, "B");
    TMenuItem* other = Item(items, "Other group");
    TMenuItem* plain = Item(items, "Plain");
    TMenuItem* sub = Item(items, "Sub");
    TMenuItem* nested = Item(sub, "Nested");
    // Nested shares group 0 with A and B but has another parent; Plain stays an ordinary item.
    for (TMenuItem* r : {a, b, other, nested}) r->SetRadioItem(true);
    other->SetGroupIndex(1);
    // These four differ in group, kind or parent, so all of them can be checked together.
    for (TMenuItem* c : {a, other, plain, nested}) c->SetChecked(true);
    EXPECT_EQ(Describe(*items), "A(r0)[o] | B(r0) | Other group(r1)[o] | Plain[x] | Sub{Nested(r0)[o]}");
    b->SetChecked(true);
    EXPECT_EQ(Describe(*items), "A(r0) | B(r0)[o] | Other group(r1)[o] | Plain[x] | Sub{Nested(r0)[o]}");
    other->SetGroupIndex(0);  // joining the group as a checked item wins it
    EXPECT_EQ(Describe(*items), "A(r0) | B(r0) | Other group(r0)[o] | Plain[x] | Sub{Nested(r0)[o]}");
}

TEST(MenuItems, TheTreeRefusesAnItemTwiceOrInsideItself) {
    TPopupMenu menu(nullptr);
    TMenuItem* a = Item(menu.Items(), "A");
    TMenuItem* b = Item(a, "B");
    EXPECT_THROW(menu.Items()->Add(b), EMenuError) << "already in A";
    // B is detached first, so that the refusal below is about adding an item to itself and not
    // about its already having a parent.
    a->Remove(b);
    EXPECT_THROW(b->Add(b), EMenuError);
    b->Add(new TMenuItem(nullptr));
    TMenuItem* inner = b->Items(0);
    b->Remove(inner);
    // With b now under inner, adding inner to b would make each the ancestor of the other.
    inner->Add(b);
    EXPECT_THROW(b->Add(inner), EMenuError) << "a cycle";
    delete inner;  // takes b with it
    EXPECT_THROW(menu.Items()->Items(5), EMenuError);
    EXPECT_EQ(a->GetParentMenu(), &menu);
    // Find compares captions without case.
    EXPECT_EQ(menu.Items()->Find("a"), a);
    EXPECT_EQ(a->MenuIndex(), 0);
    delete a;
    EXPECT_EQ(menu.Items()->Count(), 0) << "a destroyed item leaves its parent";
}

}  // namespace
