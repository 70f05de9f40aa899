// Type descriptions of the types forms publish.
#include "vcl/Forms.hpp"

namespace vcl {
namespace {

// The entry count is repeated by hand as the 5 in TypeInfoTPosition, so adding or removing a name
// here means changing that number too.
const char* const kPositionNames[] = {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                                      "poScreenCenter"};

// TypeInfoTWinControl stores this function's address, not its result, so naming the class there
// does not itself call StaticClass.
TClass WinControlClass() { return TWinControl::StaticClass(); }

}  // namespace

const TTypeInfo TypeInfoTPosition{TTypeKind::tkEnumeration, "TPosition", TOrdType::otUByte, kPositionNames, 5};
const TTypeInfo TypeInfoTCloseEvent{TTypeKind::tkMethod, "TCloseEvent"};
const TTypeInfo TypeInfoTCloseQueryEvent{TTypeKind::tkMethod, "TCloseQueryEvent"};
const TTypeInfo TypeInfoTWinControl{TTypeKind::tkClass, "TWinControl", TOrdType::otSLong, nullptr, 0, nullptr,
                                    nullptr, nullptr, WinControlClass};

}  // namespace vcl
