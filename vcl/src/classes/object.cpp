// TObject and TPersistent.
#include "vcl/Classes.hpp"

namespace vcl {

// Gives the two root classes their metadata and the default for assignment: Assign hands the work
// to the source's AssignTo, whose base version throws, so copying needs an override of one of
// them.
TClass TObject::StaticClass() {
    static const TMetaClass meta{"TObject", nullptr, "System", nullptr, {}, {}};
    return &meta;
}

AnsiString TObject::ClassName() const { return ClassType()->ClassName; }

bool TObject::InheritsFrom(TClass AClass) const { return ClassType()->InheritsFrom(AClass); }

TClass TPersistent::StaticClass() {
    // With no creator function, the form reader refuses to instantiate this class.
    static const TMetaClass meta{"TPersistent", &TObject::StaticClass, "Classes", nullptr, {}, {}};
    return &meta;
}

void TPersistent::Assign(TPersistent* Source) {
    if (Source) {
        Source->AssignTo(this);
        return;
    }
    AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* Dest) const {
    AnsiString from = ClassName();
    throw EConvertError("Cannot assign a " + from + " to a " + (Dest ? Dest->ClassName() : AnsiString("nil")));
}

}  // namespace vcl
