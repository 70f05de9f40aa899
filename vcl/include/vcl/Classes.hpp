// Classes: persistent objects, components and their ownership, events, streams, the class
// registry, the component palette registry and the form-file entry points.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "vcl/System.hpp"
#include "vcl/TypInfo.hpp"
#include "vcl/Windows.hpp"

#pragma GCC visibility push(default)  // the API: what VCL35 exports (docs/design.md)
namespace vcl {

// ---------------------------------------------------------------------------------------------
// Declaring a class's metaclass. Inside the class body:
//     VCL_DECLARE_CLASS(TOpenGL, TCustomPanel)
// and in its .cpp a definition of `TClass TOpenGL::StaticClass()` that returns a static
// TMetaClass (see TypInfo.hpp) built from its published properties (OrdProperty, ...).
#define VCL_DECLARE_CLASS(Class, Parent)                                   \
public:                                                                    \
    using inherited = Parent;                                              \
    static ::vcl::TClass StaticClass();                                    \
    ::vcl::TClass ClassType() const override { return StaticClass(); }    \
                                                                           \
private:

// A message map: routes the message identifiers it lists to their handlers and everything else
// to the parent class's Dispatch.
#define BEGIN_MESSAGE_MAP                                                   \
public:                                                                     \
    void Dispatch(void* Message) override {                                 \
        switch (static_cast<::vcl::TMessage*>(Message)->Msg) {
#define VCL_MESSAGE_HANDLER(Msg, Type, Method) \
    case Msg:                                  \
        Method(*static_cast<Type*>(Message));  \
        break;
#define END_MESSAGE_MAP(Parent)    \
    default:                       \
        Parent::Dispatch(Message); \
        break;                     \
        }                          \
        }

// ---------------------------------------------------------------------------------------------
// Events. A handler is a callable taking the Sender first. An event bound by name (from a form
// file, or through the owner's method table) remembers that name, so it can be written back.
template <class... Args>
class TEvent {
public:
    using THandler = std::function<void(TObject* Sender, Args...)>;

    TEvent() = default;
    TEvent(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TEvent> &&
                                              std::is_invocable_v<F&, TObject*, Args...>>>
    TEvent(F f) : handler_(std::move(f)) {}
    TEvent(THandler h, AnsiString methodName) : handler_(std::move(h)), methodName_(std::move(methodName)) {}

    explicit operator bool() const { return static_cast<bool>(handler_); }
    void operator()(TObject* Sender, Args... args) const { handler_(Sender, args...); }
    const AnsiString& MethodName() const { return methodName_; }

private:
    THandler handler_;
    AnsiString methodName_;
};

using TNotifyEvent = TEvent<>;

// ---------------------------------------------------------------------------------------------
class TPersistent : public TObject {
public:
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }

    // Copies another object's state; raises EConvertError when the classes do not fit.
    virtual void Assign(TPersistent* Source);
    virtual AnsiString GetNamePath() const { return ClassName(); }

protected:
    virtual void AssignTo(TPersistent* Dest) const;
};

enum TComponentStateFlag {
    csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating, csFixups,
    csFreeNotification, csInline, csDesignInstance
};
using TComponentState = Set<TComponentStateFlag, csLoading, csDesignInstance>;

enum TOperation { opInsert, opRemove };

class TComponent;
using TComponentClass = TClass;

// A component: it has an owner, owns the components it creates, and has a name unique among its
// owner's components. Destroying a component destroys what it owns. A form (the root) also has a
// method table, through which event handlers are bound and written by name.
class TComponent : public TPersistent {
public:
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }

    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    void BeforeDestruction() override;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int Index) const { return components_.at(static_cast<std::size_t>(Index)); }
    TComponent* FindComponent(const AnsiString& AName) const;

    const AnsiString& Name() const { return name_; }
    virtual void SetName(const AnsiString& NewName);
    int Tag() const { return tag_; }
    void SetTag(int Value) { tag_ = Value; }

    const TComponentState& ComponentState() const { return state_; }
    // The designer marks a component and everything it owns as being designed.
    void SetDesigning(bool Value, bool SetChildren = true);

    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    // Asks to be told (through Notification) when AComponent is destroyed.
    void FreeNotification(TComponent* AComponent);

    // Form-file loading brackets: the reader sets csLoading and csReading while it assigns the
    // stored properties, then calls Loaded.
    void BeginLoading();
    virtual void Loaded();

    // Form files: a component with a parent component (a control in its parent, a menu item in
    // its menu or parent item) is written inside that one rather than at its owner's level, and
    // given it back when read. GetChildren hands Proc the components Root owns that this one
    // writes inside itself besides the controls it parents (a menu's items), in their order.
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent* Value) { (void)Value; }
    virtual void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
        (void)Proc;
        (void)Root;
    }

    // The method table of a root. A handler defined here can be bound to an event by its name.
    template <class C, class... Args>
    void DefineMethod(const AnsiString& MethodName, void (C::*Method)(TObject*, Args...)) {
        C* self = static_cast<C*>(this);
        methods_[Lower(MethodName)] = Method_{MethodName, typename TEvent<Args...>::THandler(
            [self, Method](TObject* Sender, Args... a) { (self->*Method)(Sender, a...); })};
    }
    template <class... Args>
    void DefineMethod(const AnsiString& MethodName, typename TEvent<Args...>::THandler Handler) {
        methods_[Lower(MethodName)] = Method_{MethodName, std::move(Handler)};
    }
    // Binds Event to the method of that name and signature; false when there is none.
    template <class... Args>
    bool FindMethod(const AnsiString& MethodName, TEvent<Args...>& Event) const {
        auto it = methods_.find(Lower(MethodName));
        if (it == methods_.end()) return false;
        auto* h = std::any_cast<typename TEvent<Args...>::THandler>(&it->second.handler);
        if (!h) return false;
        Event = TEvent<Args...>(*h, it->second.name);
        return true;
    }
    bool HasMethod(const AnsiString& MethodName) const { return methods_.count(Lower(MethodName)) != 0; }

    // Removes every csLoading / csReading mark; used by the reader.
    void EndLoading();

protected:
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    void SetComponentStateFlag(TComponentStateFlag Flag, bool On);

private:
    struct Method_ {
        AnsiString name;
        std::any handler;
    };
    static std::string Lower(const AnsiString& s);

    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> freeNotifies_;
    AnsiString name_;
    int tag_ = 0;
    TComponentState state_;
    std::map<std::string, Method_> methods_;
};

// An event property of a component class, bound and written by handler name.
template <auto Field>
TPropInfo EventProperty(const char* Name, const TTypeInfo* Type) {
    using C = typename detail::MemberClass<decltype(Field)>::type;
    TPropInfo p;
    p.Name = Name;
    p.PropType = Type;
    p.IsMethodAssigned = [](const TObject* o) { return static_cast<bool>(static_cast<const C*>(o)->*Field); };
    p.GetMethodName = [](const TObject* o) { return (static_cast<const C*>(o)->*Field).MethodName(); };
    p.SetMethodByName = [](TObject* o, TComponent* root, const AnsiString& name) {
        if (!root) return false;
        return root->FindMethod(name, static_cast<C*>(o)->*Field);
    };
    p.ClearMethod = [](TObject* o) { static_cast<C*>(o)->*Field = {}; };
    return p;
}

// The type descriptions of the event types the framework publishes.
extern const TTypeInfo TypeInfoTNotifyEvent;

// ---------------------------------------------------------------------------------------------
// A window that belongs to no control, for objects that need messages (timers): Method gets every
// message sent or posted to it. Free it with DeallocateHWnd.
struct TMessage;
using TWndMethod = std::function<void(TMessage& Message)>;
HWND AllocateHWnd(TWndMethod Method);
void DeallocateHWnd(HWND Wnd);

// ---------------------------------------------------------------------------------------------
// The class registry: form files name classes, the reader finds them here.
void RegisterClass(TClass AClass);
void RegisterClasses(std::initializer_list<TClass> Classes);
void UnRegisterClass(TClass AClass);
TClass GetClass(const AnsiString& ClassName);   // null when unknown
TClass FindClass(const AnsiString& ClassName);  // raises EClassNotFound when unknown

// The component palette: the designer's registry of pages and the classes on each, in the order
// they were registered. Register procedures of design-time packages call RegisterComponents.
void RegisterComponents(const AnsiString& Page, const TComponentClass* ComponentClasses, int ComponentClasses_Size);
struct TPalettePage {
    AnsiString Name;
    std::vector<TComponentClass> Classes;
};
std::vector<TPalettePage> GetPalettePages();
void ClearPalette();

// ---------------------------------------------------------------------------------------------
// Streams.
enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
public:
    virtual long Read(void* Buffer, long Count) = 0;
    virtual long Write(const void* Buffer, long Count) = 0;
    virtual std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) = 0;

    std::int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(std::int64_t Pos) { Seek(Pos, soBeginning); }
    virtual std::int64_t Size();
    virtual void SetSize(std::int64_t NewSize);

    // As Read/Write, but raise EReadError / EWriteError when not every byte moves.
    void ReadBuffer(void* Buffer, long Count);
    void WriteBuffer(const void* Buffer, long Count);
    std::int64_t CopyFrom(TStream& Source, std::int64_t Count);  // Count 0: all of Source

    // The whole rest of the stream, from the current position.
    std::string ReadAll();

    // Components in the binary form-file encoding (TPF0).
    void WriteComponent(TComponent* Instance);
    TComponent* ReadComponent(TComponent* Instance);
};

enum : unsigned short {
    fmOpenRead = 0x0000, fmOpenWrite = 0x0001, fmOpenReadWrite = 0x0002, fmCreate = 0xFFFF
};

// A file. Opening failures raise EFOpenError, creating failures EFCreateError, each naming the
// file and the system's reason.
class TFileStream : public TStream {
public:
    TFileStream(const AnsiString& FileName, unsigned short Mode);
    ~TFileStream() override;
    long Read(void* Buffer, long Count) override;
    long Write(const void* Buffer, long Count) override;
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
    void SetSize(std::int64_t NewSize) override;
    const AnsiString& FileName() const { return fileName_; }

private:
    AnsiString fileName_;
    int fd_ = -1;
};

class TMemoryStream : public TStream {
public:
    long Read(void* Buffer, long Count) override;
    long Write(const void* Buffer, long Count) override;
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
    std::int64_t Size() override { return static_cast<std::int64_t>(data_.size()); }
    void SetSize(std::int64_t NewSize) override;
    void Clear() { data_.clear(); pos_ = 0; }
    void* Memory() { return data_.data(); }
    const std::string& Bytes() const { return data_; }
    void LoadFromStream(TStream& Stream);
    void LoadFromFile(const AnsiString& FileName);
    void SaveToStream(TStream& Stream);
    void SaveToFile(const AnsiString& FileName);

private:
    std::string data_;
    std::size_t pos_ = 0;
};

// Whole files. TryReadFileWithin reads FileName when it names a regular file of at most MaxBytes;
// what the path names and its size are checked before the first byte is read, so a device, a FIFO
// or a file over the cap is refused at once. Otherwise false, with a Reason that follows the path:
// "No such file or directory", "is a FIFO, not a regular file", "is 1073741824 bytes, over the
// 256 MiB cap for a form file" (What names the kind of file).
bool TryReadFileWithin(const AnsiString& FileName, std::uint64_t MaxBytes, const char* What, std::string& Data,
                       AnsiString& Reason);
// Replaces FileName with Data all at once, as the platform writes every file: readers see the old
// file or the whole new one, and a failed write leaves the old one as it was. A symbolic link is
// followed; a device or FIFO is written in place. Raises EFCreateError or EWriteError naming the
// file and the reason.
void ReplaceFileContents(const AnsiString& FileName, const std::string& Data);

// ---------------------------------------------------------------------------------------------
// Form files. A component (with the components it owns, as children) is written in the text
// encoding (`object Name: TClass` ... `end`) or the binary one (TPF0), and read back through the
// class registry and the properties' setters. Reading raises EParserError for a malformed file
// (naming the line or byte offset) and EReadError for an unknown class or property (naming it);
// whatever was created for that file is freed.
enum TFormFileEncoding { ffText, ffBinary };

void ObjectTextToBinary(TStream& Input, TStream& Output);
void ObjectBinaryToText(TStream& Input, TStream& Output);

// Writes Root and what it owns.
std::string WriteComponentToString(TComponent* Root, TFormFileEncoding Encoding = ffText);
void WriteComponentFile(const AnsiString& FileName, TComponent* Root, TFormFileEncoding Encoding = ffText);
// Reads a form file of either encoding. With Instance null the root is created through the class
// registry, owned by Owner; otherwise the file's properties and children are loaded into Instance.
TComponent* ReadComponentFromString(const std::string& Data, TComponent* Instance = nullptr,
                                    TComponent* Owner = nullptr);
TComponent* ReadComponentFile(const AnsiString& FileName, TComponent* Instance = nullptr,
                              TComponent* Owner = nullptr);
TFormFileEncoding DetectFormFileEncoding(const std::string& Data);

// The same at the level of the class-free tree of FormTree.hpp.
struct FormObject;
struct FormProperty;
FormObject WriteComponentTree(TComponent* Root);
TComponent* ReadComponentTree(const FormObject& Tree, TComponent* Instance = nullptr, TComponent* Owner = nullptr);

// What a reader does with what this program cannot take, for a caller that would rather keep it
// than fail (a designer opening an application's form). Either may be left empty: then the reader
// fails as above.
struct TReadOptions {
    // Asked for an object whose class the registry does not know: the component that stands for
    // it, owned by Owner, or null to fail with "Class ... not found". A stand-in that is a
    // TStoredObject keeps its properties itself; the reader assigns none of them.
    std::function<TComponent*(const FormObject& Object, TComponent* Owner)> OnUnknownClass;
    // Told of a stored property the reader cannot set (the class has none of that name, or it
    // refuses the value), with the message it would fail with: true skips the property.
    std::function<bool(TComponent* Component, const FormProperty& Property, const AnsiString& Message)> OnPropertyError;
};
TComponent* ReadComponentTree(const FormObject& Tree, TComponent* Instance, TComponent* Owner,
                              const TReadOptions& Options);

// What a form file said of an object whose class this program does not have, kept by the
// component that stands for it, so that the writer gives it back as it was: the header, the class
// name and the properties as the file lists them and, for a stand-in that cannot parent what is
// inside it (a non-visual one), the objects inside too. The reader reads only the children a
// stand-in does not keep.
class TStoredObject {
public:
    TStoredObject(const FormObject& Object, bool KeepChildren);
    virtual ~TStoredObject();
    TStoredObject(const TStoredObject&) = delete;
    TStoredObject& operator=(const TStoredObject&) = delete;

    const FormObject& StoredObject() const { return *stored_; }
    bool KeepsChildren() const { return keepsChildren_; }

protected:
    // For a stand-in that follows a change the program made to it (a control moved by its
    // parent's alignment updates its stored bounds).
    FormObject& StoredObject() { return *stored_; }

private:
    std::unique_ptr<FormObject> stored_;
    bool keepsChildren_;
};

// The non-visual stand-in: a component that keeps the whole object, children included.
class TUnknownComponent : public TComponent, public TStoredObject {
    VCL_DECLARE_CLASS(TUnknownComponent, TComponent)
public:
    TUnknownComponent(TComponent* AOwner, const FormObject& Object);
};

}  // namespace vcl
#pragma GCC visibility pop
