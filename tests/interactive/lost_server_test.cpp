// A running program whose X server dies: lumivane-interactive (tools/testx), a form repainted by
// a TTimer under Application->Run, on an Xvfb of its own that the test kills while it runs. The
// program must end promptly by itself with a non-zero status and say which display went, rather
// than hang, or die of SIGPIPE writing to the dead connection. It runs several times: how the
// death reaches the program (mid-frame, mid-wait) differs from run to run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>

#include "interactive/child_program.hpp"
#include "interactive/private_xvfb.hpp"

namespace {

using namespace std::chrono_literals;

const char* const kProgram = LUMIVANE_BINARY_DIR "/tools/testx/lumivane-interactive";

TEST(LostServer, ARunningFormEndsWithinASecondNamingTheDisplay) {
    for (int run = 1; run <= 5; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        interactive::PrivateXvfb server;
        ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
        interactive::ChildProgram program(kProgram, server.Display(), "x11");
        ASSERT_TRUE(program.Says("running", 30s)) << "it never ran: " << program.Errors();
        server.Kill();
        ASSERT_TRUE(program.EndsWithin(1s)) << "still running a second after its X server died";
        const int status = program.Status();
        EXPECT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status)
                                          << (WTERMSIG(status) == SIGPIPE ? " (SIGPIPE)" : "");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "exit status " << WEXITSTATUS(status);
        const std::string errors = program.Errors();
        EXPECT_NE(errors.find(server.Display()), std::string::npos)
            << "the message does not name " << server.Display() << ": " << errors;
    }
}

}  // namespace
