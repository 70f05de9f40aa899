// The designer's subcommands. Each takes the arguments after its name, prints its results on
// stdout and returns the exit status; a failure is raised as DesignerError (or UsageError) and
// reported by main as one line on stderr, before anything was written.
#pragma once

#include <string>
#include <vector>

namespace designer {

using Arguments = std::vector<std::string>;

// The options that the commands working on a form share: -o/--output OUT and --package NAME
// (repeatable). Takes Args[i] (and its value) when it is one of them and returns true; raises
// UsageError when the value is missing.
struct FormOptions {
    std::string output;
    std::vector<std::string> packages;
    bool Take(const Arguments& Args, std::size_t& i);
};

int RunInfo(const Arguments& Args);
int RunPalette(const Arguments& Args);
int RunSet(const Arguments& Args);
int RunConvert(const Arguments& Args);
int RunRender(const Arguments& Args);

// Reports the event handlers a form names, which the designer leaves unbound, one line each:
// "OpenGL1.OnGLPaint=GLPaint not bound in the designer".
class DetachedEvents;
void ReportUnboundHandlers(const DetachedEvents& Events);

}  // namespace designer
