// TFont, and the pens and brushes beside it: drawing attributes that report their changes.
#include <cmath>
#include <cstring>

#include "vcl/Controls.hpp"
#include "vcl/Forms.hpp"
#include "vcl/Graphics.hpp"

namespace vcl {
namespace {

// Holds the attributes a canvas draws with, and the type information through which a font's
// properties are described by name. The setters share one pattern: an unchanged value returns
// early, otherwise the field is stored and Changed() is called. A font stores its height; Size is
// computed from it and the screen's resolution on each read. Assign copies the fields directly and
// calls Changed() once for the whole set.
const char* const kFontStyleNames[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
// TypeInfoTFontPitch states the length of this array as 3, so the two must be changed together.
const char* const kFontPitchNames[] = {"fpDefault", "fpVariable", "fpFixed"};

struct CharsetName {
    TFontCharset value;
    const char* name;
};
// The names form files give character sets.
constexpr CharsetName kCharsetNames[] = {
    {ANSI_CHARSET, "ANSI_CHARSET"},         {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},     {77, "MAC_CHARSET"},
    {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"}, {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},                 {GB2312_CHARSET, "GB2312_CHARSET"},
    {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"}, {161, "GREEK_CHARSET"},
    {162, "TURKISH_CHARSET"},               {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},                {178, "ARABIC_CHARSET"},
    {186, "BALTIC_CHARSET"},                {204, "RUSSIAN_CHARSET"},
    {222, "THAI_CHARSET"},                  {238, "EASTEUROPE_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
};

// A value without an entry, such as 200, returns false and leaves Ident as it was.
bool CharsetToIdent(long long Value, AnsiString& Ident) {
    for (const CharsetName& c : kCharsetNames)
        if (c.value == Value) {
            Ident = c.name;
            return true;
        }
    return false;
}

bool IdentToCharset(const AnsiString& Ident, long long& Value) {
    for (const CharsetName& c : kCharsetNames)
        if (strcasecmp(c.name, Ident.c_str()) == 0) {
            Value = c.value;
            return true;
        }
    return false;
}

// TypeInfoTFont stores this function instead of the metaclass, which is thus built when first
// asked for and not while globals are being initialised.
TClass FontClass() { return TFont::StaticClass(); }

// Win32's MulDiv: the product over the divisor, rounded half away from zero.
int MulDiv(int a, int b, int c) {
    // The product is formed in double, so it cannot overflow an int. MulDiv(-13, 72, 96) is -9.75
    // and gives -10. The divisor must not be zero; the callers pass 72 or FontPixelsPerInch().
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

}  // namespace

// An integer type with converters to and from names, since the character set numbers have gaps
// that a name array could not follow.
const TTypeInfo TypeInfoTFontCharset{TTypeKind::tkInteger, "TFontCharset", TOrdType::otUByte, nullptr, 0, nullptr,
                                     CharsetToIdent, IdentToCharset};
const TTypeInfo TypeInfoTFontPitch{TTypeKind::tkEnumeration, "TFontPitch", TOrdType::otUByte, kFontPitchNames, 3};
const TTypeInfo TypeInfoTFontStyle{TTypeKind::tkEnumeration, "TFontStyle", TOrdType::otUByte, kFontStyleNames, 4};
// A set has no names of its own; those of its elements come from TypeInfoTFontStyle.
const TTypeInfo TypeInfoTFontStyles{TTypeKind::tkSet, "TFontStyles", TOrdType::otUByte, nullptr, 0,
                                    &TypeInfoTFontStyle};
const TTypeInfo TypeInfoTFont{TTypeKind::tkClass, "TFont", TOrdType::otSLong, nullptr, 0, nullptr,
                              nullptr, nullptr, FontClass};

// Falls back to 96 while there is no Screen or it reports no positive value, so the result can
// serve as a divisor.
int FontPixelsPerInch() { return Screen && Screen->PixelsPerInch() > 0 ? Screen->PixelsPerInch() : 96; }

TClass TGraphicsObject::StaticClass() {
    static const TMetaClass meta{"TGraphicsObject", &TPersistent::StaticClass, "Graphics", nullptr};
    return &meta;
}

// ---- TFont -------------------------------------------------------------------------------------

TClass TFont::StaticClass() {
    using C = TFont;
    // As form files write a font: every property but Pitch (default fpDefault) and Size (the
    // same thing as Height) always.
    static const TMetaClass meta{
        "TFont", &TGraphicsObject::StaticClass, "Graphics", nullptr,
        {
            OrdProperty<&C::Charset, &C::SetCharset>("Charset", &TypeInfoTFontCharset, 0, false),
            OrdProperty<&C::Color, &C::SetColor>("Color", &TypeInfoTColor, 0, false),
            OrdProperty<&C::Height, &C::SetHeight>("Height", &TypeInfoInteger, 0, false),
            StrProperty<&C::Name, &C::SetName>("Name"),
            OrdProperty<&C::Pitch, &C::SetPitch>("Pitch", &TypeInfoTFontPitch, fpDefault),
            OrdProperty<&C::Size, &C::SetSize>("Size", &TypeInfoInteger, 0, false,
                                               [](const TObject*) { return false; }),
            OrdProperty<&C::Style, &C::SetStyle>("Style", &TypeInfoTFontStyles, 0, false),
        }};
    return &meta;
}

TFont::TFont() = default;

void TFont::SetName(const AnsiString& Value) {
    // An empty name is ignored without an error and the old family stays.
    if (Value.empty() || Value == name_) return;  // a font always has a family
    name_ = Value;
    Changed();
}

void TFont::SetHeight(int Value) {
    if (Value == height_) return;
    height_ = Value;
    Changed();
}

// The sign flips: a height of -13 at 96 pixels per inch reads as size 10. Rounding loses detail,
// as a height of -14 reads as 11, while setting 11 gives -15; copying a font by its Size could
// therefore change it.
int TFont::Size() const { return -MulDiv(height_, 72, FontPixelsPerInch()); }

// Size 10 at 96 pixels per inch is 13.33, stored as height -13. Going through SetHeight means that
// a size which rounds to the present height reports no change.
void TFont::SetSize(int Value) { SetHeight(-MulDiv(Value, FontPixelsPerInch(), 72)); }

void TFont::SetStyle(TFontStyles Value) {
    if (Value == style_) return;
    style_ = Value;
    Changed();
}

void TFont::SetColor(TColor Value) {
    if (Value == color_) return;
    color_ = Value;
    Changed();
}

void TFont::SetPitch(TFontPitch Value) {
    if (Value == pitch_) return;
    pitch_ = Value;
    Changed();
}

void TFont::SetCharset(TFontCharset Value) {
    if (Value == charset_) return;
    charset_ = Value;
    Changed();
}

// Compares the same six fields that Assign copies. A new field belongs in both, or Assign will
// take differing fonts for equal and skip the copy.
bool TFont::Equals(const TFont& Other) const {
    return name_ == Other.name_ && height_ == Other.height_ && style_ == Other.style_ && color_ == Other.color_ &&
           pitch_ == Other.pitch_ && charset_ == Other.charset_;
}

void TFont::Assign(TPersistent* Source) {
    // A null Source also fails the cast and is left to the base class.
    auto* font = dynamic_cast<TFont*>(Source);
    if (!font) return TGraphicsObject::Assign(Source);
    // An equal font returns here, so assigning it does not call Changed().
    if (font == this || Equals(*font)) return;
    // The fields are set directly, not through the setters, which would call Changed() once for
    // each difference and expose a half-copied font.
    name_ = font->name_;
    height_ = font->height_;
    style_ = font->style_;
    color_ = font->color_;
    pitch_ = font->pitch_;
    charset_ = font->charset_;
    Changed();
}

// ---- TPen and TBrush ---------------------------------------------------------------------------

TClass TPen::StaticClass() {
    static const TMetaClass meta{"TPen", &TGraphicsObject::StaticClass, "Graphics", nullptr};
    return &meta;
}

void TPen::SetColor(TColor Value) {
    if (Value == color_) return;
    color_ = Value;
    Changed();
}

void TPen::SetWidth(int Value) {
    // Raised to 1 before the comparison, so SetWidth(0) on a pen of width 1 changes nothing.
    // LineTo and Rectangle use the width as a count of pixels.
    if (Value < 1) Value = 1;
    if (Value == width_) return;
    width_ = Value;
    Changed();
}

void TPen::SetStyle(TPenStyle Value) {
    if (Value == style_) return;
    style_ = Value;
    Changed();
}

void TPen::Assign(TPersistent* Source) {
    auto* pen = dynamic_cast<TPen*>(Source);
    if (!pen) return TGraphicsObject::Assign(Source);
    // There is no test for equality here, unlike in TFont: Changed() is called even when the two
    // pens match or are the same object.
    color_ = pen->color_;
    width_ = pen->width_;
    style_ = pen->style_;
    Changed();
}

TClass TBrush::StaticClass() {
    static const TMetaClass meta{"TBrush", &TGraphicsObject::StaticClass, "Graphics", nullptr};
    return &meta;
}

void TBrush::SetColor(TColor Value) {
    if (Value == color_) return;
    color_ = Value;
    Changed();
}

// The style decides whether the colour is used: TCanvas::FillRect draws nothing under bsClear, and
// the text and box drawing fills with the brush just under bsSolid.
void TBrush::SetStyle(TBrushStyle Value) {
    if (Value == style_) return;
    style_ = Value;
    Changed();
}

void TBrush::Assign(TPersistent* Source) {
    auto* brush = dynamic_cast<TBrush*>(Source);
    if (!brush) return TGraphicsObject::Assign(Source);
    // As with pens, Changed() follows even when both brushes already agree.
    color_ = brush->color_;
    style_ = brush->style_;
    Changed();
}

}  // namespace vcl
