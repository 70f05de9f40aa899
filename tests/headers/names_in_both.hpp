// What a program that includes both sees, whichever came first: the C headers' names keep their
// meaning, and ours are there once the program opts in with one using-directive.
#include <type_traits>

using namespace Opengl;

TEST(LUMIVANE_HEADER_ORDER, TheirNamesAndOursMeanWhatTheySay) {
    BOOL yes = TRUE, no = FALSE;  // glib's macros or our constants: the same values either way
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    gboolean glibYes = TRUE;
    EXPECT_EQ(glibYes, 1);
    EXPECT_EQ(GL_TRUE, 1);
    EXPECT_EQ(EGL_TRUE, 1u);
#ifdef LUMIVANE_TEST_HAVE_XLIB
    static_assert(std::is_class_v<::Screen>, "Xlib's Screen is its screen structure");
    EXPECT_EQ(KeyPress, 2);  // Xlib's event number, after our header set it aside for a method
#endif
    static_assert(std::is_same_v<decltype(vcl::Screen), vcl::TScreen*>, "ours is the TScreen object");
    EXPECT_STREQ(TOpenGL::StaticClass()->ClassName, "TOpenGL");
}
