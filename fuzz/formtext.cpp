// Fuzzes the text form reader. Any input either reads or raises EParserError. A tree read from text
// must come back unchanged through the text writer, and through binary and back, and converting
// its binary form to text must give the same text as writing the tree read back from binary (the
// binary encoding keeps no spelling: an integer read in hex is written in decimal from there).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "vcl/FormTree.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    vcl::FormObject tree;
    try {
        tree = vcl::ParseFormText(input);
    } catch (const vcl::EParserError&) {
        return 0;
    }
    const std::string text = vcl::WriteFormText(tree);
    if (!(vcl::ParseFormText(text) == tree)) std::abort();

    const std::string binary = vcl::WriteFormBinary(tree);
    const vcl::FormObject fromBinary = vcl::ParseFormBinary(binary);
    if (!(fromBinary == tree)) std::abort();
    if (vcl::ObjectBinaryToText(binary) != vcl::WriteFormText(fromBinary)) std::abort();
    if (vcl::ObjectTextToBinary(text) != binary) std::abort();
    return 0;
}
