// bench_window_paths' GLFW row: a GLFW window with a GLX context (GLFW's native context API on X11),
// double-buffered, 8-8-8-8 / depth 24 / stencil 8, swap interval 0, driven as a GLFW program's
// loop drives it: paint, glfwSwapBuffers, glfwPollEvents. Each turn makes a new window at the
// screen's top left corner and destroys it afterwards.
#include <GLFW/glfw3.h>

#include <memory>
#include <string>

#include "window_paths/peer_frame.hpp"
#include "window_paths/turns.hpp"

namespace {

using windowpaths::FrameKind;

class GlfwRow : public windowpaths::PeerRow {
public:
    GlfwRow(int w, int h) : w_(w), h_(h) {
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_NATIVE_CONTEXT_API);
        glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
        glfwWindowHint(GLFW_RED_BITS, 8);
        glfwWindowHint(GLFW_GREEN_BITS, 8);
        glfwWindowHint(GLFW_BLUE_BITS, 8);
        glfwWindowHint(GLFW_ALPHA_BITS, 8);
        glfwWindowHint(GLFW_DEPTH_BITS, 24);
        glfwWindowHint(GLFW_STENCIL_BITS, 8);
        glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);  // placed before it is mapped
        window_ = glfwCreateWindow(w, h, "bench_window_paths: GLFW", nullptr, nullptr);
        if (!window_) return;
        glfwSetWindowPos(window_, 0, 0);
        glfwShowWindow(window_);
        glfwMakeContextCurrent(window_);
        glfwSwapInterval(0);
    }
    ~GlfwRow() override {
        if (!window_) return;
        glfwMakeContextCurrent(nullptr);
        glfwDestroyWindow(window_);
        glfwPollEvents();
    }
    bool Ok() const { return window_ != nullptr; }


private:
    void Frame(FrameKind kind) override {
        paint_.Paint(kind, w_, h_);
        glfwSwapBuffers(window_);
        glfwPollEvents();
    }

    GLFWwindow* window_ = nullptr;
    int w_, h_;
    windowpaths::PeerFrame paint_;
};

std::string lastError;

}  // namespace

int main() {
    glfwSetErrorCallback([](int, const char* text) { lastError = text; });
    const bool initialised = glfwInit() == GLFW_TRUE;
    const std::string initError = lastError;
    const int status = windowpaths::ServeTurns([&](int w, int h, std::string& why) -> std::unique_ptr<windowpaths::TurnSurface> {
        if (!initialised) {
            why = "glfwInit failed: " + initError;
            return nullptr;
        }
        if (const GLFWvidmode* mode = glfwGetVideoMode(glfwGetPrimaryMonitor()))
            if (!windowpaths::ScreenHolds(mode->width, mode->height, w, h, why)) return nullptr;
        lastError.clear();
        auto row = std::make_unique<GlfwRow>(w, h);
        if (row->Ok()) return row;
        why = "no GLFW window with a GLX context: " + lastError;
        return nullptr;
    });
    if (initialised) glfwTerminate();
    return status;
}
