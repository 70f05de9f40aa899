// lumivane-designer convert IN OUT
//
// OUT gets the other encoding than IN: a text form file becomes binary (TPF0), a binary one text.
// The conversion goes through the class-free tree, so it needs no package and keeps every value
// (event handler names included) as the file holds it.
#include <iostream>

#include <vcl/FormTree.hpp>

#include "commands.hpp"
#include "designer_error.hpp"
#include "files.hpp"

namespace designer {

int RunConvert(const Arguments& Args) {
    if (Args.size() != 2) throw UsageError("convert takes IN and OUT");
    const std::string& in = Args[0];
    const std::string& out = Args[1];
    std::string bytes = ReadFormFile(in);
    std::string converted;
    bool toBinary = vcl::DetectFormEncoding(bytes) == vcl::FormEncoding::Text;
    try {
        converted = toBinary ? vcl::ObjectTextToBinary(bytes) : vcl::ObjectBinaryToText(bytes);
    } catch (const vcl::Exception& e) {
        throw DesignerError(in, e.Message());
    }
    ReplaceFile(out, converted);
    std::cout << in << " (" << (toBinary ? "text" : "binary") << ") -> " << out << " ("
              << (toBinary ? "binary" : "text") << ")\n";
    return 0;
}

}  // namespace designer
