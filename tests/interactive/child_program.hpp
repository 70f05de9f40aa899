// A program the test starts in a process of its own, as a user's shell would (SIGPIPE at its
// default), on a given display, with its standard output and error read through pipes, and its
// end seen through a pidfd (no polling of waitpid).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace interactive {

class ChildProgram {
public:
    // display empty: started with no DISPLAY at all. folder: its current folder (empty: ours).
    ChildProgram(const std::string& program, const std::string& display, const std::string& backend,
                 const std::string& folder = "") {
        int out[2], err[2];
        if (pipe(out) != 0 || pipe(err) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
            // Writing to a closed socket kills a program unless the program itself sees to that.
            signal(SIGPIPE, SIG_DFL);
            if (display.empty()) unsetenv("DISPLAY");
            else setenv("DISPLAY", display.c_str(), 1);
            setenv("LUMIVANE_BACKEND", backend.c_str(), 1);
            if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
        exited_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    }
    ~ChildProgram() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (int fd : {out_, err_, exited_})
            if (fd >= 0) close(fd);
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // Whether it printed a line that starts with prefix (before the deadline, or before ending).
    bool Says(const std::string& prefix, std::chrono::milliseconds deadline) {
        std::string line;
        pollfd p{out_, POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, static_cast<int>(deadline.count())) == 1 && read(out_, &c, 1) == 1) {
            if (c != '\n') line += c;
            else if (line.compare(0, prefix.size(), prefix) == 0) return true;
            else line.clear();
        }
        return false;
    }

    // Whether it ended before the deadline; then Status() is its wait status.
    bool EndsWithin(std::chrono::milliseconds deadline) {
        pollfd p{exited_, POLLIN, 0};
        if (exited_ < 0 || poll(&p, 1, static_cast<int>(deadline.count())) != 1) return false;
        reaped_ = waitpid(pid_, &status_, 0) == pid_;
        return reaped_;
    }
    int Status() const { return status_; }

    // What it wrote on stderr so far (all of it, once it has ended).
    std::string Errors() {
        std::string all;
        char buffer[4096];
        fcntl(err_, F_SETFL, O_NONBLOCK);
        for (long n; (n = read(err_, buffer, sizeof buffer)) > 0;) all.append(buffer, static_cast<std::size_t>(n));
        return all;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1, err_ = -1, exited_ = -1;
    bool reaped_ = false;
    int status_ = 0;
};

}  // namespace interactive
