// lumivane-designer convert IN [OUT] [-o OUT]
//
// OUT gets the other encoding than IN: a text form file becomes binary (TPF0), a binary one text.
// The conversion goes through the class-free tree, so it needs no package and keeps every value
// (event handler names, classes this program does not have) as the file holds it.
#include <vcl/FormTree.hpp>

#include "commands.hpp"
#include "designer_error.hpp"
#include "files.hpp"
#include "output_target.hpp"

namespace designer {

const CommandSyntax kConvertSyntax{
    "convert", "IN [OUT]", "write IN in the other encoding (text <-> binary), to OUT",
    {{"-o", "--output", "OUT", "the file to write (- for standard output); or give OUT after IN"}},
    1, 2,
    "The encoding of OUT is the other one than IN's: a text form becomes binary (TPF0), a binary\n"
    "one text. No package is loaded: every object and value is kept as IN has it.\n"};

int RunConvert(const ParsedCommand& Args) {
    const std::string& in = Args.operands[0];
    bool hasOperand = Args.operands.size() == 2;
    if (hasOperand == Args.Has("--output"))
        throw UsageError(hasOperand ? "OUT is given twice: as an operand and with -o" : "no OUT given: give OUT or -o OUT");
    std::string outPath = hasOperand ? Args.operands[1] : Args.Value("--output");

    std::string bytes = ReadFormFile(in);
    bool toBinary = vcl::DetectFormEncoding(bytes) == vcl::FormEncoding::Text;
    OutputTarget out(outPath, FormExtensions(toBinary), FormKind(toBinary) + " (the input is " +
                                                            (toBinary ? "text" : "binary") + ")");
    std::string converted;
    try {
        converted = toBinary ? vcl::ObjectTextToBinary(bytes) : vcl::ObjectBinaryToText(bytes);
    } catch (const vcl::Exception& e) {
        throw DesignerError(in, e.Message());
    }
    out.Write(converted);
    out.Report() << in << " (" << (toBinary ? "text" : "binary") << ") -> " << out.Name() << " ("
                 << (toBinary ? "binary" : "text") << ")\n";
    return 0;
}

}  // namespace designer
