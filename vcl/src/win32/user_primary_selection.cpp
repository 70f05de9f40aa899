// The primary selection (SetPrimarySelectionText, GetPrimarySelectionText): X's clipboard of the
// last selected text. It has none of the clipboard's opening and ownership rules: selecting text
// offers it at once, and a paste takes a copy of its own.
#include <cstring>
#include <string>

#include "backends/backend.hpp"
#include "vcl/Windows.hpp"
#include "win32/last_error.hpp"

namespace vcl {

using win32::FailWith;

BOOL SetPrimarySelectionText(LPCSTR lpText, SIZE_T cbLength) {
    if (!lpText && cbLength) return FailWith(ERROR_INVALID_PARAMETER, FALSE);
    return backends::Active().SetPrimaryText(lpText, cbLength) ? TRUE : FailWith(ERROR_ACCESS_DENIED, FALSE);
}

HGLOBAL GetPrimarySelectionText() {
    std::string text;
    if (!backends::Active().GetPrimaryText(&text)) return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!block) return nullptr;  // GlobalAlloc said why
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    return block;
}

}  // namespace vcl
