// TComponent: ownership, names, component state and the method table.
#include <algorithm>
#include <cctype>

#include "vcl/Classes.hpp"

namespace vcl {
namespace {

// Keeps components in an ownership tree: components_ holds what a component owns, owner_ points
// back, and InsertComponent and RemoveComponent change both sides. Non-empty names are checked for
// duplicates among the components of one owner, ignoring case, both on insertion and on renaming.
// The destructor first notifies the peers in freeNotifies_, then frees what is owned, then leaves
// its own owner.
bool IsValidIdent(const AnsiString& s) {
    if (s.empty()) return false;
    auto first = static_cast<unsigned char>(s[0]);
    if (!(std::isalpha(first) || first == '_')) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        // The character functions are undefined for negative values, which a plain char above 0x7F
        // can be.
        auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) || u == '_';
    });
}

bool SameText(const AnsiString& a, const AnsiString& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

TClass TComponent::StaticClass() {
    // Built on the first call and kept, so the pointer returned can identify the class.
    static const TMetaClass meta{
        "TComponent", &TPersistent::StaticClass, "Classes",
        [](TComponent* owner) { return new TComponent(owner); },
        {
            StrProperty<&TComponent::Name, &TComponent::SetName>(
                "Name", [](const TObject*) { return false; }),  // the object header carries it
            OrdProperty<&TComponent::Tag, &TComponent::SetTag>("Tag", &TypeInfoInteger, 0),
        },
        {}};
    return &meta;
}

TComponent::TComponent(TComponent* AOwner) {
    // The owner's Notification runs while only the TComponent part of this object has been built.
    if (AOwner) AOwner->InsertComponent(this);
}

void TComponent::BeforeDestruction() {
    state_ << csDestroying;
}

TComponent::~TComponent() {
    state_ << csDestroying;
    // Walks a copy, so a handler that changes freeNotifies_ cannot upset the loop. Each peer drops
    // this object from its own list, as the links go both ways.
    for (TComponent* c : std::vector<TComponent*>(freeNotifies_)) c->Notification(this, opRemove);
    // Destroy owned components last-created first; each removes itself from components_.
    while (!components_.empty()) {
        TComponent* c = components_.back();
        // Detaching first notifies while the child is still whole and clears its owner_, so its
        // destructor does not call back here.
        RemoveComponent(c);
        delete c;
    }
    if (owner_) owner_->RemoveComponent(this);
}

// Searches direct children only. An empty name finds nothing, even when unnamed components exist.
TComponent* TComponent::FindComponent(const AnsiString& AName) const {
    if (AName.empty()) return nullptr;
    for (TComponent* c : components_)
        if (SameText(c->name_, AName)) return c;
    return nullptr;
}

void TComponent::SetName(const AnsiString& NewName) {
    if (NewName == name_) return;
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError("'" + NewName + "' is not a valid component name");
    if (owner_ && !NewName.empty()) {
        TComponent* other = owner_->FindComponent(NewName);
        // A change of case only, button1 to Button1, finds this component itself and is allowed.
        if (other && other != this) throw EComponentError("A component named " + NewName + " already exists");
    }
    name_ = NewName;
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
    SetComponentStateFlag(csDesigning, Value);
    if (SetChildren)
        for (TComponent* c : components_) c->SetDesigning(Value, true);
}

void TComponent::InsertComponent(TComponent* AComponent) {
    if (!AComponent || AComponent->owner_ == this) return;
    // Checked before the old owner lets go, so a refused component stays where it was.
    if (!AComponent->name_.empty() && FindComponent(AComponent->name_))
        throw EComponentError("A component named " + AComponent->name_ + " already exists");
    if (AComponent->owner_) AComponent->owner_->RemoveComponent(AComponent);
    components_.push_back(AComponent);
    AComponent->owner_ = this;
    if (state_.Contains(csDesigning)) AComponent->SetDesigning(true);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    auto it = std::find(components_.begin(), components_.end(), AComponent);
    if (it == components_.end()) return;
    // Sent while the component is still in components_, so it hears of its own removal too.
    Notification(AComponent, opRemove);
    components_.erase(it);
    AComponent->owner_ = nullptr;
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (!AComponent || AComponent == this) return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) == freeNotifies_.end()) {
        freeNotifies_.push_back(AComponent);
        // The entry is added before this call, which ends the mutual recursion: the peer adds this
        // object and calls back, and that second call finds the entry and stops.
        AComponent->FreeNotification(this);
    }
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove) {
        auto it = std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent);
        if (it != freeNotifies_.end()) freeNotifies_.erase(it);
    }
    // Removals travel down the ownership tree so that deeper components can drop their references;
    // insertions stay at this level. The component being removed does not pass the news to its own
    // children.
    if (Operation == opRemove && AComponent != this)
        for (TComponent* c : components_) c->Notification(AComponent, Operation);
}

void TComponent::SetComponentStateFlag(TComponentStateFlag Flag, bool On) {
    if (On) state_ << Flag;
    else state_ >> Flag;
}

void TComponent::BeginLoading() {
    state_ << csLoading << csReading;
}

void TComponent::EndLoading() {
    state_ >> csLoading >> csReading;
}

// The form reader calls this before EndLoading, so csReading is still set while it runs.
void TComponent::Loaded() {
    state_ >> csLoading;
}

std::string TComponent::Lower(const AnsiString& s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

}  // namespace vcl
