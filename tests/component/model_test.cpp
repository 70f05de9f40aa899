// The component model: construction, the published interface, every setter's rule, and the
// translation of flags and pixel type into descriptor values.
#include <gtest/gtest.h>

#include <cfenv>
#include <csignal>
#include <csetjmp>
#include <vector>

#include <vcl/Float.hpp>
#include <vcl/Forms.hpp>

#include "gl_access.hpp"

namespace {

using A = TOpenGLAccess;

// The set the constructor is expected to leave in GLFlags. The rejection tests also compare
// against it to show that a refused value changed nothing.
const TGLFlags kDefaultFlags{f_DOUBLEBUFFER, f_DRAW_TO_WINDOW, f_SUPPORT_OPENGL};

// Pins the state of a control that has had no setter called and no window made. The control has no
// owner, so the test deletes it itself; the other tests here do the same.
TEST(OpenGLModel, ConstructionDefaults) {
    TOpenGL* g = new TOpenGL(nullptr);
    EXPECT_EQ(A::DC(*g), nullptr);
    EXPECT_EQ(A::GLRC(*g), nullptr);
    EXPECT_EQ(A::Palette(*g), nullptr);
    EXPECT_FALSE(g->ColorUsedForBackground());
    EXPECT_EQ(g->GLColorBits(), 32);
    EXPECT_EQ(g->GLDepthBits(), 32);
    EXPECT_EQ(g->GLFlags(), kDefaultFlags);
    EXPECT_EQ(g->GLPixelType(), pt_TYPE_RGBA);
    // Compared with the screen's value rather than a literal, since the constructor takes its
    // resolution from there.
    EXPECT_EQ(A::PixelsPerInchField(*g), Screen->PixelsPerInch());
    EXPECT_EQ(g->PrintScale(), ps_PROPORTIONAL);
    EXPECT_FALSE(A::PixelFormatChanged(*g));
    // The descriptor flags already match the default set after construction: double buffer 0x1,
    // draw to window 0x4 and support OpenGL 0x20 add up to 0x25.
    EXPECT_EQ(A::PFDFlags(*g), 0x25u);
    EXPECT_EQ(A::PFDPixelType(*g), 0);
    EXPECT_EQ(A::LastControlColor(*g), 0);
    EXPECT_EQ(A::LastGLColor(*g), 0);
    EXPECT_FALSE(g->OnGLPaint());
    EXPECT_FALSE(g->OnGLInit());
    // The panel's own defaults are left as they are.
    EXPECT_EQ(g->Width(), 185);
    EXPECT_EQ(g->Height(), 41);
    EXPECT_EQ(g->Color(), clBtnFace);
    // Construction alone must not create a window, which is also why the device and rendering
    // contexts above are still null.
    EXPECT_FALSE(g->HandleAllocated());
    delete g;
}

// A set keeps one bit per flag at the flag's ordinal, lowest byte first. Thirteen flags with
// ordinals 0 to 12 therefore need two bytes. These positions are not the descriptor's:
// f_SUPPORT_OPENGL is bit 8 here but 0x20 in the descriptor, so one cannot be copied into the
// other.
TEST(OpenGLModel, FlagsSetLayoutIsTwoBytes) {
    static_assert(sizeof(TGLFlags) == 2);
    TGLFlags all;
    for (int f = f_DOUBLEBUFFER; f <= f_SWAP_LAYER_BUFFERS; ++f) all << static_cast<TGLFlag>(f);
    EXPECT_EQ(all.Bytes()[0], 0xFF);
    // Ordinals 8 to 12 fill the low five bits of the second byte, giving 0x1F; the three bits
    // above them stay clear.
    EXPECT_EQ(all.Bytes()[1], 0x1F);
    TGLFlags some{f_SUPPORT_OPENGL, f_SWAP_LAYER_BUFFERS};
    EXPECT_EQ(some.Bytes()[0], 0x00);
    // f_SUPPORT_OPENGL is ordinal 8 and f_SWAP_LAYER_BUFFERS ordinal 12, so bits 0 and 4 of the
    // second byte are set: 0x01 + 0x10 = 0x11.
    EXPECT_EQ(some.Bytes()[1], 0x11);
    EXPECT_EQ(kDefaultFlags.Bytes()[0], 0x05);
    EXPECT_EQ(kDefaultFlags.Bytes()[1], 0x01);
}

// The floating-point trap test runs in a child so that a trap kills only the child.
TEST(OpenGLModel, ConstructionMasksFloatingPointExceptions) {
    // The trap is switched on before construction, so the division survives only if the
    // constructor masks it. The volatile operands keep the compiler from folding the division
    // away. _control87 with a zero mask just reads the control word, and the child exits with 0
    // only if every exception bit in MCW_EM is masked, not merely divide by zero.
    ASSERT_EXIT(
        {
            feenableexcept(FE_DIVBYZERO);
            TOpenGL* g = new TOpenGL(nullptr);
            volatile double zero = 0.0;
            volatile double r = 1.0 / zero;
            (void)r;
            unsigned cw = _control87(0, 0);
            delete g;
            std::exit((cw & MCW_EM) == MCW_EM ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Without the control, the same division traps.
    ASSERT_EXIT(
        {
            feenableexcept(FE_DIVBYZERO);
            volatile double zero = 0.0;
            volatile double r = 1.0 / zero;
            (void)r;
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGFPE), "");
}

// One value offered to a bits setter. Here accepted means that the setter acted on it, so it is
// false both for a value out of range and for the value already held.
struct BitsCase {
    short value;
    bool accepted;
};

TEST(OpenGLModel, ColorAndDepthBitsAcceptZeroTo255) {
    // 0 and 255 are the edges, with 256 and -1 just beyond them. 32 is in range but equals the
    // constructed value, so it must cause neither a mark nor a repaint.
    const BitsCase cases[] = {{255, true}, {0, true}, {24, true}, {256, false}, {-1, false}, {32, false}};
    for (bool depth : {false, true}) {
        for (const BitsCase& c : cases) {
            // A fresh control for each case, so that each starts from 32 bits, a clear change mark
            // and no repaints.
            CountingGL* g = new CountingGL(nullptr);
            if (depth) g->SetGLDepthBits(c.value);
            else g->SetGLColorBits(c.value);
            short now = depth ? g->GLDepthBits() : g->GLColorBits();
            SCOPED_TRACE(::testing::Message() << (depth ? "GLDepthBits " : "GLColorBits ") << c.value);
            // For the refused 256 and -1 this shows that the old 32 stays; the value is not
            // clamped to the nearest limit.
            EXPECT_EQ(now, c.accepted ? c.value : 32);
            EXPECT_EQ(A::PixelFormatChanged(*g), c.accepted);
            EXPECT_EQ(g->repaints, c.accepted ? 1 : 0);
            delete g;
        }
    }
}

// Sets holding both f_SUPPORT_GDI and f_DOUBLEBUFFER are refused whole: the setter neither drops
// one of the two nor takes over the rest, and it raises nothing.
TEST(OpenGLModel, FlagsRejectGdiWithDoubleBuffer) {
    CountingGL* g = new CountingGL(nullptr);
    TGLFlags bad{f_SUPPORT_GDI, f_DOUBLEBUFFER, f_DRAW_TO_WINDOW};
    g->SetGLFlags(bad);
    EXPECT_EQ(g->GLFlags(), kDefaultFlags);
    EXPECT_EQ(A::PFDFlags(*g), 0x25u);
    EXPECT_FALSE(A::PixelFormatChanged(*g));
    EXPECT_EQ(g->repaints, 0);

    TGLFlags good{f_SUPPORT_GDI, f_DRAW_TO_WINDOW};
    g->SetGLFlags(good);
    EXPECT_EQ(g->GLFlags(), good);
    // Support GDI 0x10 plus draw to window 0x4. The bits of the earlier 0x25 that are no longer in
    // the set are gone.
    EXPECT_EQ(A::PFDFlags(*g), 0x14u);
    EXPECT_TRUE(A::PixelFormatChanged(*g));
    EXPECT_EQ(g->repaints, 1);

    // The current value again: nothing at all, not even a repaint.
    A::SetPixelFormatChanged(*g, false);
    // The mark was cleared just before, so a setter that acted on an equal value would show up as
    // a mark set again or a second repaint.
    g->SetGLFlags(good);
    EXPECT_FALSE(A::PixelFormatChanged(*g));
    EXPECT_EQ(g->repaints, 1);
    delete g;
}

TEST(OpenGLModel, PixelTypeSetterTranslatesAndMarks) {
    CountingGL* g = new CountingGL(nullptr);
    // RGBA is what the constructor chose, so this is the unchanged case and must not repaint.
    g->SetGLPixelType(pt_TYPE_RGBA);
    EXPECT_EQ(g->repaints, 0);
    g->SetGLPixelType(pt_TYPE_COLORINDEX);
    EXPECT_EQ(A::PFDPixelType(*g), 1);
    EXPECT_TRUE(A::PixelFormatChanged(*g));
    EXPECT_EQ(g->repaints, 1);
    // A value outside the enumeration leaves the translation as it was.
    A::SetPixelTypeField(*g, 7);
    // The 7 was written straight into the field, so the conversion is run by hand. Starting from
    // colour index matters: a conversion that fell back to RGBA would give 0 here instead of the
    // earlier 1.
    A::ConvertPixelType(*g);
    EXPECT_EQ(A::PFDPixelType(*g), 1);
    delete g;
}

TEST(OpenGLModel, PixelsPerInchRules) {
    // The expectations below are worked out for a screen of 96, so the test stops here if it has
    // another resolution.
    ASSERT_EQ(Screen->PixelsPerInch(), 96);
    TOpenGL* g = new TOpenGL(nullptr);
    g->SetPixelsPerInch(0);  // differs from the effective 96: stored
    EXPECT_EQ(A::PixelsPerInchField(*g), 0);
    // A stored 0 stands for the screen's resolution: the getter answers 96 while the field stays
    // 0. The setter compares new values with this effective value, not with the field.
    EXPECT_EQ(g->PixelsPerInch(), 96);
    g->SetPixelsPerInch(96);  // equals the effective value: ignored
    EXPECT_EQ(A::PixelsPerInchField(*g), 0);
    g->SetPixelsPerInch(72);
    EXPECT_EQ(A::PixelsPerInchField(*g), 72);
    // 35 is refused and the field keeps 72, while 36 is taken next, which makes 36 the lowest
    // resolution that can be stored. 0 is the exception below that limit, as the last step shows.
    g->SetPixelsPerInch(35);
    EXPECT_EQ(A::PixelsPerInchField(*g), 72);
    g->SetPixelsPerInch(36);
    EXPECT_EQ(A::PixelsPerInchField(*g), 36);
    g->SetPixelsPerInch(0);
    EXPECT_EQ(A::PixelsPerInchField(*g), 0);
    EXPECT_EQ(g->PixelsPerInch(), 96);
    delete g;
}

TEST(OpenGLModel, PixelsPerInchWhileLoading) {
    // While a form file is read, a field of 0 keeps its value; a field that holds a resolution takes
    // one from the file.
    TOpenGL* g = new TOpenGL(nullptr);
    // The constructor leaves the screen's resolution in the field, so 0 has to be stored first to
    // reach the case where loading must not replace it.
    g->SetPixelsPerInch(0);
    g->BeginLoading();
    g->SetPixelsPerInch(72);
    EXPECT_EQ(A::PixelsPerInchField(*g), 0);
    g->EndLoading();
    // The same call that was ignored during loading now works, so it was the loading state that
    // blocked it and not the value.
    g->SetPixelsPerInch(72);
    EXPECT_EQ(A::PixelsPerInchField(*g), 72);
    g->BeginLoading();
    g->SetPixelsPerInch(144);
    EXPECT_EQ(A::PixelsPerInchField(*g), 144);
    g->EndLoading();
    delete g;
}

// Changing the print scale or the resolution leaves the repaint count at 0. ColorUsedForBackground
// differs: a change repaints once, and setting the same value again does not. None of the three
// marks the pixel format as changed.
TEST(OpenGLModel, SettersThatNeverRepaint) {
    CountingGL* g = new CountingGL(nullptr);
    g->SetPrintScale(ps_PRINT_TO_FIT);
    EXPECT_EQ(g->PrintScale(), ps_PRINT_TO_FIT);
    g->SetPixelsPerInch(300);
    EXPECT_EQ(g->repaints, 0);
    g->SetColorUsedForBackground(true);
    EXPECT_TRUE(g->ColorUsedForBackground());
    EXPECT_EQ(g->repaints, 1);
    EXPECT_FALSE(A::PixelFormatChanged(*g));
    g->SetColorUsedForBackground(true);
    EXPECT_EQ(g->repaints, 1);
    delete g;
}

TEST(OpenGLModel, GenericAccessGoesThroughTheSetters) {
    CountingGL* g = new CountingGL(nullptr);
    // 300 fits the property's 16-bit type, so it passes the generic range check and reaches the
    // setter, which ignores it without an exception. The -1 for GLDepthBits below takes the same
    // path.
    SetOrdProp(g, "GLColorBits", 300);  // truncated to 16 bits it is still out of range
    EXPECT_EQ(g->GLColorBits(), 32);
    SetPropValue(g, "GLDepthBits", "-1");
    EXPECT_EQ(g->GLDepthBits(), 32);
    SetPropValue(g, "GLFlags", "[f_SUPPORT_GDI,f_DOUBLEBUFFER]");
    EXPECT_EQ(g->GLFlags(), kDefaultFlags);
    SetPropValue(g, "GLFlags", "[f_DRAW_TO_WINDOW, f_SUPPORT_OPENGL]");
    // Draw to window 0x4 plus support OpenGL 0x20. The text was read with a blank after the comma,
    // and is written back without one.
    EXPECT_EQ(A::PFDFlags(*g), 0x24u);
    EXPECT_EQ(GetPropValue(g, "GLFlags"), "[f_DRAW_TO_WINDOW,f_SUPPORT_OPENGL]");
    SetPropValue(g, "PrintScale", "ps_NONE");
    EXPECT_EQ(g->PrintScale(), ps_NONE);
    EXPECT_EQ(GetPropValue(g, "Color"), "clBtnFace");
    // An unknown property or enumeration name raises, unlike a well-formed value that the setter
    // turns down quietly.
    EXPECT_THROW(SetPropValue(g, "NoSuchProperty", "1"), EPropertyError);
    EXPECT_THROW(SetPropValue(g, "PrintScale", "ps_SIDEWAYS"), EConvertError);
    delete g;
}

// A value outside the property's type is refused with the property, the value and the range, and
// the property keeps what it held; the limits themselves fit.
TEST(OpenGLModel, GenericAccessRefusesValuesOutsideThePropertysType) {
    TOpenGL* g = new TOpenGL(nullptr);
    // Each row is checked against the property's type alone, so GLColorBits is held to
    // -32768..32767 here and not to the setter's 0..255. For GLFlags the limit is thirteen one-bit
    // members: 8191 is all of them, and 1 << 13 = 8192 is the first value beyond.
    struct Case {
        const char* prop;
        long long value;
        const char* message;  // empty: the value fits
    } cases[] = {
        {"GLColorBits", 99999999999LL, "GLColorBits: 99999999999 is out of range for a SmallInt (-32768..32767)"},
        {"GLColorBits", 32768, "GLColorBits: 32768 is out of range for a SmallInt (-32768..32767)"},
        {"GLDepthBits", -32769, "GLDepthBits: -32769 is out of range for a SmallInt (-32768..32767)"},
        {"Width", 2147483648LL, "Width: 2147483648 is out of range for an Integer (-2147483648..2147483647)"},
        {"Tag", -2147483649LL, "Tag: -2147483649 is out of range for an Integer (-2147483648..2147483647)"},
        {"Cursor", 40000, "Cursor: 40000 is out of range for a TCursor (-32768..32767)"},
        {"Color", 0xFFFFFFFFLL, "Color: 4294967295 is out of range for a TColor (-2147483648..2147483647)"},
        {"GLPixelType", 2, "GLPixelType: 2 is out of range for a TGLPixelType (0..1)"},
        {"PrintScale", -1, "PrintScale: -1 is out of range for a TGLPrintScale (0..2)"},
        {"Align", 1000, "Align: 1000 is out of range for a TAlign (0..5)"},
        {"Visible", 2, "Visible: 2 is out of range for a Boolean (0..1)"},
        {"GLFlags", 1LL << 13, "GLFlags: 8192 is out of range for a TGLFlags (0..8191)"},
        {"GLFlags", -1, "GLFlags: -1 is out of range for a TGLFlags (0..8191)"},
        {"Tag", 2147483647LL, ""},
        {"Tag", -2147483648LL, ""},
    };
    for (const Case& c : cases) {
        // Read anew for each row, because the rows share one control and those that fit do change
        // it.
        const long long before = GetOrdProp(g, c.prop);
        if (!*c.message) {
            SetOrdProp(g, c.prop, c.value);
            EXPECT_EQ(GetOrdProp(g, c.prop), c.value) << c.prop;
            continue;
        }
        try {
            SetOrdProp(g, c.prop, c.value);
            // Reached only if the setter call did not raise.
            ADD_FAILURE() << c.prop << " took " << c.value;
        } catch (const EPropertyError& e) {
            EXPECT_EQ(std::string(e.Message()), c.message);
        }
        EXPECT_EQ(GetOrdProp(g, c.prop), before) << c.prop;
    }
    // From text the same: decimal or hexadecimal, never cut to 16 bits (65568 would be 32).
    EXPECT_THROW(SetPropValue(g, "GLColorBits", "65568"), EPropertyError);
    EXPECT_THROW(SetPropValue(g, "Width", "$100000000"), EPropertyError);
    // 65568 is 65536 + 32, so cutting it to 16 bits would leave the very 32 already held. This
    // line could not tell the two apart; the exception expected above does.
    EXPECT_EQ(g->GLColorBits(), 32);
    delete g;
}

// The range each ordinal type stands for, at both edges: what a value must fit before any setter
// sees it.
TEST(OpenGLModel, EachOrdinalTypeRefusesTheFirstValueBeyondEitherEdge) {
    // The limits are long long so that Cardinal's 4294967295 fits, and so that min - 1 and max + 1
    // can be formed without overflow.
    struct Case {
        const TTypeInfo* type;
        long long min, max;
    } cases[] = {
        {&TypeInfoShortInt, -128, 127},       {&TypeInfoByte, 0, 255},
        {&TypeInfoSmallInt, -32768, 32767},   {&TypeInfoWord, 0, 65535},
        {&TypeInfoInteger, -2147483648LL, 2147483647LL}, {&TypeInfoCardinal, 0, 4294967295LL},
        {&TypeInfoBoolean, 0, 1},             {&TypeInfoTGLPrintScale, 0, 2},
        {&TypeInfoTGLFlags, 0, 8191},
    };
    for (const Case& c : cases) {
        // An empty text means that the value fits; otherwise the text describes the error.
        EXPECT_EQ(OrdRangeError(c.type, c.min), "") << c.type->Name;
        EXPECT_EQ(OrdRangeError(c.type, c.max), "") << c.type->Name;
        const std::string range = " (" + std::to_string(c.min) + ".." + std::to_string(c.max) + ")";
        EXPECT_NE(std::string(OrdRangeError(c.type, c.min - 1)).find(range), std::string::npos) << c.type->Name;
        EXPECT_NE(std::string(OrdRangeError(c.type, c.max + 1)).find(range), std::string::npos) << c.type->Name;
    }
    // The loop looks only for the range within the message; this checks one whole message, with
    // the value and the type's name.
    EXPECT_EQ(OrdRangeError(&TypeInfoCardinal, -1), "-1 is out of range for a Cardinal (0..4294967295)");
}

TEST(OpenGLModel, PublishedPropertiesInOrder) {
    // The order is part of the check, so a property added, removed or moved in the class needs the
    // same change here.
    const char* expected[] = {
        "Name", "Tag", "Left", "Top", "Width", "Height", "Cursor", "Hint", "HelpContext",
        "Align", "Color", "DragCursor", "DragMode", "Enabled", "ColorUsedForBackground", "GLColorBits",
        "GLDepthBits", "GLFlags", "GLPixelType", "ParentColor", "ParentFont", "ParentShowHint",
        "PixelsPerInch", "PopupMenu", "PrintScale", "ShowHint", "TabOrder", "TabStop", "Visible",
        "OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit",
        "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize", "OnStartDrag", "OnGLPaint", "OnGLInit"};
    const auto& props = TOpenGL::StaticClass()->PropList();
    // Must stop the test on a mismatch, since the loop below indexes expected by the size of the
    // property list.
    ASSERT_EQ(props.size(), std::size(expected));
    for (std::size_t i = 0; i < props.size(); ++i) EXPECT_STREQ(props[i]->Name, expected[i]) << i;

    // Own properties: types and stored defaults.
    struct Own {
        // The default declared with the property, which is separate from what the constructor
        // sets: GLFlags declares 0 but starts with three flags, and PixelsPerInch declares 0 but
        // starts at the screen's value.
        const char* name;
        const TTypeInfo* type;
        long long def;
    } own[] = {{"ColorUsedForBackground", &TypeInfoBoolean, 0}, {"GLColorBits", &TypeInfoSmallInt, 32},
               {"GLDepthBits", &TypeInfoSmallInt, 32},          {"GLFlags", &TypeInfoTGLFlags, 0},
               {"GLPixelType", &TypeInfoTGLPixelType, 0},       {"PixelsPerInch", &TypeInfoInteger, 0},
               {"PrintScale", &TypeInfoTGLPrintScale, 1}};
    for (const Own& o : own) {
        const TPropInfo* p = GetPropInfo(TOpenGL::StaticClass(), o.name);
        // Ends the test if the property is not found, as the pointer is dereferenced next.
        ASSERT_NE(p, nullptr) << o.name;
        EXPECT_EQ(p->PropType, o.type) << o.name;
        EXPECT_TRUE(p->HasDefault) << o.name;
        EXPECT_EQ(p->Default, o.def) << o.name;
        EXPECT_EQ(p->Stored, nullptr) << o.name;
    }
    EXPECT_STREQ(TOpenGL::StaticClass()->UnitName, "OpenGL");
}

// A set of flags and the descriptor value that its conversion must give.
struct FlagCase {
    std::vector<TGLFlag> members;
    unsigned expected;
};

TEST(FlagTranslation, TableOfCases) {
    std::vector<TGLFlag> all;
    for (int f = f_DOUBLEBUFFER; f <= f_SWAP_LAYER_BUFFERS; ++f) all.push_back(static_cast<TGLFlag>(f));
    const FlagCase cases[] = {
        {{f_DOUBLEBUFFER, f_DRAW_TO_WINDOW, f_SUPPORT_OPENGL}, 0x25},
        {{}, 0},
        {{f_STEREO}, 0x2},
        {{f_DRAW_TO_BITMAP}, 0x8},
        {{f_SWAP_LAYER_BUFFERS}, 0x800},
        {{f_GENERIC_ACCELERATED}, 0x1000},
        {{f_GENERIC_FORMAT, f_NEED_PALETTE, f_NEED_SYSTEM_PALETTE}, 0x40 | 0x80 | 0x100},
        {{f_SUPPORT_GDI, f_SWAP_COPY, f_SWAP_EXCHANGE}, 0x10 | 0x400 | 0x200},
        {all, 0x1FFF},
    };
    // One control serves all rows, so each conversion must replace the previous result. The empty
    // set after 0x25 has to give 0, which fails if bits are only added.
    TOpenGL* g = new TOpenGL(nullptr);
    for (const FlagCase& c : cases) {
        TGLFlags s;
        for (TGLFlag f : c.members) s << f;
        // Written to the field directly, because the setter would refuse the row with all flags:
        // it holds both f_SUPPORT_GDI and f_DOUBLEBUFFER.
        A::SetFlagsField(*g, s);
        A::ConvertFlags(*g);
        EXPECT_EQ(A::PFDFlags(*g), c.expected) << c.expected;
        A::ConvertFlags(*g);  // converting twice changes nothing
        EXPECT_EQ(A::PFDFlags(*g), c.expected);
    }
    // Removing a member clears its descriptor bit.
    TGLFlags s = kDefaultFlags;
    // The last row left all thirteen bits set in the descriptor, so 0x24 proves that the double
    // buffer bit 0x1 was cleared along with the others not in the set.
    A::SetFlagsField(*g, s >> f_DOUBLEBUFFER);
    A::ConvertFlags(*g);
    EXPECT_EQ(A::PFDFlags(*g), 0x24u);
    delete g;
}

}  // namespace
