// lumivane-designer: hosts packages and their component palette, and opens, edits, converts and
// previews form files in design mode, with no display needed.
#include <cstdlib>
#include <iostream>
#include <string>

#include <lumivane/Version.h>
#include <vcl/System.hpp>

#include "commands.hpp"
#include "design_form.hpp"
#include "designer_error.hpp"
#include "diagnostics.hpp"

namespace {

using designer::Command;

// The help text, the error messages and the dispatch in main all read this table, so a new row
// reaches all three, in the order given here.
const Command kCommands[] = {
    {designer::kInfoSyntax, designer::RunInfo},       {designer::kPaletteSyntax, designer::RunPalette},
    {designer::kSetSyntax, designer::RunSet},         {designer::kConvertSyntax, designer::RunConvert},
    {designer::kRenderSyntax, designer::RunRender},
};

std::string CommandNames() {
    std::string names;
    for (const Command& c : kCommands) names += (names.empty() ? "" : ", ") + std::string(c.syntax.name);
    return names;
}

std::string Usage() {
    std::string out =
        "usage: lumivane-designer COMMAND [OPTIONS] OPERANDS...\n"
        "       lumivane-designer COMMAND --help | help COMMAND | --help | --version\n\n"
        "Loads packages as a form designer does and opens, edits, converts and previews form files\n"
        "in design mode, with no display needed.\n\nCommands:\n";
    for (const Command& c : kCommands) {
        std::string head = std::string(c.syntax.name) + " " + c.syntax.operands;
        out += "  " + head + "\n      " + c.syntax.summary + "\n";
    }
    out +=
        "\nEach command takes -h/--help and options as its help lists them (-o OUT, --package NAME).\n"
        "Diagnostics and warnings go to standard error, results to standard output; -o - writes a\n"
        "command's output (a form, a picture) to standard output. Exit status: 0 done, 1 failed,\n"
        "2 a command line it does not take.\n";
    return out;
}

// Hands the status back so that main can report and return in one statement.
int Fail(const std::string& message, int status) {
    designer::Warn(message);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // The designer never needs a display: windows are off-screen surfaces unless asked otherwise.
    setenv("LUMIVANE_BACKEND", "headless", 0);

    if (argc < 2) return Fail("no command given; the commands are " + CommandNames() + " (see --help)", 2);
    std::string name = argv[1];
    // The check above guarantees argc of at least 2, so this range is valid, and empty when the
    // command stands alone.
    designer::Arguments rest(argv + 2, argv + argc);
    if (name == "help" && !rest.empty()) {  // help COMMAND: as COMMAND --help
        // "help render" becomes name "render" with the single argument "--help", while "help help"
        // asks for the general usage. The name is taken before rest is overwritten, and further
        // words are dropped.
        name = rest[0] == "help" ? "--help" : rest[0];
        rest = {"--help"};
    }
    // A bare "help" gets here unchanged, since the rewriting above needs an operand.
    if (name == "--help" || name == "-h" || name == "help") {
        std::cout << Usage();
        return 0;
    }
    if (name == "--version") {
        std::cout << "lumivane-designer " LUMIVANE_VERSION "\n";
        return 0;
    }
    const Command* command = nullptr;
    for (const Command& c : kCommands)
        if (name == c.syntax.name) command = &c;
    if (!command) return Fail("unknown command '" + name + "'; the commands are " + CommandNames() + " (see --help)", 2);

    // Set once the command is known, so the two failures above are printed with the program's name
    // alone.
    designer::SetCommandName(name);
    try {
        designer::ParsedCommand args = designer::ParseCommandLine(command->syntax, rest);
        if (args.help) {
            std::cout << designer::CommandHelp(command->syntax);
            return 0;
        }
        // Help has returned by now and needs no classes. Registration precedes the run because
        // class names in form files are resolved through vcl::GetClass.
        designer::RegisterFrameworkClasses();
        return command->run(args);
    } catch (const designer::UsageError& e) {
        // UsageError and DesignerError both derive from std::runtime_error, so their handlers must
        // stand before the one for std::exception; otherwise bad usage would exit with 1 instead
        // of 2.
        return Fail(e.what(), 2);
    } catch (const designer::DesignerError& e) {
        // what() holds just the reason, so the subject is put in front here.
        return Fail(e.Subject() + ": " + e.what(), 1);
    } catch (const vcl::Exception& e) {
        return Fail(e.Message(), 1);
    } catch (const std::exception& e) {
        return Fail(e.what(), 1);
    }
}
