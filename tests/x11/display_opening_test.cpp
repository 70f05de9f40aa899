// Opening the display when the server resets connections in their set-up, as Xvfb now and then
// does right after another client closed one. A stand-in server socket at a display number of its
// own resets the first connections it is given (it closes them with the client's set-up request
// unread, so the client reads ECONNRESET) and relays every later one to the suite's Xvfb.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "backends/backend.hpp"
#include "backends/x11/display_opening.hpp"

namespace {

using vcl::backends::x11::OpenXDisplay;

std::string SocketOf(int display) { return "/tmp/.X11-unix/X" + std::to_string(display); }

int Connect(const std::string& path) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    path.copy(a.sun_path, sizeof a.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
    if (fd >= 0) close(fd);
    return -1;
}

// Both ways until either side closes.
void Relay(int client, int server) {
    pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    char buffer[65536];
    for (;;) {
        if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
        bool open = true;
        for (int i = 0; i < 2 && open; ++i) {
            if (!fds[i].revents) continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            open = n > 0 && write(fds[1 - i].fd, buffer, static_cast<std::size_t>(n)) == n;
        }
        if (!open) break;
    }
    close(client);
    close(server);
}

class ResettingDisplay {
public:
    // resets: how many connections, from the first, are reset before the rest are relayed.
    explicit ResettingDisplay(int resets) : resets_(resets) {
        const char* real = std::getenv("DISPLAY");
        if (!real || real[0] != ':') return;
        server_ = SocketOf(std::atoi(real + 1));
        mkdir("/tmp/.X11-unix", 01777);
        // Numbers from 6000 up, by the process: the suite runs on two GL paths at once, and the
        // "no server" case below asks for :4999.
        for (int n = 6000 + getpid() % 2000; n < 9000 && number_ < 0; n += 7) {
            if (access(SocketOf(n).c_str(), F_OK) == 0 || access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0)
                continue;
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            SocketOf(n).copy(a.sun_path, sizeof a.sun_path - 1);
            listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(listener_, 8) == 0) {
                number_ = n;
            } else {
                close(listener_);
                listener_ = -1;
            }
        }
        if (number_ >= 0) acceptor_ = std::thread([this] { Accept(); });
    }
    ~ResettingDisplay() {
        if (number_ < 0) return;
        stopping_ = true;
        close(Connect(SocketOf(number_)));  // wakes the acceptor
        acceptor_.join();
        close(listener_);
        unlink(SocketOf(number_).c_str());
        for (std::thread& t : relays_) t.join();
    }
    bool Ok() const { return number_ >= 0; }
    std::string Name() const { return ":" + std::to_string(number_); }
    int Accepted() const { return accepted_; }

private:
    void Accept() {
        for (;;) {
            const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (stopping_) {
                if (client >= 0) close(client);
                return;
            }
            if (client < 0) continue;
            if (accepted_++ < resets_) {
                // The set-up request is waiting unread: closing now resets the connection.
                pollfd p{client, POLLIN, 0};
                poll(&p, 1, 2000);
                close(client);
                continue;
            }
            const int server = Connect(server_);
            if (server < 0) {
                close(client);
                continue;
            }
            relays_.emplace_back(Relay, client, server);
        }
    }

    const int resets_;
    std::string server_;
    int number_ = -1, listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    std::thread acceptor_;
    std::vector<std::thread> relays_;
};

struct OpeningCase {
    int resets;
    bool opens;
    int attempts;
};

TEST(X11DisplayOpening, TriesAgainAfterTheServerResetTheSetUp) {
    const OpeningCase kCases[] = {
        {0, true, 1},
        {1, true, 2},
        {4, true, 5},
        {100, false, 5},  // never passes: given up after the last attempt
    };
    for (const OpeningCase& c : kCases) {
        ResettingDisplay server(c.resets);
        ASSERT_TRUE(server.Ok()) << "no free display number for the stand-in socket";
        const auto opening = OpenXDisplay(server.Name().c_str());
        EXPECT_EQ(opening.display != nullptr, c.opens) << c.resets << " resets";
        EXPECT_EQ(opening.attempts, c.attempts) << c.resets << " resets";
        if (opening.display) {
            EXPECT_GT(XDefaultScreenOfDisplay(opening.display)->width, 0);
            XCloseDisplay(opening.display);
        } else {
            EXPECT_EQ(opening.error, ECONNRESET);
        }
    }
}

TEST(X11DisplayOpening, NoServerThereIsFinalAtOnce) {
    ASSERT_NE(access(SocketOf(4999).c_str(), F_OK), 0) << "a server is listening at :4999";
    const auto opening = OpenXDisplay(":4999");
    EXPECT_EQ(opening.display, nullptr);
    EXPECT_EQ(opening.attempts, 1);
    EXPECT_NE(opening.error, ECONNRESET);
}

// The backend itself, in a fresh process each (it opens once per process): a reset set-up costs
// nothing but an attempt; a server that never lets a connection through is reported with the
// system's reason.
TEST(X11DisplayOpening, TheBackendStartsThroughResetsAndSaysWhyItCouldNot) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto start = [](int resets) {
        ResettingDisplay server(resets);
        if (!server.Ok()) std::exit(2);
        setenv("DISPLAY", server.Name().c_str(), 1);
        setenv("LUMIVANE_BACKEND", "x11", 1);
        const char* failure = vcl::backends::StartUpFailure();
        std::fprintf(stderr, "chosen %s: %s\n", vcl::backends::Chosen().name, failure ? failure : "no failure");
        std::exit(std::string(vcl::backends::Chosen().name) == "x11" && !failure ? 0 : 1);
    };
    EXPECT_EXIT(start(2), ::testing::ExitedWithCode(0), "chosen x11: no failure");
    EXPECT_EXIT(start(100), ::testing::ExitedWithCode(1),
                "cannot open the X display \":[0-9]+\" \\(Connection reset by peer, 5 attempts\\)");
}

}  // namespace
