// Fuzzes the designer's `set`: property assignment from text. Each line of the input is one
// NAME.PROPERTY=VALUE, applied in turn to a fresh design-mode form (a TForm holding a TPanel
// holding a TOpenGL). A line either is refused (not an assignment, an unknown component or
// property, a value of the wrong kind) or goes through the property's setter; then the form,
// written in either encoding, must read back, and the text it writes must open as a design form
// again: what `set` writes is always a file the designer can open.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <OpenGL.h>
#include <vcl/FormTree.hpp>

#include "design_form.hpp"
#include "designer_error.hpp"
#include "property_edit.hpp"

using namespace Opengl;  // the component's unit, and through it the framework's (vcl)

namespace {

constexpr const char kForm[] = R"(object Form1: TForm
  ClientWidth = 200
  ClientHeight = 120
  OnClick = FormClick
  object Panel1: TPanel
    Width = 150
    Height = 90
    Color = clNavy
    object OpenGL1: TOpenGL
      Width = 64
      Height = 48
      OnGLPaint = OpenGL1GLPaint
    end
  end
end
)";

std::string g_form;     // the form every input starts from
std::string g_written;  // where the result is written to be opened again

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    designer::RegisterFrameworkClasses();
    vcl::RegisterClass(TOpenGL::StaticClass());
    std::string folder = (std::filesystem::temp_directory_path() /
                          ("lumivane-fuzz-set-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(folder);
    g_form = folder + "/form.dfm";
    g_written = folder + "/written.dfm";
    Write(g_form, kForm);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    designer::DesignForm form(g_form);
    const vcl::FormObject before = form.Snapshot();
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; std::getline(lines, line);) {
        try {
            designer::PropertyAssignment a = designer::ParseAssignment(line);
            designer::AssignResult r = designer::ApplyAssignment(form, a);
            if (designer::DescribeResult(a, r).empty()) std::abort();
        } catch (const designer::UsageError&) {
        } catch (const designer::DesignerError&) {
        }
    }
    const vcl::FormObject after = form.Snapshot();
    try {
        // What set writes reads back as the form it changed.
        Write(g_written, form.WriteBack(before, after));
        designer::DesignForm again(g_written);
        if (!(again.Snapshot() == after)) std::abort();
    } catch (const std::exception&) {
        std::abort();  // set wrote what it cannot read back
    }
    return 0;
}
