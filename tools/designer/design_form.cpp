/*
 * Opens a form file as live components in design mode and writes it back with only the edits
 * changed. The constructor parses the bytes into file_, then loads a copy of that tree into root_,
 * gathering notes on whatever could not be taken. Callers take a Snapshot before and after their
 * edits and hand both to WriteBack, which applies the difference to a copy of file_. So file_ must
 * stay as parsed: it alone still holds what the components could not.
 */
#include "design_form.hpp"

#include <cctype>
#include <map>

#include <vcl/Controls.hpp>
#include <vcl/ExtCtrls.hpp>
#include <vcl/Forms.hpp>

#include "designer_error.hpp"
#include "files.hpp"
#include "form_patch.hpp"
#include "placeholder.hpp"

namespace designer {
namespace {

// Compares without regard to case, as component and property names are. The casts matter, since
// tolower is undefined for a negative char.
bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items) out += (out.empty() ? "" : ", ") + s;
    return out;
}

// Expects bare \n line ends: text that already had \r\n would come out with \r\r\n. The reserve
// allows for one line end in 16 characters and is only a guess at the size.
std::string WithCrlf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// What the reader could not take, gathered for the notes: stand-ins by the class they stand for,
// skipped properties by component, in the order met.
class ReadReport {
public:
    void StandIn(const vcl::FormObject& obj, const vcl::TComponent* standIn) {
        auto& names = standIns_[obj.className];
        if (names.empty()) {
            classOrder_.push_back(obj.className);
            // Decided by the first object of the class and then used for all of them in the note.
            visual_[obj.className] = dynamic_cast<const vcl::TControl*>(standIn) != nullptr;
        }
        names.push_back(obj.name.empty() ? "(unnamed)" : obj.name);
    }
    void Skipped(const vcl::TComponent* c, const vcl::FormProperty& p, const std::string& message) {
        // A non-visual component's place in the designer is no property of its class; the
        // picture shows it there.
        if (!dynamic_cast<const vcl::TControl*>(c) && (SameText(p.name, "Left") || SameText(p.name, "Top"))) return;
        // An unnamed component is filed under its class name, so several unnamed ones of one class
        // share a note.
        std::string who = c->Name().empty() ? FileClassName(c) : std::string(c->Name());
        // Must run before skipped_[who] below, which creates the entry and would make every
        // component look already seen.
        if (!skipped_.count(who)) componentOrder_.push_back(who);
        // A property the class has not is named; a value it refuses says why.
        bool unknown = message.find("does not exist") != std::string::npos;
        skipped_[who].push_back(unknown ? p.name : p.name + " (" + Reason(message) + ")");
    }
    void AppendTo(std::vector<std::string>& notes) const {
        // Two unknown visual objects of one class make one note, such as "TFoo is not a class
        // here: Foo1, Foo2 kept as in the file, drawn as outlines".
        for (const std::string& cls : classOrder_)
            notes.push_back(cls + " is not a class here: " + Join(standIns_.at(cls)) + " kept as in the file" +
                            (visual_.at(cls) ? ", drawn as outlines" : ""));
        for (const std::string& who : componentOrder_)
            notes.push_back(who + ": kept as in the file, not read: " + Join(skipped_.at(who)));
    }

private:
    // "Error reading X.Y: why" -> "why".
    static std::string Reason(const std::string& message) {
        // Cuts at the first ": ", so a reason that has a colon of its own is kept whole; a message
        // without one is returned unchanged.
        std::size_t colon = message.find(": ");
        return colon == std::string::npos ? message : message.substr(colon + 2);
    }
    // The maps sort by key, so these vectors keep the order in which classes and components were
    // first met.
    std::vector<std::string> classOrder_, componentOrder_;
    std::map<std::string, std::vector<std::string>> standIns_, skipped_;
    std::map<std::string, bool> visual_;
};

}  // namespace

void RegisterFrameworkClasses() {
    vcl::RegisterClasses({vcl::TForm::StaticClass(), vcl::TPanel::StaticClass()});
}

DesignForm::DesignForm(std::string Path) : path_(std::move(Path)) {
    std::string bytes = ReadFormFile(path_);
    try {
        encoding_ = vcl::DetectFormEncoding(bytes);
        // A single \r\n anywhere makes the whole text be written back with \r\n, so mixed line
        // ends come out uniform. Binary files never set this.
        crlf_ = encoding_ == vcl::FormEncoding::Text && bytes.find("\r\n") != std::string::npos;
        file_ = encoding_ == vcl::FormEncoding::Binary ? vcl::ParseFormBinary(bytes) : vcl::ParseFormText(bytes);
        // A copy, because detaching the events alters the tree, while file_ must keep the handler
        // names for WriteBack.
        vcl::FormObject tree = file_;

        // The root is the application's own form class; one this program does not know opens as
        // the form it derives from.
        vcl::TClass cls = vcl::GetClass(tree.className);
        // A class can be registered and yet have no Create function; it cannot be instantiated, so
        // it is treated like an unknown one.
        if (!cls || !cls->Create) {
            cls = vcl::TForm::StaticClass();
            notes_.push_back((tree.name.empty() ? std::string("the root") : tree.name) + ": " + tree.className +
                             " is not a class here: opened as a TForm, written back as " + tree.className);
        }
        // Has to come before the read, so that the reader does not meet handler names it has no
        // methods for.
        events_.DetachFrom(tree, cls);
        root_.reset(cls->Create(nullptr));
        root_->SetDesigning(true);

        ReadReport report;
        vcl::TReadOptions options;
        // Both callbacks hold report by reference, which is sound because the reader calls them
        // only during ReadComponentTree, within this scope.
        options.OnUnknownClass = [&](const vcl::FormObject& obj, vcl::TComponent* owner) {
            vcl::TComponent* standIn = CreatePlaceholder(obj, owner);
            report.StandIn(obj, standIn);
            return standIn;
        };
        options.OnPropertyError = [&](vcl::TComponent* c, const vcl::FormProperty& p, const vcl::AnsiString& message) {
            report.Skipped(c, p, message);
            // True has the reader skip the property and go on; the report keeps the reason for the
            // notes.
            return true;
        };
        vcl::ReadComponentTree(tree, root_.get(), nullptr, options);
        // Added once the whole tree is read, since a class or component may gain entries up to the
        // end.
        report.AppendTo(notes_);
    } catch (const vcl::Exception& e) {
        root_.reset();
        throw DesignerError(path_, e.Message());
    }
}

DesignForm::~DesignForm() = default;

vcl::TComponent* DesignForm::FindComponent(const std::string& Name) const {
    if (!root_ || Name.empty()) return nullptr;
    // The root is tested here because its own FindComponent searches only the components it owns.
    // The empty name was turned away above, so it cannot match an unnamed root.
    if (SameText(Name, root_->Name())) return root_.get();
    return root_->FindComponent(Name);
}

vcl::FormObject DesignForm::Snapshot() const {
    try {
        vcl::FormObject tree = vcl::WriteComponentTree(root_.get());
        // The live components have no handlers bound, so the writer leaves them out. Putting the
        // names back lets a changed handler show up as a difference between two snapshots.
        events_.ReattachTo(tree);
        return tree;
    } catch (const vcl::Exception& e) {
        throw DesignerError(path_, e.Message());
    }
}

// Starts from a copy of the file's tree, so two equal snapshots give the form as it was read. If
// only one Width went from 100 to 200 between them, that value alone is carried over, and unknown
// classes and skipped properties stay. The member file_ is not updated, so a later call starts
// again from the file as it was opened.
std::string DesignForm::WriteBack(const vcl::FormObject& Before, const vcl::FormObject& After) const {
    vcl::FormObject tree = file_;
    try {
        CarryChanges(Before, After, tree);
        if (encoding_ == vcl::FormEncoding::Binary) return vcl::WriteFormBinary(tree);
        std::string text = vcl::WriteFormText(tree);
        // Parsing does not keep the line ends, so they are restored here from what the constructor
        // noted.
        return crlf_ ? WithCrlf(text) : text;
    } catch (const vcl::Exception& e) {
        throw DesignerError(path_, e.Message());
    } catch (const std::runtime_error& e) {
        throw DesignerError(path_, e.what());
    }
}

}  // namespace designer
