// A machine on which OpenGL does not start. EGL starts once per process, so each case runs in a
// child: this test program again, with the environment that takes EGL away, running the same
// test with LUMIVANE_NO_OPENGL_CHILD set. The child's assertions decide its exit status. (Where
// OpenGL is there and only the context fails, the control still raises OnGLInit without one: the
// painting suite's lifecycle test.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

#include <OpenGL.h>
#include <vcl/Forms.hpp>

#include "support/test_support.hpp"

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

namespace {

bool InChild() { return std::getenv("LUMIVANE_NO_OPENGL_CHILD") != nullptr; }

// The two ways OpenGL goes missing: glvnd finds no EGL vendor library, or Mesa's EGL finds no
// driver to load. Each with the words the message must use for it.
struct Missing {
    const char* name;
    const char* environment;
    const char* reason;
};
const Missing kMissing[] = {
    {"NoVendor", "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json", "no EGL vendor library"},
    {"NoDriver", "LIBGL_DRIVERS_PATH=/nonexistent", "no usable DRI driver"},
};

// Runs the current test in a child with what is missing taken away; the child's output and status.
testsupport::CommandResult RunInChild(const Missing& m) {
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string filter = std::string(t->test_suite_name()) + "." + t->name();
    return testsupport::RunCommand(std::string("env LUMIVANE_NO_OPENGL_CHILD=1 LUMIVANE_BACKEND=headless ") +
                                   m.environment + " /proc/" + std::to_string(getpid()) + "/exe --gtest_filter=" +
                                   testsupport::Quote(filter));
}

class NoOpenGL : public ::testing::TestWithParam<Missing> {};

// The child's side of both cases below: what it sees with OpenGL gone.
void ShowingAFormWithTOpenGLRaises(const Missing& m) {
    TForm* plain = new TForm(nullptr);
    plain->SetBounds(0, 0, 100, 80);
    EXPECT_NO_THROW(plain->Show()) << "a form without a TOpenGL needs no OpenGL";
    delete plain;

    TForm* form = new TForm(nullptr);
    form->SetBounds(0, 0, 100, 80);
    TOpenGL* gl = new TOpenGL(form);
    gl->SetParent(form);
    gl->SetBounds(0, 0, 64, 48);
    int inits = 0;
    gl->SetOnGLInit([&inits](TObject*) { ++inits; });
    try {
        form->Show();
        ADD_FAILURE() << "Show of a form with a TOpenGL went on without OpenGL";
    } catch (const EOSError& e) {
        const std::string message = e.Message();
        EXPECT_NE(message.find(m.reason), std::string::npos) << message;
        EXPECT_NE(message.find("libegl-mesa0"), std::string::npos) << message;
        EXPECT_NE(message.find("libgl1-mesa-dri"), std::string::npos) << message;
    }
    EXPECT_EQ(inits, 0) << "nothing was drawn on: the control's start-up did not run";
    EXPECT_FALSE(gl->HandleAllocated()) << "no half-made window stays behind";
    // The next attempt raises again: the state is the same, not a stale success.
    EXPECT_THROW(gl->HandleNeeded(), EOSError);
    delete form;
}

TEST_P(NoOpenGL, WindowCreationOfATOpenGLRaisesWithWhatIsMissing) {
    if (InChild()) {
        ShowingAFormWithTOpenGLRaises(GetParam());
        return;
    }
    testsupport::CommandResult r = RunInChild(GetParam());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Environments, NoOpenGL, ::testing::ValuesIn(kMissing),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
