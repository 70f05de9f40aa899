// A private CUPS scheduler for one test program, started with tools/testcups/start-cupsd in a
// unique folder under the build tree and stopped (folder removed) when the suite ends. While it
// runs, CUPS_SERVER points at its socket.
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "print_test_support.hpp"

namespace printtest {

class TestSpooler {
public:
    // Null, with the reason in `why`, when cupsd cannot be started here.
    static std::unique_ptr<TestSpooler> Start(std::string& why) {
        std::filesystem::path base = std::filesystem::path(LUMIVANE_BINARY_DIR) / "print-spoolers";
        std::error_code ec;
        std::filesystem::create_directories(base, ec);
        std::string pattern = (base / "cupsd-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            why = "cannot create a folder under " + base.string();
            return nullptr;
        }
        auto s = std::unique_ptr<TestSpooler>(new TestSpooler(pattern));
        CommandResult r = RunCommand(Quote(std::string(LUMIVANE_SOURCE_DIR) + "/tools/testcups/start-cupsd") + " " +
                                     Quote(s->dir_) + " --owner " + std::to_string(getpid()));
        if (r.status != 0) {
            why = "tools/testcups/start-cupsd failed: " + r.output;
            return nullptr;
        }
        std::istringstream lines(r.output);
        std::string line;
        while (std::getline(lines, line)) {
            auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            std::string key = line.substr(0, eq), value = line.substr(eq + 1);
            if (key == "CUPS_SERVER") s->socket_ = value;
            if (key == "LUMIVANE_TEST_QUEUE") s->queue_ = value;
            if (key == "LUMIVANE_TEST_REFUSING_QUEUE") s->refusingQueue_ = value;
            if (key == "LUMIVANE_TEST_OUTPUT") s->output_ = value;
        }
        if (s->socket_.empty() || s->queue_.empty()) {
            why = "start-cupsd said nothing usable: " + r.output;
            return nullptr;
        }
        s->UseInEnvironment();
        return s;
    }

    ~TestSpooler() {
        RunCommand(Quote(std::string(LUMIVANE_SOURCE_DIR) + "/tools/testcups/stop-cupsd") + " " + Quote(dir_));
        if (hadServer_) setenv("CUPS_SERVER", savedServer_.c_str(), 1);
        else unsetenv("CUPS_SERVER");
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    const std::string& Dir() const { return dir_; }
    const std::string& Socket() const { return socket_; }
    const std::string& Queue() const { return queue_; }
    const std::string& RefusingQueue() const { return refusingQueue_; }
    const std::string& Output() const { return output_; }

    void UseInEnvironment() const { setenv("CUPS_SERVER", socket_.c_str(), 1); }

    // Stops the scheduler (SIGSTOP) while frozen, as a spooler that hangs: its socket still
    // takes connections, and nothing answers them. Thawed (SIGCONT) at the latest when it goes.
    class Frozen {
    public:
        explicit Frozen(const TestSpooler& s, bool now = true)
            : pid_(std::atoi(ReadFile(s.dir_ + "/cupsd.pid").c_str())) {
            if (now) Freeze();
        }
        ~Frozen() { Thaw(); }
        Frozen(const Frozen&) = delete;
        Frozen& operator=(const Frozen&) = delete;
        bool Stopped() const { return stopped_; }
        void Freeze() { stopped_ = pid_ > 0 && ::kill(pid_, SIGSTOP) == 0; }
        void Thaw() {
            if (stopped_) ::kill(pid_, SIGCONT);
            stopped_ = false;
        }

    private:
        pid_t pid_;
        bool stopped_ = false;
    };

    // Job names ("queue-N") that lpstat lists for a queue; which = "not-completed" or "completed".
    std::vector<std::string> Jobs(const std::string& queue, const char* which) const {
        CommandResult r = RunCommand("lpstat -h " + Quote(socket_) + " -W " + which + " -o " + Quote(queue));
        std::vector<std::string> ids;
        std::istringstream lines(r.output);
        std::string line;
        while (std::getline(lines, line)) {
            std::string id = line.substr(0, line.find(' '));
            if (id.rfind(queue + "-", 0) == 0 && id.find_first_not_of("0123456789", queue.size() + 1) == std::string::npos)
                ids.push_back(id);
        }
        return ids;
    }

    // Waits until the queue has no unfinished job and the backend wrote a PDF whose name contains
    // `token`; returns its path, or empty after the timeout.
    std::string WaitForOutput(const std::string& queue, const std::string& token, int timeoutSeconds = 60) const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Jobs(queue, "not-completed").empty()) {
                std::error_code ec;
                for (const auto& e : std::filesystem::directory_iterator(output_, ec)) {
                    std::string name = e.path().filename().string();
                    if (name.find(token) != std::string::npos && e.path().extension() == ".pdf") return e.path().string();
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return {};
    }

private:
    explicit TestSpooler(std::string dir) : dir_(std::move(dir)) {
        const char* s = std::getenv("CUPS_SERVER");
        hadServer_ = s != nullptr;
        savedServer_ = s ? s : "";
    }

    std::string dir_, socket_, queue_, refusingQueue_, output_;
    bool hadServer_ = false;
    std::string savedServer_;
};

// A fixture for a suite that prints through one TestSpooler: started before the suite's first test
// and stopped after its last. Each test runs with the environment pointed at it, after Base's own
// SetUp, and is skipped, with the reason, when no cupsd could be started here.
template <class Base = ::testing::Test>
class SpoolerSuite : public Base {
protected:
    static void SetUpTestSuite() { spooler_ = TestSpooler::Start(startFailure_).release(); }
    static void TearDownTestSuite() {
        delete spooler_;
        spooler_ = nullptr;
    }
    void SetUp() override {
        if (!spooler_) GTEST_SKIP() << "no private cupsd could be started, so the spooler tests cannot run: " << startFailure_;
        spooler_->UseInEnvironment();
        Base::SetUp();
    }

    inline static TestSpooler* spooler_ = nullptr;
    inline static std::string startFailure_;
};

}  // namespace printtest
