// The GL path a program gets unasked depends on whether VCL35's XGetGeometry, which keeps Mesa's
// GLX from sizing windows from failed requests when the server dies, is the one the process
// binds: GLX in lumivane-interactive (the component's libraries first, as CMake links them), EGL
// on X11 in the same program linked with libX11 first, which says why under LUMIVANE_DEBUG=1.
// Both run as a user would start them, on this suite's display, and paint before they are asked.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

#include "interactive/child_program.hpp"

namespace {

using namespace std::chrono_literals;

// The variable as it was, put back when the scope ends.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* was = std::getenv(name)) was_ = was;
        if (value) setenv(name, value, 1); else unsetenv(name);
    }
    ~ScopedVariable() {
        if (was_) setenv(name_, was_->c_str(), 1); else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> was_;
};

TEST(GlPathOrder, GlxOnlyWhereVcl35sGeometryQueryComesFirst) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr);
    ScopedVariable debug("LUMIVANE_DEBUG", "1");
    ScopedVariable unforced("LUMIVANE_X11_GL", nullptr);
    struct Case {
        const char* program;
        const char* line;  // a regular expression
    } const cases[] = {
        {"lumivane-interactive", "renders windows with glx on display \"[^\"]+\" \\(the default;"},
        {"lumivane-interactive-x11-first",
         "renders windows with egl on display \"[^\"]+\" \\(GLX would size windows from failed requests if the "
         "server died: VCL35's XGetGeometry is not the program's first \\(libX11 comes before libVCL35"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        interactive::ChildProgram program(std::string(LUMIVANE_BINARY_DIR "/tools/testx/") + c.program, display,
                                          "x11");
        ASSERT_TRUE(program.Says("running", 30s)) << "it never ran: " << program.Errors();
        const std::string errors = program.Errors();
        EXPECT_TRUE(std::regex_search(errors, std::regex(c.line))) << errors;
    }
}

}  // namespace
