// Fuzzes the binary form reader. Any input either reads or raises EParserError. A tree read from
// binary must come back unchanged through the binary writer. Text does not record string kinds,
// so across encodings the check is that one conversion to text reaches a fixed point: text ->
// binary -> text gives the same text. A tree with a value text cannot spell (NaN, infinity, null)
// is refused by the text writer with EConvertError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "vcl/FormTree.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    vcl::FormObject tree;
    try {
        tree = vcl::ParseFormBinary(input);
    } catch (const vcl::EParserError&) {
        return 0;
    }
    const std::string binary = vcl::WriteFormBinary(tree);
    if (!(vcl::ParseFormBinary(binary) == tree)) std::abort();
    if (vcl::WriteFormBinary(vcl::ParseFormBinary(binary)) != binary) std::abort();

    std::string text;
    try {
        text = vcl::WriteFormText(tree);
    } catch (const vcl::EConvertError&) {
        return 0;
    }
    const vcl::FormObject fromText = vcl::ParseFormText(text);
    const std::string binaryFromText = vcl::ObjectTextToBinary(text);
    if (!(vcl::ParseFormBinary(binaryFromText) == fromText)) std::abort();
    if (vcl::ObjectBinaryToText(binaryFromText) != text) std::abort();
    return 0;
}
