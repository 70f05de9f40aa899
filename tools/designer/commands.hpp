// The designer's subcommands. Each has a description of its command line (command_line.hpp) and
// a function that takes the parsed arguments, prints its results on stdout (or stderr when its
// output goes to stdout) and returns the exit status; a failure is raised as DesignerError (or
// UsageError) and reported by main as one line on stderr, before anything was written.
#pragma once

#include <string>
#include <vector>

#include "command_line.hpp"

namespace designer {

struct Command {
    const CommandSyntax& syntax;
    int (*run)(const ParsedCommand&);
};

extern const CommandSyntax kInfoSyntax, kPaletteSyntax, kSetSyntax, kConvertSyntax, kRenderSyntax;
int RunInfo(const ParsedCommand& Args);
int RunPalette(const ParsedCommand& Args);
int RunSet(const ParsedCommand& Args);
int RunConvert(const ParsedCommand& Args);
int RunRender(const ParsedCommand& Args);

// The options of the commands that open a form with the component classes of packages.
extern const OptionSyntax kPackageOption;
// Form files: the extensions an output in each encoding may have.
const std::vector<std::string>& FormExtensions(bool Binary);
std::string FormKind(bool Binary);  // "a text form file"

// Warns of what the designer did not take as the form has it, and of the event handlers the form
// names, which the designer leaves unbound: "OpenGL1.OnGLPaint=GLPaint not bound in the designer".
class DesignForm;
class DetachedEvents;
void ReportFormNotes(const DesignForm& Form, const DetachedEvents& Events);

}  // namespace designer
