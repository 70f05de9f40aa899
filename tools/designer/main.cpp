// lumivane-designer: hosts packages and their component palette, and opens, edits, converts and
// previews form files in design mode, with no display needed.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include <vcl/System.hpp>

#include "commands.hpp"
#include "design_form.hpp"
#include "designer_error.hpp"

namespace {

constexpr const char* kUsage =
    "usage: lumivane-designer COMMAND ARGUMENTS\n"
    "  info PACKAGE                        the package's record and resources, without running it\n"
    "  palette [--glyphs DIR] [PACKAGE...] load and register packages (default: Lumivane), list the\n"
    "                                      palette; --glyphs writes DIR/<class>.png for each class\n"
    "  set FORM NAME.PROPERTY=VALUE... [-o OUT]\n"
    "                                      assign properties in design mode and write the form back\n"
    "                                      in its encoding (to OUT, or in place)\n"
    "  convert IN OUT                      write IN in the other encoding (text <-> binary) to OUT\n"
    "  render FORM -o OUT.png              paint the form in design mode and save its picture\n"
    "set and render take --package NAME (repeatable; default: Lumivane) for the component classes.\n"
    "PACKAGE is a package name, found as LoadPackage finds it (LUMIVANE_PACKAGE_PATH, ...), or the\n"
    "path of a package module.\n";

struct Command {
    const char* name;
    int (*run)(const designer::Arguments&);
};

constexpr Command kCommands[] = {
    {"info", designer::RunInfo},       {"palette", designer::RunPalette}, {"set", designer::RunSet},
    {"convert", designer::RunConvert}, {"render", designer::RunRender},
};

// Failures are reported on one line, whatever the message holds.
std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

int Fail(const std::string& message, int status) {
    std::cerr << "lumivane-designer: " << OneLine(message) << std::endl;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // The designer never needs a display: windows are off-screen surfaces unless asked otherwise.
    setenv("LUMIVANE_BACKEND", "headless", 0);

    if (argc < 2) return Fail("no command given (lumivane-designer --help lists them)", 2);
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        std::cout << kUsage;
        return 0;
    }
    const Command* command = nullptr;
    for (const Command& c : kCommands)
        if (name == c.name) command = &c;
    if (!command) return Fail("unknown command '" + name + "' (lumivane-designer --help lists them)", 2);

    try {
        designer::RegisterFrameworkClasses();
        designer::Arguments args(argv + 2, argv + argc);
        return command->run(args);
    } catch (const designer::UsageError& e) {
        return Fail(name + ": " + e.what() + " (lumivane-designer --help)", 2);
    } catch (const designer::DesignerError& e) {
        return Fail(e.Subject() + ": " + e.what(), 1);
    } catch (const vcl::Exception& e) {
        return Fail(name + ": " + e.Message(), 1);
    } catch (const std::exception& e) {
        return Fail(name + ": " + e.what(), 1);
    }
}
