// TGraphic: file loading and atomic saving for every graphic.
#include "util/atomic_file.hpp"
#include "vcl/Graphics.hpp"

namespace vcl {

TClass TGraphic::StaticClass() {
    static const TMetaClass meta{"TGraphic", &TPersistent::StaticClass, "Graphics", nullptr};
    return &meta;
}

void TGraphic::LoadFromFile(const AnsiString& FileName) {
    TFileStream stream(FileName, fmOpenRead);
    LoadFromStream(stream);
}

void TGraphic::SaveToFile(const AnsiString& FileName) {
    // The graphic is encoded in memory before the file is touched, so when SaveToStream throws, a
    // file already at FileName keeps its old contents.
    TMemoryStream stream;
    SaveToStream(stream);
    util::WriteFileAtomically(FileName, stream.Bytes().data(), stream.Bytes().size());
}

}  // namespace vcl
