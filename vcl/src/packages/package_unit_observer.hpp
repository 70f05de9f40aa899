// Watching the package loader run units: the tests check the order in which units of loaded
// packages are initialised and finalised. Not part of the installed headers.
#pragma once

#include <functional>

#include "vcl/System.hpp"

namespace vcl {

// Told about every unit as the loader initialises or finalises it (whether or not the unit has a
// procedure for that step), before the procedure runs. Null stops the reports.
enum TPackageUnitPhase { upInitialization, upFinalization };
using TPackageUnitObserver =
    std::function<void(const AnsiString& Package, const AnsiString& Unit, TPackageUnitPhase Phase)>;
void SetPackageUnitObserver(TPackageUnitObserver Observer);

}  // namespace vcl
