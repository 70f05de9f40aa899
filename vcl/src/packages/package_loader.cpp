// The package loader: LoadPackage, UnloadPackage and the packages the application was linked
// with. A package is installed by first acquiring what it requires, then adding its entry to the
// table, then running its units' initialisation in order; it goes in the opposite order. Any
// failure undoes what that call did, so a failed load leaves the table as it found it.
#include <exception>

#include "packages/package_module.hpp"
#include "packages/package_registry.hpp"
#include "packages/package_search.hpp"
#include "packages/package_unit_observer.hpp"
#include "vcl/SysUtils.hpp"

namespace vcl {
namespace packages {
namespace {

// Keeps packages alive by counting their holders. Acquire finds or installs a package and Release
// drops it again, both recursing through the packages it requires; each entry counts LoadPackage
// references apart from the packages that depend on it. The exported functions take PackageLock
// first and then work on the shared table, install chain, observer and linked state. The helpers
// do not lock, so they must be called with the lock held.
TPackageUnitObserver& Observer() {
    static TPackageUnitObserver observer;
    return observer;
}

// Names of the packages being installed, outermost first; a requirement found here is circular.
std::vector<std::string>& InstallChain() {
    static std::vector<std::string> chain;
    return chain;
}

// Holds has one entry for each reference InitializeLinkedPackages took, in the order taken;
// FinalizeLinkedPackages gives them back.
struct LinkedState {
    bool Initialized = false;
    std::vector<LoadedPackage*> Holds;
};
LinkedState& Linked() {
    static LinkedState state;
    return state;
}

// Keeps a name on the chain for the length of one Install and takes it off on return and on
// exception alike. Installs nest, so the last name is this object's own.
class ChainEntry {
public:
    explicit ChainEntry(const std::string& name) { InstallChain().push_back(name); }
    ~ChainEntry() { InstallChain().pop_back(); }
    ChainEntry(const ChainEntry&) = delete;
    ChainEntry& operator=(const ChainEntry&) = delete;
};

bool InChain(const std::string& name) {
    for (const std::string& n : InstallChain())
        if (SameName(n, name)) return true;
    return false;
}

// The message of the exception being handled.
std::string CurrentExceptionText() {
    // Rethrows to find the type, so it works only inside a handler; elsewhere a bare throw ends
    // the process. The text is returned as a copy that outlives the exception.
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

void Report(const LoadedPackage& p, const UnitRecord& unit, TPackageUnitPhase phase) {
    if (Observer()) Observer()(p.Record.Name, unit.Name, phase);
}

// Runs the finalisation of units Count-1 down to 0; every unit runs even after one raised.
// Returns the first failure, empty when none.
std::string FinalizeUnits(const LoadedPackage& p, std::size_t count) {
    std::string failure;
    for (std::size_t i = count; i-- > 0;) {
        const UnitRecord& unit = p.Record.Units[i];
        Report(p, unit, upFinalization);
        if (!unit.Finalize) continue;
        try {
            unit.Finalize();
        } catch (...) {
            if (failure.empty())
                failure = "the finalization of unit '" + unit.Name + "' failed: " + CurrentExceptionText();
        }
    }
    return failure;
}

void Release(LoadedPackage* p, bool asRequirement);

// Goes backwards, so packages are released in the reverse of the order they were acquired, and a
// package that fails does not keep the others from being released.
void ReleaseQuietly(const std::vector<LoadedPackage*>& packages, bool asRequirement) {
    for (auto it = packages.rbegin(); it != packages.rend(); ++it) {
        try {
            Release(*it, asRequirement);
        } catch (const Exception&) {
            // Undoing a failed load: the failure being reported is the one that matters.
        }
    }
}

// Drops one reference (or one dependent); the last one finalises the units, unmaps the module and
// releases what the package required. A failing finalisation is raised once all that is done.
void Release(LoadedPackage* p, bool asRequirement) {
    (asRequirement ? p->Dependents : p->References) -= 1;
    // A package loaded once and required by one other stays after UnloadPackage, with References 0
    // and Dependents 1, until that other package goes.
    if (p->References > 0 || p->Dependents > 0) return;
    std::string failure = FinalizeUnits(*p, p->Record.Units.size());
    std::unique_ptr<LoadedPackage> gone = RemovePackage(p);
    // Closed before the requirements are released, since its code may use theirs up to the end.
    gone->Module.Close();
    std::string requiredFailure;
    for (auto it = gone->Required.rbegin(); it != gone->Required.rend(); ++it) {
        try {
            Release(*it, true);
        } catch (const Exception& e) {
            if (requiredFailure.empty()) requiredFailure = e.Message();
        }
    }
    if (!failure.empty()) ThrowPackageError(gone->Record.Name, gone->FileName, failure);
    if (!requiredFailure.empty()) throw EPackageError(requiredFailure);
}

bool ExemptFromDuplicates(const UnitRecord& unit) { return unit.Flags & (ufWeakUnit | ufImplicitUnit); }

// A unit may sit in two loaded packages only when one of them holds it weakly (or implicitly).
void CheckUnitsAreNew(const OpenedPackage& opened, const std::string& label) {
    for (const UnitRecord& unit : opened.Record.Units) {
        if (ExemptFromDuplicates(unit)) continue;
        for (const auto& loaded : LoadedPackageList())
            for (const UnitRecord& other : loaded->Record.Units)
                if (!ExemptFromDuplicates(other) && SameName(unit.Name, other.Name))
                    ThrowPackageError(label, opened.FileName,
                                      "it contains the unit '" + unit.Name + "', which the loaded package '" +
                                          loaded->Record.Name + "' contains too");
    }
}

LoadedPackage* Acquire(const std::string& request, bool asRequirement);

// Turns an opened module into a table entry whose count starts at 1. The checks that leave nothing
// to undo come first, then the requirements, the entry and the units, and a later failure undoes
// the earlier steps. The label is what the caller asked for and serves the error messages.
LoadedPackage* Install(OpenedPackage opened, const std::string& label, bool asRequirement) {
    const std::string file = opened.FileName;
    // The callers have ruled out the same module by its identity, so a match here is another
    // module with the same package name.
    if (LoadedPackage* other = FindPackageByName(opened.Record.Name))
        ThrowPackageError(label, file, "the package '" + opened.Record.Name + "' is loaded already from " +
                                           other->FileName);
    CheckUnitsAreNew(opened, label);

    // The package enters the table only after its requirements, so the chain is what stops endless
    // recursion: with A requiring B and B requiring A, the install of B finds A here. A package
    // that requires itself is caught too.
    ChainEntry chainEntry(opened.Record.Name);
    std::vector<LoadedPackage*> required;
    for (const std::string& name : opened.Record.Requires) {
        if (InChain(name)) {
            ReleaseQuietly(required, true);
            ThrowPackageError(label, file, "it requires the package '" + name + "', which requires it in turn");
        }
        try {
            required.push_back(Acquire(name, true));
        } catch (const Exception& e) {
            ReleaseQuietly(required, true);
            ThrowPackageError(label, file, "the required package '" + name + "' cannot be loaded: " + e.Message());
        }
    }

    auto entry = std::make_unique<LoadedPackage>();
    entry->FileName = file;
    // Read before the move below, which leaves opened.Module empty.
    entry->Identity = ModuleIdentity(opened.Module.Get());
    entry->Module = std::move(opened.Module);
    entry->Record = std::move(opened.Record);
    entry->Resources = std::move(opened.Resources);
    entry->Required = std::move(required);
    (asRequirement ? entry->Dependents : entry->References) = 1;
    LoadedPackage& p = AddPackage(std::move(entry));

    for (std::size_t i = 0; i < p.Record.Units.size(); ++i) {
        const UnitRecord& unit = p.Record.Units[i];
        Report(p, unit, upInitialization);
        if (!unit.Initialize) continue;
        try {
            unit.Initialize();
        } catch (...) {
            std::string reason = "the initialization of unit '" + unit.Name + "' failed: " + CurrentExceptionText();
            // Unit i did not finish, so only the units before it are finalised: if index 2 fails,
            // 1 and then 0 run. Failures among them are dropped in favour of reason.
            FinalizeUnits(p, i);
            std::unique_ptr<LoadedPackage> gone = RemovePackage(&p);
            gone->Module.Close();
            ReleaseQuietly(gone->Required, true);
            ThrowPackageError(label, file, reason);
        }
    }
    return &p;
}

// Adds one holder to the package, installing it if need be; a Release with the same asRequirement
// must give that back.
LoadedPackage* Acquire(const std::string& request, bool asRequirement) {
    LoadedPackage* p = IsPackagePath(request) ? nullptr : FindPackageByName(request);
    if (!p) {
        OpenedPackage opened = OpenPackage(request, true);
        // A path or another name may lead to a module that is loaded already. Its identity shows
        // this, and the extra handle closes with opened at the end of the block.
        p = FindPackageByIdentity(ModuleIdentity(opened.Module.Get()));
        if (!p) return Install(std::move(opened), request, asRequirement);
    }
    ++(asRequirement ? p->Dependents : p->References);
    return p;
}

}  // namespace
}  // namespace packages

using namespace packages;

HMODULE LoadPackage(const AnsiString& Name) {
    std::lock_guard lock(PackageLock());
    if (Name.IsEmpty()) throw EPackageError("LoadPackage: no package name given");
    return Acquire(Name, false)->Handle;
}

void UnloadPackage(HMODULE Module) {
    std::lock_guard lock(PackageLock());
    LoadedPackage* p = FindPackageByHandle(Module);
    if (!p) throw EPackageError("UnloadPackage: the handle is not a loaded package");
    if (p->References == 0)
        ThrowPackageError(p->Record.Name, p->FileName,
                          "it is not loaded by LoadPackage, only required by other packages");
    Release(p, false);
}

// Takes no reference, so the handle is good only as long as something else holds the package.
HMODULE FindPackage(const AnsiString& Name) {
    std::lock_guard lock(PackageLock());
    LoadedPackage* p = FindPackageByName(Name);
    return p ? p->Handle : nullptr;
}

std::vector<HMODULE> GetLoadedPackages() {
    std::lock_guard lock(PackageLock());
    std::vector<HMODULE> handles;
    for (const auto& p : LoadedPackageList()) handles.push_back(p->Handle);
    return handles;
}

// Takes one reference for each mapped module that defines the package symbol itself. Calling it
// again does nothing until FinalizeLinkedPackages resets the state; after a failure Initialized is
// still false, so a later call starts afresh.
void InitializeLinkedPackages() {
    std::lock_guard lock(PackageLock());
    LinkedState& linked = Linked();
    if (linked.Initialized) return;
    std::vector<LoadedPackage*> holds;
    try {
        for (const std::string& file : MappedModuleFiles()) {
            ModuleHandle module = OpenMappedModule(file);
            if (!module || !FindOwnSymbol(module.Get(), kPackageInfoSymbol).Address) continue;
            LoadedPackage* p = FindPackageByIdentity(ModuleIdentity(module.Get()));
            if (p) {
                ++p->References;
            } else {
                OpenedPackage opened = ReadPackageModule(std::move(module), file, file);
                std::string name = opened.Record.Name;
                p = FindPackageByName(name);
                if (p) ++p->References;  // installed meanwhile, as a requirement of an earlier one
                else p = Install(std::move(opened), name, false);
            }
            holds.push_back(p);
        }
    } catch (...) {
        ReleaseQuietly(holds, false);
        throw;
    }
    linked.Holds = std::move(holds);
    linked.Initialized = true;
}

void FinalizeLinkedPackages() {
    std::lock_guard lock(PackageLock());
    LinkedState& linked = Linked();
    // Taken out first, so that the state is reset even if a release fails, and
    // InitializeLinkedPackages can run again.
    std::vector<LoadedPackage*> holds = std::move(linked.Holds);
    linked.Holds.clear();
    linked.Initialized = false;
    std::string failure;
    for (auto it = holds.rbegin(); it != holds.rend(); ++it) {
        try {
            Release(*it, false);
        } catch (const Exception& e) {
            if (failure.empty()) failure = e.Message();
        }
    }
    if (!failure.empty()) throw EPackageError(failure);
}

void RegisterPackage(HMODULE Module) {
    std::lock_guard lock(PackageLock());
    LoadedPackage* p = FindPackageByHandle(Module);
    if (!p) throw EPackageError("RegisterPackage: the handle is not a loaded package");
    // Collected first, so that the calls below no longer depend on the table entry or its units.
    std::vector<TUnitProc> procs;
    for (const UnitRecord& unit : p->Record.Units)
        if (unit.Register) procs.push_back(unit.Register);
    for (TUnitProc proc : procs) proc();
}

void SetPackageUnitObserver(TPackageUnitObserver Observer) {
    std::lock_guard lock(PackageLock());
    // The parameter hides the function of the same name, hence the qualifier. An empty observer
    // turns the reports off.
    packages::Observer() = std::move(Observer);
}

}  // namespace vcl
