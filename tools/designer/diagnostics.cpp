/*
 * Builds each message from one stored command name and writes it to standard error.
 */
#include "diagnostics.hpp"

#include <iostream>

namespace designer {
namespace {
std::string& Command() {
    static std::string name;
    return name;
}
}  // namespace

void SetCommandName(std::string Name) { Command() = std::move(Name); }

std::string MessagePrefix() {
    return Command().empty() ? std::string("lumivane-designer: ") : "lumivane-designer: " + Command() + ": ";
}

void Warn(const std::string& Text) {
    std::string line = Text;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    // Buffered results go out first, so the two streams keep their order on a shared terminal.
    std::cout.flush();
    std::cerr << MessagePrefix() << line << std::endl;
}

}  // namespace designer
