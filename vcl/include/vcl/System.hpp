// System: the run-time library's basic types: strings, sets and the exception hierarchy.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <new>
#include <string>
#include <utility>

#pragma GCC visibility push(default)  // the API: what VCL35 exports (docs/design.md)
namespace vcl {

// The framework's narrow string. A thin std::string so that it moves and compares like one; the
// members below are the ones the framework's own code spells.
class AnsiString : public std::string {
public:
    AnsiString() = default;
    AnsiString(const char* s) : std::string(s ? s : "") {}
    AnsiString(std::string s) : std::string(std::move(s)) {}
    AnsiString(const char* s, std::size_t n) : std::string(s, n) {}

    int Length() const { return static_cast<int>(size()); }
    bool IsEmpty() const { return empty(); }
    static AnsiString IntToStr(long long v) { return AnsiString(std::to_string(v)); }
};

// Set<T, lo, hi>: the framework's set layout. It occupies the bytes that hold bits lo/8*8 ..
// hi/8*8+7; member m lives in bit (m - lo/8*8). Bits outside lo..hi are always zero, so two sets
// are equal exactly when their bytes are equal.
template <class T, int lo, int hi>
class Set {
    static_assert(lo >= 0 && lo <= hi && hi <= 255, "set range must lie in 0..255");
    static constexpr int kFirstBit = lo / 8 * 8;

public:
    static constexpr int kSize = hi / 8 - lo / 8 + 1;
    static constexpr int Low = lo;
    static constexpr int High = hi;

    constexpr Set() : bytes_{} {}
    constexpr Set(std::initializer_list<T> members) : bytes_{} {
        for (T m : members) Include(m);
    }

    constexpr Set& operator<<(T m) { Include(m); return *this; }
    constexpr Set& operator>>(T m) { Exclude(m); return *this; }
    constexpr bool Contains(T m) const {
        int i = static_cast<int>(m);
        if (i < lo || i > hi) return false;
        int b = i - kFirstBit;
        return (bytes_[b / 8] >> (b % 8)) & 1;
    }
    constexpr bool Empty() const {
        for (auto b : bytes_) if (b) return false;
        return true;
    }
    constexpr void Clear() { bytes_ = {}; }

    constexpr Set operator+(const Set& o) const { Set r; for (int i = 0; i < kSize; ++i) r.bytes_[i] = bytes_[i] | o.bytes_[i]; return r; }
    constexpr Set operator*(const Set& o) const { Set r; for (int i = 0; i < kSize; ++i) r.bytes_[i] = bytes_[i] & o.bytes_[i]; return r; }
    constexpr Set operator-(const Set& o) const { Set r; for (int i = 0; i < kSize; ++i) r.bytes_[i] = bytes_[i] & ~o.bytes_[i]; return r; }
    constexpr Set& operator+=(const Set& o) { return *this = *this + o; }
    constexpr Set& operator*=(const Set& o) { return *this = *this * o; }
    constexpr Set& operator-=(const Set& o) { return *this = *this - o; }
    constexpr bool operator==(const Set& o) const { return bytes_ == o.bytes_; }
    constexpr bool operator!=(const Set& o) const { return !(*this == o); }

    // The members as a bit mask, bit i for ordinal i (ordinals up to 63); the form-file streaming
    // and the generic property access use this view.
    constexpr std::uint64_t ToMask() const {
        std::uint64_t m = 0;
        for (int i = lo; i <= hi && i < 64; ++i) if (Contains(static_cast<T>(i))) m |= std::uint64_t(1) << i;
        return m;
    }
    static constexpr Set FromMask(std::uint64_t m) {
        Set s;
        for (int i = lo; i <= hi && i < 64; ++i) if (m >> i & 1) s.Include(static_cast<T>(i));
        return s;
    }
    constexpr const std::array<std::uint8_t, kSize>& Bytes() const { return bytes_; }

private:
    constexpr void Include(T m) {
        int i = static_cast<int>(m);
        if (i < lo || i > hi) return;
        int b = i - kFirstBit;
        bytes_[b / 8] = static_cast<std::uint8_t>(bytes_[b / 8] | (1u << (b % 8)));
    }
    constexpr void Exclude(T m) {
        int i = static_cast<int>(m);
        if (i < lo || i > hi) return;
        int b = i - kFirstBit;
        bytes_[b / 8] = static_cast<std::uint8_t>(bytes_[b / 8] & ~(1u << (b % 8)));
    }
    std::array<std::uint8_t, kSize> bytes_;
};

// Exceptions. Every error the platform layer raises derives from Exception and carries a message
// that names what failed.
class Exception : public std::exception {
public:
    explicit Exception(AnsiString msg) : message_(std::move(msg)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    // The message, as every property: Message() reads it, SetMessage(v) writes it.
    const AnsiString& Message() const { return message_; }
    void SetMessage(AnsiString Value) { message_ = std::move(Value); }

private:
    AnsiString message_;
};

#define VCL_DECLARE_EXCEPTION(Name, Base) \
    class Name : public Base { public: using Base::Base; }

VCL_DECLARE_EXCEPTION(EConvertError, Exception);
VCL_DECLARE_EXCEPTION(EOutOfMemory, Exception);
VCL_DECLARE_EXCEPTION(EInvalidOperation, Exception);
VCL_DECLARE_EXCEPTION(EInvalidPointer, Exception);
VCL_DECLARE_EXCEPTION(EOSError, Exception);
VCL_DECLARE_EXCEPTION(EStreamError, Exception);
VCL_DECLARE_EXCEPTION(EFCreateError, EStreamError);
VCL_DECLARE_EXCEPTION(EFOpenError, EStreamError);
VCL_DECLARE_EXCEPTION(EReadError, EStreamError);
VCL_DECLARE_EXCEPTION(EWriteError, EStreamError);
VCL_DECLARE_EXCEPTION(EFilerError, EStreamError);
VCL_DECLARE_EXCEPTION(EClassNotFound, EFilerError);
VCL_DECLARE_EXCEPTION(EParserError, Exception);
VCL_DECLARE_EXCEPTION(EPropertyError, Exception);
VCL_DECLARE_EXCEPTION(EComponentError, Exception);
VCL_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
VCL_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception);
VCL_DECLARE_EXCEPTION(EOutOfResources, Exception);
VCL_DECLARE_EXCEPTION(EPrinter, Exception);
VCL_DECLARE_EXCEPTION(EPackageError, Exception);

// TObject: the root of every framework class. A class's metaclass (TClass) carries its name,
// its parent, its published properties and a way to construct it; see TypInfo.hpp.
class TMetaClass;
using TClass = const TMetaClass*;

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    static TClass StaticClass();
    virtual TClass ClassType() const { return StaticClass(); }
    AnsiString ClassName() const;
    bool InheritsFrom(TClass AClass) const;

    // Message dispatch: a class's message map (BEGIN_MESSAGE_MAP in Classes.hpp) overrides
    // Dispatch, handles the identifiers it knows and passes the rest to its parent's Dispatch;
    // what nobody handles ends in DefaultHandler.
    virtual void Dispatch(void* Message) { DefaultHandler(Message); }
    virtual void DefaultHandler(void* Message) { (void)Message; }

    // Framework objects live on the heap. Deleting one runs BeforeDestruction first, while the
    // object is still whole, so that what it does (a control destroying its window, which
    // delivers WM_DESTROY to the most derived class's handler) reaches every override. Then
    // the destructors run as usual.
    virtual void AfterConstruction() {}
    virtual void BeforeDestruction() {}
    static void* operator new(std::size_t Size) { return ::operator new(Size); }
    static void operator delete(void* Block) { ::operator delete(Block); }
    void operator delete(TObject* Object, std::destroying_delete_t) {
        Object->BeforeDestruction();
        Object->~TObject();
        ::operator delete(Object);
    }
};

}  // namespace vcl
#pragma GCC visibility pop
