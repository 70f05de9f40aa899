// Conversion between the two encodings goes through the tree, so each direction checks the whole
// input before producing any output.
#include "vcl/FormTree.hpp"

namespace vcl {

std::string ObjectTextToBinary(std::string_view text) { return WriteFormBinary(ParseFormText(text)); }

std::string ObjectBinaryToText(std::string_view bytes) { return WriteFormText(ParseFormBinary(bytes)); }

FormEncoding DetectFormEncoding(std::string_view data) {
    return data.substr(0, kFormBinarySignature.size()) == kFormBinarySignature ? FormEncoding::Binary
                                                                               : FormEncoding::Text;
}

}  // namespace vcl
