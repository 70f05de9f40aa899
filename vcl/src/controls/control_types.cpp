// Type descriptions of the types that controls publish, and the cursor names form files use.
#include <strings.h>

#include <iterator>

#include "vcl/Controls.hpp"
#include "vcl/Menus.hpp"

namespace vcl {
namespace {

// A name's position is its value, so the order must be that of the enumeration: alTop is 1,
// alClient is 5.
const char* const kAlignNames[] = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};
const char* const kDragModeNames[] = {"dmManual", "dmAutomatic"};

// One row serves both directions, value to name and name to value.
struct CursorName {
    TCursor value;
    const char* name;
};
// Both lookups search from the top and stop at the first match, so the rows may stand in any
// order.
constexpr CursorName kCursorNames[] = {
    {crDefault, "crDefault"}, {crNone, "crNone"}, {crArrow, "crArrow"}, {crCross, "crCross"},
    {crIBeam, "crIBeam"}, {crSizeNESW, "crSizeNESW"}, {crSizeNS, "crSizeNS"}, {crSizeNWSE, "crSizeNWSE"},
    {crSizeWE, "crSizeWE"}, {crUpArrow, "crUpArrow"}, {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"}, {crHSplit, "crHSplit"}, {crVSplit, "crVSplit"}, {crMultiDrag, "crMultiDrag"},
    {crSQLWait, "crSQLWait"}, {crNo, "crNo"}, {crAppStart, "crAppStart"}, {crHelp, "crHelp"},
    {crHandPoint, "crHandPoint"}, {crSizeAll, "crSizeAll"},
};

// These two fit the colour functions to the long long signature that a type description takes.
bool ColorIntToIdent(long long v, AnsiString& ident) { return ColorToIdent(static_cast<TColor>(v), ident); }
bool ColorIdentToInt(const AnsiString& ident, long long& v) {
    TColor c;
    // An unknown name leaves v as it was.
    if (!IdentToColor(ident, c)) return false;
    v = c;
    return true;
}

TClass PopupMenuClass() { return TPopupMenu::StaticClass(); }

}  // namespace

// False means that the value has no name, and Ident is then unchanged, so the caller has to write
// the number itself.
bool CursorToIdent(long long Cursor, AnsiString& Ident) {
    for (const auto& c : kCursorNames)
        if (c.value == Cursor) { Ident = c.name; return true; }
    return false;
}

bool IdentToCursor(const AnsiString& Ident, long long& Cursor) {
    for (const auto& c : kCursorNames) {
        // Case is ignored: "crhandpoint" finds crHandPoint, and CursorToIdent gives it back in the
        // table's spelling.
        if (strcasecmp(c.name, Ident.c_str()) == 0) { Cursor = c.value; return true; }
    }
    return false;
}

// The count follows the table, so a name added there is included.
const TTypeInfo TypeInfoTAlign{TTypeKind::tkEnumeration, "TAlign", TOrdType::otUByte, kAlignNames,
                               static_cast<int>(std::size(kAlignNames))};
// The count is written out here and must change together with kDragModeNames.
const TTypeInfo TypeInfoTDragMode{TTypeKind::tkEnumeration, "TDragMode", TOrdType::otUByte, kDragModeNames, 2};
// Integers with names: the two functions take the place of a name table.
const TTypeInfo TypeInfoTColor{TTypeKind::tkInteger, "TColor", TOrdType::otSLong, nullptr, 0, nullptr,
                               ColorIntToIdent, ColorIdentToInt};
const TTypeInfo TypeInfoTCursor{TTypeKind::tkInteger, "TCursor", TOrdType::otSWord, nullptr, 0, nullptr,
                                CursorToIdent, IdentToCursor};
// No conversion functions, so a tab order has no names and is a plain number.
const TTypeInfo TypeInfoTTabOrder{TTypeKind::tkInteger, "TTabOrder", TOrdType::otSWord};
// Holds the function, not its result, so TPopupMenu's class is not asked for while this
// description is being built.
const TTypeInfo TypeInfoTPopupMenu{TTypeKind::tkClass, "TPopupMenu", TOrdType::otSLong, nullptr, 0, nullptr,
                                   nullptr, nullptr, PopupMenuClass};
// The event types give just their kind and name, with no parameter list. Property entries such as
// OnMouseDown in TControl::StaticClass point to them.
const TTypeInfo TypeInfoTMouseEvent{TTypeKind::tkMethod, "TMouseEvent"};
const TTypeInfo TypeInfoTMouseMoveEvent{TTypeKind::tkMethod, "TMouseMoveEvent"};
const TTypeInfo TypeInfoTDragDropEvent{TTypeKind::tkMethod, "TDragDropEvent"};
const TTypeInfo TypeInfoTDragOverEvent{TTypeKind::tkMethod, "TDragOverEvent"};
const TTypeInfo TypeInfoTEndDragEvent{TTypeKind::tkMethod, "TEndDragEvent"};
const TTypeInfo TypeInfoTStartDragEvent{TTypeKind::tkMethod, "TStartDragEvent"};
const TTypeInfo TypeInfoTKeyEvent{TTypeKind::tkMethod, "TKeyEvent"};
const TTypeInfo TypeInfoTKeyPressEvent{TTypeKind::tkMethod, "TKeyPressEvent"};
const TTypeInfo TypeInfoTMouseWheelEvent{TTypeKind::tkMethod, "TMouseWheelEvent"};

}  // namespace vcl
