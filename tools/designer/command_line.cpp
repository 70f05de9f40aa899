/*
 * Turns a command's argument list into a ParsedCommand and builds its help text, both from the
 * same CommandSyntax. ParseCommandLine goes through the arguments once, left to right, sorting
 * them into operands, flags and options with values, and checks the operand count at the end.
 * Options are filed under their long name whichever spelling was used, so lookups must use the
 * long name. Misuse raises UsageError, with options spelled as in the help.
 */
#include "command_line.hpp"

#include <algorithm>

#include "designer_error.hpp"

namespace designer {
namespace {

// No command lists this option itself: OptionList and CommandHelp append it. ParseCommandLine
// compares with its own literals, so a change of spelling here must be made there too.
const OptionSyntax kHelp{"-h", "--help", nullptr, "show this help and exit"};

std::string Spelling(const OptionSyntax& o) {
    std::string s = o.shortName ? std::string(o.shortName) + "/" + o.longName : std::string(o.longName);
    if (o.valueName) s += std::string(" ") + o.valueName;
    return s;
}

std::string OptionList(const CommandSyntax& syntax) {
    std::string out;
    for (const OptionSyntax& o : syntax.options) out += Spelling(o) + ", ";
    return out + Spelling(kHelp);
}

// The pointer is into syntax.options and lives only as long as that vector. The null test must
// come first, since a std::string cannot be compared with a null short name.
const OptionSyntax* FindOption(const CommandSyntax& syntax, const std::string& name) {
    for (const OptionSyntax& o : syntax.options)
        if (name == o.longName || (o.shortName && name == o.shortName)) return &o;
    return nullptr;
}

std::string Operands(const CommandSyntax& syntax) { return syntax.operands[0] ? syntax.operands : "no operands"; }

}  // namespace

std::string ParsedCommand::Value(const std::string& LongName, const std::string& Fallback) const {
    auto it = values.find(LongName);
    // A flag has an entry with an empty list, so it gives Fallback as well; without the second
    // test back() would be called on an empty vector.
    return it == values.end() || it->second.empty() ? Fallback : it->second.back();
}

const std::vector<std::string>& ParsedCommand::Values(const std::string& LongName) const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<std::string> none;
    auto it = values.find(LongName);
    return it == values.end() ? none : it->second;
}

ParsedCommand ParseCommandLine(const CommandSyntax& Syntax, const Arguments& Args) {
    ParsedCommand parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < Args.size(); ++i) {
        const std::string& arg = Args[i];
        // The length test makes "-" and an empty argument operands, and keeps arg[0] off an empty
        // string.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            parsed.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            // Parsing goes on, so an unknown option after --help still raises; only the operand
            // count is waived.
            parsed.help = true;
            continue;
        }
        // --name=value, or the value as the next argument.
        std::string name = arg, value;
        bool inlineValue = false;
        // Only the long form is split, at the first "=": "--output=a=b" gives the value "a=b",
        // while "-o=a" is looked up whole and is unknown.
        if (std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        const OptionSyntax* option = FindOption(Syntax, name);
        if (!option) throw UsageError("unknown option " + name + "; the options are " + OptionList(Syntax));
        if (!option->valueName) {
            if (inlineValue) throw UsageError(name + " takes no value");
            // The lookup alone creates the entry, with an empty list, which is what makes Has true
            // for a flag.
            parsed.values[option->longName];
            continue;
        }
        if (!inlineValue) {
            if (i + 1 == Args.size()) throw UsageError(name + " needs a value: " + Spelling(*option));
            // The next argument is taken whatever it looks like, so "-o -" works, and "-o --help"
            // makes "--help" the value.
            value = Args[++i];
        }
        auto& list = parsed.values[option->longName];
        // The list is shared by both spellings, so "-o a --output b" counts as given twice.
        if (!list.empty() && !option->repeatable) throw UsageError(Spelling(*option) + " is given more than once");
        list.push_back(value);
    }
    if (parsed.help) return parsed;
    std::size_t n = parsed.operands.size();
    if (n < Syntax.minOperands)
        throw UsageError(std::string(n == 0 ? "no operands given" : "too few operands") + "; it takes " + Operands(Syntax));
    // Operand number maxOperands, counted from zero, is the first surplus one. With kMany, the
    // largest size_t, the test cannot succeed.
    if (n > Syntax.maxOperands)
        throw UsageError("unexpected operand '" + parsed.operands[Syntax.maxOperands] + "'; it takes " + Operands(Syntax));
    return parsed;
}

std::string CommandHelp(const CommandSyntax& Syntax) {
    std::string usage = std::string("usage: lumivane-designer ") + Syntax.name;
    if (!Syntax.options.empty()) usage += " [OPTIONS]";
    if (Syntax.operands[0]) usage += std::string(" ") + Syntax.operands;
    std::string out = usage + "\n\n" + Syntax.summary + "\n\nOptions:\n";
    std::vector<const OptionSyntax*> all;
    for (const OptionSyntax& o : Syntax.options) all.push_back(&o);
    all.push_back(&kHelp);
    std::size_t width = 0;
    // The widest spelling sets the column where the help texts start: beside "-o/--output OUT" (15
    // characters), "-h/--help" (9) is followed by 15 - 9 + 2 = 8 spaces.
    for (const OptionSyntax* o : all) width = std::max(width, Spelling(*o).size());
    for (const OptionSyntax* o : all) {
        std::string s = Spelling(*o);
        out += "  " + s + std::string(width - s.size() + 2, ' ') + o->help + (o->repeatable ? " (repeatable)" : "") + "\n";
    }
    if (Syntax.details[0]) out += std::string("\n") + Syntax.details;
    return out;
}

}  // namespace designer
