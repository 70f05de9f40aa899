// Running the built lumivane-designer in a private folder and looking at what it did.
#pragma once

#include "support/test_support.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace designer_test {

inline const std::string kDesigner = LUMIVANE_BINARY_DIR "/tools/designer/lumivane-designer";

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// A fresh folder per test (tests run in parallel), the package path and the headless backend.
class DesignerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kDesigner)) << kDesigner << " is not built";
        std::string pattern = (std::filesystem::temp_directory_path() / "lumivane-designer-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        setenv("LUMIVANE_PACKAGE_PATH", LUMIVANE_BINARY_DIR "/package", 1);
        setenv("LUMIVANE_BACKEND", "headless", 1);
        unsetenv("DISPLAY");
    }
    void TearDown() override {
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }

    std::string File(const std::string& name) const { return dir_ + "/" + name; }
    bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

    // Runs the designer in the test's folder with these arguments (each one quoted).
    RunResult Designer(const std::vector<std::string>& args) const {
        std::string cmd = "cd '" + dir_ + "' && '" + kDesigner + "'";
        for (const std::string& a : args) cmd += " '" + a + "'";
        cmd += " >'" + File(".out") + "' 2>'" + File(".err") + "'";
        RunResult r;
        int raw = std::system(cmd.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = ReadFile(File(".out"));
        r.err = ReadFile(File(".err"));
        std::filesystem::remove(File(".out"));
        std::filesystem::remove(File(".err"));
        return r;
    }

    // What Pillow (Debian's python3-pil) reads from an image: "W H MODE" and the RGB of each
    // asked pixel, one per line.
    std::vector<std::string> PillowProbe(const std::string& name, const std::vector<std::pair<int, int>>& points) const {
        std::string script = "import sys; from PIL import Image; im = Image.open(sys.argv[1]); print(im.size[0], im.size[1], im.mode); rgb = im.convert('RGB')";
        for (auto [x, y] : points) script += "; print(*rgb.getpixel((" + std::to_string(x) + ", " + std::to_string(y) + ")))";
        std::string cmd = "/usr/bin/python3 -c \"" + script + "\" '" + File(name) + "' 2>&1";
        return Lines(testsupport::CommandOutput(cmd));
    }

    // Compiles ./libNeedsMissing.so: a package that requires NoSuchRequirement, and whose unit's
    // initialisation, were it ever run, would create the file ./initialized.
    bool BuildNeedsMissingPackage() const {
        WriteFile(File("needs_missing.cpp"), R"(#include <cstdio>
#include <vcl/SysUtils.hpp>
namespace {
void Initialize() { std::fclose(std::fopen("initialized", "w")); }
constexpr const char* kRequires[] = {"VCL35", "NoSuchRequirement"};
constexpr vcl::TPackageUnitDefinition kUnits[] = {{"NeedsMissing", vcl::ufPackageUnit, Initialize}};
constexpr vcl::TPackageDefinition kDefinition{"NeedsMissing", vcl::pfPackageModule | vcl::pfNeverBuild, kRequires, kUnits};
}
VCL_PACKAGE_INFO(kDefinition);
)");
        std::string compile = "c++ -std=c++20 -shared -fPIC -I" LUMIVANE_SOURCE_DIR "/vcl/include -o '" +
                              File("libNeedsMissing.so") + "' '" + File("needs_missing.cpp") + "'";
        return std::system(compile.c_str()) == 0;
    }

    std::string dir_;
};

// A form with a TOpenGL inside a TPanel on a TForm, naming three event handlers.
inline const char* const kPanelForm = R"(object Form1: TForm
  ClientWidth = 200
  ClientHeight = 120
  Color = clBtnFace
  OnClick = FormClick
  object Panel1: TPanel
    Left = 10
    Top = 10
    Width = 150
    Height = 90
    Color = clNavy
    object OpenGL1: TOpenGL
      Left = 20
      Top = 15
      Width = 64
      Height = 48
      Color = clRed
      OnGLPaint = OpenGL1GLPaint
      OnGLInit = OpenGL1GLInit
    end
  end
end
)";

}  // namespace designer_test
