// TOpenGL in form files: what a control writes, what comes back, and how bad input is refused.
#include <gtest/gtest.h>

#include <string>

#include <vcl/ExtCtrls.hpp>
#include <vcl/FormTree.hpp>
#include <vcl/Forms.hpp>

#include "gl_access.hpp"

namespace {

using A = TOpenGLAccess;

// Each test builds controls on the fixture's own form, writes that form out and reads the data
// into a second one. TearDown deletes only the fixture's form, so a test must delete whatever form
// it read back.
class FormFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Reading creates objects from the class names in the data, so the classes must be
        // registered first. TForm is among them because Reload passes no root, which leaves the
        // reader to create the form itself.
        RegisterClasses({TForm::StaticClass(), TPanel::StaticClass(), TOpenGL::StaticClass()});
        form = new TForm(nullptr);
        form->SetName("Form1");
    }
    void TearDown() override {
        delete form;
        // Screen outlives the test, and one test sets it to 120. Without this reset, later tests
        // that expect 96 would depend on the order they run in.
        Screen->SetPixelsPerInch(96);
    }

    // The form is both owner and parent. As owner it frees the control and finds it by name, so
    // tests never delete what this returns.
    TOpenGL* AddGL(const char* name = "OpenGL1") {
        TOpenGL* g = new TOpenGL(form);
        g->SetName(name);
        g->SetParent(form);
        return g;
    }

    // The own properties a control wrote, by name.
    static std::vector<std::string> OwnPropertiesWritten(const FormObject& obj) {
        // This list is kept by hand: a property missing from it is ignored by the comparison, even
        // if the control writes it.
        static const char* own[] = {"ColorUsedForBackground", "GLColorBits", "GLDepthBits", "GLFlags",
                                    "GLPixelType", "PixelsPerInch", "PrintScale", "OnGLPaint", "OnGLInit"};
        std::vector<std::string> out;
        // The outer loop follows the written properties, so the result keeps the order of the form
        // file, and an expected list checks that order too.
        for (const FormProperty& p : obj.properties)
            for (const char* o : own)
                if (p.name == o) out.push_back(p.name);
        return out;
    }

    // Returns a new form that the caller deletes; the fixture's form stays as it was. The cast is
    // unchecked and relies on the root of the data being a TForm.
    TForm* Reload(TFormFileEncoding enc) {
        std::string data = WriteComponentToString(form, enc);
        return static_cast<TForm*>(ReadComponentFromString(data));
    }

    TForm* form = nullptr;
};

TEST_F(FormFile, FreshControlWritesFlagsAndPixelsPerInchOnly) {
    AddGL();
    FormObject tree = WriteComponentTree(form);
    ASSERT_EQ(tree.children.size(), 1u);
    const FormObject& gl = tree.children[0];
    EXPECT_EQ(gl.className, "TOpenGL");
    EXPECT_EQ(gl.name, "OpenGL1");
    EXPECT_EQ(OwnPropertiesWritten(gl), (std::vector<std::string>{"GLFlags", "PixelsPerInch"}));
    const FormProperty* flags = gl.FindProperty("GLFlags");
    ASSERT_NE(flags, nullptr);
    // These are the flags a control is constructed with, so GLFlags is written even when nobody
    // has changed it.
    EXPECT_EQ(flags->value, FormValue(FormSet{{"f_DOUBLEBUFFER", "f_DRAW_TO_WINDOW", "f_SUPPORT_OPENGL"}}));
    EXPECT_EQ(gl.FindProperty("PixelsPerInch")->value, FormValue(FormInteger{96}));
    // The ancestors' properties come first, Name never; the panel's colour follows its parent's, so
    // neither Color nor ParentColor is written (as in real form files of panels).
    EXPECT_EQ(gl.properties.front().name, "Left");
    EXPECT_EQ(gl.FindProperty("Name"), nullptr);
    EXPECT_EQ(gl.FindProperty("Color"), nullptr);
    EXPECT_EQ(gl.FindProperty("ParentColor"), nullptr);
}

// An empty set leaves no line in the file, so loading has nothing to apply and the constructor's
// three flags stand. An emptied set therefore does not survive a round trip.
TEST_F(FormFile, EmptiedFlagsAreNotWrittenAndComeBackAsConstructed) {
    TOpenGL* g = AddGL();
    g->SetGLFlags(TGLFlags());
    FormObject tree = WriteComponentTree(form);
    EXPECT_EQ(tree.children[0].FindProperty("GLFlags"), nullptr);
    TForm* back = Reload(ffText);
    auto* g2 = static_cast<TOpenGL*>(back->FindComponent("OpenGL1"));
    ASSERT_NE(g2, nullptr);
    EXPECT_EQ(g2->GLFlags(), (TGLFlags{f_DOUBLEBUFFER, f_DRAW_TO_WINDOW, f_SUPPORT_OPENGL}));
    delete back;
}

TEST_F(FormFile, ZeroPixelsPerInchIsSavedAsTheScreensAndNeverComesBack) {
    TOpenGL* g = AddGL();
    g->SetPixelsPerInch(0);
    Screen->SetPixelsPerInch(120);  // the screen's value at the time of saving
    std::string text = WriteComponentToString(form, ffText);
    EXPECT_NE(text.find("PixelsPerInch = 120"), std::string::npos) << text;
    // With the screen back at 96 before the read, the 120 found in the field can only have come
    // from the text.
    Screen->SetPixelsPerInch(96);
    auto* back = static_cast<TForm*>(ReadComponentFromString(text));
    auto* g2 = static_cast<TOpenGL*>(back->FindComponent("OpenGL1"));
    EXPECT_EQ(A::PixelsPerInchField(*g2), 120);
    delete back;
}

TEST_F(FormFile, ChangedPropertiesRoundTripInBothEncodings) {
    TOpenGL* g = AddGL();
    // 16 and 24 differ from the 32 that a fresh control has for both, so a property lost on the
    // way would show.
    g->SetGLColorBits(16);
    g->SetGLDepthBits(24);
    g->SetGLPixelType(pt_TYPE_COLORINDEX);
    g->SetGLFlags(TGLFlags{f_DRAW_TO_WINDOW, f_SUPPORT_OPENGL, f_STEREO});
    g->SetColorUsedForBackground(true);
    g->SetPrintScale(ps_PRINT_TO_FIT);
    g->SetPixelsPerInch(300);
    g->SetBounds(8, 16, 400, 300);
    for (TFormFileEncoding enc : {ffText, ffBinary}) {
        TForm* back = Reload(enc);
        auto* g2 = static_cast<TOpenGL*>(back->FindComponent("OpenGL1"));
        ASSERT_NE(g2, nullptr);
        EXPECT_EQ(g2->Parent(), back);
        EXPECT_EQ(g2->GLColorBits(), 16);
        EXPECT_EQ(g2->GLDepthBits(), 24);
        EXPECT_EQ(g2->GLPixelType(), pt_TYPE_COLORINDEX);
        EXPECT_EQ(g2->GLFlags(), (TGLFlags{f_DRAW_TO_WINDOW, f_SUPPORT_OPENGL, f_STEREO}));
        // The mask is the Win32 descriptor's: draw to window 0x04, support OpenGL 0x20 and stereo
        // 0x02 add up to 0x26. The double-buffer bit 0x01 is absent, so the constructor's flags
        // were replaced, not added to.
        EXPECT_EQ(A::PFDFlags(*g2), 0x26u);
        EXPECT_TRUE(g2->ColorUsedForBackground());
        EXPECT_EQ(g2->PrintScale(), ps_PRINT_TO_FIT);
        EXPECT_EQ(g2->PixelsPerInch(), 300);
        EXPECT_EQ(g2->Width(), 400);
        EXPECT_EQ(g2->Height(), 300);
        // Pixel-format properties loaded through their setters mark the format before any window.
        EXPECT_TRUE(A::PixelFormatChanged(*g2));
        EXPECT_FALSE(g2->HandleAllocated());
        EXPECT_FALSE(g2->ComponentState().Contains(csLoading));
        EXPECT_FALSE(g2->ComponentState().Contains(csReading));
        delete back;
    }
}

// These values fit their property types, but the control refuses them. Loading goes on without an
// error and the constructed value stays, unlike an integer too large for its type, which stops the
// load.
TEST_F(FormFile, RejectedStoredValuesAreDroppedOnLoading) {
    const std::string text =
        "object Form1: TForm\n"
        "  object OpenGL1: TOpenGL\n"
        "    GLColorBits = 300\n"
        "    GLDepthBits = -5\n"
        "    GLFlags = [f_DOUBLEBUFFER, f_SUPPORT_GDI]\n"
        "    PixelsPerInch = 20\n"
        "  end\n"
        "end\n";
    auto* back = static_cast<TForm*>(ReadComponentFromString(text));
    auto* g = static_cast<TOpenGL*>(back->FindComponent("OpenGL1"));
    EXPECT_EQ(g->GLColorBits(), 32);
    EXPECT_EQ(g->GLDepthBits(), 32);
    // f_DRAW_TO_WINDOW is not in the text, so its presence shows that the whole set was refused,
    // not just f_SUPPORT_GDI taken out of it.
    EXPECT_EQ(g->GLFlags(), (TGLFlags{f_DOUBLEBUFFER, f_DRAW_TO_WINDOW, f_SUPPORT_OPENGL}));
    EXPECT_EQ(g->PixelsPerInch(), 96);
    // A refused value must not mark the pixel format as changed either.
    EXPECT_FALSE(A::PixelFormatChanged(*g));
    delete back;
}

// An integer that does not fit its property's type stops the load in either encoding, naming the
// property, the value and the range; the limits of each type load as written.
TEST_F(FormFile, IntegersOutsideThePropertysTypeAreRefusedInBothEncodings) {
    // 65568 is 65536 + 32: cut to 16 bits it would become 32, a normal colour depth, and the bad
    // value would pass unnoticed. The range check therefore has to see the full number before it
    // is narrowed.
    struct Case {
        const char* line;
        const char* message;  // empty: it loads
    } cases[] = {
        {"GLColorBits = 99999999999", "OpenGL1.GLColorBits: 99999999999 is out of range for a SmallInt (-32768..32767)"},
        {"GLColorBits = 65568", "OpenGL1.GLColorBits: 65568 is out of range for a SmallInt (-32768..32767)"},
        {"GLDepthBits = -32769", "OpenGL1.GLDepthBits: -32769 is out of range for a SmallInt (-32768..32767)"},
        {"Width = 99999999999", "OpenGL1.Width: 99999999999 is out of range for an Integer (-2147483648..2147483647)"},
        {"Left = -2147483649", "OpenGL1.Left: -2147483649 is out of range for an Integer (-2147483648..2147483647)"},
        {"Color = $FFFFFFFF", "OpenGL1.Color: 4294967295 is out of range for a TColor (-2147483648..2147483647)"},
        {"Cursor = -40000", "OpenGL1.Cursor: -40000 is out of range for a TCursor (-32768..32767)"},
        {"PixelsPerInch = 9223372036854775807",
         "OpenGL1.PixelsPerInch: 9223372036854775807 is out of range for an Integer (-2147483648..2147483647)"},
        {"Tag = 2147483647", ""},
        {"Tag = -2147483648", ""},
        {"Cursor = -32768", ""},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("object Form1: TForm\n  object OpenGL1: TOpenGL\n    ") + c.line +
                                 "\n  end\nend\n";
        // The conversion to binary must carry the oversized numbers whole, since both encodings
        // are held to the same message.
        for (const std::string& data : {text, ObjectTextToBinary(text)}) {
            // Binary form data begins with the signature TPF0; the flag only labels a failure with
            // its encoding.
            const bool binary = data.compare(0, 4, "TPF0") == 0;
            TForm* into = new TForm(nullptr);
            try {
                ReadComponentFromString(data, into);
                EXPECT_EQ(*c.message, '\0') << c.line << (binary ? " (binary)" : " (text)") << " loaded";
            } catch (const EReadError& e) {
                EXPECT_EQ(std::string(e.Message()), std::string("Error reading ") + c.message)
                    << (binary ? "binary" : "text");
                // A failed load removes the components it had already created, while the root
                // passed in remains the caller's to delete.
                EXPECT_EQ(into->ComponentCount(), 0) << c.line;
            }
            delete into;
        }
    }
}

// A form file is read only when it is a regular file within the form-file cap.
TEST_F(FormFile, ADeviceIsNoFormFile) {
    // This device never reaches an end, so the refusal has to come from the kind of file, not from
    // reading until the data runs out.
    try {
        ReadComponentFile("/dev/zero");
        ADD_FAILURE() << "/dev/zero was read as a form";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.Message()), "Cannot open file \"/dev/zero\". It is a character device, not a regular file");
    }
}

// Form files store a handler as a method name. DefineMethod enters the names that FindMethod and
// the reader look up on the form.
class HandlerForm : public TForm {
public:
    explicit HandlerForm(TComponent* owner) : TForm(owner) {
        DefineMethod("OpenGL1Paint", &HandlerForm::OpenGL1Paint);
        DefineMethod("OpenGL1Init", &HandlerForm::OpenGL1Init);
    }
    void OpenGL1Paint(TObject*) { ++paints; }
    void OpenGL1Init(TObject*) {}
    int paints = 0;
};

TEST_F(FormFile, HandlersAreWrittenAndBoundByName) {
    HandlerForm* hf = new HandlerForm(nullptr);
    hf->SetName("Form1");
    TOpenGL* g = new TOpenGL(hf);
    g->SetName("OpenGL1");
    g->SetParent(hf);
    TNotifyEvent paint;
    // The event obtained this way carries its method name, which is what the writer puts in the
    // file; a plain lambda has none.
    ASSERT_TRUE(hf->FindMethod("OpenGL1Paint", paint));
    g->SetOnGLPaint(paint);
    g->SetOnGLInit([](TObject*) {});  // bound in code: no name to write
    std::string text = WriteComponentToString(hf, ffText);
    EXPECT_NE(text.find("OnGLPaint = OpenGL1Paint"), std::string::npos) << text;
    EXPECT_EQ(text.find("OnGLInit"), std::string::npos);

    HandlerForm* target = new HandlerForm(nullptr);
    ReadComponentFromString(text, target);
    auto* g2 = static_cast<TOpenGL*>(target->FindComponent("OpenGL1"));
    ASSERT_TRUE(g2->OnGLPaint());
    g2->OnGLPaint()(g2);
    // The count belongs to one form, so 1 here shows that the handler was bound to the form being
    // loaded, not to the one that was saved.
    EXPECT_EQ(target->paints, 1);
    EXPECT_EQ(g2->OnGLPaint().MethodName(), "OpenGL1Paint");
    delete target;
    delete hf;
}

// The cases are an unknown class, an unknown property, a value of the wrong kind, a missing
// handler and a reference to a component that does not exist. Each message must name the culprit.
TEST_F(FormFile, BadInputRaisesAndLeavesNothingBehind) {
    struct Bad {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"object Form1: TForm\n  object X: TNoSuchClass\n  end\nend\n", "TNoSuchClass"},
        {"object Form1: TForm\n  object OpenGL1: TOpenGL\n    Frobnicate = 1\n  end\nend\n", "Frobnicate"},
        {"object Form1: TForm\n  object OpenGL1: TOpenGL\n    GLColorBits = 'x'\n  end\nend\n", "GLColorBits"},
        {"object Form1: TForm\n  object OpenGL1: TOpenGL\n    OnGLPaint = Missing\n  end\nend\n", "Missing"},
        {"object Form1: TForm\n  object OpenGL1: TOpenGL\n    PopupMenu = Nobody\n  end\nend\n", "Nobody"},
    };
    for (const Bad& b : cases) {
        TForm* into = new TForm(nullptr);
        try {
            ReadComponentFromString(b.text, into);
            ADD_FAILURE() << "no error for " << b.text;
        } catch (const EReadError& e) {
            EXPECT_NE(std::string(e.Message()).find(b.mentions), std::string::npos) << e.Message();
        }
        EXPECT_EQ(into->ComponentCount(), 0) << b.text;
        // Owned components and child controls are separate lists, so both are checked for
        // leftovers.
        EXPECT_EQ(into->ControlCount(), 0) << b.text;
        delete into;
    }
    // Text that stops before its closing end lines is a syntax error, raised as EParserError,
    // where the well-formed cases above give EReadError.
    EXPECT_THROW(ReadComponentFromString("object Form1: TForm\n  object OpenGL1: TOpenGL\n"), EParserError);
}

}  // namespace
