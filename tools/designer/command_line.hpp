// The designer's command line, one description per command: its options and operands, from
// which both the parsing and the --help text come, so the two cannot disagree. Every command
// takes -h/--help; "--" ends the options; "-" alone is an operand (standard input or output).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace designer {

using Arguments = std::vector<std::string>;

struct OptionSyntax {
    const char* shortName;  // "-o", or null
    const char* longName;   // "--output"
    const char* valueName;  // "OUT" for an option with a value; null for a flag
    const char* help;
    bool repeatable = false;
};

struct CommandSyntax {
    const char* name;
    const char* operands;  // as the usage line shows them: "FORM NAME.PROPERTY=VALUE..."
    const char* summary;   // one line for the command list
    std::vector<OptionSyntax> options;
    std::size_t minOperands = 0;
    std::size_t maxOperands = 0;  // kMany for no limit
    const char* details = "";     // more text for --help, ending in a newline when not empty
    static constexpr std::size_t kMany = static_cast<std::size_t>(-1);
};

struct ParsedCommand {
    bool help = false;
    std::vector<std::string> operands;
    std::map<std::string, std::vector<std::string>> values;  // by long name, in the order given

    // The option's last value, or Fallback when it was not given.
    std::string Value(const std::string& LongName, const std::string& Fallback = "") const;
    const std::vector<std::string>& Values(const std::string& LongName) const;
    bool Has(const std::string& LongName) const { return values.count(LongName) != 0; }
};

// Parses Args for Syntax. UsageError (naming no command: main puts it in front) for an option the
// command does not take, a missing value, a value given twice to an option that takes one, or
// too few or too many operands; each message says what the command accepts.
ParsedCommand ParseCommandLine(const CommandSyntax& Syntax, const Arguments& Args);

// The command's --help text: usage line, summary, options, details.
std::string CommandHelp(const CommandSyntax& Syntax);

}  // namespace designer
