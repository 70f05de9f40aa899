// The designer's messages on standard error, each one line, prefixed with the program and the
// command once: "lumivane-designer: render: form.dfm: ...". Output goes to standard output.
#pragma once

#include <string>

namespace designer {

// The command being run, for the prefix; empty before one is chosen.
void SetCommandName(std::string Name);
// "lumivane-designer: " and the command's name and ": ", or "lumivane-designer: " alone.
std::string MessagePrefix();
// Prints one line on standard error: the prefix and Text, line breaks in Text made spaces.
void Warn(const std::string& Text);

}  // namespace designer
